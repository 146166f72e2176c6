/*
 * Checks which two neighbouring children a blend tree plays for a parameter, with what weights and
 * how fast. The children sit on thresholds spread over 0 to 1; the parameter picks the interval
 * around it, and its place in there is the alpha. In a playing tree a new parameter takes effect
 * at the next update, so tests that want no time to pass update by zero.
 */
#include <gtest/gtest.h>

#include "FakeGraph.h"
#include "engine/animation/AnimationBlendTree.h"

namespace qvl {
namespace {

// A tree over tracks of the given durations, playing as the root.
struct Tree {
  Tree(std::initializer_list<float> durations, int syncMode, bool wrap) {
    Vector_c<AnimationNode_c*> children;
    for (float d : durations) {
      tracks.PushBack(instance.AddFakeTrack(d));
      children.PushBack(tracks.Back());
    }
    tree = instance.AddBlendTree(children, syncMode, wrap);
  }
  // The parameter is set before the tree becomes the root, so activation already starts the right
  // pair and no update is needed first.
  void play(float parameter) {
    tree->SetParameter(parameter);
    instance.SetRoot(tree);
  }
  FakeInstance instance;
  Vector_c<FakeTrack*> tracks;
  AnimationBlendTree_c* tree;
};

TEST(BlendTreeTest, EvenChildrenPlayThePairAroundTheParameter) {
  Tree t({1, 1, 1}, AnimationBlendTree_c::SYNC_NONE, false);
  const auto& entries = t.tree->GetEntries();
  ASSERT_EQ(entries.Count(), 3);
  EXPECT_FLOAT_EQ(entries[0].m_threshold, 0.0f);
  EXPECT_FLOAT_EQ(entries[1].m_threshold, 0.5f);
  EXPECT_FLOAT_EQ(entries[2].m_threshold, 1.0f);
  EXPECT_EQ(t.tracks[0]->GetParentId(), t.tree->GetId());
  t.play(0.75f);
  EXPECT_EQ(t.tree->GetLower(), 1);
  EXPECT_EQ(t.tree->GetUpper(), 2);
  EXPECT_FLOAT_EQ(t.tree->GetAlpha(), 0.5f);
  EXPECT_FALSE(t.tracks[0]->IsActive());
  EXPECT_FLOAT_EQ(t.tracks[1]->GetWeight(), 0.5f);
  EXPECT_FLOAT_EQ(t.tracks[2]->GetWeight(), 0.5f);
  t.tree->SetParameter(0.0f);
  t.instance.Update(0.1f);
  EXPECT_EQ(t.tree->GetLower(), 0);
  EXPECT_EQ(t.tree->GetUpper(), 1);
  EXPECT_FLOAT_EQ(t.tree->GetAlpha(), 0.0f);
}

TEST(BlendTreeTest, AParameterBeyondTheThresholdsPlaysTheEndPair) {
  Tree t({1, 1, 1}, AnimationBlendTree_c::SYNC_NONE, false);
  // Past the last threshold the pair stays the last one and alpha stops at 1, while the parameter
  // is kept as given.
  t.play(1.5f);
  EXPECT_EQ(t.tree->GetLower(), 1);
  EXPECT_EQ(t.tree->GetUpper(), 2);
  EXPECT_FLOAT_EQ(t.tree->GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(t.tracks[2]->GetWeight(), 1.0f);
  EXPECT_FLOAT_EQ(t.tree->GetParameter(), 1.5f);
}

TEST(BlendTreeTest, AWrappedRowRepeatsTheFirstChildWhichPlaysOnAcrossTheWrap) {
  Tree t({1, 1, 1, 1}, AnimationBlendTree_c::SYNC_NONE, true);
  const auto& entries = t.tree->GetEntries();
  // Four children make steps of 1/4 and a fifth entry at 1.0 for the first child again. At 0.9 the
  // alpha is (0.9 - 0.75) / 0.25 = 0.6.
  ASSERT_EQ(entries.Count(), 5);
  const float thresholds[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(entries[i].m_threshold, thresholds[i]);
  EXPECT_EQ(entries[4].m_node, t.tracks[0]);
  t.play(0.9f);
  EXPECT_EQ(t.tree->GetLower(), 3);
  EXPECT_EQ(t.tree->GetUpper(), 4);
  EXPECT_NEAR(t.tree->GetAlpha(), 0.6f, 1e-6f);
  t.instance.Update(0.3f);
  const float played = t.tracks[0]->GetLocalTime();
  EXPECT_GT(played, 0.0f);
  t.tree->SetParameter(0.1f);
  t.instance.Update(0.0f);
  EXPECT_EQ(t.tree->GetLower(), 0);
  EXPECT_EQ(t.tree->GetUpper(), 1);
  EXPECT_FLOAT_EQ(t.tracks[0]->GetLocalTime(), played);
  EXPECT_FALSE(t.tracks[3]->IsActive());
}

TEST(BlendTreeTest, MovingToTheNextIntervalStartsOnlyTheChildThatEnters) {
  Tree t({1, 1, 1}, AnimationBlendTree_c::SYNC_NONE, false);
  t.play(0.25f);
  t.instance.Update(0.3f);
  const float kept = t.tracks[1]->GetLocalTime();
  // Taken before the parameter moves: the entering track 2 starts at this phase, while track 1
  // belongs to both pairs and keeps its time.
  const float treePhase = t.tree->GetSyncPhase();
  t.tree->SetParameter(0.75f);
  t.instance.Update(0.0f);
  EXPECT_FALSE(t.tracks[0]->IsActive());
  EXPECT_TRUE(t.tracks[2]->IsActive());
  EXPECT_FLOAT_EQ(t.tracks[2]->GetLocalTime(), t.tracks[2]->PhaseToLocalTime(treePhase));
  EXPECT_FLOAT_EQ(t.tracks[1]->GetLocalTime(), kept);
}

TEST(BlendTreeTest, SyncModesSetTheChildrensSpeedFactors) {
  Tree durations({1, 2}, AnimationBlendTree_c::SYNC_DURATION, false);
  durations.play(0.5f);
  durations.instance.Update(0.1f);
  // At alpha 0.5 the blended duration is 1.5 s. Playing the 1 s clip at 1 / 1.5 and the 2 s clip
  // at 2 / 1.5 makes both last 1.5 s.
  EXPECT_FLOAT_EQ(durations.tree->GetFactorLower(), 1.0f / 1.5f);
  EXPECT_FLOAT_EQ(durations.tree->GetFactorUpper(), 2.0f / 1.5f);
  EXPECT_FLOAT_EQ(durations.tracks[0]->GetSpeed(), 1.0f / 1.5f);

  Tree none({1, 2}, AnimationBlendTree_c::SYNC_NONE, false);
  none.play(0.5f);
  none.instance.SetRootSpeed(2.0f);
  none.instance.Update(0.1f);
  EXPECT_FLOAT_EQ(none.tree->GetFactorLower(), 2.0f);
  EXPECT_FLOAT_EQ(none.tree->GetFactorUpper(), 2.0f);
  EXPECT_FLOAT_EQ(none.tracks[1]->GetSpeed(), 2.0f);
}

}  // namespace
}  // namespace qvl
