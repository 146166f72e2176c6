/*
 * Checks the game's own camera controllers against a world with a game zone of 1000 by 1000, and
 * the switch that chooses between them. Controllers take their limits and starting target from the
 * zone, so the fixture sets it before a test makes one. Selected units and waypoints reach them
 * through the shared plan editor, which the fixture clears afterwards. The tests call the
 * controllers directly and read targets and distances back; the last one goes through a render
 * view.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/encounter/Geometry.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanSelection.h"
#include "game/orders/Waypoint.h"
#include "game/presentation/cameras/CameraSwitch.h"
#include "game/presentation/cameras/CameraTutorialHook.h"
#include "game/presentation/cameras/GameCameraControllers.h"
#include "game/presentation/cameras/GameCameras.h"
#include "game/presentation/scene/GameRenderView.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

// Global because the hook's lambda captures nothing. A test that counts with it must set it to
// zero first.
int g_movedEvents = 0;

class CameraTypesTest : public CombatWorldTest {
 protected:
  void SetUp() override {
    CombatWorldTest::SetUp();
    // Comes after the base set-up, which provides the manager. The middle of this zone is (500,
    // 500), the starting target that the orbital tests expect.
    manager->setGameZone(addTrigger("GameZone", 0.0f, 0.0f, 1000.0f, 1000.0f));
  }
  void TearDown() override {
    // The plan editor is shared between tests, so a selection left in it would point at units of a
    // world that is gone.
    VorskManager::getPlanEditor()->getCurrent().clear();
    CombatWorldTest::TearDown();
  }
};

TEST_F(CameraTypesTest, TopDownZoomStepsWithinItsLimits) {
  TopDownCameraController_c camera;
  const float widest = camera.GetMaximumDistance();
  // tan of the 40 degree field of view taken as radians.
  EXPECT_NEAR(widest, 1.25f * 1000.0f / std::fabs(std::tan(40.0f)), 0.1f);
  EXPECT_FLOAT_EQ(camera.GetDistance(), widest);
  // The wheel zooms by twice its movement.
  const float w = 100.0f;
  camera.ZoomBy(0.0f, 0.0f, 2.0f * w);
  // A zoom of z changes the distance by -0.2 z: 200 brings the camera 40 closer.
  EXPECT_FLOAT_EQ(camera.GetDistance(), widest - 0.4f * w);
  // -600 asks for 120 outwards with only 40 to go, so the distance stops at the widest.
  camera.ZoomBy(0.0f, 0.0f, -2.0f * 3.0f * w);
  EXPECT_FLOAT_EQ(camera.GetDistance(), widest);
  // 20000 asks for 4000 inwards and stops at the least distance, 150. Zooming leaves the pitch
  // alone.
  camera.ZoomBy(0.0f, 0.0f, 2.0f * 10000.0f);
  EXPECT_FLOAT_EQ(camera.GetDistance(), 150.0f);
  EXPECT_FLOAT_EQ(camera.GetPitch(), TopDownCameraController_c::kPitch);
}

TEST_F(CameraTypesTest, TopDownCameraWithoutAUsableZoneStaysAtItsLeastDistance) {
  // Replaces the fixture's zone with one that has no depth. The widest distance then falls back to
  // the least one, which keeps the zoom range valid.
  manager->setGameZone(addTrigger("Flat", 0.0f, 0.0f, 1000.0f, 0.0f));
  TopDownCameraController_c camera;
  EXPECT_FLOAT_EQ(camera.GetMaximumDistance(), camera.GetMinimumDistance());
}

TEST_F(CameraTypesTest, TopDownPanAndDragTellTheTutorial) {
  g_movedEvents = 0;
  setCameraTutorialHook([](int type) { g_movedEvents += type == kCameraMoved; });
  TopDownCameraController_c camera;
  const CameraTarget_s start = camera.GetTarget();
  // A drag moves the target by minus half the movement, at once: 10 gives -5 in x, and -20 gives
  // +10 in z. The height stays.
  camera.Drag(10.0f, -20.0f, 0.0f);
  EXPECT_FLOAT_EQ(camera.GetTarget().x, start.x - 5.0f);
  EXPECT_FLOAT_EQ(camera.GetTarget().z, start.z + 10.0f);
  EXPECT_FLOAT_EQ(camera.GetTarget().y, 0.0f);
  // A pan sets a velocity instead; the target would follow with the next updates. The second
  // screen axis becomes z.
  camera.PanBy(3.0f, 4.0f, 0.0f);
  EXPECT_FLOAT_EQ(camera.GetPanVelocity().x, 3.0f);
  EXPECT_FLOAT_EQ(camera.GetPanVelocity().z, 4.0f);
  EXPECT_EQ(g_movedEvents, 2);
  // The hook outlives the test, so it is taken out again.
  setCameraTutorialHook(nullptr);
}

TEST_F(CameraTypesTest, OrbitalPitchStaysBetweenLevelAndStraightDown) {
  OrbitalCameraController_c camera;
  EXPECT_NEAR(camera.GetPitch(), 0.5235988f, 1e-6f);
  // The arguments turn the yaw, the pitch and the zoom in that order. Far too large a step shows
  // the pitch limit.
  camera.ZoomBy(0.0f, 10000.0f, 0.0f);
  EXPECT_FLOAT_EQ(camera.GetPitch(), OrbitalCameraController_c::kMaximumPitch);
  camera.ZoomBy(0.0f, -100000.0f, 0.0f);
  EXPECT_FLOAT_EQ(camera.GetPitch(), 0.0f);
  camera.ZoomBy(250.0f, 0.0f, 100000.0f);
  // 250 units of movement turn the camera by 1 radian, or 0.004 each.
  EXPECT_FLOAT_EQ(camera.GetYaw(), 1.0f);
  EXPECT_FLOAT_EQ(camera.GetDistance(), OrbitalCameraController_c::kMinimumDistance);
  // The middle of the game zone.
  EXPECT_FLOAT_EQ(camera.GetTarget().x, 500.0f);
  EXPECT_FLOAT_EQ(camera.GetTarget().z, 500.0f);
}

TEST_F(CameraTypesTest, OrbitalCameraMovesToANewlySelectedUnitOnce) {
  Player* unit = addUnit(120.0f, 300.0f, 1);
  VorskManager::getPlanEditor()->getCurrent().setUnit(unit);
  OrbitalCameraController_c camera;
  CameraDesc_s description;
  camera.Update(description);
  EXPECT_FLOAT_EQ(camera.GetTarget().x, 120.0f);
  EXPECT_FLOAT_EQ(camera.GetTarget().z, 300.0f);
  // A new orbital camera does not jump back to the unit it followed.
  OrbitalCameraController_c next;
  // The unit is still selected, yet the new camera stays in the middle of the zone. The unit last
  // followed is therefore remembered outside the controller.
  next.Update(description);
  EXPECT_FLOAT_EQ(next.GetTarget().x, 500.0f);
}

TEST_F(CameraTypesTest, StanceCameraLooksPastTheUnitsSide) {
  Player* unit = addUnit(100.0f, 200.0f, 1);
  unit->setHeading(0.0f);
  StanceCameraController_c camera;
  CameraDesc_s description;
  // Arbitrary values that show whether an update without a selected unit writes to the
  // description.
  description.position = {1.0f, 2.0f, 3.0f};
  camera.Update(description);
  EXPECT_FLOAT_EQ(description.position.x, 1.0f);  // no unit selected: unchanged
  VorskManager::getPlanEditor()->getCurrent().setUnit(unit);
  camera.Update(description);
  const Vec2 f = headingToVector(0.0f);
  const Vec2 s = headingToVector(90.0f);
  // The eye stands 10 behind the unit and 9 to the side at heading + 90, at a height of 40. The y
  // of a Vec2 is the world's z.
  EXPECT_NEAR(description.position.x, 100.0f - 10.0f * f.x + 9.0f * s.x, 1e-4f);
  EXPECT_NEAR(description.position.z, 200.0f - 10.0f * f.y + 9.0f * s.y, 1e-4f);
  EXPECT_FLOAT_EQ(description.position.y, 40.0f);
  // It looks along the heading.
  EXPECT_NEAR(description.direction.x, f.x, 1e-5f);
  EXPECT_NEAR(description.direction.z, f.y, 1e-5f);
  EXPECT_FLOAT_EQ(camera.GetLastDescription().position.x, description.position.x);
}

TEST_F(CameraTypesTest, FocusTwiceThenRestoreGoesBackToTheFirstView) {
  TopDownCameraController_c camera;
  const CameraTarget_s before = camera.GetTarget();
  const float distance = camera.GetDistance();
  camera.FocusOn(10.0f, 20.0f, 300.0f);
  // The second focus must not overwrite the view saved by the first, or RestoreFocus would return
  // to (10, 20).
  camera.FocusOnArea(40.0f, 50.0f, 200.0f);
  EXPECT_TRUE(camera.IsFocused());
  EXPECT_FLOAT_EQ(camera.GetTarget().x, 40.0f);
  EXPECT_FLOAT_EQ(camera.GetTarget().z, 50.0f);
  EXPECT_FLOAT_EQ(camera.GetTarget().y, before.y);
  // The area's size is divided by the tangent of the whole field of view, not of half of it.
  EXPECT_NEAR(camera.GetDistance(), 200.0f / std::tan(camera.GetDescription().fov), 1e-3f);
  camera.RestoreFocus();
  EXPECT_FALSE(camera.IsFocused());
  EXPECT_FLOAT_EQ(camera.GetTarget().x, before.x);
  EXPECT_FLOAT_EQ(camera.GetTarget().z, before.z);
  EXPECT_FLOAT_EQ(camera.GetDistance(), distance);
  // Restoring again changes nothing.
  camera.FocusOn(1.0f, 2.0f, 3.0f);
  camera.RestoreFocus();
  camera.RestoreFocus();
  EXPECT_FLOAT_EQ(camera.GetTarget().x, before.x);
}

TEST_F(CameraTypesTest, KeepSelectedWaypointInViewMovesOnlyForAWaypointOutside) {
  TopDownCameraController_c camera;
  const float distance = camera.GetDistance();
  // Half the width and height seen at the target: the width comes from a fixed 55 degrees, the
  // height from the description's field of view.
  const float hw = std::tan(55.0f * 0.5f * 0.017453292f) * distance;
  const float hh = std::tan(camera.GetDescription().fov * 0.5f) * distance;
  const CameraTarget_s start = camera.GetTarget();
  Player* unit = addUnit(100.0f, 200.0f, 1);
  Waypoint waypoint;
  PlanSelection& selection = VorskManager::getPlanEditor()->getCurrent();
  selection.setUnit(unit);
  selection.setPathPoint(&waypoint);

  // One unit inside the left edge and one inside the far z edge: still in view, so the camera must
  // stay.
  waypoint.x = start.x - hw + 1.0f;
  waypoint.y = start.z + hh - 1.0f;
  camera.keepSelectedWaypointInView();
  EXPECT_FLOAT_EQ(camera.GetTarget().x, start.x);
  EXPECT_FLOAT_EQ(camera.GetTarget().z, start.z);

  // Just outside to the left: 0.3 half-widths inside the left edge.
  waypoint.x = start.x - hw - 1.0f;
  camera.keepSelectedWaypointInView();
  // The camera moves further than the one unit missing, by 1 + 0.3 hw, so the waypoint ends up
  // clear of the edge. The z axis was in view and does not move.
  EXPECT_NEAR(camera.GetTarget().x - hw, waypoint.x - 0.3f * hw, 1e-2f);
  EXPECT_FLOAT_EQ(camera.GetTarget().z, start.z);

  // Nothing while focused.
  camera.FocusOn(0.0f, 0.0f, distance);
  waypoint.x = 5000.0f;
  camera.keepSelectedWaypointInView();
  EXPECT_FLOAT_EQ(camera.GetTarget().x, 0.0f);
  // The selection points at the waypoint on this function's stack, so it is cleared before that
  // goes out of scope.
  selection.clear();
}

TEST_F(CameraTypesTest, KillCameraTakesTheDirectorsViewUnlessPaused) {
  // A kill at 3000 ms of a unit 400 units in front of its shooter.
  Player* shooter = addUnit(100.0f, 600.0f, 1);
  Player* victim = addUnit(100.0f, 200.0f, 2);
  manager->turnStartTime = manager->playbackTime = 4992.0f;
  // The hit is recorded at the current playback time, so the clock goes back to 3000 for it and
  // then forward to the turn's end, where the shot is chosen.
  manager->playbackTime = 3000.0f;
  world().recordHit(shooter, victim, 0, 0);
  manager->playbackTime = 4992.0f;
  ASSERT_TRUE(manager->chooseKillCamShot(1, victim->getId(), true, false));
  // Playback at 1560 ms, 1440 ms before the kill.
  manager->playbackTime = 3000.0f - 1440.0f;

  KillCameraController_c camera;
  manager->inGamePause = true;
  CameraDesc_s description;
  camera.Update(description);
  // While the game is paused the director's shot is not applied, so the target is not yet on the
  // victim.
  EXPECT_NE(camera.GetTarget().x, 100.0f);
  manager->inGamePause = false;
  camera.Update(description);
  // The cut to the shot: straight down on the victim, at once.
  EXPECT_FLOAT_EQ(camera.GetTarget().x, 100.0f);
  EXPECT_FLOAT_EQ(camera.GetTarget().y, 200.0f);
  EXPECT_FLOAT_EQ(camera.GetTarget().z, 200.0f);
  // Just short of vertical, where the direction alone no longer fixes a right vector.
  EXPECT_NEAR(camera.GetPitch(), 89.9f * 0.017453292f, 1e-6f);
  // The softened value has reached the target within the same update, so this is a cut and not an
  // ease.
  EXPECT_FLOAT_EQ(camera.GetSoftenedTarget().GetCurrent().z, 200.0f);
}

TEST_F(CameraTypesTest, CameraNumbersOutsideTheTypes) {
  GameRenderView_c view;
  view.SetCameras(std::make_unique<GameCameras_c>());
  // 5 becomes CAM_NONE, while -2 is kept as it is. The top-down camera must come before the debug
  // one, which makes no controller and leaves the top-down one for the check after the loop.
  const struct {
    int kind;
    int type;
  } cases[] = {{5, CAM_NONE}, {-2, -2}, {CAM_TOP_DOWN, CAM_TOP_DOWN}, {CAM_DEBUG, CAM_DEBUG}};
  for (const auto& c : cases) {
    switchCamera({c.kind, 0, 0, 0});
    EXPECT_EQ(view.GetCameraType(), c.type) << c.kind;
  }
  // The debug camera keeps the controller that runs.
  EXPECT_NE(asTopDownCameraController(view.GetCameraController()), nullptr);
}

}  // namespace
