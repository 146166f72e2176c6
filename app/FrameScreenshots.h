// FrameScreenshots: the program's screenshot key. With "ScreenshotDir=DIR",
// each press of F12 writes the next presented frame to DIR/shot-N.png, N
// the first number from 1 that names no file yet (the folder is made when
// missing). The key is read straight from the keyboard's state, so it works
// on every input level: menus, message boxes and the match alike. Each shot
// is named in one line on standard error.
#pragma once

#include <string>
#include <utility>

#include "platform/gfx/Device.h"

namespace qvl {
class D3DGraphicsSystem_c;
class Keyboard_c;
}  // namespace qvl

class FrameScreenshots {
 public:
  // The key's scan code (F12).
  static constexpr int kKey = 0x58;

  // An empty folder turns the key off.
  explicit FrameScreenshots(std::string folder) : m_folder(std::move(folder)) {}

  // Looks at the key once a pass: a press (the key down now, up at the last
  // look) asks the graphics system for its next frame, unless a shot is
  // already waiting for one.
  void poll(const qvl::Keyboard_c* keyboard, qvl::D3DGraphicsSystem_c* graphics);
  // Writes the device's back buffer as the next shot; false, with a line on
  // standard error, when the folder cannot be made or the frame not written.
  bool write(gfx::Device& device);
  // The path the next shot takes.
  std::string nextPath() const;
  bool isWaiting() const { return m_waiting; }

 private:
  std::string m_folder;
  bool m_keyDown = false;
  bool m_waiting = false;
};
