/*
 * Reads one pad from the platform source into the inherited axes and button states, and sends
 * motor speeds back to it. The source and the user index are fixed at construction, while the dead
 * zone is followed through a pointer.
 */
#include "engine/input/XinputGamepad.h"

#include <cstdint>
#include <cstdlib>

namespace qvl {

namespace {

struct ButtonBit_s {
  std::uint16_t bit;
  int button;
};
constexpr ButtonBit_s kButtons[] = {
    {::input::XPAD_A, PAD_A},
    {::input::XPAD_B, PAD_B},
    {::input::XPAD_X, PAD_X},
    {::input::XPAD_Y, PAD_Y},
    {::input::XPAD_DPAD_LEFT, PAD_LEFT},
    {::input::XPAD_DPAD_RIGHT, PAD_RIGHT},
    {::input::XPAD_DPAD_UP, PAD_UP},
    {::input::XPAD_DPAD_DOWN, PAD_DOWN},
    {::input::XPAD_START, PAD_START},
    {::input::XPAD_BACK, PAD_BACK},
    {::input::XPAD_LEFT_SHOULDER, PAD_LEFT_SHOULDER},
    {::input::XPAD_RIGHT_SHOULDER, PAD_RIGHT_SHOULDER},
    {::input::XPAD_LEFT_THUMB, PAD_LEFT_THUMB},
    {::input::XPAD_RIGHT_THUMB, PAD_RIGHT_THUMB},
};

std::uint16_t motorSpeed(float speed) {
  const float scaled = speed * 65535.0f;
  // Written as a negation so that NaN also gives 0. Both ends are settled before the cast, which
  // is undefined for values out of range; a speed of 0.5 becomes 32767.
  if (!(scaled > 0.0f)) return 0;
  if (scaled >= 65535.0f) return 65535;
  return static_cast<std::uint16_t>(scaled);
}

}  // namespace

void XinputGamepad_c::SetVibration(float left, float right, float seconds) {
  vibrationTime = seconds;
  m_source->SetXPadVibration(m_userIndex, motorSpeed(left), motorSpeed(right));
}

void XinputGamepad_c::Poll() {
  ::input::XPadState_s state;
  connected = m_source->PollXPad(m_userIndex, state);
  // A failed poll leaves the axes and buttons as they last were.
  if (!connected) return;
  // A dead zone of 0.25 gives 8191: a thumb value of 8191 reads as 0 and 8192 as about 0.25, since
  // the rest of the range is not rescaled.
  const int threshold = static_cast<int>(*m_deadZone * 32767.0f);
  auto thumb = [threshold](std::int16_t value) {
    // -32768 would fall just outside -1.
    const int v = value < -32767 ? -32767 : value;
    return std::abs(v) > threshold ? static_cast<float>(v) / 32767.0f : 0.0f;
  };
  axes[PAD_AXIS_LEFT_X] = thumb(state.thumbLX);
  axes[PAD_AXIS_LEFT_Y] = thumb(state.thumbLY);
  axes[PAD_AXIS_RIGHT_X] = thumb(state.thumbRX);
  axes[PAD_AXIS_RIGHT_Y] = thumb(state.thumbRY);
  for (const ButtonBit_s& entry : kButtons)
    current[entry.button] = (state.buttons & entry.bit) ? 1 : 0;
  current[PAD_LEFT_TRIGGER] = state.leftTrigger != 0;
  current[PAD_RIGHT_TRIGGER] = state.rightTrigger != 0;
}

}  // namespace qvl
