/*
 * Turns one DirectInput pad's raw state into the button and axis arrays of Gamepad_c. The
 * constructor opens the device with its axis mask; Poll, run from the base Update, fills buttons,
 * hats, axes and then half-axes, the last from the finished axes. Shutdown closes the device and
 * clears the GUID, after which Poll does nothing.
 */
#include "engine/input/DinputGamepad.h"

#include <cmath>
#include <cstdint>

namespace qvl {

namespace {

constexpr float kHalfAxisThreshold = 0.4f;
constexpr std::uint32_t kHatCentredAbove = 36000;

}  // namespace

DinputGamepad_c::DinputGamepad_c(::input::Source& source, const float& deadZone,
                                 const ::input::Guid_s& instance)
    : m_source(&source), m_deadZone(&deadZone), m_instance(instance) {
  m_open = m_source->OpenPad(m_instance, m_axisMask);
}

DinputGamepad_c::~DinputGamepad_c() {
  Shutdown();
}

void DinputGamepad_c::Shutdown() {
  if (m_open) m_source->ClosePad(m_instance);
  m_open = false;
  connected = false;
  m_instance = ::input::Guid_s();
}

void DinputGamepad_c::Poll() {
  if (!m_open) return;
  ::input::DPadState_s state;
  connected = m_source->PollPad(m_instance, state);
  // A lost pad is reset, which also clears previous, so buttons held at that moment give no
  // release edge.
  if (!connected) {
    Reset();
    return;
  }
  for (int i = 0; i < 128; ++i)
    current[PAD_DINPUT_BUTTON_FIRST + i] = (state.buttons[i] & 0x80) ? 1 : 0;

  for (int hat = 0; hat < 4; ++hat) {
    std::uint8_t* direction = &current[PAD_HAT_FIRST + 4 * hat];
    direction[0] = direction[1] = direction[2] = direction[3] = 0;
    const std::uint32_t v = state.hats[hat];
    if (v > kHatCentredAbove) continue;
    // Straight up needs its own case, since 0 is also below 18000 and would set right. Otherwise
    // the angle runs clockwise in hundredths of a degree: 4500 sets right and up, 18000 only down.
    if (v == 0) {
      direction[2] = 1;
      continue;
    }
    direction[0] = v > 18000;
    direction[1] = v < 18000;
    direction[2] = v < 9000 || v > 27000;
    direction[3] = v > 9000 && v < 27000;
  }

  const float deadZone = *m_deadZone;
  auto axis = [&](int index, unsigned bit) {
    if (!(m_axisMask & bit)) return 0.0f;
    // Raw 32768 is the centre, so 49152 gives 0.5. Past the dead zone the value is kept, not
    // rescaled.
    const float a = static_cast<float>(state.axes[index] - 32768) / 32768.0f;
    return std::fabs(a) > deadZone ? a : 0.0f;
  };
  axes[PAD_AXIS_LEFT_X] = axis(0, ::input::DPAD_AXIS_X);
  axes[PAD_AXIS_LEFT_Y] = -axis(1, ::input::DPAD_AXIS_Y);
  axes[PAD_AXIS_RIGHT_Y] = -axis(2, ::input::DPAD_AXIS_Z);
  axes[PAD_AXIS_RIGHT_X] = axis(3, ::input::DPAD_AXIS_RZ);

  // Half-axes in the numbering's order: per stick left, right, up, down.
  const float sticks[2][2] = {{axes[PAD_AXIS_LEFT_X], axes[PAD_AXIS_LEFT_Y]},
                              {axes[PAD_AXIS_RIGHT_X], axes[PAD_AXIS_RIGHT_Y]}};
  for (int stick = 0; stick < 2; ++stick) {
    std::uint8_t* half = &current[PAD_HALF_AXIS_FIRST + 4 * stick];
    half[0] = sticks[stick][0] < -kHalfAxisThreshold;
    half[1] = sticks[stick][0] > kHalfAxisThreshold;
    half[2] = sticks[stick][1] > kHalfAxisThreshold;
    half[3] = sticks[stick][1] < -kHalfAxisThreshold;
  }
}

}  // namespace qvl
