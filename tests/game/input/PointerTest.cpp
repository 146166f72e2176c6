/*
 * Drives the controller's pointer side with a scripted gamepad and a host that doubles as mouse,
 * view, HUD and clock. A frame moves the clock, reads the devices, updates the action set and then
 * the controller, in that order, so a stick or mouse value set by a test takes effect in the next
 * frame. Presses skip the frames and go straight to the controller, which passes them to the
 * recording modes. The tests cover double presses, the stick's curve and acceleration, panning at
 * the screen edge, the choice of cursor, the zoom's sound levels and the clamp to the margin.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/input/InputInformation.h"
#include "engine/input/InputSystem.h"
#include "game/input/InMatchActions.h"
#include "game/input/InputController.h"
#include "platform/input/NullInput.h"

namespace {

// A pad whose sticks the test sets.
struct ScriptedPad_c : qvl::Gamepad_c {
  // Copies the test's stick values into the axes, so a change to leftX or rightX counts from the
  // next poll.
  void Poll() override {
    connected = true;
    axes[qvl::PAD_AXIS_LEFT_X] = leftX;
    axes[qvl::PAD_AXIS_RIGHT_X] = rightX;
  }
  float leftX = 0.0f;
  float rightX = 0.0f;
};

// A view whose ground is the screen (one unit a pixel), a mouse, a HUD
// region and a clock the test moves; it writes down the camera pans.
struct PointerHost : InputControllerHost {
  std::uint32_t nowMs() const override { return now; }
  // Ground and screen coordinates are equal here, so a recorded press can be compared directly
  // with the pixel pressed.
  bool screenToGround(float x, float y, GroundPoint& ground) const override {
    ground = {x, y, 0.0f};
    return true;
  }
  void viewCursor(float& x, float& y) const override { x = cursor[0], y = cursor[1]; }
  void setViewCursor(float x, float y) override { cursor[0] = x, cursor[1] = y; }
  // Drops pans of zero, so an empty list means that the camera did not move, even if the
  // controller called this.
  void panCamera(float dx, float dy) override {
    if (dx != 0.0f || dy != 0.0f) pans.push_back({dx, dy, 0.0f});
  }
  bool mousePosition(float& x, float& y) const override {
    x = mouse[0], y = mouse[1];
    return hasMouse;
  }
  // The HUD is everything below y 650, which puts the tests' y of 700 on it and 360 in the world.
  bool isPointOverHUD(float x, float y) const override { return y > 650.0f && x >= 0.0f; }
  bool acceptsPointerInput() const override { return true; }
  int touchContactCount() const override { return 1; }
  bool isModalUp() const override { return modal; }
  bool isFrontEndMatch() const override { return frontEnd; }
  bool isTransitionSettled() const override { return settled; }
  bool isMouseOutsideWindow(float, float) const override { return outside; }
  void setPointerOverHUD(bool over) override { pointerOverHUD = over; }
  void showWindowCursor(bool standard) override { standardShown = standard; }
  bool isFrontEndInMatch() const override { return inMatch; }
  bool cameraZoomReach(float& distance, float& farthest) const override {
    distance = zoom[0], farthest = zoom[1];
    return topDown;
  }
  bool isKillCameraShown() const override { return killCamera; }
  void setLevelOutLevel(float level) override { levelOut = level; }
  void setLevelMixLevel(float level) override { levelMix = level; }
  // Marks the stop with -1, which a test can tell apart from a loop still running at level 0.
  void stopLevelOut() override { levelOut = -1.0f; }

  std::uint32_t now = 10000;
  float cursor[2] = {640, 360};
  float mouse[2] = {640, 360};
  bool hasMouse = false;
  std::vector<GroundPoint> pans;
  bool modal = false, frontEnd = true, settled = true, outside = false;
  bool pointerOverHUD = false, standardShown = false;
  bool inMatch = false, topDown = false, killCamera = false;
  float zoom[2] = {0.0f, 0.0f};
  float levelOut = 0.5f, levelMix = 0.5f;
};

struct Press_s {
  float x, y;
  bool fromPointer, doublePress;
};

struct PressMode : ActionMode {
  void pressAt(const GroundPoint& point, bool fromPointer, bool doublePress, bool) override {
    presses.push_back({point.x, point.y, fromPointer, doublePress});
  }
  void hoverAt(const GroundPoint&) override { ++hovers; }
  void dragTo(const GroundPoint&) override { ++drags; }
  std::vector<Press_s> presses;
  int hovers = 0, drags = 0;
};

class PointerTest : public ::testing::Test {
 protected:
  // Only modes 0 and 7 get recorders; the first frame, with no time passing, has the controller
  // updated once before a test begins.
  void SetUp() override {
    input.keyboard = new qvl::DXKeyboard_c(keys);
    pad = new ScriptedPad_c();
    input.gamepads[0] = pad;
    controller = InputController_c::Create();
    controller->SetHost(&host);
    for (int index : {0, 7}) {
      auto recording = std::make_unique<PressMode>();
      // The raw pointer is taken before the move, which leaves the unique_ptr empty. The
      // controller owns the mode from then on, so these pointers are good until TearDown.
      modes[index] = recording.get();
      controller->InstallMode(index, std::move(recording));
    }
    controller->SetMode(0, 0.0f);
    frame(0);
  }
  void TearDown() override { InputController_c::Destroy(); }
  void frame(std::uint32_t ms) {
    host.now += ms;
    input.Update(ms * 0.001f);
    controller->GetActionSet().Update(host.now);
    controller->Update();
  }
  void press(float x, float y) {
    controller->OnPointerDown(x, y);
    controller->OnPointerUp(x, y);
  }

  input::NullInput keys;
  qvl::InputSystem_c input;
  ScriptedPad_c* pad = nullptr;  // owned by the input system
  PointerHost host;
  InputController_c* controller = nullptr;
  PressMode* modes[8] = {};
};

// Places the limits for a double press: 300 ms and 30 px pair, while 400 ms or 45 px do not. The
// third press is near and soon enough, but its predecessor has already been used for a pair.
TEST_F(PointerTest, APressPairsWithTheOneBeforeOnlyOnceNearAndSoon) {
  press(100, 100);
  host.now += 300;
  press(130, 100);  // 300 ms and 30 px: double
  host.now += 100;
  press(130, 100);  // the third pairs with nothing
  host.now += 1000;
  press(100, 100);
  host.now += 400;
  press(100, 100);  // 400 ms: single
  host.now += 200;
  press(145, 100);  // 45 px: single
  std::vector<bool> doubles;
  for (const Press_s& p : modes[0]->presses) {
    doubles.push_back(p.doublePress);
    EXPECT_TRUE(p.fromPointer);
  }
  EXPECT_EQ(doubles, (std::vector<bool>{false, true, false, false, false, false}));
  EXPECT_FALSE(controller->IsPointerDown());
}

TEST_F(PointerTest, PressesOverTheHUDAndDuringAPadClickAreIgnored) {
  press(100, 700);
  EXPECT_TRUE(modes[0]->presses.empty());
  // The pad click presses at the view cursor and is marked as not from the pointer. Until it is
  // released, the pointer's own press adds nothing, so the count stays at one.
  controller->OnPadClickDown(nullptr);
  press(100, 100);
  ASSERT_EQ(modes[0]->presses.size(), 1u) << "only the pad click's own press";
  EXPECT_FALSE(modes[0]->presses[0].fromPointer);
  EXPECT_FLOAT_EQ(modes[0]->presses[0].x, host.cursor[0]);
  controller->OnPadClickUp(nullptr);
}

// A shift of one pixel still counts as a click. Asking whether the mouse moved also resets the
// press point, so the answer can be true only once for each press.
TEST_F(PointerTest, ARightClickThatDidNotMoveIsAClickOnce) {
  host.hasMouse = true;
  host.mouse[0] = 50, host.mouse[1] = 50;
  controller->OnRightButtonDown(nullptr);
  EXPECT_TRUE(controller->IsCameraPanning());
  host.mouse[0] = 51;
  controller->OnRightButtonUp(nullptr);
  EXPECT_FALSE(controller->MouseMovedSincePress());
  EXPECT_FALSE(controller->MouseMovedSincePress()) << "the press point was reset";
  controller->OnRightButtonDown(nullptr);
  // The second press began at 51, so this is a move of 3 px.
  host.mouse[0] = 54;
  EXPECT_TRUE(controller->MouseMovedSincePress());
  EXPECT_FALSE(controller->MouseMovedSincePress());
}

TEST_F(PointerTest, ThePadMouseCurve) {
  // 100 ms frames are three frames of 1/30 s.
  const struct {
    // A tilt of 0.2 still gives nothing. 0.6 lies halfway between 0.2 and full tilt and gives 12.5
    // px, half of the 25 px a full stick starts with in the next test.
    float stick;
    float pixels;
  } cases[] = {{0.15f, 0.0f}, {0.2f, 0.0f}, {0.6f, 12.5f}, {-0.6f, -12.5f}};
  for (const auto& c : cases) {
    pad->leftX = c.stick;
    frame(100);
    // Starts from zero for each case, so no speed is carried over from the one before.
    float speed = 0.0f;
    EXPECT_NEAR(controller->ReadPadMouseAxis(ACTION_CURSOR_X_NEGATIVE, speed), c.pixels, 1e-3f)
        << c.stick;
  }
}

TEST_F(PointerTest, AFullStickAcceleratesToTheTopSpeedAndRestartsOnReversal) {
  pad->leftX = 1.0f;
  frame(100);
  float speed = 0.0f;
  std::vector<float> pixels;
  // The same speed variable goes in each time, since the controller keeps the acceleration in it.
  // The first read is at speed 1 and gives 25 px; each further one adds 3 x 2/30 = 0.2, so the
  // second gives 25 x 1.2 = 30 and the sixteenth reaches the limit of 4.
  for (int i = 0; i < 25; ++i) pixels.push_back(controller->ReadPadMouseAxis(20, speed));
  EXPECT_NEAR(pixels[0], 25.0f, 1e-3f);
  EXPECT_NEAR(pixels[1], 30.0f, 1e-3f);  // + 2/30 a frame of 1/30 s
  EXPECT_NEAR(pixels.back(), 100.0f, 1e-3f) << "33.3 px in each 1/30 s";
  EXPECT_FLOAT_EQ(speed, 4.0f);
  pad->leftX = -1.0f;
  frame(100);
  controller->ReadPadMouseAxis(20, speed);
  // Reversal starts again at 1 in the new direction instead of slowing down from 4.
  EXPECT_FLOAT_EQ(speed, -1.0f);
}

TEST_F(PointerTest, ThePadCursorPushedIntoTheEdgePansWithTheRightStickIdle) {
  // By the curve above, 100 ms at -0.6 moves 12.5 px, which would take the cursor from 25 to 12.5.
  // It stops at the margin of 20 and the push beyond it becomes a pan, without the right stick.
  host.cursor[0] = 25;
  controller->SetScreenPoint(25, 360);
  pad->leftX = -0.6f;
  host.pans.clear();
  frame(100);
  EXPECT_FLOAT_EQ(controller->GetPointerX(), 20.0f) << "kept inside the margin";
  ASSERT_FALSE(host.pans.empty());
  EXPECT_GT(host.pans.back().x, 0.0f);
  EXPECT_FALSE(controller->IsMouseThePointer());
  EXPECT_GT(modes[0]->hovers, 0);
}

TEST_F(PointerTest, TheRightStickPansExceptInTheWaitMode) {
  pad->rightX = 1.0f;
  host.pans.clear();
  frame(100);
  EXPECT_FALSE(host.pans.empty());
  // The pans are cleared after the switch to mode 7, so only frames spent in that mode are judged.
  controller->SetMode(7, 0.0f);
  host.pans.clear();
  frame(100);
  frame(100);
  EXPECT_TRUE(host.pans.empty());
}

TEST_F(PointerTest, TheStandardCursorShowsOverTheHUDInPopupsTransitionsAndTurnFlow) {
  host.hasMouse = true;
  // Every row after the first changes one input of "the world", so each shows one reason for the
  // standard cursor. Only the HUD and mode 7 also report the pointer as over the HUD; the other
  // reasons change the cursor alone.
  const struct {
    const char* what;
    float mouseY;
    int mode;
    bool modal, frontEnd, settled, outside;
    bool standard, overHUD;
  } cases[] = {
      {"the world", 360, 0, false, true, true, false, false, false},
      {"over the HUD", 700, 0, false, true, true, false, true, true},
      {"the wait mode", 360, 7, false, true, true, false, true, true},
      {"a popup", 360, 0, true, true, true, false, true, false},
      {"no front end", 360, 0, false, false, true, false, true, false},
      {"a transition", 360, 0, false, true, false, false, true, false},
      {"off the window", 360, 0, false, true, true, true, true, false},
      {"the kill camera", 360, 8, false, true, true, false, true, false},
      {"a turn-flow mode", 360, 14, false, true, true, false, true, false},
      {"the idle mode", 360, 22, false, true, true, false, true, false},
  };
  for (const auto& c : cases) {
    controller->SetMode(c.mode, 0.0f);
    host.mouse[1] = c.mouseY;
    host.modal = c.modal;
    host.frontEnd = c.frontEnd;
    host.settled = c.settled;
    host.outside = c.outside;
    frame(16);
    EXPECT_EQ(controller->UsesStandardCursor(), c.standard) << c.what;
    EXPECT_EQ(host.standardShown, c.standard) << c.what;
    EXPECT_EQ(host.pointerOverHUD, c.overHUD) << c.what;
  }
}

// The distance divided by the farthest gives the loop's level: 750 / 1500 = 0.5. With a farthest
// of 0 that share is taken as 0, which silences the loop and raises the mix to 0.75.
TEST_F(PointerTest, TheLevelSoundFollowsTheZoomInTheMatchAndStopsOutsideIt) {
  host.inMatch = true;
  host.topDown = true;
  host.zoom[0] = 750.0f;
  host.zoom[1] = 1500.0f;
  frame(16);
  EXPECT_FLOAT_EQ(host.levelOut, 0.5f);
  EXPECT_FLOAT_EQ(host.levelMix, 0.5f);
  // A camera without a range does not divide by zero.
  host.zoom[1] = 0.0f;
  frame(16);
  EXPECT_FLOAT_EQ(host.levelOut, 0.0f);
  EXPECT_FLOAT_EQ(host.levelMix, 0.75f);
  host.topDown = false;
  host.killCamera = true;
  frame(16);
  EXPECT_FLOAT_EQ(host.levelMix, 0.2f);
  EXPECT_FLOAT_EQ(host.levelOut, 0.0f) << "the kill camera leaves the loop";
  // Leaving the match stops the loop outright instead of setting it to level 0.
  host.inMatch = false;
  frame(16);
  EXPECT_FLOAT_EQ(host.levelOut, -1.0f);
}

// The clamp changes x and y in place and reports how far they were outside, negative to the left.
// With a margin of 32, the point 1270, 700 becomes 1248, 688 with 22 and 12 over; a point inside
// returns false and zeros.
TEST_F(PointerTest, ClampToScreenMarginReportsTheOvershoot) {
  const struct {
    float x, y, clampedX, clampedY, overX, overY;
  } cases[] = {
      {10, 360, 32, 360, -22, 0}, {1270, 700, 1248, 688, 22, 12}, {640, 360, 640, 360, 0, 0}};
  for (const auto& c : cases) {
    float x = c.x, y = c.y, ox, oy;
    EXPECT_EQ(controller->ClampToScreenMargin(32.0f, x, y, ox, oy), c.overX != 0 || c.overY != 0);
    EXPECT_FLOAT_EQ(x, c.clampedX);
    EXPECT_FLOAT_EQ(y, c.clampedY);
    EXPECT_FLOAT_EQ(ox, c.overX);
    EXPECT_FLOAT_EQ(oy, c.overY);
  }
}

}  // namespace
