/*
 * Checks how raw XInput and DirectInput readings become axes, buttons and hat directions. Each
 * test plugs a pad into a null input source and steps it with Update, which reads the source into
 * the pad's arrays. The XInput part also follows the vibration values sent back to the source.
 * Both parts unplug a pad to see what state a failed read leaves.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/input/DinputGamepad.h"
#include "engine/input/XinputGamepad.h"
#include "platform/input/NullInput.h"

namespace {

using qvl::DinputGamepad_c;
using qvl::XinputGamepad_c;

constexpr unsigned kAllAxes =
    input::DPAD_AXIS_X | input::DPAD_AXIS_Y | input::DPAD_AXIS_Z | input::DPAD_AXIS_RZ;

input::Guid_s guid(std::uint8_t id) {
  input::Guid_s g;
  g.bytes[15] = id;
  return g;
}

TEST(XinputGamepad, ThumbsAgainstTheDeadZone) {
  // The dead zone ends at 0.25 * 32767 = 8191.75, so 8191 reads 0 and 8192 passes. What passes is
  // not rescaled from the edge of the zone. -32768 / 32767 would lie just below -1, so it is
  // clamped.
  struct Case {
    std::int16_t value;
    float axis;
  } cases[] = {
      {8191, 0.0f}, {8192, 8192.0f / 32767.0f}, {-8191, 0.0f}, {32767, 1.0f}, {-32768, -1.0f}};
  input::NullInput source;
  source.PlugXPad(1, guid(1));
  const float deadZone = 0.25f;
  XinputGamepad_c pad(source, deadZone, 1);
  for (const Case& c : cases) {
    input::XPadState_s state;
    state.thumbLX = c.value;
    state.thumbRY = c.value;
    source.SetXPad(1, state);
    pad.Update();
    EXPECT_TRUE(pad.connected);
    EXPECT_FLOAT_EQ(pad.axes[qvl::PAD_AXIS_LEFT_X], c.axis) << c.value;
    EXPECT_FLOAT_EQ(pad.axes[qvl::PAD_AXIS_RIGHT_Y], c.axis) << c.value;
  }
}

TEST(XinputGamepad, ButtonsMapOntoTheNumbering) {
  input::NullInput source;
  source.PlugXPad(0, guid(1));
  const float deadZone = 0.1f;
  XinputGamepad_c pad(source, deadZone, 0);
  input::XPadState_s state;
  state.buttons = input::XPAD_A | input::XPAD_Y | input::XPAD_DPAD_UP | input::XPAD_BACK |
                  input::XPAD_RIGHT_SHOULDER | input::XPAD_LEFT_THUMB;
  // The smallest trigger deflection already counts as a pressed button.
  state.rightTrigger = 1;
  source.SetXPad(0, state);
  pad.Update();
  int down[qvl::PAD_BUTTON_COUNT] = {};
  for (int b : {qvl::PAD_A, qvl::PAD_Y, qvl::PAD_UP, qvl::PAD_BACK, qvl::PAD_RIGHT_SHOULDER,
                qvl::PAD_LEFT_THUMB, qvl::PAD_RIGHT_TRIGGER})
    down[b] = 1;
  for (int b = 0; b < qvl::PAD_BUTTON_COUNT; ++b) {
    EXPECT_EQ(pad.current[b], down[b]) << b;
    EXPECT_EQ(pad.pressed[b], down[b]) << b;
  }
  EXPECT_TRUE(pad.anyPressed && pad.anyHeld);

  source.UnplugXPad(0);
  pad.Update();
  EXPECT_FALSE(pad.connected || pad.anyHeld);
  // Losing the pad while A is down still yields a release, so the button does not stay stuck.
  EXPECT_TRUE(pad.released[qvl::PAD_A]);
}

TEST(XinputGamepad, VibrationRunsDownByAFixedStepPerUpdate) {
  input::NullInput source;
  source.PlugXPad(3, guid(1));
  const float deadZone = 0.1f;
  XinputGamepad_c pad(source, deadZone, 3);
  const size_t before = source.GetVibrations().size();
  pad.SetVibration(1.0f, 0.5f, 0.2f);
  ASSERT_EQ(source.GetVibrations().size(), before + 1);
  EXPECT_EQ(source.GetVibrations().back().userIndex, 3);
  // Strengths from 0 to 1 scale to 65535 and the fraction is cut: 0.5 * 65535 = 32767.5 gives
  // 32767.
  EXPECT_EQ(source.GetVibrations().back().left, 65535);
  EXPECT_EQ(source.GetVibrations().back().right, 32767);

  int updates = 0;
  // Nothing more is sent until the time is used up, so the next entry is the stop command. The
  // limit of 100 ends the loop if none comes.
  while (source.GetVibrations().size() == before + 1 && updates < 100) {
    pad.Update();
    ++updates;
  }
  // 0.2 s at 1/60 s per update: the twelfth, or the thirteenth when
  // rounding leaves a sliver above 0.
  EXPECT_GE(updates, 12);
  EXPECT_LE(updates, 13);
  EXPECT_EQ(source.GetVibrations().back().left, 0);
  EXPECT_EQ(source.GetVibrations().back().right, 0);
  EXPECT_FLOAT_EQ(pad.vibrationTime, 0.0f);

  pad.SetVibration(-0.5f, 2.0f, 1.0f);
  EXPECT_EQ(source.GetVibrations().back().left, 0);
  EXPECT_EQ(source.GetVibrations().back().right, 65535);
}

class DinputGamepadTest : public ::testing::Test {
 protected:
  // Makes a new device and pad for every state, so that each call can choose its own axes. The old
  // pad goes before its device is unplugged.
  void poll(unsigned axisMask, const input::DPadState_s& state) {
    pad.reset();
    source.UnplugPad(guid(1));
    source.PlugPad(guid(1), axisMask);
    source.SetPad(guid(1), state);
    pad.reset(new DinputGamepad_c(source, deadZone, guid(1)));
    pad->Update();
  }
  input::NullInput source;
  float deadZone = 0.25f;
  std::unique_ptr<DinputGamepad_c> pad;
};

TEST_F(DinputGamepadTest, SticksFromRawAxes) {
  input::DPadState_s state;
  // Raw 32768 is the centre and must give exactly 0. Raw 0, the far end, gives -1 on X but +1 on
  // Y, whose sign is flipped.
  for (std::int32_t& axis : state.axes) axis = 32768;
  poll(kAllAxes, state);
  EXPECT_TRUE(pad->connected);
  for (int axis = 0; axis < qvl::PAD_AXIS_COUNT; ++axis) EXPECT_EQ(pad->axes[axis], 0.0f);

  for (std::int32_t& axis : state.axes) axis = 0;
  poll(kAllAxes, state);
  EXPECT_FLOAT_EQ(pad->axes[qvl::PAD_AXIS_LEFT_X], -1.0f);
  EXPECT_FLOAT_EQ(pad->axes[qvl::PAD_AXIS_LEFT_Y], 1.0f);
  EXPECT_FLOAT_EQ(pad->axes[qvl::PAD_AXIS_RIGHT_X], -1.0f);
  EXPECT_FLOAT_EQ(pad->axes[qvl::PAD_AXIS_RIGHT_Y], 1.0f);
  // Half-axes: left stick left and up, right stick left and up.
  for (int b : {164, 166, 168, 170}) EXPECT_EQ(pad->current[b], 1) << b;
  for (int b : {165, 167, 169, 171}) EXPECT_EQ(pad->current[b], 0) << b;

  // No Z axis: the right stick's y stays 0.
  poll(kAllAxes & ~input::DPAD_AXIS_Z, state);
  EXPECT_EQ(pad->axes[qvl::PAD_AXIS_RIGHT_Y], 0.0f);
  EXPECT_FLOAT_EQ(pad->axes[qvl::PAD_AXIS_RIGHT_X], -1.0f);
}

TEST_F(DinputGamepadTest, HatsAndButtons) {
  // Hat values are hundredths of a degree clockwise from up, so 4500 is up and right, 31500 up and
  // left. 36001 is beyond a full circle and 0xFFFFFFFF is a centred hat; neither sets a direction.
  struct Case {
    std::uint32_t value;
    std::uint8_t left, right, up, down;
  } cases[] = {{4500, 0, 1, 1, 0},       {18000, 0, 0, 0, 1}, {0, 0, 0, 1, 0},
               {27000, 1, 0, 0, 0},      {31500, 1, 0, 1, 0}, {36001, 0, 0, 0, 0},
               {0xFFFFFFFFu, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    input::DPadState_s state;
    state.hats[2] = c.value;
    state.buttons[0] = 0x80;
    state.buttons[127] = 0x80;
    state.buttons[5] = 0x7F;  // only the top bit counts
    poll(0, state);
    // Each hat takes four entries, in the order left, right, up, down, so hat 2 starts at 2 * 4 =
    // 8.
    const std::uint8_t* hat = &pad->current[qvl::PAD_HAT_FIRST + 8];
    EXPECT_EQ(hat[0], c.left) << c.value;
    EXPECT_EQ(hat[1], c.right) << c.value;
    EXPECT_EQ(hat[2], c.up) << c.value;
    EXPECT_EQ(hat[3], c.down) << c.value;
    // Button n sits at 20 + n, so 127 lands on 147.
    EXPECT_EQ(pad->current[20], 1);
    EXPECT_EQ(pad->current[147], 1);
    EXPECT_EQ(pad->current[25], 0);
  }
}

TEST_F(DinputGamepadTest, AFailedReadResetsThePad) {
  input::DPadState_s state;
  state.buttons[3] = 0x80;
  poll(0, state);
  ASSERT_EQ(pad->current[23], 1);
  source.UnplugPad(guid(1));
  // With no device behind it, Update must clear the held button and not keep the last state.
  pad->Update();
  EXPECT_FALSE(pad->connected);
  EXPECT_FALSE(pad->anyHeld);
  EXPECT_EQ(pad->current[23], 0);
  EXPECT_TRUE(pad->IsDirectInputDevice());
  EXPECT_EQ(pad->GetPadKind(), 0);
}

}  // namespace
