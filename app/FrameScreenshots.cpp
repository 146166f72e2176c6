/*
 * Turns a key press into an image file in two steps: poll notices the press and hands the graphics
 * system a callback, and write later runs with the device and saves the back buffer. poll sets
 * m_waiting and write clears it, so one request is open at a time.
 */
#include "app/FrameScreenshots.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/input/Keyboard.h"
#include "platform/gfx/BackBufferImage.h"

void FrameScreenshots::poll(const qvl::Keyboard_c* keyboard, qvl::D3DGraphicsSystem_c* graphics) {
  if (m_folder.empty() || !keyboard) return;
  const bool down = keyboard->current[kKey] != 0;
  const bool pressed = down && !m_keyDown;
  // Stored before the early return, so that a held key counts as one press.
  m_keyDown = down;
  if (!pressed || m_waiting || !graphics) return;
  m_waiting = true;
  // The callback keeps this object's address, so the object must outlive the request.
  graphics->CaptureBeforePresent([this](gfx::Device& device) { write(device); });
}

std::string FrameScreenshots::nextPath() const {
  std::error_code error;
  for (unsigned number = 1;; ++number) {
    const std::string path = m_folder + "/shot-" + std::to_string(number) + ".png";
    if (!std::filesystem::exists(path, error)) return path;
  }
}

bool FrameScreenshots::write(gfx::Device& device) {
  // Cleared before anything can fail, so a failed shot does not block the next.
  m_waiting = false;
  std::error_code made;
  std::filesystem::create_directories(m_folder, made);
  const std::string path = nextPath();
  std::string error;
  if (made) {
    error = "the folder cannot be made (" + made.message() + ")";
  } else if (gfx::WriteBackBufferImage(device, path, error)) {
    std::fprintf(stderr, "vorsk: screenshot %s\n", path.c_str());
    return true;
  }
  std::fprintf(stderr, "vorsk: no screenshot %s: %s\n", path.c_str(), error.c_str());
  return false;
}
