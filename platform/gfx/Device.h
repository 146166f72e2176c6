// The graphics device the engine draws through: display modes, the back
// buffer, windowed or full-screen mode, resets, and the 2D drawing the game
// uses. The recording null device is one implementation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

struct DisplayMode_s {
  int width;
  int height;
  int refreshRate;
};

class Device {
 public:
  virtual ~Device() = default;

  virtual const std::vector<DisplayMode_s>& GetDisplayModes() const = 0;
  virtual int GetDefaultDisplayModeIndex() const = 0;

  virtual int GetBackBufferWidth() const = 0;
  virtual int GetBackBufferHeight() const = 0;
  virtual void SetBackBufferSize(int width, int height) = 0;
  virtual bool IsWindowed() const = 0;
  virtual void SetWindowed(bool windowed) = 0;
  // False when the device could not be reset.
  virtual bool Reset() = 0;

  // Starts a frame: what the last frame drew is gone.
  virtual void BeginFrame() = 0;
  // A filled rectangle, and a line of text at a position with an alignment.
  virtual void DrawQuad(int x, int y, int width, int height, std::uint32_t colour) = 0;
  virtual void DrawText(int x, int y, int alignment, std::uint32_t colour,
                        const std::string& text) = 0;
};

}  // namespace gfx
