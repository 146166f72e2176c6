/*
 * Keeps the state of a window in memory without drawing one. Place, Maximise and SetFullScreen
 * work out the rectangle that GetClientSize measures, while the desktop and mode list set by
 * SetDisplay answer the display queries. Queued events change the minimised, maximised and cursor
 * state only as PollEvent hands them out.
 */
#include "platform/os/HeadlessWindow.h"

#include <algorithm>

#include "platform/os/MessageBox.h"

namespace os {

// Until SetDisplay is called, the desktop mode is the one mode on offer.
HeadlessWindow::HeadlessWindow() : m_modes{m_desktop} {}

bool HeadlessWindow::Open(const char* /*title*/, int clientWidth, int clientHeight, int x, int y) {
  Place(x, y, clientWidth, clientHeight);
  return true;
}

void HeadlessWindow::GetClientSize(int& width, int& height) const {
  width = m_rect.right - m_rect.left;
  height = m_rect.bottom - m_rect.top;
}

void HeadlessWindow::Place(int x, int y, int clientWidth, int clientHeight) {
  // The minimum wins over a smaller request: with a minimum of 640x480, placing 320x600 at (10,
  // 20) gives 640x600 and the rectangle {10, 20, 650, 620}.
  clientWidth = std::max(clientWidth, m_minWidth);
  clientHeight = std::max(clientHeight, m_minHeight);
  m_rect = {x, y, x + clientWidth, y + clientHeight};
  // Remembers the last ordinary rectangle, which leaving full screen brings back; a Place while
  // maximised or full screen must not overwrite it.
  if (!m_maximised && !m_fullScreen) m_normalRect = m_rect;
}

void HeadlessWindow::SetMinimumClientSize(int width, int height) {
  // Takes effect at the next Place; the present rectangle is not resized.
  m_minWidth = width;
  m_minHeight = height;
}

void HeadlessWindow::Show() {
  m_shown = true;
  m_minimised = false;
}

void HeadlessWindow::Maximise() {
  m_maximised = true;
  m_rect = {0, 0, m_desktop.width, m_desktop.height};
}

bool HeadlessWindow::SetFullScreen(bool on, const VideoMode_s* mode) {
  // Asking for the current state changes nothing, so a different mode passed while already full
  // screen is ignored.
  if (on == m_fullScreen) return true;
  m_fullScreen = on;
  if (on) {
    // Without a mode, full screen covers the desktop size.
    const VideoMode_s size = mode ? *mode : m_desktop;
    m_rect = {0, 0, size.width, size.height};
  } else {
    m_rect = m_normalRect;
  }
  return true;
}

std::vector<ScreenRect_s> HeadlessWindow::GetDisplayBounds() const {
  return {{0, 0, m_desktop.width, m_desktop.height}};
}

std::vector<VideoMode_s> HeadlessWindow::GetDisplayModes(int display) const {
  // Display 0 is the only one; any other index gets an empty list here and an all-zero mode from
  // GetDesktopMode.
  if (display != 0) return {};
  return m_modes;
}

VideoMode_s HeadlessWindow::GetDesktopMode(int display) const {
  if (display != 0) return {0, 0, 0};
  return m_desktop;
}

void HeadlessWindow::WarpCursor(int x, int y) {
  m_cursorX = x;
  m_cursorY = y;
}

void HeadlessWindow::ShowMessage(const char* caption, const char* text) {
  // Stored before the box is shown; a null text is kept as an empty string.
  m_lastMessage = text ? text : "";
  showMessageBox(caption, text, MessageBoxButtons::Ok);
}

bool HeadlessWindow::PollEvent(WindowEvent_s& event) {
  if (m_events.empty()) return false;
  // Copied out before the pop, which destroys the front element. Events leave in queue order.
  event = m_events.front();
  m_events.pop_front();
  // The cursor follows button events as well as motion, so its position matches the event just
  // returned.
  if (event.kind == WindowEvent_s::MouseMotion || event.kind == WindowEvent_s::MouseButton) {
    m_cursorX = event.x;
    m_cursorY = event.y;
  } else if (event.kind == WindowEvent_s::Minimised) {
    m_minimised = true;
  } else if (event.kind == WindowEvent_s::Maximised) {
    m_maximised = true;
  } else if (event.kind == WindowEvent_s::Restored) {
    m_maximised = false;
    m_minimised = false;
  }
  return true;
}

void HeadlessWindow::SetDisplay(const VideoMode_s& desktop, std::vector<VideoMode_s> modes) {
  // Replaces both values but leaves the rectangle alone; a maximised window keeps its old size
  // until it is placed or maximised again.
  m_desktop = desktop;
  m_modes = std::move(modes);
}

}  // namespace os
