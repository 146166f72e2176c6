// qvl::InputSystem_c: the keyboard and game-pad state the game reads each
// frame. Keys are keyboard scan codes; a key counts as pressed in the frame
// it went down.
#pragma once

#include <cstdint>

#include "engine/core/thread/EngineSystem.h"

namespace qvl {

// Scan codes of the keys the engine's own code reads.
enum KeyCode_e : int {
  KEY_RETURN = 0x1C,
  KEY_SPACE = 0x39,
  KEY_NUMPADENTER = 0x9C,
  KEY_LMENU = 0x38,
  KEY_RMENU = 0xB8,
  KEY_UP = 0xC8,
  KEY_PRIOR = 0xC9,
  KEY_LEFT = 0xCB,
  KEY_RIGHT = 0xCD,
  KEY_DOWN = 0xD0,
  KEY_NEXT = 0xD1,
};

// Buttons of a game pad, as bits.
enum PadButton_e : std::uint32_t {
  PAD_UP = 1u << 0,
  PAD_DOWN = 1u << 1,
  PAD_LEFT = 1u << 2,
  PAD_RIGHT = 1u << 3,
  PAD_A = 1u << 4,
  PAD_SQUARE = 1u << 5,
  PAD_LEFT_SHOULDER = 1u << 6,
};

struct Gamepad_s {
  std::uint32_t down = 0;     // held now
  std::uint32_t pressed = 0;  // went down this frame
};

class InputSystem_c : public TEngineSystem_c<InputSystem_c> {
 public:
  static constexpr int kKeyCount = 256;

  InputSystem_c() = default;

  // Starts a new frame: nothing counts as pressed any more.
  void BeginFrame();
  // A key went down or up (from the device layer or a test).
  void SetKey(int scanCode, bool down);
  bool IsKeyDown(int scanCode) const;
  bool WasKeyPressed(int scanCode) const;
  bool IsAltHeld() const { return IsKeyDown(KEY_LMENU) || IsKeyDown(KEY_RMENU); }

  // The first game pad, or null when none is attached.
  Gamepad_s* GetGamepad(int index);
  void SetGamepadAttached(bool attached) { m_padAttached = attached; }
  // A button went down or up on the first pad.
  void SetPadButton(std::uint32_t button, bool down);

  void SetStickDeadZone(float fraction) { m_deadZone = fraction; }
  float GetStickDeadZone() const { return m_deadZone; }

 private:
  bool m_down[kKeyCount] = {};
  bool m_pressed[kKeyCount] = {};
  Gamepad_s m_pad;
  bool m_padAttached = false;
  float m_deadZone = 0.0f;
};

}  // namespace qvl
