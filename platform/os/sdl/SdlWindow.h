// The main window on SDL2: a real window on the desktop (or on SDL's
// offscreen driver), able to carry an OpenGL 4.5 core context. SDL's video
// starts with the first window made and stops with the last one.
#pragma once

#include <string>

#include "platform/os/Window.h"

struct SDL_Cursor;
struct SDL_Window;

namespace os {

class SdlWindow : public Window {
 public:
  // A window not opened yet, or null when SDL's video cannot start; the
  // reason is then in error.
  static SdlWindow* Create(std::string& error);
  ~SdlWindow() override;

  bool IsReal() const override { return true; }
  bool Open(const char* title, int clientWidth, int clientHeight, int x, int y) override;

  ScreenRect_s GetOuterRect() const override;
  void GetClientSize(int& width, int& height) const override;
  void Place(int x, int y, int clientWidth, int clientHeight) override;
  void SetMinimumClientSize(int width, int height) override;

  void Show() override;
  void Hide() override;
  void Maximise() override;
  bool IsShown() const override;
  bool IsMaximised() const override;
  bool IsMinimised() const override;
  bool SetFullScreen(bool on, const VideoMode_s* mode) override;
  bool IsFullScreen() const override;

  int GetDisplayIndex() const override;
  std::vector<ScreenRect_s> GetDisplayBounds() const override;
  std::vector<VideoMode_s> GetDisplayModes(int display) const override;
  VideoMode_s GetDesktopMode(int display) const override;

  void SetCursorVisible(bool visible) override;
  bool IsCursorVisible() const override;
  void SetCursorConfined(bool confined) override;
  void WarpCursor(int x, int y) override;
  void SetArrowCursor() override;
  bool SetColourCursor(const std::uint8_t* rgba, int width, int height, int hotX,
                       int hotY) override;
  void SetScreenSaverEnabled(bool enabled) override;

  void ShowMessage(const char* caption, const char* text) override;
  bool PollEvent(WindowEvent_s& event) override;

  // The SDL window, null before Open; whether it was made for OpenGL.
  SDL_Window* GetSdlWindow() const { return m_window; }
  bool HasOpenGl() const { return m_openGl; }

 private:
  SdlWindow() = default;
  // The sizes of the frame around the client area.
  void GetBorders(int& top, int& left, int& bottom, int& right) const;

  SDL_Window* m_window = nullptr;
  // The cursor installed by SetColourCursor, kept while it is installed.
  SDL_Cursor* m_cursor = nullptr;
  bool m_openGl = false;
  bool m_cursorConfined = false;
};

}  // namespace os
