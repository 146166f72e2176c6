/*
 * Checks the controller's zoom and camera framing against a host that keeps one camera and a
 * hand-moved clock. The zoom keys go straight to the controller as events, and the clock between
 * press and release decides between a tap, a double tap and a hold. Holding and pinching are
 * worked out in Update, so those tests run frames. Framing turns the units' bounds into a target,
 * a distance and a pitch, with the distance kept within the range set in SetUp. The tests then
 * read the results from the host's fields.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/InputInformation.h"
#include "game/input/CameraFit.h"
#include "game/input/InputController.h"

namespace {

// A top-down camera with a distance, target and pitch, a clock the test
// moves, and the units the framing sees.
struct CameraHost : InputControllerHost {
  std::uint32_t nowMs() const override { return now; }
  bool hasTopDownCamera() const override { return true; }
  float cameraDistance() const override { return distance; }
  void setCameraDistance(float d) override { distance = d; }
  void cameraTarget(float& x, float& y, float& z) const override {
    x = target[0], y = target[1], z = target[2];
  }
  // Counts the calls as well as keeping the target, so a test can tell a framing that did not
  // happen from one that gave the same target. The fourth argument is ignored.
  void setCameraTarget(float x, float y, float z, bool, bool snap) override {
    target[0] = x, target[1] = y, target[2] = z;
    snapped = snap;
    ++targetSets;
  }
  void setCameraPitch(float radians) override { pitch = radians; }
  float cameraAngle() const override { return angle; }
  // The centre of this zone is 100 + 400 / 2 = 300 and 200 + 600 / 2 = 500, the target expected
  // after a double tap outward.
  bool gameZone(float& x, float& y, float& w, float& h) const override {
    x = 100, y = 200, w = 400, h = 600;
    return true;
  }
  std::vector<FramedUnit_s> framedUnits(int& chosen) const override {
    chosen = selected;
    return units;
  }
  int activeTeam() const override { return team; }
  void playSound(const char* name) override { sounds.push_back(name); }
  // The ground is the screen shifted by the camera target (one unit a
  // pixel), so moving the target moves the ground under a screen point.
  bool screenToGround(float x, float y, GroundPoint& ground) const override {
    ground = {x + target[0], y + target[2], 0.0f};
    return true;
  }
  bool isPinching() const override { return pinching; }
  bool pinch(float& delta, float& x, float& y) const override {
    delta = pinchDelta, x = pinchCentre[0], y = pinchCentre[1];
    return pinching;
  }
  // A running pinch always reports two fingers; contacts counts only without one.
  int touchContactCount() const override { return pinching ? 2 : contacts; }
  void viewCursor(float& x, float& y) const override { x = cursor[0], y = cursor[1]; }
  void setViewCursor(float x, float y) override { cursor[0] = x, cursor[1] = y; }
  bool isInTutorial() const override { return tutorial; }
  bool isZoomInAllowed() const override { return zoomInAllowed; }
  void postTutorialEvent(int type) override {
    if (type != 0) events.push_back(type);  // not the pointer moves
  }

  bool pinching = false;
  float pinchDelta = 0.0f;
  float pinchCentre[2] = {0, 0};
  int contacts = 0;
  float cursor[2] = {0, 0};
  bool tutorial = false;
  bool zoomInAllowed = true;
  std::vector<int> events;
  std::uint32_t now = 10000;
  float distance = 1500.0f;
  float target[3] = {0, 0, 0};
  bool snapped = false;
  int targetSets = 0;
  float pitch = 0.0f;
  // tan(angle x 57.29578) is 1: an extent fits at its own distance.
  float angle = 0.7853982f / 57.29578f;
  std::vector<FramedUnit_s> units;
  int selected = -1;
  int team = 1;
  std::vector<std::string> sounds;
};

class ZoomFramingTest : public ::testing::Test {
 protected:
  // Sets the range 150 to 1500 that the expected distances below are worked out from.
  void SetUp() override {
    controller = InputController_c::Create();
    controller->SetHost(&host);
    controller->SetZoomRange(150.0f, 1500.0f);
  }
  void TearDown() override { InputController_c::Destroy(); }

  // The zoom-out (-1) or zoom-in (+1) key's event.
  const qvl::InputInformation_c* key(int value) {
    qvl::InputInformation_c* event = value < 0 ? &zoomOut : &zoomIn;
    event->userValueB = value;
    return event;
  }
  // Presses and releases a zoom key (-1 out, +1 in) for the ms.
  void tap(int value, std::uint32_t ms = 50) {
    const qvl::InputInformation_c* event = key(value);
    controller->OnZoomKeyDown(event);
    host.now += ms;
    controller->OnZoomKeyUp(event);
  }
  // Moves the clock before the update, so the controller sees the full ms as the time since the
  // last frame.
  void frame(std::uint32_t ms) {
    host.now += ms;
    controller->Update();
  }

  CameraHost host;
  InputController_c* controller = nullptr;
  qvl::InputInformation_c zoomOut, zoomIn;
};

TEST_F(ZoomFramingTest, ThePresetsComeFromTheCamerasRange) {
  const float expected[] = {1500.0f, 631.579f, 400.0f, 250.0f, 150.0f};
  for (int i = 0; i < InputController_c::kZoomPresetCount; ++i)
    EXPECT_NEAR(controller->ZoomPreset(i), expected[i], 0.01f) << i;
  // The old controller has to go before a new one is made. Without SetZoomRange, nearest and
  // farthest are both 500, and TearDown destroys this second controller.
  InputController_c::Destroy();
  controller = InputController_c::Create();
  EXPECT_EQ(controller->GetFarthestZoom(), 500.0f);
  EXPECT_EQ(controller->GetNearestZoom(), 500.0f);
}

TEST_F(ZoomFramingTest, ATapStepsToTheNextPresetMoreThanTwentyAway) {
  // From 410 inward, the preset 400 is only 10 away and is passed over for 250; from 390 outward
  // it is passed over for 631.579. The end presets are taken even when near: 160 goes to 150, and
  // 1500 outward stays.
  const struct {
    float from;
    int key;
    float to;
  } cases[] = {{1500, +1, 631.579f}, {410, +1, 250},       {160, +1, 150},
               {390, -1, 631.579f},  {631.579f, -1, 1500}, {1500, -1, 1500}};
  for (const auto& c : cases) {
    host.distance = c.from;
    host.now += 1000;  // no double tap
    tap(c.key);
    EXPECT_NEAR(host.distance, c.to, 0.01f) << c.from << " " << c.key;
  }
}

// 170 ms is too long for a tap, while the usual 50 ms of tap() counts as one.
TEST_F(ZoomFramingTest, ALongPressIsNoTap) {
  host.distance = 1500;
  tap(+1, 170);
  EXPECT_EQ(host.distance, 1500.0f);
}

TEST_F(ZoomFramingTest, TwoReleasesWithin350MsJumpToTheEndAndCentreTheZone) {
  host.distance = 250;
  // The first release steps from 250 to 400 as usual; the second, 250 + 50 = 300 ms later, turns
  // the pair into a jump to the end.
  tap(-1);
  host.now += 250;
  tap(-1);  // released 300 ms after the first release
  EXPECT_EQ(host.distance, 1500.0f);
  EXPECT_FLOAT_EQ(host.target[0], 300.0f);
  EXPECT_FLOAT_EQ(host.target[2], 500.0f);
  EXPECT_TRUE(host.snapped);
  EXPECT_EQ(host.sounds, (std::vector<std::string>{"QZoomOut"}));

  host.distance = 250;
  host.now += 1000;
  tap(-1);
  host.now += 350;
  tap(-1);  // 400 ms: two taps
  // At 400 ms the releases are two single steps, 250 to 400 and 400 to 631.579.
  EXPECT_NEAR(host.distance, 631.579f, 0.01f);

  host.now += 1000;
  tap(+1);
  host.now += 250;
  tap(+1);
  EXPECT_EQ(host.distance, 150.0f);
}

// The speed grows evenly, reaching half its limit of 0.005 after 25 frames of 20 ms and all of it
// after 50. Releasing the key stops the zoom at once, with nothing left to run out.
TEST_F(ZoomFramingTest, AHeldKeySpeedsUpToItsLimitInOneSecond) {
  host.distance = 400;
  const qvl::InputInformation_c* in = key(+1);
  frame(0);
  controller->OnZoomKeyDown(in);
  for (int i = 0; i < 25; ++i) frame(20);
  EXPECT_NEAR(controller->GetZoomSpeed(), 0.0025f, 1e-6f);
  for (int i = 0; i < 25; ++i) frame(20);
  EXPECT_NEAR(controller->GetZoomSpeed(), 0.005f, 1e-6f);
  frame(20);
  EXPECT_NEAR(controller->GetZoomSpeed(), 0.005f, 1e-6f);
  EXPECT_LT(host.distance, 400.0f);
  EXPECT_GE(host.distance, 150.0f);
  controller->OnZoomKeyUp(in);
  const float stopped = host.distance;
  frame(20);
  EXPECT_EQ(host.distance, stopped);
}

TEST_F(ZoomFramingTest, BothKeysHeldOver300MsFrameTheSelectedPlanOnce) {
  InputControllerHost::FramedUnit_s unit;
  unit.position = {100, 100, 0};
  // The plan's end stretches the bounds to 100..300 by 100..500, so the framing takes in the whole
  // plan and not just where the unit stands.
  unit.planPoints = {{300, 500, 0}};
  host.units = {unit};
  host.selected = 0;
  const qvl::InputInformation_c* out = key(-1);
  const qvl::InputInformation_c* in = key(+1);
  frame(0);
  controller->OnZoomKeyDown(out);
  controller->OnZoomKeyDown(in);
  frame(150);
  frame(150);
  // Exactly 300 ms does not frame yet; the next 20 ms do.
  EXPECT_EQ(host.targetSets, 0) << "300 ms is not enough";
  frame(20);
  EXPECT_EQ(host.targetSets, 1);
  EXPECT_FLOAT_EQ(host.target[0], 200.0f);
  // Across, the target is the centre, 200. In depth it lies 58 percent of the way, 100 + 232 =
  // 332, instead of at half.
  EXPECT_FLOAT_EQ(host.target[2], 100.0f + 400.0f * 0.58f);
  // The extent is 400 x 1.25 high, 200 x 1.25 wide, at tan 1.
  EXPECT_NEAR(host.distance, 500.0f, 0.1f);
  frame(500);
  EXPECT_EQ(host.targetSets, 1) << "once until a key is pressed again";
}

TEST_F(ZoomFramingTest, FramingSetsThePitchByTheDistance) {
  InputControllerHost::FramedUnit_s a, b;
  a.team = b.team = 1;
  a.position = {0, 0, 0};
  b.position = {3000, 3000, 0};
  host.units = {a, b};
  controller->FrameUnits(false, true, true);
  // The extent of 3000 would need 3000 x 1.25 = 3750. The pitch follows the clamped distance: 70
  // degrees at the farthest and 50 at the nearest.
  EXPECT_EQ(host.distance, 1500.0f) << "clamped to the farthest";
  EXPECT_NEAR(host.pitch, 70.0f * 0.017453292f, 1e-5f);
  host.units = {a};
  controller->FrameUnits(false, true, true);
  // A lone unit has no extent, so the distance is raised to the nearest, 150.
  EXPECT_EQ(host.distance, 150.0f);
  EXPECT_NEAR(host.pitch, 50.0f * 0.017453292f, 1e-5f);
}

TEST_F(ZoomFramingTest, WithoutASelectedUnitTheActiveTeamIsFramed) {
  InputControllerHost::FramedUnit_s one, two, other;
  one.position = {0, 0, 0};
  one.team = 1;
  two.position = {1000, 1000, 0};
  two.team = 2;
  other.position = {1200, 1400, 0};
  other.team = 2;
  host.units = {one, two, other};
  host.team = 2;
  controller->FrameUnits(true, true, false);
  // Units two and other span 1000 to 1200 across, so the centre is 1100; unit one belongs to team
  // 1 and would have pulled it to 600.
  EXPECT_FLOAT_EQ(host.target[0], 1100.0f);
  EXPECT_FLOAT_EQ(host.target[2], 1000.0f + 400.0f * 0.58f);
  host.units = {one};
  host.targetSets = 0;
  controller->FrameUnits(true, true, false);
  // With nobody to frame, the camera target is not touched at all.
  EXPECT_EQ(host.targetSets, 0) << "no unit of the active team";
}

// Of four units only two count at playback time 7000: the one in play, and the one that left play
// at 6000. The unit that left at 4000 and the one out of turn lie 4000 away on either side, so
// including either would shift the centre from 200.
TEST_F(ZoomFramingTest, PlaybackFramesOnlyUnitsOfTheTurnWindow) {
  struct Playing : CameraHost {
    bool isPlaybackRunning() const override { return true; }
    int playbackMs() const override { return 7000; }
  } playing;
  InputControllerHost::FramedUnit_s unit, inWindow, before, outOfTurn;
  unit.position = {0, 0, 0};
  inWindow.position = {400, 0, 0};
  inWindow.inPlay = false;
  inWindow.leftPlayMs = 6000;
  before.position = {4000, 0, 0};
  before.inPlay = false;
  before.leftPlayMs = 4000;
  outOfTurn.position = {-4000, 0, 0};
  outOfTurn.outOfTurn = true;
  playing.units = {unit, inWindow, before, outOfTurn};
  playing.selected = 0;
  controller->SetHost(&playing);
  controller->FrameUnits(false, true, false);
  EXPECT_FLOAT_EQ(playing.target[0], 200.0f);
}

TEST_F(ZoomFramingTest, AnAngleWithoutATangentFramesFromTheFarthest) {
  // The tangent of 0 is 0, so the fit comes out infinite, and the clamp to the range turns that
  // into 1500.
  EXPECT_TRUE(std::isinf(cameraFitDistance(100.0f, 0.0f)));
  host.angle = 0.0f;
  controller->FrameBounds({0, 0, 0}, {10, 10, 0});
  EXPECT_EQ(host.distance, 1500.0f);
}

// A share s stands for 150 + s x 1350, so 0.3 is 555 and 0.5 is 825. From 1500 only the second
// call acts and brings the distance in to 825; from 150 only the first does and takes it out to
// 555.
TEST_F(ZoomFramingTest, TheBandFromTheWheelClampsTheZoom) {
  host.distance = 1500;
  controller->ZoomOutToAtLeast(0.3f);
  controller->ZoomInToAtMost(0.5f);
  EXPECT_FLOAT_EQ(host.distance, 825.0f);
  host.distance = 150;
  controller->ZoomOutToAtLeast(0.3f);
  controller->ZoomInToAtMost(0.5f);
  EXPECT_FLOAT_EQ(host.distance, 555.0f);
}

TEST_F(ZoomFramingTest, APinchZoomsAndKeepsTheGroundUnderTheFingersWhereItWas) {
  controller->Update();
  host.distance = 800.0f;
  host.pinching = true;
  host.pinchDelta = 40.0f;
  host.pinchCentre[0] = 300.0f;
  host.pinchCentre[1] = 200.0f;
  host.now += 16;
  controller->Update();
  // Each unit of pinch is worth 2.35 of distance, so this is 800 - 94 = 706. The first frame of a
  // pinch posts event 2, the next one event 3.
  EXPECT_FLOAT_EQ(host.distance, 800.0f - 40.0f * 2.35f);
  EXPECT_EQ(host.events, (std::vector<int>{2}));
  // The fingers move; the target follows so that the first ground point
  // stays under the first centre.
  host.target[0] += 25.0f;
  host.pinchDelta = -10.0f;
  host.pinchCentre[0] = 350.0f;
  host.now += 16;
  controller->Update();
  // The ground point 300 was taken with the target at 0. Keeping it under the first centre, also
  // 300, needs a target of 0 again, so the shift of 25 is undone and the new centre of 350 does
  // not move it.
  EXPECT_FLOAT_EQ(host.target[0], 0.0f);
  EXPECT_TRUE(host.snapped);
  // The deltas add up from the distance at the start of the pinch: 40 - 10 = 30, so 800 - 70.5 =
  // 729.5.
  EXPECT_FLOAT_EQ(host.distance, 800.0f - 30.0f * 2.35f);
  EXPECT_EQ(host.events, (std::vector<int>{2, 3}));

  // Far beyond the range the distance stays inside it.
  host.pinchDelta = 10000.0f;
  host.now += 16;
  controller->Update();
  EXPECT_FLOAT_EQ(host.distance, 150.0f);
}

TEST_F(ZoomFramingTest, ATutorialStepThatForbidsZoomingInHoldsThePinch) {
  host.tutorial = true;
  host.zoomInAllowed = false;
  host.distance = 800.0f;
  host.pinching = true;
  host.pinchDelta = 40.0f;
  controller->Update();
  EXPECT_FLOAT_EQ(host.distance, 800.0f);
  host.pinchDelta = -40.0f;
  host.now += 16;
  controller->Update();
  // The forbidden 40 was not stored. Had it been, the -40 would only cancel it and leave 800
  // instead of 894.
  EXPECT_FLOAT_EQ(host.distance, 800.0f + 40.0f * 2.35f);
}

TEST_F(ZoomFramingTest, TheViewCursorFollowsOneContactAndWaitsAfterAPinch) {
  controller->OnPointerDown(100.0f, 100.0f);
  host.contacts = 1;
  host.now += 100;
  controller->Update();
  EXPECT_FLOAT_EQ(host.cursor[0], 100.0f) << "one contact, past the press";
  host.pinching = true;
  host.now += 16;
  controller->Update();
  // Moves the pointer while the fingers are still pinching, so the checks below show when the view
  // cursor takes up the new point.
  controller->SetScreenPoint(400, 300);
  host.pinching = false;
  host.contacts = 1;
  host.now += 16;
  controller->Update();
  // After 16 ms with one finger left the cursor still holds the old point, so lifting the other
  // finger does not make it jump. After 76 ms it follows again.
  EXPECT_FLOAT_EQ(host.cursor[0], 100.0f) << "just after the pinch";
  host.now += 60;
  controller->Update();
  EXPECT_FLOAT_EQ(host.cursor[0], 400.0f) << "the settle window has run";
}

}  // namespace
