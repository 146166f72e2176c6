// The recording null device: a graphics device without a screen. It keeps
// the display modes it offers, the back-buffer size, the reset state and a
// list of the drawing commands it was given, which tests and headless runs
// read back instead of pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Device.h"

namespace gfx {

// One recorded drawing command. A quad keeps its rectangle in x, y, width,
// height; a text keeps its position in x, y, its alignment in width and its
// characters in text.
struct Command_s {
  enum Kind_e { Quad, Text };
  Kind_e kind;
  int x;
  int y;
  int width;
  int height;
  std::uint32_t colour;
  std::string text;
};

class NullDevice : public Device {
 public:
  // The device, or null when starting it fails: with fail set the device
  // refuses to start, as a missing display adapter would.
  static NullDevice* Create(bool fail);

  const std::vector<DisplayMode_s>& GetDisplayModes() const override { return m_modes; }
  int GetDefaultDisplayModeIndex() const override { return 0; }

  int GetBackBufferWidth() const override { return m_width; }
  int GetBackBufferHeight() const override { return m_height; }
  void SetBackBufferSize(int width, int height) override;
  bool IsWindowed() const override { return m_windowed; }
  void SetWindowed(bool windowed) override { m_windowed = windowed; }

  // A reset always succeeds on this device.
  bool Reset() override { return true; }

  // The device keeps the commands of the current frame only.
  void BeginFrame() override { m_commands.clear(); }
  void DrawQuad(int x, int y, int width, int height, std::uint32_t colour) override;
  void DrawText(int x, int y, int alignment, std::uint32_t colour,
                const std::string& text) override;
  const std::vector<Command_s>& GetCommands() const { return m_commands; }

 private:
  NullDevice();

  std::vector<DisplayMode_s> m_modes;
  std::vector<Command_s> m_commands;
  int m_width = 960;
  int m_height = 544;
  bool m_windowed = true;
};

}  // namespace gfx
