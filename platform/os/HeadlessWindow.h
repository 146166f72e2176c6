// The window of a run without a screen: it keeps its placement, its shown,
// maximised, full-screen and cursor states and answers from them; its
// displays are the ones it was given (one 1920 x 1080 display at 60 Hz
// unless told otherwise), and its events are the ones pushed into it.
#pragma once

#include <deque>

#include "platform/os/Window.h"

namespace os {

class HeadlessWindow : public Window {
 public:
  HeadlessWindow();

  bool IsReal() const override { return false; }
  bool Open(const char* title, int clientWidth, int clientHeight, int x, int y) override;

  ScreenRect_s GetOuterRect() const override { return m_rect; }
  void GetClientSize(int& width, int& height) const override;
  void Place(int x, int y, int clientWidth, int clientHeight) override;
  void SetMinimumClientSize(int width, int height) override;

  void Show() override;
  void Hide() override { m_shown = false; }
  void Maximise() override;
  bool IsShown() const override { return m_shown; }
  bool IsMaximised() const override { return m_maximised; }
  bool IsMinimised() const override { return m_minimised; }
  bool SetFullScreen(bool on, const VideoMode_s* mode) override;
  bool IsFullScreen() const override { return m_fullScreen; }

  int GetDisplayIndex() const override { return m_display; }
  std::vector<ScreenRect_s> GetDisplayBounds() const override;
  std::vector<VideoMode_s> GetDisplayModes(int display) const override;
  VideoMode_s GetDesktopMode(int display) const override;

  void SetCursorVisible(bool visible) override { m_cursorVisible = visible; }
  bool IsCursorVisible() const override { return m_cursorVisible; }
  void SetCursorConfined(bool confined) override { m_cursorConfined = confined; }
  bool IsCursorConfined() const { return m_cursorConfined; }
  void WarpCursor(int x, int y) override;
  // Without a screen there is no cursor to draw: any image is taken.
  bool SetColourCursor(const std::uint8_t*, int, int, int, int) override { return true; }
  void SetArrowCursor() override { ++m_arrowCursors; }
  // How many times the system arrow was asked for.
  int GetArrowCursorCount() const { return m_arrowCursors; }
  void SetScreenSaverEnabled(bool enabled) override { m_screenSaver = enabled; }
  bool IsScreenSaverEnabled() const { return m_screenSaver; }

  // Standard error, as every message box of a run without a screen; the
  // last one is kept.
  void ShowMessage(const char* caption, const char* text) override;
  const std::string& GetLastMessage() const { return m_lastMessage; }
  bool PollEvent(WindowEvent_s& event) override;

  // What tests set up: the one display's desktop mode and its mode list,
  // the minimised state, and events for the next polls.
  void SetDisplay(const VideoMode_s& desktop, std::vector<VideoMode_s> modes);
  void SetMinimised(bool minimised) { m_minimised = minimised; }
  // The display the window is on (its modes stay those of SetDisplay).
  void SetDisplayIndex(int display) { m_display = display; }
  void PushEvent(const WindowEvent_s& event) { m_events.push_back(event); }
  int GetCursorX() const { return m_cursorX; }
  int GetCursorY() const { return m_cursorY; }

 private:
  ScreenRect_s m_rect = {0, 0, 640, 360};
  ScreenRect_s m_normalRect = {0, 0, 640, 360};
  int m_minWidth = 0;
  int m_minHeight = 0;
  int m_display = 0;
  int m_arrowCursors = 0;
  VideoMode_s m_desktop = {1920, 1080, 60};
  std::vector<VideoMode_s> m_modes;
  std::deque<WindowEvent_s> m_events;
  std::string m_lastMessage;
  int m_cursorX = 0;
  int m_cursorY = 0;
  bool m_shown = false;
  bool m_maximised = false;
  bool m_minimised = false;
  bool m_fullScreen = false;
  bool m_cursorVisible = true;
  bool m_cursorConfined = false;
  bool m_screenSaver = true;
};

}  // namespace os
