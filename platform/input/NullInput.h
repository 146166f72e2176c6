// The null input source: no devices are attached. Tests script it frame by
// frame: keys, mouse motion, buttons and wheel, pads of either class plugged
// and unplugged with their state, and polls that fail. Headless runs use it
// untouched.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/input/Source.h"

namespace input {

class NullInput : public Source {
 public:
  // Motors of an XInput-class pad as last sent.
  struct Vibration_s {
    int userIndex;
    std::uint16_t left;
    std::uint16_t right;
  };

  // Keyboard.
  void SetKey(int scanCode, bool down);
  void SetKeyboardFails(bool fails) { m_keyboardFails = fails; }

  // Mouse. Motion and wheel add up until the next poll takes them.
  void MoveMouse(int dx, int dy);
  void SetCursor(int x, int y);
  void SetMouseButtons(bool left, bool right, bool middle);
  void TurnWheel(int amount) { m_mouse.wheel += amount; }
  void SetMouseFails(bool fails) { m_mouseFails = fails; }
  // The clip rectangle last set, and whether one is in force.
  bool HasClip() const { return m_clipped; }
  const int* GetClip() const { return m_clip; }

  // XInput-class pads by user index 0 to 3.
  void PlugXPad(int userIndex, const Guid_s& instance);
  void UnplugXPad(int userIndex);
  void SetXPad(int userIndex, const XPadState_s& state);
  const std::vector<Vibration_s>& GetVibrations() const { return m_vibrations; }

  // DirectInput-class pads.
  void PlugPad(const Guid_s& instance, unsigned axisMask);
  void UnplugPad(const Guid_s& instance);
  void SetPad(const Guid_s& instance, const DPadState_s& state);
  void SetPreferredPad(const Guid_s& instance) { m_preferred = instance; }
  bool IsPadOpen(const Guid_s& instance) const;

  bool PollKeyboard(std::uint8_t state[256]) override;
  std::uint16_t KeyToChar(int scanCode) override;
  int CharToKey(std::uint16_t character) override;
  bool PollMouse(MouseState_s& state) override;
  void SetClipRect(int left, int top, int right, int bottom) override;
  bool PollXPad(int userIndex, XPadState_s& state) override;
  void SetXPadVibration(int userIndex, std::uint16_t left, std::uint16_t right) override;
  bool GetPreferredPad(Guid_s& instance) override;
  std::vector<PadDevice_s> ListPads() override;
  bool OpenPad(const Guid_s& instance, unsigned& axisMask) override;
  bool PollPad(const Guid_s& instance, DPadState_s& state) override;
  void ClosePad(const Guid_s& instance) override;

 private:
  struct XPad_s {
    bool plugged = false;
    Guid_s instance;
    XPadState_s state;
  };
  struct Pad_s {
    Guid_s instance;
    unsigned axisMask;
    DPadState_s state;
    bool open;
  };
  Pad_s* FindPad(const Guid_s& instance);

  std::uint8_t m_keys[256] = {};
  std::uint8_t m_polledKeys[256] = {};
  bool m_keyboardFails = false;
  MouseState_s m_mouse;
  bool m_mouseFails = false;
  bool m_clipped = false;
  int m_clip[4] = {};
  XPad_s m_xpads[4];
  std::vector<Vibration_s> m_vibrations;
  std::vector<Pad_s> m_pads;
  Guid_s m_preferred;
};

}  // namespace input
