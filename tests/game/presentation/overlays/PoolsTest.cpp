/*
 * Checks how the overlay and scene components live in their pools: growth, default values, type
 * ids and when they report themselves finished. The fixture creates the effect system and
 * registers the pools before a test takes components from them, either straight from a pool or
 * through an object. The effect tests start an effect that writes its life events to a shared log,
 * hand its handle to a component and compare the order of events when either side ends first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/VfxHandle.h"
#include "engine/graphics/VfxInstance.h"
#include "engine/graphics/VisualEffects.h"
#include "game/presentation/overlays/PlanSceneComponent.h"
#include "game/presentation/overlays/PlayerGlowSceneComponent.h"
#include "game/presentation/overlays/WorldSpaceUIComponent.h"
#include "game/presentation/scene/SceneComponent.h"
#include "game/presentation/scene/SceneObject.h"
#include "game/presentation/scene/VisualEffectSceneComponent.h"
#include "tests/engine/graphics/NullGraphics.h"

namespace {

// An effect that notes how it ended.
class NotedEffect : public qvl::VfxInstance_c {
 public:
  // The log belongs to the fixture and has to outlive the effect, because ending the effect still
  // writes to it.
  explicit NotedEffect(std::vector<std::string>* log) : m_log(log) {}
  void AttachRenderable(qvl::RenderableComponent_c* renderable) override {
    m_log->push_back(renderable != nullptr ? "attach" : "detach");
    // The base class must still be called, since it stores the renderable that a test reads back.
    VfxInstance_c::AttachRenderable(renderable);
  }
  void OnRelease() override { m_log->push_back("release"); }
  void OnKill() override { m_log->push_back("kill"); }

 private:
  std::vector<std::string>* m_log;
};

class PoolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    systems = std::make_unique<qvl::NullGraphics>();
    effects = qvl::CreateVisualEffects(nullptr);
    qvl::ComponentSystem_c* components = systems->components;
    // The game scene's registration, in its order and with its capacities.
    components->RegisterPool("SceneComponent_c", &SceneComponent_c::Pool(), 64, false);
    components->RegisterPool("PlayerGlowSceneComponent_c", &PlayerGlowSceneComponent_c::Pool(), 20,
                             false);
    components->RegisterPool("PlanSceneComponent_c", &PlanSceneComponent_c::Pool(), 64, false);
    components->RegisterPool("VisualEffectSceneComponent_c",
                             &VisualEffectSceneComponent_c::Pool(), 64, false);
    components->RegisterPool("WorldSpaceUIComponent_c", &WorldSpaceUIComponent_c::Pool(), 30, false);
  }
  void TearDown() override {
    // The object goes first, because destroying its components gives them back to their pools and
    // may kill a live effect. Both need the effect system and the component system to be there
    // still.
    object.reset();
    delete effects;
    systems.reset();
  }

  // A scene object with a renderable and a visual-effect component.
  VisualEffectSceneComponent_c* makeEffectObject() {
    object = std::make_unique<SceneObject_c>();
    object->AddComponent(qvl::RenderableComponent_c::Pool_t::Instance().GetTypeId());
    auto* component = static_cast<VisualEffectSceneComponent_c*>(
        object->AddComponent(VisualEffectSceneComponent_c::Pool().GetTypeId()));
    object->InitialiseComponents();
    // Cleared here so that a set mark later on can only come from the component's Update.
    object->SetAutoRemove(false);
    return component;
  }

  std::unique_ptr<qvl::NullGraphics> systems;
  qvl::VisualEffects_c* effects = nullptr;
  std::unique_ptr<SceneObject_c> object;
  std::vector<std::string> log;
};

TEST_F(PoolsTest, StoresGrowByTheLiveCountWhenTheirFirstBlockIsTaken) {
  struct Case {
    qvl::ComponentPool_c* pool;
    int taken;
    int slotsBefore;
    int slotsAfter;
  };
  // The 65th plan component, the 31st and the 61st world-space component.
  const Case cases[] = {{&PlanSceneComponent_c::Pool(), 64, 64, 128},
                        {&WorldSpaceUIComponent_c::Pool(), 30, 30, 60},
                        {&WorldSpaceUIComponent_c::Pool(), 60, 60, 120}};
  for (const Case& c : cases) {
    std::vector<qvl::Component_c*> made;
    // Fills the store exactly: with 64 slots and 64 live components, the next Create adds another
    // 64 and gives 128. In the same way 30 becomes 60, and 60 becomes 120.
    for (int i = 0; i < c.taken; ++i) made.push_back(c.pool->Create());
    EXPECT_EQ(c.pool->GetSlotCount(), c.slotsBefore);
    qvl::Component_c* next = c.pool->Create();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(c.pool->GetSlotCount(), c.slotsAfter);
    EXPECT_EQ(c.pool->GetLive()->Count(), c.taken + 1);
    made.push_back(next);
    // Everything is given back before the next case, since the live count is expected to start
    // from zero there.
    for (qvl::Component_c* component : made) c.pool->Destroy(component);
  }
}

TEST_F(PoolsTest, ComponentsStartWithTheirDefaultsAndAnswerTheBaseTypeId) {
  // The components come straight from the pools, without an object or initialisation, so the
  // values are those of construction. They must be given back by hand at the end.
  auto* glow = static_cast<PlayerGlowSceneComponent_c*>(PlayerGlowSceneComponent_c::Pool().Create());
  auto* plan = static_cast<PlanSceneComponent_c*>(PlanSceneComponent_c::Pool().Create());
  auto* icon = static_cast<WorldSpaceUIComponent_c*>(WorldSpaceUIComponent_c::Pool().Create());
  EXPECT_TRUE(glow->IsIconVisible());
  EXPECT_FLOAT_EQ(glow->GetSpareSize(), 0.1f);
  EXPECT_TRUE(glow->GetName().IsEmpty());
  EXPECT_EQ(plan->GetUnit(), nullptr);
  EXPECT_FALSE(plan->NeedsRebuild());
  // A device reset must ask for a rebuild even though the component has no unit yet.
  plan->OnResetDevice();
  EXPECT_TRUE(plan->NeedsRebuild());
  // The starting values differ from the expected ones, so the checks prove that GetLayout writes
  // them.
  float fade = -1.0f, scale = -1.0f;
  qvl::Vector3_s offset{9.0f, 9.0f, 9.0f};
  icon->GetLayout(fade, scale, offset);
  EXPECT_EQ(fade, 0.0f);
  EXPECT_EQ(scale, 1.0f);
  EXPECT_EQ(offset.x, 0.0f);
  EXPECT_EQ(icon->GetPixelSize(), 0.0f);

  const int sceneId = SceneComponent_c::Pool().GetTypeId();
  // The glow and plan components answer with the scene component's id as their base, while the
  // world-space one is its own base.
  EXPECT_EQ(glow->GetBaseTypeId(), sceneId);
  EXPECT_EQ(plan->GetBaseTypeId(), sceneId);
  EXPECT_EQ(icon->GetBaseTypeId(), WorldSpaceUIComponent_c::Pool().GetTypeId());
  PlayerGlowSceneComponent_c::Pool().Destroy(glow);
  PlanSceneComponent_c::Pool().Destroy(plan);
  WorldSpaceUIComponent_c::Pool().Destroy(icon);
}

TEST_F(PoolsTest, ASceneComponentIsFinishedOnceItsObjectWasLastWantedBeforeTheCounter) {
  SceneObject_c plain;
  plain.AddComponent(qvl::RenderableComponent_c::Pool_t::Instance().GetTypeId());
  auto* component =
      static_cast<SceneComponent_c*>(plain.AddComponent(SceneComponent_c::Pool().GetTypeId()));
  plain.InitialiseComponents();
  EXPECT_NE(component->GetRenderable(), nullptr);
  EXPECT_EQ(component->GetTransform(), plain.GetTransform());
  plain.SetRenderLayer(7);
  // Finished means that the layer is below the counter: 7 is not below 7, but it is below 8.
  EXPECT_FALSE(component->IsFinished(7));
  EXPECT_TRUE(component->IsFinished(8));
  // Unsigned: a layer past 2^31 is still later than a small counter.
  plain.SetRenderLayer(0x80000000u);
  // Read as signed, this layer would be negative and therefore below 5.
  EXPECT_FALSE(component->IsFinished(5));
}

TEST_F(PoolsTest, AnEndedEffectMarksItsObjectForRemovalAndReportsItselfFinished) {
  VisualEffectSceneComponent_c* component = makeEffectObject();
  auto* effect = new NotedEffect(&log);
  qvl::VfxHandle_c handle;
  effects->StartInstance(handle, effect, 0);
  // The component attaches its own renderable to the effect here, which is the first entry in the
  // log.
  component->SetEffect(handle);
  EXPECT_EQ(effect->GetRenderable(), component->GetRenderable());
  component->Update(0.016f);
  EXPECT_FALSE(object->IsAutoRemove());
  EXPECT_FALSE(component->IsFinished(0));

  effect->Kill();
  // Killing the effect empties the component's handle too, so the component can notice the end
  // without being told.
  EXPECT_TRUE(component->GetEffect().IsEmpty());
  // No unsigned layer is below 0, so this answer comes from the ended effect and not from the
  // layer rule.
  EXPECT_TRUE(component->IsFinished(0));
  component->Update(0.016f);
  EXPECT_TRUE(object->IsAutoRemove());
  // An effect that ends by itself is not detached first, unlike one whose component is destroyed.
  EXPECT_EQ(log, (std::vector<std::string>{"attach", "release", "kill"}));
}

TEST_F(PoolsTest, DestroyingTheComponentDetachesAndKillsItsLiveEffect) {
  makeEffectObject();
  auto* effect = new NotedEffect(&log);
  qvl::VfxHandle_c handle;
  effects->StartInstance(handle, effect, 0);
  static_cast<VisualEffectSceneComponent_c*>(
      object->FindComponent(VisualEffectSceneComponent_c::Pool().GetTypeId()))
      ->SetEffect(handle);
  object.reset();
  // The test's own handle refers to the same effect and is emptied along with the component's.
  EXPECT_TRUE(handle.IsEmpty());
  // The renderable is detached before the effect is killed, so the effect no longer refers to it
  // when its object goes away.
  EXPECT_EQ(log, (std::vector<std::string>{"attach", "detach", "release", "kill"}));
}

}  // namespace
