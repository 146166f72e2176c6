// qvl::Keyboard_c: the keyboard's state for the frame, its edges, key repeat
// and modifier flags; qvl::DXKeyboard_c fills it from the platform's
// keyboard. Keys are scan codes 0 to 255 (extended keys + 0x80); a key is
// down while its byte is non-zero.
#pragma once

#include <cstdint>

#include "platform/input/Source.h"

namespace qvl {

// Scan codes of the keys the engine's own code names.
enum KeyCode_e : int {
  KEY_ESCAPE = 0x01,
  KEY_BACK = 0x0E,
  KEY_RETURN = 0x1C,
  KEY_LCONTROL = 0x1D,
  KEY_LSHIFT = 0x2A,
  KEY_RSHIFT = 0x36,
  KEY_LMENU = 0x38,
  KEY_SPACE = 0x39,
  KEY_NUMPADENTER = 0x9C,
  KEY_RCONTROL = 0x9D,
  KEY_RMENU = 0xB8,
  KEY_UP = 0xC8,
  KEY_PRIOR = 0xC9,
  KEY_LEFT = 0xCB,
  KEY_RIGHT = 0xCD,
  KEY_DOWN = 0xD0,
  KEY_NEXT = 0xD1,
  KEY_DELETE = 0xD3,
};

class Keyboard_c {
 public:
  static constexpr int kKeyCount = 256;

  Keyboard_c();
  virtual ~Keyboard_c() = default;

  virtual std::uint16_t KeyToChar(int scanCode) {
    (void)scanCode;
    return 0;
  }
  virtual int CharToKey(std::uint16_t character) {
    (void)character;
    return 0;
  }
  // The frame step: polls, then works out edges, repeats and modifiers.
  virtual void Update(float dt);
  virtual void Shutdown() {}
  // Fills current; false when the device gave no state.
  virtual bool Poll() { return true; }
  virtual void SetAcquired(bool acquired) { (void)acquired; }

  // Clears the four state arrays, the countdowns and the modifier flags.
  void Reset();

  std::uint8_t current[kKeyCount];
  std::uint8_t previous[kKeyCount];
  std::uint8_t pressed[kKeyCount];
  std::uint8_t released[kKeyCount];
  float repeatCountdown[kKeyCount];
  bool shift, leftShift, rightShift;
  bool control, leftControl, rightControl;
  bool alt, leftAlt, rightAlt;
  bool repeatEnabled = true;
  float repeatDelay = 0.5f;
  float repeatInterval = 0.1f;
};

// The keyboard read through the platform's input source.
class DXKeyboard_c : public Keyboard_c {
 public:
  explicit DXKeyboard_c(::input::Source& source) : m_source(&source) {}

  std::uint16_t KeyToChar(int scanCode) override;
  int CharToKey(std::uint16_t character) override;
  bool Poll() override;
  void SetAcquired(bool acquired) override;

 private:
  ::input::Source* m_source;
};

}  // namespace qvl
