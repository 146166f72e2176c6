#include "game/presentation/walls/BloodPoolEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/animation/SkeletonInstance.h"
#include "engine/components/Object.h"
#include "engine/components/TransformComponent.h"
#include "engine/graphics/VfxHandle.h"
#include "engine/graphics/VisualEffects.h"
#include "game/presentation/effects/EffectClock.h"
#include "game/presentation/effects/GameEffect.h"
#include "tests/game/presentation/models/UnitModelFixture.h"

namespace {

std::int32_t vertexCount(const qvl::GeneratedMesh_c& mesh) {
  std::int32_t count = 0;
  for (const qvl::DrawItem_c& item : mesh.GetDrawItems()) count += item.vertexCount;
  return count;
}

// A dead unit with its model in the reference pose, the effect system, and
// the match's clock as the effects' clock.
class BloodPoolEffectTest : public UnitModelTest {
 protected:
  void SetUp() override {
    UnitModelTest::SetUp();
    effects = qvl::CreateVisualEffects(nullptr);
    setEffectClock(manager);
    victim = addUnit(300.0f, 200.0f, 2);
    victim->setFade(1.0f);
    CharacterSceneComponent_c* model = Model(*victim);
    ASSERT_NE(model, nullptr);
    victim->modelRef().Set(&models.back()->refList());
    auto* skeleton = static_cast<qvl::SkeletonComponent_c*>(models.back()->FindComponent(
        qvl::SkeletonComponent_c::Pool_t::Instance().GetTypeId()));
    if (skeleton != nullptr) skeleton->GetInstance()->UpdateBoneMatrices();
    model->SetOpacity(1.0f);
    model->SyncToUnit();
  }
  void TearDown() override {
    for (auto& holder : holders) holder.reset();
    setEffectClock(nullptr);
    delete effects;
    UnitModelTest::TearDown();
  }

  BloodPoolEffect_c* show(qvl::VfxHandle_c& handle) {
    holders.push_back(std::make_unique<qvl::Object_c>());
    holders.back()->AddComponent(qvl::TransformComponent_c::Pool_t::Instance().GetTypeId());
    auto* renderable = static_cast<qvl::RenderableComponent_c*>(holders.back()->AddComponent(
        qvl::RenderableComponent_c::Pool_t::Instance().GetTypeId()));
    holders.back()->InitialiseComponents();
    auto* pools = new BloodPoolEffect_c(victim->getId(), kDeath);
    effects->StartInstance(handle, pools, 0);
    pools->AttachRenderable(renderable);
    return pools;
  }
  int poolsAt(BloodPoolEffect_c& pools, float seconds) {
    manager->playbackTime = kDeath + seconds * 1000.0f;
    pools.Update(0.016f);
    return pools.GetPoolsDrawn();
  }

  static constexpr float kDeath = 2000.0f;
  qvl::VisualEffects_c* effects = nullptr;
  std::vector<std::unique_ptr<qvl::Object_c>> holders;
  Player* victim = nullptr;
};

TEST_F(BloodPoolEffectTest, NothingShowsBeforeTheDeathAndNoPoolAtOnceAfterIt) {
  qvl::VfxHandle_c handle;
  BloodPoolEffect_c* pools = show(handle);
  poolsAt(*pools, -1.0f);
  EXPECT_FALSE(isEffectVisible(*pools)) << "a seek back before the death";
  EXPECT_EQ(poolsAt(*pools, 0.0f), 0);
  EXPECT_FALSE(isEffectVisible(*pools));
  EXPECT_EQ(poolsAt(*pools, 0.001f), 0) << "each pool waits for its delay";
  EXPECT_TRUE(isEffectVisible(*pools));
}

// A frame of the live match and a frame drawn by a fresh effect after a
// seek show the same pools; the pools come one by one and stay.
TEST_F(BloodPoolEffectTest, PoolsComeInTurnAndASeekShowsTheSameOnes) {
  qvl::VfxHandle_c handle;
  BloodPoolEffect_c* live = show(handle);
  int before = 0;
  for (float seconds : {0.5f, 1.0f, 1.6f, 2.2f, 3.0f, 4.0f, 8.0f}) {
    const int drawn = poolsAt(*live, seconds);
    EXPECT_GE(drawn, before) << seconds;
    before = drawn;
    qvl::VfxHandle_c seekHandle;
    BloodPoolEffect_c* sought = show(seekHandle);
    EXPECT_EQ(poolsAt(*sought, seconds), drawn) << seconds;
    EXPECT_EQ(vertexCount(sought->GetMesh()), vertexCount(live->GetMesh())) << seconds;
  }
  // All of them by then: at least three pairs, the three large pools and
  // two in the unit's colour.
  EXPECT_GE(before, 11);
  // On the floor they draw after the zone fills (0x7FFC) and before the
  // hits' smoke and the rest of the effects (0x8000).
  ASSERT_FALSE(live->GetMesh().GetDrawItems().IsEmpty());
  for (const qvl::DrawItem_c& item : live->GetMesh().GetDrawItems()) {
    EXPECT_GT(item.sortKey, 0x7FFCu);
    EXPECT_LT(item.sortKey, 0x8000u);
  }
}

TEST_F(BloodPoolEffectTest, AUnitGoneFromTheWorldLeavesOutThePoolsInItsColour) {
  qvl::VfxHandle_c handle;
  BloodPoolEffect_c* pools = show(handle);
  const int withUnit = poolsAt(*pools, 8.0f);
  std::vector<WorldObject*>& units = world().getUnits();
  units.erase(std::find(units.begin(), units.end(), victim));
  // The pools already seen keep where they lay; the two or three in the
  // unit's colour are no longer drawn.
  const int without = poolsAt(*pools, 9.0f);
  units.push_back(victim);
  EXPECT_GE(withUnit - without, 2);
  EXPECT_LE(withUnit - without, 3);
}

}  // namespace
