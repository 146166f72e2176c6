#include "game/presentation/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/components/TransformComponent.h"
#include "engine/core/math/Colour.h"
#include "engine/core/math/ViewMath.h"
#include "engine/graphics/RenderScene.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/VfxInstance.h"
#include "engine/graphics/VisualEffects.h"
#include "game/presentation/cameras/CameraController.h"
#include "game/presentation/cameras/GameCameras.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/presentation/scene/SceneComponent.h"
#include "game/presentation/scene/VisualEffectSceneComponent.h"
#include "tests/engine/graphics/NullGraphics.h"

namespace {

// A camera at a fixed eye looking along a fixed direction.
class FixedCamera : public CameraControllerBase_c {
 public:
  FixedCamera(const qvl::Vector3_s& eye, float yaw, float pitch) {
    m_description.position = eye;
    m_description.yaw = yaw;
    m_description.pitch = pitch;
    m_description.direction = qvl::directionFromYawPitch(yaw, pitch);
    m_description.fov = 0.8f;
  }
};

// Plan objects are plain scene objects here; the fake counts what it made.
class PlainKinds : public SceneObjectKinds_c {
 public:
  SceneObject_c* CreateCursorObject() override { return nullptr; }
  SceneObject_c* CreateGlowObject(const GlowDesc_s&) override { return nullptr; }
  void UpdateGlowObject(SceneObject_c*, const GlowDesc_s&) override {}
  SceneObject_c* CreatePlanObject(Player*, Plan*, std::uint8_t) override {
    ++made;
    return SceneObject_c::Create({qvl::RenderableComponent_c::Pool_t::Instance().GetTypeId(),
                                  SceneComponent_c::Pool().GetTypeId()});
  }
  void UpdatePlanObject(SceneObject_c*, Player*, Plan*) override { ++updates; }
  SceneObject_c* CreateUnitModel(Player*) override { return nullptr; }
  void SyncUnitModel(SceneObject_c*, Player&, bool) override {}

  int made = 0;
  int updates = 0;
};

class EndlessEffect : public qvl::VfxInstance_c {
 public:
  void Start() override { started = true; }
  void OnRelease() override {}
  void OnKill() override {}
  bool started = false;
};

// An effect that builds one item with its renderable hidden, as the game's
// effects do in Start, and shows it from its first tick.
class ShowingEffect : public qvl::VfxInstance_c {
 public:
  void Start() override {
    qvl::RenderableComponent_c* renderable = GetRenderable();
    if (renderable == nullptr) return;
    renderable->ClearDrawItems();
    qvl::DrawItem_c item;
    item.boundsMin = {0.0f, 0.0f, 0.0f};
    item.boundsMax = {10.0f, 10.0f, 10.0f};
    renderable->AddDrawItem(item, false, qvl::RenderableComponent_c::kLevel0);
    renderable->SetItemFlags(renderable->GetItemFlags() & ~qvl::DrawItem_c::kFlagEnabled);
  }
  void Update(float /*dt*/) override {
    ++updates;
    qvl::RenderableComponent_c* renderable = GetRenderable();
    renderable->SetItemFlags(renderable->GetItemFlags() | qvl::DrawItem_c::kFlagEnabled);
  }
  void OnRelease() override { Kill(); }
  void OnKill() override {}
  int updates = 0;
};

class SceneObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    systems = std::make_unique<qvl::NullGraphics>();
    effects = qvl::CreateVisualEffects(nullptr);
    systems->components->RegisterPool("SceneComponent_c", &SceneComponent_c::Pool(), 64, false);
    systems->components->RegisterPool("VisualEffectSceneComponent_c",
                                      &VisualEffectSceneComponent_c::Pool(), 64, false);
    view = std::make_unique<GameRenderView_c>();
    auto kindsOwned = std::make_unique<PlainKinds>();
    kinds = kindsOwned.get();
    view->SetSceneObjectKinds(std::move(kindsOwned));
    view->SetCameras(std::make_unique<GameCameras_c>());
    // Looking straight down would have no right vector: 80 degrees down
    // from (500, 1000, 300), yaw 0 (toward +z).
    lookFrom({500.0f, 1000.0f, 300.0f}, 0.0f, -1.3962634f);
  }
  void TearDown() override {
    scene()->DeleteAllObjects();
    view.reset();
    delete effects;
    systems.reset();
  }

  void lookFrom(const qvl::Vector3_s& eye, float yaw, float pitch) {
    view->GetCameras()->SetController(new FixedCamera(eye, yaw, pitch));
    view->GetCameras()->Update(0.0f);
  }
  qvl::RenderScene_c* scene() { return qvl::GraphicsSystem_c::GetRenderScene(); }
  // One view update, after what the presentation pass stamped.
  void endUpdate() {
    playback += 0.032f;
    view->Update(0.032f, playback);
  }
  // A unit-model-like object: a renderable with one item over the box.
  SceneObject_c* addBox(const qvl::Vector3_s& lo, const qvl::Vector3_s& hi, int kind,
                        std::uint32_t id) {
    SceneObject_c* object =
        SceneObject_c::Create({qvl::RenderableComponent_c::Pool_t::Instance().GetTypeId(),
                               SceneComponent_c::Pool().GetTypeId()});
    EXPECT_NE(object, nullptr);
    object->SetKind(kind);
    qvl::DrawItem_c item;
    item.boundsMin = lo;
    item.boundsMax = hi;
    object->GetRenderable()->AddDrawItem(item, false, qvl::RenderableComponent_c::kLevel0);
    scene()->AddObject(object, id);
    return object;
  }

  std::unique_ptr<qvl::NullGraphics> systems;
  qvl::VisualEffects_c* effects = nullptr;
  std::unique_ptr<GameRenderView_c> view;
  PlainKinds* kinds = nullptr;
  float playback = 0.0f;
};

