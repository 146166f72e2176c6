/*
 * Tests the debug camera without hardware: a null graphics device and a null input source stand in
 * for the real ones. A test sets raw key, mouse or pad state on the source, runs frames that
 * sample the devices and then update the component pools, and reads the outcome from the camera's
 * transform. The view and the control share that transform, so what the control moves, the view
 * sees.
 */
#include "engine/graphics/DebugCameraControlComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/components/ComponentSystem.h"
#include "engine/components/TransformComponent.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/math/ViewMath.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/DebugMenu.h"
#include "engine/graphics/ViewComponent.h"
#include "engine/input/InputSystem.h"
#include "engine/input/XinputGamepad.h"
#include "platform/gfx/NullDevice.h"
#include "platform/input/NullInput.h"

namespace qvl {
namespace {

constexpr float kDt = 0.01f;
constexpr float kEpsilon = 1e-4f;
constexpr int kKeyW = 0x11;
constexpr int kKeyR = 0x13;
constexpr int kKeyD = 0x20;

class DebugCameraTest : public ::testing::Test {
 protected:
  // The component system must exist before the camera, whose control lives in one of its pools.
  // The graphics system comes between them because it registers those pools.
  void SetUp() override {
    config = ConfigSystem_c::Create();
    components = new ComponentSystem_c();
    graphics.reset(D3DGraphicsSystem_c::Create(::gfx::NullDevice::Create(false)));
    ASSERT_NE(graphics, nullptr);
    input.keyboard = new DXKeyboard_c(source);
    input.mouse = new DXMouse_c(source);
    camera = std::make_unique<DebugCamera_c>();
    ASSERT_NE(camera->GetControl(), nullptr);
    control = camera->GetControl();
    transform = camera->GetTransform();
  }
  // Undoes SetUp in reverse. Without the explicit resets the unique_ptr members would outlive the
  // component and config systems deleted here.
  void TearDown() override {
    camera.reset();
    graphics.reset();
    components->Shutdown();
    delete components;
    config->Shutdown();
    delete config;
  }

  // One frame: the devices, then the component pools.
  void frame() {
    input.Update(kDt);
    components->Update(kDt);
  }
  // Keys already held act in this frame too. The release is sampled only by the next frame(), so
  // two clicks without a frame between them would look like one long press.
  void clickRight() {
    source.SetMouseButtons(false, true, false);
    frame();
    source.SetMouseButtons(false, false, false);
  }
  void plugPad(const ::input::XPadState_s& state) {
    input.gamepads[0] = new XinputGamepad_c(source, input.stickDeadZone, 0);
    ::input::Guid_s guid;
    guid.bytes[15] = 1;
    source.PlugXPad(0, guid);
    source.SetXPad(0, state);
  }
  Vector3_s forward() {
    const Matrix44_s& world = transform->GetWorldMatrix();
    return {world.m[2][0], world.m[2][1], world.m[2][2]};
  }
  float yaw() { return eulerFromDirection(forward()).y; }
  float pitch() { return eulerFromDirection(forward()).x; }
  void expectPosition(const Vector3_s& expected, const char* what) {
    EXPECT_NEAR(transform->GetPosition().x, expected.x, kEpsilon) << what;
    EXPECT_NEAR(transform->GetPosition().y, expected.y, kEpsilon) << what;
    EXPECT_NEAR(transform->GetPosition().z, expected.z, kEpsilon) << what;
  }

