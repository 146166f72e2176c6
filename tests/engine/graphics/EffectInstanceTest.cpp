/*
 * Follows effects from StartInstance, which lists an effect with the system and ties a handle to
 * it, through Kill, which empties its handles, to the sweep that deletes it. LoggedEffect writes
 * its callbacks to the fixture's log, so their order can still be checked once the effect is gone.
 * The system owns started effects: the raw pointers held by the tests are good only until a sweep
 * or the system's end. The last test covers the hash map IMap_c by itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components/Object.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/VfxHandle.h"
#include "engine/graphics/VfxInstance.h"
#include "engine/graphics/VfxMap.h"
#include "engine/graphics/VisualEffects.h"
#include "tests/engine/graphics/NullGraphics.h"

namespace qvl {
namespace {

// An effect that writes its ends, and its deletion, to a log.
class LoggedEffect : public VfxInstance_c {
 public:
  explicit LoggedEffect(std::vector<std::string>* log) : m_log(log) {}
  // The log belongs to the fixture and must outlive the effect; TearDown deletes the system, and
  // with it the remaining effects, before the log is destroyed.
  ~LoggedEffect() override { m_log->push_back("deleted"); }
  void OnAttach(ShaderConstants_c* constants) override {
    m_log->push_back("attach");
    m_attached = constants;
  }
  void OnRelease() override { m_log->push_back("release"); }
  void OnKill() override { m_log->push_back("kill"); }
  ShaderConstants_c* GetAttached() const { return m_attached; }

 private:
  std::vector<std::string>* m_log;
  ShaderConstants_c* m_attached = nullptr;
};

class EffectInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override { effects = CreateVisualEffects(nullptr); }
  // Tests that destroy the system themselves set the pointer to null, which makes this delete do
  // nothing.
  void TearDown() override { delete effects; }

  LoggedEffect* start(std::uint32_t killGroups, VfxHandle_c& handle) {
    // Effect memory comes from the running system, so this works only while effects exists. The
    // caller gets a borrowed pointer.
    LoggedEffect* effect = new LoggedEffect(&log);
    effects->StartInstance(handle, effect, killGroups);
    return effect;
  }

  VisualEffects_c* effects = nullptr;
  std::vector<std::string> log;
};

TEST_F(EffectInstanceTest, EffectsTakeSerialsInStepsOf256AndCreationIndicesInOrder) {
  VfxHandle_c first, second;
  LoggedEffect* a = start(0, first);
  LoggedEffect* b = start(0, second);
  // The tests compare steps, not absolute values, so they do not depend on where the counters
  // start. A serial of 512, say, is followed by 768, leaving the low eight bits zero.
  EXPECT_EQ(a->GetSerial() % 256, 0u);
  EXPECT_EQ(b->GetSerial(), a->GetSerial() + 256);
  EXPECT_EQ(b->GetCreationIndex(), a->GetCreationIndex() + 1);
  // The newest first; each default linkage sits in list 0.
  EXPECT_EQ(effects->GetInstances().First(), b);
  EXPECT_EQ(effects->GetLinkageList(0).Count(), 2);
}

TEST_F(EffectInstanceTest, AttachingANewRenderableHandsItsConstantsToTheEffect) {
  NullGraphics graphics;
  Object_c owner;
  auto* renderable = static_cast<RenderableComponent_c*>(
      owner.AddComponent(RenderableComponent_c::Pool_t::Instance().GetTypeId()));
  owner.InitialiseComponents();
  ASSERT_NE(renderable, nullptr);
  VfxHandle_c handle;
  LoggedEffect* effect = start(0, handle);
  effect->AttachRenderable(renderable);
  // Attaching the same renderable again makes no second callback, and neither does detaching with
  // null, so the log ends with a single entry.
  effect->AttachRenderable(renderable);
  EXPECT_EQ(effect->GetAttached(), renderable->GetShaderConstants());
  effect->AttachRenderable(nullptr);
  EXPECT_EQ(effect->GetRenderable(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"attach"}));
  // The effect stays in the system until TearDown, so it is ended here while the owner and
  // graphics still exist.
  effect->Kill();
}

TEST_F(EffectInstanceTest, KillReleasesFirstAndBothRunOnce) {
  VfxHandle_c handle;
  LoggedEffect* effect = start(0, handle);
  effect->Kill();
  // The first Kill has already run both callbacks, release before kill. The second Kill and the
  // late Release find that done and add nothing to the log.
  effect->Kill();
  effect->Release();
  EXPECT_EQ(log, (std::vector<std::string>{"release", "kill"}));
  EXPECT_TRUE(effect->IsDead());
  // The linkages go at the kill, without waiting for the effect to be deleted.
  EXPECT_EQ(effect->GetLinkageCount(), 0);
  EXPECT_EQ(effects->GetLinkageList(0).Count(), 0);
}

TEST_F(EffectInstanceTest, KillEmptiesTheHandlesAndTheNextSweepDeletesTheEffect) {
  VfxHandle_c handle;
  LoggedEffect* effect = start(0, handle);
  VfxHandle_c copy(handle);
  ASSERT_EQ(copy.Get(), effect);
  // An effect keeps a list of the handles that point to it, which is how Kill can empty copies it
  // was never told about.
  EXPECT_EQ(effect->GetHandles().Count(), 2);

  effect->Kill();
  EXPECT_TRUE(handle.IsEmpty());
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_EQ(effect->GetHandles().Count(), 0);
  // A dead effect stays listed, and its pointer usable, until DeleteDeadInstances runs. After that
  // only the log may be looked at.
  EXPECT_EQ(effects->GetInstances().Count(), 1);
  EXPECT_EQ(log.back(), "kill");

  effects->DeleteDeadInstances();
  EXPECT_EQ(effects->GetInstances().Count(), 0);
  EXPECT_EQ(log.back(), "deleted");
}

TEST_F(EffectInstanceTest, AssignmentMovesAHandleBetweenEffects) {
  VfxHandle_c toA, toB, alsoA, empty;
  LoggedEffect* a = start(0, toA);
  LoggedEffect* b = start(0, toB);
  alsoA = toA;
  EXPECT_EQ(alsoA.Get(), a);
  EXPECT_EQ(a->GetHandles().Count(), 2);

  // Between two handles of the same effect nothing changes.
  alsoA = toA;
  EXPECT_EQ(a->GetHandles().Count(), 2);
  EXPECT_EQ(a->GetHandles().First(), &alsoA);

  // The handle leaves a's list as it joins b's: a drops from 2 handles to 1 and b rises from 1 to
  // 2.
  alsoA = toB;
  EXPECT_EQ(alsoA.Get(), b);
  EXPECT_EQ(a->GetHandles().Count(), 1);
  EXPECT_EQ(b->GetHandles().Count(), 2);

  // From an empty handle, or Set (null), the handle detaches.
  alsoA = empty;
  EXPECT_TRUE(alsoA.IsEmpty());
  EXPECT_EQ(b->GetHandles().Count(), 1);
  toB.Set(nullptr);
  EXPECT_TRUE(toB.IsEmpty());
  EXPECT_EQ(b->GetHandles().Count(), 0);
  {
    // The handle's destructor takes it off the effect's list, so the count returns to 1 after the
    // block.
    VfxHandle_c scoped(toA);
    EXPECT_EQ(a->GetHandles().Count(), 2);
  }
  EXPECT_EQ(a->GetHandles().Count(), 1);
}

TEST_F(EffectInstanceTest, KillAllKillsTheEffectsSharingAGroup) {
  VfxHandle_c one, two, three;
  LoggedEffect* first = start(1, one);
  LoggedEffect* second = start(2, two);
  LoggedEffect* third = start(3, three);
  // Groups are bits, and one shared bit is enough: 1 & 1 and 3 & 1 are non-zero, while 2 & 1 is
  // zero, so the second effect survives.
  effects->KillAll(1);
  EXPECT_TRUE(first->IsDead());
  EXPECT_FALSE(second->IsDead());
  EXPECT_TRUE(third->IsDead());
  // Release on its own lets an effect finish; it is marked released but not dead.
  effects->ReleaseByIndex(second->GetCreationIndex());
  EXPECT_TRUE(second->IsReleased());
  EXPECT_FALSE(second->IsDead());
}

TEST_F(EffectInstanceTest, DestroyingTheSystemEmptiesTheHandlesOfEffectsLeft) {
  VfxHandle_c grouped, ungrouped;
  start(1, grouped);
  start(0, ungrouped);
  // The handles outlive the system here, so it has to empty them all, including that of the effect
  // it never killed.
  delete effects;
  effects = nullptr;
  EXPECT_TRUE(grouped.IsEmpty());
  EXPECT_TRUE(ungrouped.IsEmpty());
  // The grouped one was killed; the other is deleted as it is.
  EXPECT_EQ(log, (std::vector<std::string>{"release", "kill", "deleted", "deleted"}));
  EXPECT_EQ(VisualEffects_c::GetInstance(), nullptr);
}

TEST_F(EffectInstanceTest, AnEffectIsNotMadeWithoutEffectMemory) {
  delete effects;
  effects = nullptr;
  // Without the system the class's own allocation yields null, and the language then skips the
  // constructor, so nothing is logged.
  EXPECT_EQ(new LoggedEffect(&log), nullptr);
  EXPECT_TRUE(log.empty());
}

TEST_F(EffectInstanceTest, MapsGrowBeforeTheInsertionThatPassesThreeQuarters) {
  int values[6] = {};
  IMap_c<int> map;
  EXPECT_EQ(map.GetBucketCount(), 0u);
  int* found = nullptr;
  EXPECT_FALSE(map.Find(1, found));
  for (std::uint32_t key = 0; key < 4; ++key) ASSERT_TRUE(map.Insert(key * 7, &values[key]));
  // Growth looks at the count before the insertion. The fourth insertion sees 3 of 4 buckets
  // taken, exactly three quarters, and the map stays at 4; the fifth sees 4 of 4 and doubles it to
  // 8.
  EXPECT_EQ(map.GetBucketCount(), 4u);
  ASSERT_TRUE(map.Insert(100, &values[4]));
  EXPECT_EQ(map.GetBucketCount(), 8u);
  EXPECT_EQ(map.GetCount(), 5);
  // Keys 0, 7, 14 and 21 went in before the growth and must still be found among the new buckets.
  for (std::uint32_t key = 0; key < 4; ++key) {
    ASSERT_TRUE(map.Find(key * 7, found));
    EXPECT_EQ(found, &values[key]);
  }
  // A key entered again keeps one item and takes the new value.
  ASSERT_TRUE(map.Insert(100, &values[5]));
  EXPECT_EQ(map.GetCount(), 5);
  ASSERT_TRUE(map.Find(100, found));
  EXPECT_EQ(found, &values[5]);

  // Cleared items wait in the free list and are taken again.
  map.Clear();
  // The free list belongs to the type, not to one map, so these exact counts hold only while no
  // other IMap_c<int> in the process has left items there.
  EXPECT_EQ(IMap_c<int>::FreeItemCount(), 5);
  EXPECT_FALSE(map.Find(100, found));
  ASSERT_TRUE(map.Insert(9, &values[0]));
  EXPECT_EQ(IMap_c<int>::FreeItemCount(), 4);
}

}  // namespace
}  // namespace qvl