TEST_F(SceneObjectTest, APlanObjectNotStampedInTheNextUpdateGoesInThatUpdate) {
  const int live = SceneObject_c::LiveCount();
  // Update n stamps it.
  ASSERT_NE(view->UpdatePlanObject(77, nullptr, nullptr, 0), nullptr);
  endUpdate();
  ASSERT_NE(scene()->FindObject(77), nullptr);
  // Update n + 1 stamps it again: the same object, not a new one.
  view->UpdatePlanObject(77, nullptr, nullptr, 0);
  endUpdate();
  EXPECT_EQ(kinds->made, 1);
  EXPECT_EQ(kinds->updates, 2);
  ASSERT_NE(scene()->FindObject(77), nullptr);
  // Update n + 2 does not: it goes in that same update.
  endUpdate();
  EXPECT_EQ(scene()->FindObject(77), nullptr);
  EXPECT_EQ(SceneObject_c::LiveCount(), live);
}

TEST_F(SceneObjectTest, EffectObjectsGoWithTheirEffectNotByTheirStamp) {
  auto* effect = new EndlessEffect();
  qvl::VfxHandle_c handle;
  view->SpawnEffect(handle, effect, -1);
  EXPECT_TRUE(effect->started);
  ASSERT_EQ(handle.Get(), effect);
  const std::uint32_t id = effect->GetSerial();
  for (int frame = 0; frame < 5; ++frame) endUpdate();
  auto* object = static_cast<SceneObject_c*>(scene()->FindObject(id));
  ASSERT_NE(object, nullptr);
  EXPECT_FALSE(object->IsAutoRemove());
  // The effect ends: its component marks the object, the next prune takes it.
  effect->Kill();
  endUpdate();
  endUpdate();
  EXPECT_EQ(scene()->FindObject(id), nullptr);

  // The ended effect is gone by now: a live one shows that spawning nothing
  // empties the handle.
  qvl::VfxHandle_c none;
  effects->StartInstance(none, new EndlessEffect(), 0);
  view->SpawnEffect(none, nullptr, -1);
  EXPECT_TRUE(none.IsEmpty());
}