  ConfigSystem_c* config = nullptr;
  ComponentSystem_c* components = nullptr;
  std::unique_ptr<D3DGraphicsSystem_c> graphics;
  ::input::NullInput source;
  InputSystem_c input;
  std::unique_ptr<DebugCamera_c> camera;
  DebugCameraControlComponent_c* control = nullptr;
  TransformComponent_c* transform = nullptr;
};

TEST_F(DebugCameraTest, GraphicsSystemRegistersTheCameraPools) {
  const ComponentPool_c* view =
      components->GetPool(ViewComponent_c::Pool_t::Instance().GetTypeId());
  const ComponentPool_c* controls =
      components->GetPool(DebugCameraControlComponent_c::Pool_t::Instance().GetTypeId());
  ASSERT_NE(view, nullptr);
  ASSERT_NE(controls, nullptr);
  EXPECT_STREQ(view->GetName(), "ViewComponent_c");
  EXPECT_FALSE(view->GetUpdateFlag());
  EXPECT_STREQ(controls->GetName(), "DebugCameraControlComponent_c");
  EXPECT_TRUE(controls->GetUpdateFlag());
  EXPECT_NE(camera->GetView(), nullptr);
  EXPECT_EQ(control->GetTransform(), transform);
  EXPECT_EQ(camera->GetView()->GetTransform(), transform);
}

TEST_F(DebugCameraTest, KeyboardModeWaitsForTheRightButtonAndItTogglesTheControl) {
  source.SetKey(kKeyW, true);
  frame();
  EXPECT_FALSE(control->IsActive());
  expectPosition({0, 0, 0}, "before the first click");

  clickRight();
  EXPECT_TRUE(control->IsActive());
  // The toggle is applied before movement in the same frame: this click already yields one step of
  // 2, while the click that switches off adds nothing to the 4.
  expectPosition({0, 0, 2}, "W at normal speed");
  frame();  // the button is up again: the control stays on
  expectPosition({0, 0, 4}, "held W");

  clickRight();
  EXPECT_FALSE(control->IsActive());
  expectPosition({0, 0, 4}, "switched off");
}

TEST_F(DebugCameraTest, ModifiersChooseTheSpeed) {
  struct Case {
    int modifier;  // scan code, or -1
    DebugCameraControlComponent_c::SpeedMode_e mode;
    float step;
  };
  const Case cases[] = {
      {-1, DebugCameraControlComponent_c::SPEED_NORMAL, 2},
      {KEY_LSHIFT, DebugCameraControlComponent_c::SPEED_FAST, 25},
      {KEY_RCONTROL, DebugCameraControlComponent_c::SPEED_SLOW, 0.25f},
  };
  clickRight();
  source.SetKey(kKeyD, true);
  // D moves along X and R along Y, each by the full step. The diagonal is not scaled down, so
  // normal speed gives {2, 2, 0}.
  source.SetKey(kKeyR, true);
  for (const Case& c : cases) {
    transform->SetPosition({0, 0, 0});
    if (c.modifier >= 0) source.SetKey(c.modifier, true);
    frame();
    if (c.modifier >= 0) source.SetKey(c.modifier, false);
    EXPECT_EQ(control->GetSpeedMode(), c.mode) << c.modifier;
    expectPosition({c.step, c.step, 0}, "D and R");
  }
}

TEST_F(DebugCameraTest, MouseTurnsAndPitchStopsShortOfThePoles) {
  clickRight();
  source.MoveMouse(100, 0);
  frame();
  EXPECT_NEAR(yaw(), 0.4f, kEpsilon);
  EXPECT_NEAR(forward().x, std::sin(0.4f), kEpsilon);
  EXPECT_NEAR(pitch(), 0, kEpsilon);

  source.MoveMouse(0, 300);
  frame();
  EXPECT_NEAR(pitch(), 1.2f, kEpsilon);
  EXPECT_NEAR(yaw(), 0.4f, kEpsilon);
  // One mouse count turns 0.004 radians, so 300 more would take the pitch from 1.2 to 2.4, past a
  // right angle; the limit holds it.
  for (int i = 0; i < 3; ++i) {
    source.MoveMouse(0, 300);
    frame();
    EXPECT_NEAR(pitch(), DebugCameraControlComponent_c::kPitchLimit, 1e-3f);
  }
  // These two moves subtract 2.8 and 1.2, enough to reach the lower limit. Had the excess above
  // the upper limit been stored, the pitch would end at 4.8 - 2.8 - 1.2 = 0.8 instead.
  source.MoveMouse(0, -700);
  frame();
  source.MoveMouse(0, -300);
  frame();
  EXPECT_NEAR(pitch(), -DebugCameraControlComponent_c::kPitchLimit, 1e-3f);
}

TEST_F(DebugCameraTest, InvertedControlReversesForwardAndTurning) {
  control->SetInverted(true);
  clickRight();
  source.SetKey(kKeyW, true);
  source.MoveMouse(100, 0);
  frame();
  // X stays 0 although the same frame turns the camera, so the step uses the heading from before
  // the turn. With the new heading, X would be off by 2 * sin(0.4), about 0.78.
  expectPosition({0, 0, -2}, "inverted forward");
  EXPECT_NEAR(yaw(), -0.4f, kEpsilon);
}

TEST_F(DebugCameraTest, PadModeIsAlwaysActiveAndReadsPadZero) {
  control->SetUsePad(true);
  frame();
  EXPECT_TRUE(control->IsActive()) << "no pad in slot 0";
  EXPECT_EQ(control->GetSpeedMode(), DebugCameraControlComponent_c::SPEED_NORMAL);
  expectPosition({0, 0, 0}, "no pad");

  ::input::XPadState_s state;
  state.thumbLY = 32767;
  state.thumbRX = 32767;
  state.rightTrigger = 255;
  state.buttons = ::input::XPAD_LEFT_SHOULDER;
  plugPad(state);
  frame();
  EXPECT_EQ(control->GetSpeedMode(), DebugCameraControlComponent_c::SPEED_FAST);
  expectPosition({0, -25, 25}, "stick up and left shoulder, fast");
  // Full deflection turns as much as 9 mouse counts in fast mode; the slow case below gets 3.
  EXPECT_NEAR(yaw(), 9 * 0.004f, kEpsilon);

  state.rightTrigger = 0;
  state.leftTrigger = 255;  // slow wins over fast
  state.thumbLY = -32767;
  state.buttons = ::input::XPAD_RIGHT_SHOULDER;
  source.SetXPad(0, state);
  // The previous frame left a position and a yaw of 0.036. Both are cleared so that the checks
  // below measure a single frame.
  transform->SetPosition({0, 0, 0});
  transform->SetEulerRotation({0, 0, 0});
  frame();
  EXPECT_EQ(control->GetSpeedMode(), DebugCameraControlComponent_c::SPEED_SLOW);
  expectPosition({0, 0.25f, -0.25f}, "stick down and right shoulder, slow");
  EXPECT_NEAR(yaw(), 3 * 0.004f, kEpsilon);
}

TEST_F(DebugCameraTest, NothingMovesWhileSwitchedOffOrTheDebugMenuIsOpen) {
  control->SetUsePad(true);
  graphics->GetDebugMenu()->SetOpen(true);
  frame();
  EXPECT_FALSE(control->IsActive());
  graphics->GetDebugMenu()->SetOpen(false);
  // Activity is worked out anew in an updated frame, so closing the menu restores it without a
  // click.
  frame();
  EXPECT_TRUE(control->IsActive());

  control->SetControlEnabled(false);
  frame();
  EXPECT_FALSE(control->IsActive());

  // A disabled component is not updated by its pool at all.
  control->SetControlEnabled(true);
  // No frame runs between allowing the control again and disabling the component, so the false
  // from the frame before still stands. An update here would have made pad mode active.
  control->SetEnabled(false);
  frame();
  EXPECT_FALSE(control->IsActive());
}

}  // namespace
}  // namespace qvl
