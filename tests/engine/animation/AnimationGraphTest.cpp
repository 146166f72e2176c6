/*
 * Drives an animation state machine over fake one-second tracks and checks what a change of state
 * leaves behind: the current node, flags, weights, local times and the stack of transitions. A
 * timed request puts a transition node in the current place, unless its target is already fading
 * out, and updates advance it until the target takes over. The last test checks scalar math
 * helpers against a table.
 */
#include <gtest/gtest.h>

#include "FakeGraph.h"
#include "engine/animation/AnimationMath.h"
#include "engine/animation/AnimationStateMachine.h"
#include "engine/animation/AnimationTransition.h"

namespace qvl {
namespace {

constexpr std::uint8_t kActive = AnimationNode_c::ACTIVE;
constexpr std::uint8_t kIn = AnimationNode_c::BLENDING_IN;
constexpr std::uint8_t kOut = AnimationNode_c::BLENDING_OUT;

// A machine with states a, b and c (1 s clips) playing a.
struct Graph {
  Graph() {
    machine = instance.AddStateMachine();
    a = instance.AddFakeTrack(1.0f);
    b = instance.AddFakeTrack(1.0f);
    c = instance.AddFakeTrack(1.0f);
    machine->AddState(a);
    machine->AddState(b);
    machine->AddState(c);
    instance.SetRoot(machine);
  }
  // Gives null when a plain state plays. The machine must have a current node, since its type is
  // read first.
  AnimationTransition_c* current() const {
    AnimationNode_c* node = machine->GetCurrent();
    return node->GetNodeType() == AnimationNode_c::kTransition
               ? static_cast<AnimationTransition_c*>(node)
               : nullptr;
  }
  FakeInstance instance;
  AnimationStateMachine_c* machine;
  FakeTrack* a;
  FakeTrack* b;
  FakeTrack* c;
};

TEST(AnimationGraphTest, ADurationOfZeroOrLessSwitchesAtOnce) {
  for (float duration : {0.0f, -1.0f}) {
    Graph g;
    // A speed other than 1 shows that b takes the machine's speed during the request itself; no
    // Update runs in this test.
    g.machine->SetSpeed(1.5f);
    g.machine->RequestTransition(g.b, duration, 0.25f);
    EXPECT_EQ(g.machine->GetCurrent(), g.b);
    EXPECT_EQ(g.a->GetFlags(), 0);
    EXPECT_EQ(g.b->GetFlags(), kActive);
    EXPECT_FLOAT_EQ(g.b->GetLocalTime(), 0.25f);
    EXPECT_FLOAT_EQ(g.b->GetWeight(), 1.0f);
    EXPECT_FLOAT_EQ(g.b->GetSpeed(), 1.5f);
    EXPECT_EQ(g.instance.GetTransitionCount(), 0);
  }
}

TEST(AnimationGraphTest, RequestingTheTargetThatFadesOutSwitchesAtOnce) {
  Graph g;
  g.a->SetLocalTime(0.6f);
  g.machine->RequestTransition(g.b, 0.5f, 0.0f);
  g.instance.Update(0.1f);
  ASSERT_NE(g.current(), nullptr);
  EXPECT_EQ(g.a->GetFlags() & kOut, kOut);
  g.machine->RequestTransition(g.a, 0.5f, 0.5f);
  EXPECT_EQ(g.machine->GetCurrent(), g.a);
  EXPECT_FLOAT_EQ(g.a->GetLocalTime(), 0.5f);  // restarted at the start phase
  EXPECT_EQ(g.b->GetFlags(), 0);
  EXPECT_TRUE(g.machine->GetTransitionStack().IsEmpty());
}

TEST(AnimationGraphTest, ATransitionAdvancesByTwiceTheFrameTime) {
  Graph g;
  EXPECT_EQ(g.machine->RequestTransition(g.b, 0.5f, 0.0f), 1);
  AnimationTransition_c* t = g.current();
  ASSERT_NE(t, nullptr);
  // Each 0.1 s frame adds 0.2 s. After the first, alpha is 0.2 / 0.5 = 0.4, so the weights are 0.6
  // and 0.4. The third would reach 0.6 s but stops at the duration of 0.5 s, which completes the
  // transition.
  const float elapsed[] = {0.2f, 0.4f, 0.5f};
  for (int frame = 0; frame < 3; ++frame) {
    g.instance.Update(0.1f);
    EXPECT_FLOAT_EQ(t->GetElapsed(), elapsed[frame]) << frame;
    if (frame == 0) {
      EXPECT_FLOAT_EQ(t->GetAlpha(), 0.4f);
      EXPECT_FLOAT_EQ(g.a->GetWeight(), 0.6f);
      EXPECT_FLOAT_EQ(g.b->GetWeight(), 0.4f);
    }
    if (frame < 2) {
      EXPECT_EQ(g.machine->GetCurrent(), t);
    }
  }
  EXPECT_EQ(g.machine->GetCurrent(), g.b);
  EXPECT_EQ(g.b->GetFlags(), kActive);
  EXPECT_EQ(g.a->GetFlags(), 0);
  // A finished transition goes back to the instance for reuse rather than being deleted, so t may
  // still be read here.
  EXPECT_FALSE(t->IsActive());
  EXPECT_EQ(g.instance.GetFreeTransition(), t);
}

TEST(AnimationGraphTest, ASecondRequestStacksOnTheFirstUntilItCompletes) {
  Graph g;
  g.machine->RequestTransition(g.b, 1.0f, 0.0f);
  AnimationTransition_c* first = g.current();
  g.instance.Update(0.1f);
  EXPECT_EQ(g.machine->RequestTransition(g.c, 0.4f, 0.0f), 2);
  AnimationTransition_c* second = g.current();
  ASSERT_NE(second, first);
  EXPECT_EQ(second->GetFrom(), first);
  g.instance.Update(0.1f);
  // The first is the source now: frozen at its alpha, fading out whole.
  EXPECT_FLOAT_EQ(first->GetAlpha(), 0.2f);
  EXPECT_FLOAT_EQ(first->GetElapsed(), 0.2f);
  // b is the target of the first transition and part of the source of the second, so it carries
  // both blend flags at once.
  EXPECT_EQ(g.b->GetFlags(), kActive | kOut | kIn);
  EXPECT_EQ(g.machine->GetTransitionStack().Count(), 2);
  // Two frames at twice 0.1 s fill the second transition's 0.4 s. Its end also drops the first,
  // which had reached only 0.2 of its 1 s.
  g.instance.Update(0.1f);
  EXPECT_EQ(g.machine->GetCurrent(), g.c);
  EXPECT_TRUE(g.machine->GetTransitionStack().IsEmpty());
  EXPECT_FALSE(first->IsActive());
  EXPECT_FALSE(second->IsActive());
  EXPECT_EQ(g.a->GetFlags() | g.b->GetFlags(), 0);
}

TEST(AnimationGraphTest, TriggersFireOnlyFromTheCurrentStateAndBeforeTheFrameEnds) {
  Graph g;
  g.machine->AddTrigger(g.b, g.c, 0.0f, 0.0f, 0.0f);  // b is not playing
  // The notes below give the time left to the mark as a frame begins. The trigger fires when that
  // is less than the frame's length: 0.25 is not less than 0.25, but 0 is.
  g.machine->AddTrigger(g.a, g.b, 0.5f, 0.0f, 0.0f);
  g.instance.Update(0.25f);  // 0.5 left
  g.instance.Update(0.25f);  // 0.25 left: reached exactly at the frame's end
  EXPECT_EQ(g.machine->GetCurrent(), g.a);
  g.instance.Update(0.25f);  // 0 left
  EXPECT_EQ(g.machine->GetCurrent(), g.b);
}

TEST(AnimationGraphTest, AMachineWithoutStatesStaysInactive) {
  FakeInstance instance;
  AnimationStateMachine_c* empty = instance.AddStateMachine();
  instance.SetRoot(empty);
  instance.Update(0.1f);
  EXPECT_EQ(empty->GetCurrent(), nullptr);
  EXPECT_FLOAT_EQ(empty->GetLocalTime(), 0.0f);
}

TEST(AnimationGraphTest, ScalarHelpers) {
  // wrapLerp goes through the wrap only for a wide gap: 0.9 of the range does, 0.8 does not. From
  // 0.05 to 0.95 the low end counts as 1.05, so halfway is 1.0. The mapRange family takes the
  // output values first, then the input, then its keys: 3 lies halfway between 2 and 4, giving 5
  // of 0 to 10.
  struct Case {
    const char* name;
    float got;
    float want;
  } cases[] = {
      {"wrapLerp through the wrap point", wrapLerp(0.05f, 0.95f, 0, 1, 0.5f), 1.0f},
      {"wrapLerp at 0.8 of the range", wrapLerp(0.1f, 0.9f, 0, 1, 0.5f), 0.5f},
      {"wrapLerp backwards through the wrap", wrapLerp(0.95f, 0.05f, 0, 1, 0.25f), 0.975f},
      {"mapRange", mapRange(0, 10, 3, 2, 4), 5.0f},
      {"mapRange falling input", mapRange(0, 10, 3.5f, 4, 2), 2.5f},
      {"mapRange not clamped", mapRange(0, 1, 6, 2, 4), 2.0f},
      {"mapRange empty input", mapRange(0, 1, 7, 3, 3), 0.0f},
      {"mapRangeClamped", mapRangeClamped(0, 1, 5, 2, 4), 1.0f},
      {"mapRange3 lower segment", mapRange3(0, 10, 20, 0.5f, 0, 1, 3), 5.0f},
      {"mapRange3 upper segment", mapRange3(0, 10, 20, 2, 0, 1, 3), 15.0f},
      {"mapRange3 falling keys", mapRange3(0, 10, 20, 2, 3, 1, 0), 5.0f},
      {"mapRange3Clamped", mapRange3Clamped(0, 10, 20, 9, 0, 1, 3), 20.0f},
      {"wrapToRange", wrapToRange(2.5f, 0, 1), 0.5f},
      {"wrapToRange with hi <= lo", wrapToRange(2.5f, 1, 1), 1.0f},
      {"signOf(-0.5)", signOf(-0.5f), -1.0f},
      {"signOf(0)", signOf(0.0f), 1.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, 1e-5f) << c.name;
}

}  // namespace
}  // namespace qvl
