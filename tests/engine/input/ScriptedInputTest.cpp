/*
 * Plays text commands through the real keyboard and mouse classes and checks the frame in which
 * each one takes effect. Queue splits the text at semicolons and line ends and takes either all of
 * it or, on an error, none. Each frame then uses up one pending entry, so a test has to count its
 * frames to match the script.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "platform/input/ScriptedInput.h"

namespace {

constexpr float kFrame = 1.0f / 16.0f;
// Has to be the code that "key e" sets in the script.
constexpr int kE = 0x12;

// One frame as the input system runs it: the keyboard first, then the mouse.
void frame(qvl::DXKeyboard_c& keyboard, qvl::DXMouse_c& mouse) {
  keyboard.Update(kFrame);
  mouse.Update();
}

TEST(ScriptedInput, EachCommandFallsInAFrameOfItsOwnSoAPressAndItsReleaseAreBothSeen) {
  input::ScriptedInput source;
  qvl::DXKeyboard_c keyboard(source);
  qvl::DXMouse_c mouse(source);
  std::string error;
  ASSERT_TRUE(source.Queue("key e down; wait 2\nkey e up\nmove 300 200; button left down;"
                           "button left up; wheel -120",
                           error));
  // Seven commands but eight entries, because "wait 2" counts as two. Frame 1 presses the key, 2
  // and 3 wait, 4 lets go, 5 moves, 6 and 7 press and release the button and 8 turns the wheel.
  EXPECT_EQ(source.Pending(), 8);
  frame(keyboard, mouse);
  EXPECT_TRUE(keyboard.pressed[kE]);
  frame(keyboard, mouse);
  frame(keyboard, mouse);
  EXPECT_TRUE(keyboard.current[kE]);
  frame(keyboard, mouse);
  EXPECT_FALSE(keyboard.current[kE]);
  frame(keyboard, mouse);
  EXPECT_EQ(mouse.x, 300);
  EXPECT_EQ(mouse.y, 200);
  frame(keyboard, mouse);
  EXPECT_TRUE(mouse.current[0]);
  frame(keyboard, mouse);
  EXPECT_FALSE(mouse.current[0]);
  frame(keyboard, mouse);
  EXPECT_EQ(source.Pending(), 0);
}

TEST(ScriptedInput, ABadLineQueuesNothingOfTheText) {
  // In order: an unknown state, key and button, a wait of no frames, a missing coordinate, an
  // unknown command and a key code one past 0xFF.
  const char* bad[] = {"key e sideways", "key nokey down", "button top down", "wait 0",
                       "move 3", "jump", "key 0x100 down"};
  for (const char* line : bad) {
    input::ScriptedInput source;
    std::string error;
    // A valid command goes first, so an empty queue shows that it was thrown away with the bad
    // one. The error has to quote the bad command.
    EXPECT_FALSE(source.Queue(std::string("key e down; ") + line, error)) << line;
    EXPECT_NE(error.find(line), std::string::npos) << error;
    EXPECT_EQ(source.Pending(), 0) << line;
  }
  input::ScriptedInput source;
  std::string error;
  // Keys can be given by name or by hex code. The empty command between the two semicolons and the
  // final line end add nothing, which leaves three.
  EXPECT_TRUE(source.Queue("key return down; key 0x1C up;; key shift down\n", error)) << error;
  EXPECT_EQ(source.Pending(), 3);
}

}  // namespace
