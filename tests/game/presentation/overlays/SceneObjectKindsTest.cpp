/*
 * Exercises the scene objects that a GameRenderView_c makes through a GameSceneObjectKinds_c, on
 * top of a null graphics system. The plan and glow tests call the view twice or more with one id
 * and check that the same object comes back, changed in place, then read its component or
 * transform. The fixture registers the component pools before the view exists and hands over the
 * kinds before any object is asked for.
 */
#include "game/presentation/overlays/GameSceneObjectKinds.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/components/TransformComponent.h"
#include "engine/graphics/RenderScene.h"
#include "engine/graphics/RenderableComponent.h"
#include "game/orders/Plan.h"
#include "game/presentation/overlays/PlanSceneComponent.h"
#include "game/presentation/overlays/PlayerGlowSceneComponent.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/presentation/scene/SceneComponent.h"
#include "game/presentation/scene/SceneObject.h"
#include "game/units/Player.h"
#include "tests/engine/graphics/NullGraphics.h"

namespace {

class SceneObjectKindsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    systems = std::make_unique<qvl::NullGraphics>();
    systems->components->RegisterPool("SceneComponent_c", &SceneComponent_c::Pool(), 64, false);
    systems->components->RegisterPool("PlayerGlowSceneComponent_c",
                                      &PlayerGlowSceneComponent_c::Pool(), 20, false);
    systems->components->RegisterPool("PlanSceneComponent_c", &PlanSceneComponent_c::Pool(), 64,
                                      false);
    view = std::make_unique<GameRenderView_c>();
    view->SetSceneObjectKinds(std::make_unique<GameSceneObjectKinds_c>());
  }
  // The scene is emptied while the view and the systems still exist; those two then go in the
  // reverse order of SetUp.
  void TearDown() override {
    qvl::GraphicsSystem_c::GetRenderScene()->DeleteAllObjects();
    view.reset();
    systems.reset();
  }

  std::unique_ptr<qvl::NullGraphics> systems;
  std::unique_ptr<GameRenderView_c> view;
};

TEST_F(SceneObjectKindsTest, APlanObjectRebuildsForAnotherUnitOrPlanOnly) {
  Player first(nullptr, "");
  first.setId(11);
  Player second(nullptr, "");
  second.setId(12);
  Plan plan, other;
  SceneObject_c* object = view->UpdatePlanObject(300, &first, &plan, 1);
  ASSERT_NE(object, nullptr);
  auto* component = static_cast<PlanSceneComponent_c*>(object->GetSceneComponent());
  ASSERT_NE(component, nullptr);
  EXPECT_FALSE(component->NeedsRebuild());
  EXPECT_EQ(view->UpdatePlanObject(300, &first, &plan, 1), object);
  EXPECT_FALSE(component->NeedsRebuild());
  // The id stays 300 and only the unit changes, from 11 to 12, so the component fetched above is
  // still the one being checked.
  view->UpdatePlanObject(300, &second, &plan, 1);
  EXPECT_TRUE(component->NeedsRebuild());
  EXPECT_EQ(component->GetUnit(), &second);
  // NeedsRebuild is already true from the step before and could not show the change of plan, so
  // the plan pointer is compared instead.
  Plan* const shown = component->GetPlan();
  view->UpdatePlanObject(300, &second, &other, 1);
  EXPECT_NE(component->GetPlan(), shown);
  EXPECT_EQ(component->GetPlan(), &other);
}

TEST_F(SceneObjectKindsTest, AGlowObjectSitsJustAboveItsPositionWithItsColours) {
  GlowDesc_s glow;
  glow.position = {100.0f, 0.0f, 200.0f};
  glow.colourA[0] = 1.0f;
  glow.kind = 3;
  glow.name = "Sniper";
  SceneObject_c* object = view->UpdateGlowObject(400, glow);
  ASSERT_NE(object, nullptr);
  glow.position = {150.0f, 0.0f, 250.0f};
  glow.colourB[2] = 0.5f;
  glow.kind = 4;
  ASSERT_EQ(view->UpdateGlowObject(400, glow), object);
  const qvl::Matrix44_s& world = object->GetTransform()->GetWorldMatrix();
  EXPECT_FLOAT_EQ(world.m[3][0], 150.0f);
  // Row 3 of the world matrix holds the translation. The given y of 0 comes out as 0.1, while x
  // follows the second call.
  EXPECT_FLOAT_EQ(world.m[3][1], 0.1f);
  auto* component = static_cast<PlayerGlowSceneComponent_c*>(object->GetSceneComponent());
  EXPECT_EQ(component->GetKind(), 4);
  EXPECT_FLOAT_EQ(component->GetColourB()[2], 0.5f);
}

TEST_F(SceneObjectKindsTest, AUnitModelThatCannotBeMadeIsSkipped) {
  // The model component's pool is not registered here: the unit gets no
  // model and the view skips it.
  Player unit(nullptr, "");
  EXPECT_EQ(view->SetUnitRenderLayer(&unit), nullptr);
  EXPECT_FALSE(unit.modelRef().IsSet());
  EXPECT_EQ(qvl::GraphicsSystem_c::GetRenderScene()->GetObjects().Count(), 0);
}

}  // namespace
