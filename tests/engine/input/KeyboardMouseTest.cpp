/*
 * Checks how the keyboard and mouse turn raw polled state into levels, edges, repeats and
 * characters. Each test sets the state of a fake source by hand, updates the device and reads its
 * public arrays; a change to the source shows only after the next update. The keyboard's update
 * takes the frame time, which drives key repeat, while the mouse's takes none. A failed poll is
 * handled differently by the two: the keyboard keeps its last state, the mouse shows no buttons.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "platform/input/NullInput.h"

namespace {

using qvl::DXKeyboard_c;
using qvl::DXMouse_c;

constexpr int kW = 0x11;
constexpr float kFrame = 1.0f / 16.0f;  // exact in binary, so the countdown is too

// The frames (from 1) in which the key reported a press.
std::vector<int> pressFrames(input::NullInput& source, DXKeyboard_c& keyboard,
                             const std::vector<bool>& held) {
  // A repeat sets pressed just as the first press does, so the list mixes both. Frame numbers are
  // index plus one.
  std::vector<int> frames;
  for (size_t frame = 0; frame < held.size(); ++frame) {
    source.SetKey(kW, held[frame]);
    keyboard.Update(kFrame);
    if (keyboard.pressed[kW]) frames.push_back(static_cast<int>(frame) + 1);
  }
  return frames;
}

TEST(Keyboard, AHeldKeyRepeatsAfterTheDelayThenAtTheInterval) {
  input::NullInput source;
  DXKeyboard_c keyboard(source);
  // 0.75 s: the press, again 0.5 s later, then 0.1 s (two frames) later.
  EXPECT_EQ(pressFrames(source, keyboard, std::vector<bool>(12, true)),
            (std::vector<int>{1, 9, 11}));
}

TEST(Keyboard, AReleaseRestartsTheFullDelay) {
  input::NullInput source;
  DXKeyboard_c keyboard(source);
  // Frames 1 to 4 are held, 5 is up and 6 to 14 are held. The new press at 6 repeats at 6 + 8 =
  // 14; had the first countdown run on, a repeat would have come at 9.
  std::vector<bool> held(4, true);
  held.push_back(false);
  held.insert(held.end(), 9, true);
  EXPECT_EQ(pressFrames(source, keyboard, held), (std::vector<int>{1, 6, 14}));
}

TEST(Keyboard, ShiftFlags) {
  struct Case {
    bool left, right;
  } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
  for (const Case& c : cases) {
    // A fresh source and keyboard for each case, so no key stays down from the one before.
    input::NullInput source;
    DXKeyboard_c keyboard(source);
    source.SetKey(qvl::KEY_LSHIFT, c.left);
    source.SetKey(qvl::KEY_RSHIFT, c.right);
    keyboard.Update(kFrame);
    EXPECT_EQ(keyboard.leftShift, c.left);
    EXPECT_EQ(keyboard.rightShift, c.right);
    EXPECT_EQ(keyboard.shift, c.left || c.right);
    EXPECT_FALSE(keyboard.control || keyboard.alt);
  }
}

TEST(Keyboard, AFailedPollKeepsTheStateWithoutEdges) {
  input::NullInput source;
  DXKeyboard_c keyboard(source);
  source.SetKey(kW, true);
  keyboard.Update(kFrame);
  ASSERT_TRUE(keyboard.pressed[kW]);
  source.SetKey(kW, false);
  // The key is already up in the source, but the failed poll hides that. current stays 0x80 and
  // previous stays 0, which by themselves would look like a new press, so pressed has to be
  // cleared separately. The release is not lost: it is reported by the first poll that works
  // again.
  source.SetKeyboardFails(true);
  keyboard.Update(kFrame);
  EXPECT_EQ(keyboard.current[kW], 0x80);
  EXPECT_EQ(keyboard.previous[kW], 0);
  EXPECT_FALSE(keyboard.pressed[kW]);
  EXPECT_FALSE(keyboard.released[kW]);
  source.SetKeyboardFails(false);
  keyboard.Update(kFrame);
  EXPECT_TRUE(keyboard.released[kW]);
}

TEST(Keyboard, CharactersOverTheScanCodeTable) {
  input::NullInput source;
  DXKeyboard_c keyboard(source);
  keyboard.Update(kFrame);
  // 0 stands for "no character" here and for "no key" in CharToKey.
  EXPECT_EQ(keyboard.KeyToChar(0x1E), 'a');
  EXPECT_EQ(keyboard.KeyToChar(0x02), '1');
  EXPECT_EQ(keyboard.KeyToChar(qvl::KEY_ESCAPE), 0);
  source.SetKey(qvl::KEY_RSHIFT, true);
  // KeyToChar follows the shift state of the last update, so the key set above counts only after
  // this one.
  keyboard.Update(kFrame);
  EXPECT_EQ(keyboard.KeyToChar(0x1E), 'A');
  EXPECT_EQ(keyboard.KeyToChar(0x02), '!');
  // The way back ignores case: 'A' gives the same key as 'a', and the caller has to add shift
  // itself.
  EXPECT_EQ(keyboard.CharToKey('A'), 0x1E);
  EXPECT_EQ(keyboard.CharToKey(' '), qvl::KEY_SPACE);
  EXPECT_EQ(keyboard.CharToKey(0x263A), 0);
}

TEST(Mouse, AFailedPollShowsNoButtons) {
  input::NullInput source;
  DXMouse_c mouse(source);
  source.SetMouseButtons(true, false, true);
  mouse.Update();
  EXPECT_TRUE(mouse.polled);
  EXPECT_TRUE(mouse.pressed[qvl::MOUSE_LEFT] && mouse.pressed[qvl::MOUSE_MIDDLE]);
  // The left and middle buttons were down, yet the failed poll reports no release for them either.
  // Code that waits for released after a press can miss it in this case.
  source.SetMouseFails(true);
  mouse.Update();
  EXPECT_FALSE(mouse.polled);
  for (int button = 0; button < qvl::MOUSE_BUTTON_COUNT; ++button) {
    EXPECT_FALSE(mouse.current[button] || mouse.pressed[button] || mouse.released[button]);
  }
}

TEST(Mouse, OneWheelNotchIsAPressOfWheelUp) {
  input::NullInput source;
  DXMouse_c mouse(source);
  source.MoveMouse(5, -3);
  source.TurnWheel(120);
  mouse.Update();
  EXPECT_FLOAT_EQ(mouse.wheel, 120.0f);
  // 120 units give 4 steps and the -45 below gives -1, which fits 30 units a step with the
  // fraction dropped towards zero: -45 / 30 = -1.5 becomes -1.
  EXPECT_EQ(mouse.wheelSteps, 4);
  EXPECT_TRUE(mouse.pressed[qvl::MOUSE_WHEEL_UP]);
  EXPECT_FLOAT_EQ(mouse.motionX, 5.0f);
  EXPECT_FLOAT_EQ(mouse.motionY, -3.0f);
  // With no further turn the wheel falls back to 0, so the wheel "button" is down for one update
  // and released in the next. previousX now holds the 5 reached before, which makes the motion 0.
  mouse.Update();
  EXPECT_FLOAT_EQ(mouse.wheel, 0.0f);
  EXPECT_TRUE(mouse.released[qvl::MOUSE_WHEEL_UP]);
  EXPECT_FLOAT_EQ(mouse.motionX, 0.0f);
  EXPECT_EQ(mouse.previousX, 5);

  source.TurnWheel(-45);
  mouse.Update();
  EXPECT_TRUE(mouse.pressed[qvl::MOUSE_WHEEL_DOWN]);
  EXPECT_EQ(mouse.wheelSteps, -1);
}

TEST(Mouse, AnEmptyOrInvertedClipRectangleRemovesTheClip) {
  input::NullInput source;
  DXMouse_c mouse(source);
  mouse.SetClipRect(0, 0, 640, 480);
  EXPECT_TRUE(source.HasClip());
  EXPECT_EQ(source.GetClip()[2], 640);
  // Left equals right, so the width is zero. The arguments are edges, not a position and a size.
  mouse.SetClipRect(10, 0, 10, 480);
  EXPECT_FALSE(source.HasClip());
  // The clip is set again first, otherwise the check after the inverted rectangle would pass on
  // the removal above.
  mouse.SetClipRect(0, 0, 640, 480);
  mouse.SetClipRect(0, 480, 640, 0);
  EXPECT_FALSE(source.HasClip());
}

}  // namespace