TEST_F(SceneObjectTest, AnEffectIsTickedEveryFrameAndItsEndedObjectDrawsNothing) {
  auto* effect = new ShowingEffect();
  qvl::VfxHandle_c handle;
  view->SpawnEffect(handle, effect, 4);
  const std::uint32_t id = effect->GetSerial();
  auto* object = static_cast<SceneObject_c*>(scene()->FindObject(id));
  ASSERT_NE(object, nullptr);
  qvl::RenderableComponent_c* renderable = object->GetRenderable();
  ASSERT_EQ(effect->GetRenderable(), renderable);
  // Built hidden, as the effects build themselves, until a frame ticks it.
  ASSERT_EQ(renderable->GetDrawItems().Count(), 1);
  EXPECT_EQ(renderable->GetItemFlags() & qvl::DrawItem_c::kFlagEnabled, 0u);
  endUpdate();
  endUpdate();
  EXPECT_EQ(effect->updates, 2);
  EXPECT_NE(renderable->GetItemFlags() & qvl::DrawItem_c::kFlagEnabled, 0u);

  // A seek ends it between frames: the frame after draws nothing of it, and
  // the prune after that takes the object.
  effect->Kill();
  view->Update(0.0f, playback);
  EXPECT_EQ(scene()->FindObject(id), object);
  EXPECT_EQ(renderable->GetDrawItems().Count(), 0);
  endUpdate();
  EXPECT_EQ(scene()->FindObject(id), nullptr);
}

TEST_F(SceneObjectTest, APickReportsTheNearerOfTwoHitsAndOnlyTheKindsOfTheMask) {
  addBox({0, 0, 0}, {10, 10, 10}, SceneObject_c::kKindUnitModel, 1);
  SceneObject_c* upper = addBox({0, 20, 0}, {10, 30, 10}, SceneObject_c::kKindUnitModel, 2);
  SceneObject_c* plain = addBox({0, 40, 0}, {10, 50, 10}, SceneObject_c::kKindPlain, 3);
  qvl::Vector3_s point, normal;
  // Down from above through all three boxes.
  EXPECT_EQ(view->PickSceneObject(SceneObject_c::kKindUnitModel, {5, 100, 5}, {0, -1, 0}, point,
                                  normal),
            upper);
  EXPECT_FLOAT_EQ(point.y, 30.0f);
  EXPECT_FLOAT_EQ(normal.y, 1.0f);
  EXPECT_EQ(view->PickSceneObject(3, {5, 100, 5}, {0, -1, 0}, point, normal), plain);
  EXPECT_EQ(view->PickSceneObject(3, {50, 100, 5}, {0, -1, 0}, point, normal), nullptr);
}

TEST_F(SceneObjectTest, AScreenPointOverAUnitModelGivesItsSurfaceAndGroundOnlyTheGround) {
  const qvl::Point2_s at = view->WorldToScreen({500.0f, 30.0f, 400.0f});
  addBox({480, 0, 380}, {520, 30, 420}, SceneObject_c::kKindUnitModel, 5);
  float x = 0, z = 0;
  ASSERT_TRUE(view->ScreenToWorld(at.x, at.y, x, z, false));
  // The top of the model is met before the ground behind it.
  EXPECT_NEAR(x, 500.0f, 0.05f);
  EXPECT_NEAR(z, 400.0f, 0.05f);
  ASSERT_TRUE(view->ScreenToWorld(at.x, at.y, x, z, true));
  // The ground point on the same ray lies further from the eye (+z).
  EXPECT_NEAR(x, 500.0f, 0.05f);
  EXPECT_GT(z, 400.0f + 1.0f);
  float gx = 0, gz = 0;
  ASSERT_TRUE(projectScreenToGround(at.x, at.y, gx, gz));
  EXPECT_EQ(gx, x);
  EXPECT_EQ(gz, z);
}

TEST_F(SceneObjectTest, TheViewCentreProjectsToTheScreenCentre) {
  const CameraState_s& camera = view->GetCameras()->GetState();
  const qvl::Vector3_s ahead{camera.position.x + camera.direction.x * 300.0f,
                             camera.position.y + camera.direction.y * 300.0f,
                             camera.position.z + camera.direction.z * 300.0f};
  const qvl::Point2_s at = view->WorldToScreen(ahead);
  EXPECT_NEAR(at.x, 640.0f, 1e-2f);
  EXPECT_NEAR(at.y, 360.0f, 1e-2f);
  int ix = 0, iy = 0;
  view->WorldToScreenInt(ahead, ix, iy);
  EXPECT_EQ(ix, 640);
  EXPECT_EQ(iy, 360);
  // A point in the camera's own plane (c.w = 0) lies far off screen.
  const qvl::Point2_s beside = view->WorldToScreen(
      {camera.position.x + camera.right.x * 50.0f, camera.position.y + camera.right.y * 50.0f,
       camera.position.z + camera.right.z * 50.0f});
  EXPECT_LT(beside.x, -1.0e8f);
  view->WorldToScreenInt(camera.position, ix, iy);
  EXPECT_LT(ix, -1000000);
}

