/*
 * Derives key edges, repeats and modifier flags by comparing the bytes of this frame's poll with
 * those of the frame before. Each update shifts the current bytes into the previous array, clears
 * them and lets Poll fill them again; a failed poll undoes the shift.
 */
#include "engine/input/Keyboard.h"

#include <cstring>

namespace qvl {

Keyboard_c::Keyboard_c() {
  Reset();
}

void Keyboard_c::Reset() {
  std::memset(current, 0, sizeof current);
  std::memset(previous, 0, sizeof previous);
  std::memset(pressed, 0, sizeof pressed);
  std::memset(released, 0, sizeof released);
  // A key held from the first frame waits the full delay before repeating.
  for (float& countdown : repeatCountdown) countdown = repeatDelay;
  shift = leftShift = rightShift = false;
  control = leftControl = rightControl = false;
  alt = leftAlt = rightAlt = false;
}

void Keyboard_c::Update(float dt) {
  std::uint8_t keptCurrent[kKeyCount];
  std::uint8_t keptPrevious[kKeyCount];
  std::memcpy(keptCurrent, current, sizeof current);
  std::memcpy(keptPrevious, previous, sizeof previous);
  std::memcpy(previous, current, sizeof current);
  // Cleared first so that a key Poll does not write reads as up.
  std::memset(current, 0, sizeof current);

  if (!Poll()) {
    // No state this frame: keep the last one, with no edges.
    std::memcpy(current, keptCurrent, sizeof current);
    std::memcpy(previous, keptPrevious, sizeof previous);
    std::memset(pressed, 0, sizeof pressed);
    std::memset(released, 0, sizeof released);
    return;
  }

  for (int key = 0; key < kKeyCount; ++key) {
    const std::uint8_t changed = current[key] ^ previous[key];
    // A key going from 0 to 0x80 gives changed 0x80, so pressed is 0x80 and released 0; a key held
    // at 0x80 gives 0 for both.
    pressed[key] = changed & current[key];
    released[key] = changed & previous[key];
    if (!repeatEnabled) continue;
    // A repeat writes 1, so the next frame's 0x80 counts as a new press.
    if (current[key] && repeatCountdown[key] >= 0.0f) {
      repeatCountdown[key] -= dt;
      if (repeatCountdown[key] <= 0.0f) {
        current[key] = 1;
        repeatCountdown[key] = repeatInterval;
      }
    } else {
      // A key that is up gets the full delay back, so its next press does not inherit a partly run
      // countdown.
      repeatCountdown[key] = repeatDelay;
    }
  }

  leftShift = current[KEY_LSHIFT] != 0;
  rightShift = current[KEY_RSHIFT] != 0;
  shift = leftShift || rightShift;
  leftControl = current[KEY_LCONTROL] != 0;
  rightControl = current[KEY_RCONTROL] != 0;
  control = leftControl || rightControl;
  leftAlt = current[KEY_LMENU] != 0;
  rightAlt = current[KEY_RMENU] != 0;
  alt = leftAlt || rightAlt;
}

std::uint16_t DXKeyboard_c::KeyToChar(int scanCode) {
  return m_source->KeyToChar(scanCode);
}

int DXKeyboard_c::CharToKey(std::uint16_t character) {
  return m_source->CharToKey(character);
}

bool DXKeyboard_c::Poll() {
  return m_source->PollKeyboard(current);
}

void DXKeyboard_c::SetAcquired(bool acquired) {
  // Forgets the keys held before, which may have been let go in the meantime.
  if (acquired) Reset();
}

}  // namespace qvl
