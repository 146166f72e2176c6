/*
 * Drives whole skeleton instances on the real kit and checks the playback controls and bone
 * matrices that come out. The usual path is to bind a skeleton, add tracks, set a root, call
 * Update to advance the graph, and then UpdateBoneMatrices before the matrices are read. Expected
 * heights follow from the fixture's biped, whose pelvis rests at 12.5, plus the rise of the clip.
 * Where playback must be reproducible, values are compared bit for bit and not within a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "KitFixture.h"
#include "engine/animation/AnimationBlendTree.h"
#include "engine/animation/AnimationStateMachine.h"
#include "engine/animation/HavokAnimationTrack.h"
#include "engine/animation/HavokSkeletonInstance.h"
#include "engine/animation/SkeletonComponent.h"

namespace qvl {
namespace {

// The counts are compared first, so memcmp never reads past the shorter array. Comparing bytes
// allows no rounding difference; even 0 and -0 count as different.
bool sameMatrices(const Vector_c<Matrix44_s>& a, const Vector_c<Matrix44_s>& b) {
  return a.Count() == b.Count() &&
         std::memcmp(a.Data(), b.Data(),
                     sizeof(Matrix44_s) * static_cast<std::size_t>(a.Count())) == 0;
}

// Each element may be off by 1e-5, since the matrices come out of float arithmetic.
bool isIdentity(const Matrix44_s& m) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      if (std::fabs(m.m[r][c] - (r == c ? 1.0f : 0.0f)) > 1e-5f) return false;
    }
  }
  return true;
}

class KitInstanceTest : public KitTest {
 protected:
  // A machine playing a blend tree (id 4) of three rising clips of
  // different lengths at parameter 0.3.
  void build(HavokSkeletonInstance_c& instance) {
    // The skeleton has to be bound before the tracks are added, as they play onto it.
    instance.BindSkeleton(skeleton());
    AnimationStateMachine_c* machine = instance.AddStateMachine();
    Vector_c<AnimationNode_c*> children;
    const float rises[] = {0.0f, 1.0f, 2.0f};
    // The machine took id 0, so these tracks get 1 to 3 and the tree 4, the id that tests pass as
    // a literal. The clips last 1, 1.5 and 2 seconds.
    for (int i = 0; i < 3; ++i) {
      children.PushBack(instance.AddTrack(
          clip(("rise" + std::to_string(i)).c_str(), {1.0f + 0.5f * i, {}, rises[i]}), 0.0f, true,
          false));
    }
    AnimationBlendTree_c* tree =
        instance.AddBlendTree(children, AnimationBlendTree_c::SYNC_DURATION, false);
    machine->AddState(tree);
    instance.SetRoot(machine);
    // At 0.3 two of the three tracks hold a control, which the rebuilding test relies on.
    instance.SetStateMachineValue(tree->GetId(), 0.3f);
  }
};

TEST_F(KitInstanceTest, BindingGivesIdentitiesAndTheFourLimbs) {
  HavokSkeletonInstance_c instance;
  HavokSkeleton_c* s = skeleton();
  instance.BindSkeleton(s);
  ASSERT_EQ(instance.GetModelMatrices().Count(), s->GetBoneCount());
  for (const Matrix44_s& m : instance.GetModelMatrices()) EXPECT_TRUE(isIdentity(m));
  for (const Matrix44_s& m : instance.GetSkinMatrices()) EXPECT_TRUE(isIdentity(m));
  // The left hand is the one limb whose end rotation is not enforced.
  struct Limb {
    const animkit::TwoJointsIkSetup* setup;
    const char* end;
    bool enforceRotation;
  } limbs[] = {{instance.GetLeftLegIk(), "Bip001 L Foot", true},
               {instance.GetRightLegIk(), "Bip001 R Foot", true},
               {instance.GetLeftArmIk(), "Bip001 L Hand", false},
               {instance.GetRightArmIk(), "Bip001 R Hand", true}};
  for (const Limb& limb : limbs) {
    ASSERT_NE(limb.setup, nullptr);
    EXPECT_EQ(limb.setup->endBone, s->FindBone(limb.end));
    // This holds because the biped lists each calf and forearm directly before its foot or hand;
    // reordering the bones would break it.
    EXPECT_EQ(limb.setup->secondJoint, limb.setup->endBone - 1);
    EXPECT_EQ(limb.setup->enforceEndRotation, limb.enforceRotation);
    EXPECT_EQ(limb.setup->firstJointGain, 0.0f);
  }
  EXPECT_EQ(instance.m_weaponBone, s->FindBone("Rifle_bone"));
  EXPECT_EQ(instance.m_headBone, s->FindBone("Bip001 Head"));
}

TEST_F(KitInstanceTest, ASkeletonWithoutTheRifleBoneStillAnimates) {
  HavokSkeletonInstance_c instance;
  instance.BindSkeleton(skeleton(false));
  // A missing bone is marked by -1.
  EXPECT_EQ(instance.m_weaponBone, -1);
  AnimationTrack_c* rise = instance.AddTrack(clip("rise", {1.0f, {}, 2.0f}), 0.0f, true, false);
  instance.SetRoot(rise);
  instance.Update(0.5f);
  instance.UpdateBoneMatrices();
  // Halfway through the one-second clip the pelvis has half of its rise of 2: 12.5 + 1 = 13.5.
  EXPECT_NEAR(instance.GetModelMatrices()[0].m[3][1], 13.5f, 1e-4f);
}

TEST_F(KitInstanceTest, ARetargetedTrackPlaysThroughTheMapper) {
  HavokSkeletonInstance_c instance;
  instance.BindSkeleton(skeleton(false));
  AnimationTrack_c* rise = instance.AddTrack(clip("rise", {1.0f, {}, 2.0f}), 0.0f, true, false);
  // The clip was written for the skeleton with the rifle, while the instance is bound to the one
  // without it, so the track has to go through a mapper between the two.
  instance.RetargetTrack(rise, skeleton(true));
  instance.SetRoot(rise);
  instance.Update(0.5f);
  instance.UpdateBoneMatrices();
  // The mapper carries rotations; the pelvis keeps its own translation.
  EXPECT_NEAR(instance.GetModelMatrices()[0].m[3][1], 12.5f, 1e-4f);
}

TEST_F(KitInstanceTest, StoppingTheFirstOfThreeControlsMovesTheLastIntoItsPlace) {
  HavokSkeletonInstance_c instance;
  instance.BindSkeleton(skeleton());
  AnimationTrack_c* tracks[3];
  for (auto*& t : tracks) {
    // The index comes from the element's address in the array. It gives every clip its own name,
    // as the fixture writes a clip to a file of that name.
    t = instance.AddTrack(clip(("t" + std::to_string(&t - tracks)).c_str(), {}), 0.0f, true, false);
    t->Activate(0.0f);
  }
  instance.StopTrackControl(tracks[0]);
  const animkit::AnimatedSkeleton* animated = instance.GetAnimatedSkeleton();
  ASSERT_EQ(animated->controlCount(), 2);
  // The last control fills the gap instead of the rest moving down: 0, 1, 2 becomes 2, 1. Code
  // must therefore not rely on the controls keeping their order.
  EXPECT_EQ(animated->control(0), static_cast<HavokAnimationTrack_c*>(tracks[2])->GetControl());
  EXPECT_EQ(animated->control(1), static_cast<HavokAnimationTrack_c*>(tracks[1])->GetControl());
}

TEST_F(KitInstanceTest, RebuildingKeepsThePlaybackBitForBit) {
  HavokSkeletonInstance_c instance;
  build(instance);
  // Seven uneven steps bring the playback to times that are not round, so a rebuild that
  // recomputed them could show up as a changed last bit.
  for (int frame = 0; frame < 7; ++frame) instance.Update(0.07f);
  instance.UpdateBoneMatrices();
  struct Played {
    const animkit::Control* control;
    float time, speed, weight;
  };
  // The values are copied out, because the controls themselves live on through the rebuild and
  // comparing them with themselves would prove nothing.
  std::vector<Played> before;
  const animkit::AnimatedSkeleton* animated = instance.GetAnimatedSkeleton();
  for (int i = 0; i < animated->controlCount(); ++i) {
    const animkit::Control* c = animated->control(i);
    before.push_back({c, c->localTime, c->speed, c->masterWeight});
  }
  ASSERT_EQ(before.size(), 2u);
  const Vector_c<Matrix44_s> matrices = instance.GetModelMatrices();
  ASSERT_TRUE(instance.RebuildPlayback());
  // The animated skeleton is fetched again, since the earlier pointer need not outlive the
  // rebuild.
  animated = instance.GetAnimatedSkeleton();
  ASSERT_EQ(animated->controlCount(), 2);
  for (int i = 0; i < 2; ++i) {
    const animkit::Control* c = animated->control(i);
    // The same control objects must be back in the same order, so pointers held by tracks stay
    // valid.
    EXPECT_EQ(c, before[i].control);
    EXPECT_EQ(std::memcmp(&c->localTime, &before[i].time, 4), 0);
    EXPECT_EQ(std::memcmp(&c->speed, &before[i].speed, 4), 0);
    EXPECT_EQ(std::memcmp(&c->masterWeight, &before[i].weight, 4), 0);
  }
  // UpdateBoneMatrices is not called in between: the rebuild itself must leave the matrices as
  // they were.
  EXPECT_TRUE(sameMatrices(instance.GetModelMatrices(), matrices));
}

TEST_F(KitInstanceTest, TheSameInputsGiveTheSameMatrices) {
  HavokSkeletonInstance_c first, second;
  build(first);
  build(second);
  for (int frame = 0; frame < 20; ++frame) {
    // Both instances advance in turn within one frame, so state shared between them would make the
    // results differ.
    for (HavokSkeletonInstance_c* instance : {&first, &second}) {
      // The parameter runs from 0 to 0.95, so the blend passes over different children of the tree
      // on the way.
      instance->SetStateMachineValue(4, 0.05f * frame);
      instance->Update(1.0f / 30.0f);
      instance->UpdateBoneMatrices();
    }
  }
  EXPECT_TRUE(sameMatrices(first.GetModelMatrices(), second.GetModelMatrices()));
  EXPECT_TRUE(sameMatrices(first.GetSkinMatrices(), second.GetSkinMatrices()));
}

TEST_F(KitInstanceTest, NothingPlayingGivesTheReferencePoseAndIdentitySkinning) {
  HavokSkeletonInstance_c instance;
  instance.BindSkeleton(skeleton());
  // There is no root here: the pose must fall back to the reference one and not keep leftovers.
  instance.ApplyPose(0.1f);
  instance.UpdateBoneMatrices();
  for (const Matrix44_s& m : instance.GetSkinMatrices()) EXPECT_TRUE(isIdentity(m));
  EXPECT_NEAR(instance.GetModelMatrices()[0].m[3][1], 12.5f, 1e-5f);
}

TEST_F(KitInstanceTest, TheSkeletonComponentOwnsAKitInstance) {
  SkeletonComponent_c component;
  EXPECT_EQ(component.GetInstance(), nullptr);
  component.CreateInstance();
  ASSERT_NE(dynamic_cast<HavokSkeletonInstance_c*>(component.GetInstance()), nullptr);
  component.GetInstance()->BindSkeleton(skeleton());
  // OnDestroy must also clear the component's pointer, or GetInstance would hand out a dead
  // instance.
  component.OnDestroy();
  EXPECT_EQ(component.GetInstance(), nullptr);
}

}  // namespace
}  // namespace qvl