TEST_F(SceneObjectTest, AGroundPointInViewComesBackThroughTheScreen) {
  const struct {
    float x, z;
  } points[] = {{500, 500}, {300, 700}, {720, 420}, {510, 900}};
  for (const auto& p : points) {
    const qvl::Point2_s at = view->WorldToScreen({p.x, 0.0f, p.z});
    // On screen, and the right side up: a point further left is further left.
    EXPECT_GT(at.x, 0.0f);
    EXPECT_LT(at.x, 1280.0f);
    float x = 0, z = 0;
    ASSERT_TRUE(view->ScreenToWorld(at.x, at.y, x, z, true));
    EXPECT_NEAR(x, p.x, 0.1f) << p.x << "," << p.z;
    EXPECT_NEAR(z, p.z, 0.1f) << p.x << "," << p.z;
  }
  const float left = view->WorldToScreen({400, 0, 600}).x;
  const float right = view->WorldToScreen({600, 0, 600}).x;
  // Looking along +z with y up, +x is to the right.
  EXPECT_LT(left, right);
  // The sky does not meet the ground.
  lookFrom({500.0f, 100.0f, 300.0f}, 0.0f, 0.3f);
  float x = 1, z = 2;
  EXPECT_FALSE(view->ScreenToWorld(640.0f, 100.0f, x, z, true));
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(z, 2.0f);
}

TEST_F(SceneObjectTest, TheRadiusOnScreenShrinksWithDistance) {
  const CameraState_s& camera = view->GetCameras()->GetState();
  auto ahead = [&camera](float d) {
    return qvl::Vector3_s{camera.position.x + camera.direction.x * d,
                          camera.position.y + camera.direction.y * d,
                          camera.position.z + camera.direction.z * d};
  };
  const float near = view->ScreenSizeOfRadius(ahead(100.0f), 10.0f);
  EXPECT_NEAR(near, 10.0f / std::tan(0.4f) / 100.0f * 360.0f, 1e-2f);
  EXPECT_NEAR(view->ScreenSizeOfRadius(ahead(200.0f), 10.0f), near / 2.0f, 1e-2f);
}

TEST_F(SceneObjectTest, ColoursPackInEachChannelOrder) {
  const qvl::Colour_c red(1, 0, 0, 1);
  EXPECT_EQ(red.ToRGBA(), 0xFF0000FFu);
  EXPECT_EQ(red.ToARGB(), 0xFFFF0000u);
  EXPECT_EQ(red.ToBGRA(), 0x0000FFFFu);
  EXPECT_EQ(red.ToABGR(), 0xFF0000FFu);
  qvl::Colour_c back;
  back.FromARGB(0x80FF4000u);
  EXPECT_FLOAT_EQ(back.m_a, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(back.m_g, 64.0f / 255.0f);
  const int saved = qvl::getVertexColourOrder();
  const struct {
    int order;
    std::uint32_t packed;
  } orders[] = {{0, 0xFF0000FFu}, {2, 0x0000FFFFu}, {3, 0xFF0000FFu}, {1, 0xFFFF0000u},
                {7, 0xFFFF0000u}};
  for (const auto& o : orders) {
    qvl::setVertexColourOrder(o.order);
    EXPECT_EQ(qvl::packVertexColour(red), o.packed) << o.order;
  }
  qvl::setVertexColourOrder(saved);
}

TEST_F(SceneObjectTest, ABonePositionNeedsASkeletonInstance) {
  SceneObject_c* object = addBox({0, 0, 0}, {1, 1, 1}, SceneObject_c::kKindUnitModel, 9);
  qvl::Vector3_s out{7, 8, 9};
  EXPECT_FALSE(getBoneWorldPosition(object, "Bip01 Head", out));
  EXPECT_FALSE(getBoneWorldPosition(nullptr, "Bip01 Head", out));
  EXPECT_EQ(out.x, 7.0f);
}

}  // namespace
