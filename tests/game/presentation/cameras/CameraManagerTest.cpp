/*
 * Drives the camera manager, its blend nodes and one real controller through hand-stepped updates
 * and compares the results with numbers worked out by hand. Most manager tests hang stub
 * controllers with a fixed description on the manager, start a blend, advance time with Update and
 * then read the state that comes out. Blend time moves on only through Update, so a call with 0.0f
 * evaluates the cameras without advancing them. The manager on its own works with controllers on
 * the stack, while GameCameras_c takes heap controllers and deletes them. The fixture near the end
 * tests the controller without a manager.
 */
#include "game/presentation/cameras/CameraManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/audio/XAUDIO2AudioDevice.h"
#include "engine/components/Updatable.h"
#include "engine/core/config/RttiManager.h"
#include "engine/core/math/ViewMath.h"
#include "game/presentation/cameras/CameraController.h"
#include "game/presentation/cameras/GameCameras.h"
#include "platform/audio/CaptureOutput.h"

namespace {

// Radians in one degree, pi / 180.
constexpr float kDegrees = 0.017453292f;

// A controller that offers a fixed description.
class FixedController : public CameraControllerBase_c {
 public:
  // The direction is worked out from the yaw at pitch zero, so position, yaw and direction agree
  // until Aim is called.
  explicit FixedController(float x, float yawDegrees = 0.0f, float fov = 0.7f) {
    m_description.position = {x, 0.0f, 0.0f};
    m_description.yaw = yawDegrees * kDegrees;
    m_description.direction = qvl::directionFromYawPitch(m_description.yaw, 0.0f);
    m_description.fov = fov;
  }
  void Move(float x) { m_description.position.x = x; }
  // Sets the direction alone; the yaw keeps its old value, so the two can disagree afterwards.
  void Aim(const qvl::Vector3_s& direction) { m_description.direction = direction; }
};

TEST(CameraManagerTest, ABlendEasesFromSourceToTargetWithZeroSpeedAtBothEnds) {
  // The curve is symmetric about its middle, so half the time gives exactly half the way, and the
  // ends are hit exactly.
  EXPECT_FLOAT_EQ(BlendCameraNode_c::Ease(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(BlendCameraNode_c::Ease(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(BlendCameraNode_c::Ease(1.0f), 1.0f);
  // The slope near either end is about 10 h^2, against 1.875 in the middle.
  const float h = 0.01f;
  // For h = 0.01 the slope is about 10 x 0.0001 = 0.001, half the limit. A linear ease would give
  // 1 here and fail.
  EXPECT_LT(BlendCameraNode_c::Ease(h) / h, 0.002f);
  EXPECT_LT((1.0f - BlendCameraNode_c::Ease(1.0f - h)) / h, 0.002f);
  EXPECT_NEAR((BlendCameraNode_c::Ease(0.5f + h) - BlendCameraNode_c::Ease(0.5f - h)) / (2 * h),
              1.875f, 0.01f);

  CameraManager_c manager;
  FixedController from(0.0f, 0.0f, 0.5f);
  FixedController to(100.0f, 0.0f, 0.9f);
  manager.SetController(&from);
  // Evaluates the source once at x = 0, the position that previousPosition must still report after
  // the next update.
  manager.Update(0.0f);
  manager.BlendToController(&to, 1.0f);
  manager.Update(0.5f);
  // Ease(0.5) is 0.5, so x is 0 + 0.5 x 100 = 50 and the field of view is 0.5 + 0.5 x 0.4 = 0.7.
  EXPECT_NEAR(manager.GetState().position.x, 50.0f, 1e-4f);
  EXPECT_NEAR(manager.GetState().fov, 0.7f, 1e-6f);
  EXPECT_EQ(manager.GetDescription().previousPosition.x, 0.0f);
  manager.Update(0.5f);
  EXPECT_NEAR(manager.GetState().position.x, 100.0f, 1e-4f);
  // The finished blend has handed over to its target.
  ASSERT_NE(manager.GetRoot(), nullptr);
  EXPECT_FALSE(manager.GetRoot()->IsBlend());
}

TEST(CameraManagerTest, ABlendOfDurationZeroGivesTheTargetAtOnce) {
  CameraManager_c manager;
  FixedController from(0.0f);
  FixedController to(100.0f);
  manager.SetController(&from);
  // Duration and time step are both zero, so a share of elapsed time taken as 0 / 0 would be NaN.
  // The target must come out all the same.
  manager.BlendToController(&to, 0.0f);
  manager.Update(0.0f);
  EXPECT_FLOAT_EQ(manager.GetState().position.x, 100.0f);
}

TEST(CameraManagerTest, YawBlendsTheShorterWayRound) {
  CameraManager_c manager;
  FixedController from(0.0f, 350.0f);
  FixedController to(0.0f, 10.0f);
  manager.SetController(&from);
  manager.BlendToController(&to, 1.0f);
  manager.Update(0.5f);
  // Half-way from 350 to 10 degrees is 0 (360), not 180.
  const float yaw = manager.GetDescription().yaw;
  // The cosine is compared because 0 and 2 pi are the same heading, and the blend may give either.
  // The wrong way round would give 180 degrees and a cosine of -1.
  EXPECT_NEAR(std::cos(yaw), 1.0f, 1e-5f);
  EXPECT_NEAR(manager.GetState().direction.z, 1.0f, 1e-5f);
  EXPECT_NEAR(manager.GetState().direction.x, 0.0f, 1e-5f);
}

TEST(CameraManagerTest, ABlendDuringABlendNestsTheRunningOneAsItsSource) {
  CameraManager_c manager;
  FixedController a(0.0f), b(100.0f), c(200.0f);
  manager.SetController(&a);
  manager.BlendToController(&b, 1.0f);
  manager.Update(0.5f);
  // Started while the first blend is half-way, at x = 50. The running blend becomes the source of
  // the new one and keeps advancing, so the camera does not jump to a or b.
  manager.BlendToController(&c, 1.0f);
  auto* root = static_cast<BlendCameraNode_c*>(manager.GetRoot());
  ASSERT_TRUE(root->IsBlend());
  ASSERT_NE(root->GetSource(), nullptr);
  EXPECT_TRUE(root->GetSource()->IsBlend());
  EXPECT_EQ(manager.GetActiveBlendNodeCount(), 2);
  // Another half second: the inner blend ends on b (100); the outer one is
  // half-way from there to c.
  manager.Update(0.5f);
  EXPECT_NEAR(manager.GetState().position.x, 150.0f, 1e-3f);
  // Adds no blend time. After it the finished inner blend must be gone, which leaves the outer one
  // alone.
  manager.Update(0.0f);
  EXPECT_EQ(manager.GetActiveBlendNodeCount(), 1);
}

// A still settles the cameras: nested blends end at once, and a softened
// controller stands at its targets however few frames eased it before.
TEST(CameraManagerTest, SettlingEndsEveryBlendAndPutsSoftenedControllersAtTheirTargets) {
  // Settling tells softened controllers apart by the class registry.
  qvl::getRttiManager()->BuildTree();
  CameraManager_c manager;
  FixedController a(0.0f), b(100.0f);
  CameraController_c softened;
  softened.SetSoftening(true);
  // The second argument snaps the softened value to the target and the third clamps to the bounds,
  // so the softened target starts at exactly 300.
  softened.SetTarget({300.0f, 0.0f, 0.0f}, true, false);
  softened.SetDistance(50.0f);
  manager.SetController(&a);
  manager.BlendToController(&b, 1.0f);
  manager.Update(0.25f);
  manager.BlendToController(&softened, 1.0f);
  // Not snapped: the target is now 400 while the softened value still stands at 300, which leaves
  // a gap for Settle to close. The distance set next is not snapped either.
  softened.SetTarget({400.0f, 0.0f, 0.0f}, false, false);
  softened.SetDistance(80.0f);
  // Leaves both blends unfinished: the inner one has run 0.5 of its second and the outer one 0.25.
  manager.Update(0.25f);
  ASSERT_TRUE(manager.GetRoot()->IsBlend());

  manager.Settle();
  manager.Update(0.0f);
  // Asks the controller directly for its description. Once no blend has a share in the result, the
  // manager's position must equal it.
  CameraDesc_s settled;
  softened.Update(settled);
  EXPECT_NEAR(manager.GetState().position.x, settled.position.x, 1e-3f);
  EXPECT_NEAR(softened.GetSoftenedTarget().GetCurrent().x, 400.0f, 1e-3f);
  EXPECT_NEAR(softened.GetSoftenedDistance().GetCurrent(), 80.0f, 1e-3f);
  manager.Update(0.0f);
  EXPECT_EQ(manager.GetActiveBlendNodeCount(), 0);
  EXPECT_FALSE(manager.GetRoot()->IsBlend());
}

TEST(CameraManagerTest, ADeletedSourceControllerBlendsFromItsLastDescription) {
  GameCameras_c cameras;
  // Allocated with new because GameCameras_c owns its controllers. A controller on the stack would
  // be deleted wrongly here.
  auto* first = new FixedController(40.0f);
  cameras.SetController(first);
  // Lets the cameras take a description, with x = 40, while the first controller is still alive.
  cameras.Update(0.0f);
  // The cameras delete the replaced controller.
  cameras.BlendToController(new FixedController(140.0f), 1.0f);
  cameras.Update(0.5f);
  // Half-way from the remembered 40 to 140 is 90. The source controller no longer exists, so the
  // blend must not call it.
  EXPECT_NEAR(cameras.GetState().position.x, 90.0f, 1e-4f);
}

TEST(CameraManagerTest, NodesComeBackFromTheFreeLists) {
  CameraManager_c manager;
  FixedController a(0.0f), b(1.0f), c(2.0f);
  manager.SetController(&a);
  manager.SetController(&b);
  // Setting b replaces a without a blend: b's node is active and a's waits on the free list.
  EXPECT_EQ(manager.GetActiveControllerNodeCount(), 1);
  EXPECT_EQ(manager.GetFreeControllerNodeCount(), 1);
  // a's node was recycled: it no longer refers to a.
  EXPECT_EQ(a.GetNode(), nullptr);
  manager.BlendToController(&c, 0.5f);
  // The blend needs a node for c and takes the one that a gave back, so no new one is made.
  EXPECT_EQ(manager.GetFreeControllerNodeCount(), 0);
  manager.Update(0.5f);
  manager.Update(0.0f);
  // The blend has ended on c. Its own node and the node of its source b are both free again.
  EXPECT_EQ(manager.GetFreeBlendNodeCount(), 1);
  EXPECT_EQ(manager.GetFreeControllerNodeCount(), 1);
  manager.BlendToController(&a, 0.5f);
  EXPECT_EQ(manager.GetFreeBlendNodeCount(), 0);
  EXPECT_EQ(manager.GetFreeControllerNodeCount(), 0);
  // The second blend has used up both free nodes. Its source c and its target a are the two active
  // controllers.
  EXPECT_EQ(manager.GetActiveControllerNodeCount(), 2);
}

TEST(CameraManagerTest, AVerticalDirectionKeepsThePreviousRightVector) {
  CameraManager_c manager;
  FixedController camera(0.0f, 90.0f);
  manager.SetController(&camera);
  manager.Update(0.0f);
  const qvl::Vector3_s right = manager.GetState().right;
  // At yaw 90 degrees the camera looks along +x, and the right vector is world up x direction =
  // (0, 0, -1).
  EXPECT_NEAR(right.x, 0.0f, 1e-6f);
  EXPECT_NEAR(right.z, -1.0f, 1e-6f);
  // Straight down is parallel to world up, so their cross product is zero and cannot be
  // normalised. The right vector of the last update has to stand in, which is why a level view was
  // evaluated first.
  camera.Aim({0.0f, -1.0f, 0.0f});
  manager.Update(0.0f);
  const CameraState_s& state = manager.GetState();
  EXPECT_FLOAT_EQ(state.right.z, right.z);
  // With direction (0, -1, 0) and right (0, 0, -1), up comes out as (1, 0, 0). A NaN in the right
  // vector would spread into up and the view matrix.
  EXPECT_FALSE(std::isnan(state.up.x) || std::isnan(state.view.m[3][0]));
  // up = direction x right stays a unit vector at right angles to both.
  EXPECT_NEAR(qvl::dot(state.up, state.up), 1.0f, 1e-6f);
}

TEST(CameraManagerTest, TheListenerMovesWithTheCameraAtThirtyUpdatesASecond) {
  // The device owns its output.
  std::unique_ptr<qvl::XAUDIO2AudioDevice_c> device(qvl::XAUDIO2AudioDevice_c::Create(
      {256, 2, 44100, 1},
      [](::audio::Mixer& mixer) {
        // Opened on the device's own mixer, so the device can run here without sound hardware.
        auto* capture = new ::audio::CaptureOutput();
        capture->Open(mixer);
        return capture;
      },
      false));
  ASSERT_NE(device, nullptr);
  CameraManager_c manager;
  FixedController camera(10.0f);
  manager.SetController(&camera);
  manager.Update(0.03f);
  camera.Move(11.0f);
  manager.Update(0.03f);
  // The velocity is the movement of one update times 30, whatever the time step: 1 x 30 = 30.
  // Dividing by the 0.03 s passed in would give 33.3.
  EXPECT_FLOAT_EQ(manager.GetListenerVelocity().x, 30.0f);
  // The manager is not handed the device, yet its listener values must arrive there. The device is
  // stepped before they are read back.
  device->Update(0.033f);
  device->ProcessUpdateTick();
  EXPECT_FLOAT_EQ(device->GetListenerPosition()[0], 11.0f);
  EXPECT_FLOAT_EQ(device->GetListenerVelocity()[0], 30.0f);
  // The stub looks along +z at yaw zero, so the listener faces that way too.
  EXPECT_FLOAT_EQ(device->GetListenerFront()[2], 1.0f);
}

// The controller's softened values, eased by the updatables as the view does.
class CameraControllerTest : public ::testing::Test {
 protected:
  // Made anew for each test, with softening left as the constructor sets it.
  CameraController_c controller;
  CameraDesc_s description;
};

TEST_F(CameraControllerTest, PanMomentumDecaysByATenthAndStopsAtAQuarter) {
  controller.SetPanVelocity({10.0f, 0.0f, 0.0f});
  float x = controller.GetTarget().x;
  const float expected[] = {10.0f, 9.0f, 8.1f, 7.29f};
  for (float step : expected) {
    controller.Update(description);
    // An update moves the target by the current velocity and then reduces it to 0.9 of itself, so
    // the first step is the full 10 and the next 9.
    EXPECT_NEAR(controller.GetTarget().x - x, step, 1e-4f);
    x = controller.GetTarget().x;
  }
  int moves = 4;
  // The limit of 100 ends the loop if the velocity never becomes exactly zero.
  while (controller.GetPanVelocity().x != 0.0f && moves < 100) {
    controller.Update(description);
    ++moves;
  }
  // 10 x 0.9^28 = 0.52 still moves (0.27 > 0.25); 0.47 does not.
  EXPECT_EQ(moves, 30);
  // The thirtieth update only stops the pan, so 29 steps add up: 10 x (1 - 0.9^29) / 0.1, about
  // 95.3.
  EXPECT_NEAR(controller.GetTarget().x, 10.0f * (1.0f - std::pow(0.9f, 29.0f)) / 0.1f, 1e-2f);
}

TEST_F(CameraControllerTest, SetTargetWithClampKeepsTheTargetInTheBounds) {
  controller.SetBounds({0.0f, 0.0f, 0.0f}, {100.0f, 100.0f, 100.0f});
  // Each axis is clamped on its own: 150 falls to 100, -5 rises to 0 and 50 stays.
  controller.SetTarget({150.0f, -5.0f, 50.0f}, true, true);
  const CameraTarget_s target = controller.GetTarget();
  EXPECT_EQ(target.x, 100.0f);
  EXPECT_EQ(target.y, 0.0f);
  EXPECT_EQ(target.z, 50.0f);
  EXPECT_EQ(target.w, 1.0f);
  // The bounds act only on request: without the clamp flag the same target may lie outside them.
  controller.SetTarget({150.0f, -5.0f, 50.0f}, true, false);
  EXPECT_EQ(controller.GetTarget().x, 150.0f);
}

TEST_F(CameraControllerTest, TheEyeOrbitsTheSoftenedTarget) {
  controller.SetTarget({100.0f, 40.0f, 200.0f}, true, false);
  controller.SetYaw(0.0f, true);
  controller.SetPitch(1.2217305f, true);
  controller.SetDistance(500.0f);
  // Not snapped: the distance eases there with the updatables.
  for (int i = 0; i < 400; ++i) qvl::updateAllUpdatables(0.03f, 0.0f);
  controller.Update(description);
  // The controller's pitch, 70 degrees, belongs to the line from the target to the eye. The camera
  // looks back along that line, so the description holds the direction and the pitch negated.
  const qvl::Vector3_s toEye = qvl::directionFromYawPitch(0.0f, 1.2217305f);
  EXPECT_NEAR(description.position.y, 40.0f + 500.0f * toEye.y, 0.05f);
  EXPECT_NEAR(description.direction.y, -toEye.y, 1e-5f);
  EXPECT_NEAR(description.fov, 55.0f * kDegrees, 1e-6f);
  EXPECT_NEAR(description.pitch, -1.2217305f, 1e-5f);
}

}  // namespace
