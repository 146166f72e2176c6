/*
 * Tests the skeleton instance's own logic on a small fixed graph of fake tracks: state flags,
 * cross-fades, weight easing, saved states and the pool of transitions. Requests and Update move
 * the machine from one state to another through a transition node, which is appended after the
 * five fixed nodes. Nodes are addressed by id, and the id equals the position in the list, so the
 * tests use both literally. Before a state is read, Stop and then RemoveTransitions bring the
 * instance back to those five nodes.
 */
#include <gtest/gtest.h>

#include "FakeGraph.h"
#include "engine/animation/AnimationBlendTree.h"
#include "engine/animation/AnimationStateMachine.h"
#include "engine/animation/AnimationTransition.h"
#include "engine/core/io/StringStream.h"

#include <vector>

namespace qvl {
namespace {

// A machine (id 0) over track a (1) and a blend tree (4) of tracks b (2)
// and c (3), playing a.
struct Graph {
  // The order of the calls fixes the ids 0 to 4. The tests and the stream offsets use them as
  // literals, so a new node must go after these.
  Graph() {
    machine = instance.AddStateMachine();
    a = instance.AddFakeTrack(1.0f);
    b = instance.AddFakeTrack(1.0f);
    c = instance.AddFakeTrack(2.0f);
    Vector_c<AnimationNode_c*> children;
    children.PushBack(b);
    children.PushBack(c);
    tree = instance.AddBlendTree(children, AnimationBlendTree_c::SYNC_DURATION, false);
    // The state added first is the one the machine plays from the start.
    machine->AddState(a);
    machine->AddState(tree);
    instance.SetRoot(machine);
  }
  FakeInstance instance;
  AnimationStateMachine_c* machine;
  FakeTrack* a;
  FakeTrack* b;
  FakeTrack* c;
  AnimationBlendTree_c* tree;
};

TEST(SkeletonInstanceTest, TheFlagsOfTargetAndSourceDuringACrossFade) {
  Graph g;
  // The tree's parent is the machine, so this is the same request as with machine id 0.
  g.instance.RequestStateMachineTransition(g.tree->GetParentId(), g.tree->GetId(), 1.0f, 0.0f);
  g.instance.Update(0.1f);
  // During the fade the target counts as locked and blending in, but not yet as running.
  EXPECT_TRUE(g.instance.IsStateMachineLocked(g.tree->GetId()));
  EXPECT_FALSE(g.instance.IsStateMachineRunning(g.tree->GetId()));
  EXPECT_TRUE(g.instance.IsStateMachineBlendingIn(g.tree->GetId()));
  EXPECT_TRUE(g.instance.IsStateMachineBlendingIn(g.b->GetId()));  // under the target
  EXPECT_FALSE(g.instance.IsStateMachineLocked(g.a->GetId()));
  // The source stays active until the fade ends, but loses its lock.
  EXPECT_TRUE(g.instance.IsStateMachineActive(g.a->GetId()));
  EXPECT_TRUE(g.instance.IsStateMachineRunning(g.machine->GetId()));
}

TEST(SkeletonInstanceTest, ReleaseRatesOfTheShiftWeights) {
  struct Case {
    bool slowRelease;
    bool on;
    float from;
    float want;
  } cases[] = {{true, false, 1.0f, 0.9f}, {false, false, 1.0f, 0.75f}, {true, true, 0.5f, 0.575f}};
  for (const Case& c : cases) {
    Graph g;
    g.instance.m_slowRelease = c.slowRelease;
    g.instance.m_bodyShiftEnabled = g.instance.m_weaponShiftEnabled = c.on;
    g.instance.m_bodyShiftWeight = g.instance.m_weaponShiftWeight = c.from;
    g.instance.Update(0.1f);
    EXPECT_FLOAT_EQ(g.instance.m_bodyShiftWeight, c.want);
    EXPECT_FLOAT_EQ(g.instance.m_weaponShiftWeight, c.want);
  }
}

TEST(SkeletonInstanceTest, AStateWrittenMidCrossFadeReadsBackTheSameTransition) {
  Graph g;
  g.instance.m_legIkEnabled = true;
  g.instance.m_aimDirection = {1.0f, 0.0f, 0.0f};
  g.instance.SetStateMachineValue(g.tree->GetId(), 0.5f);
  g.instance.RequestStateMachineTransition(0, g.tree->GetId(), 1.0f, 0.0f);
  g.instance.Update(0.1f);
  g.instance.Update(0.1f);
  auto* written = static_cast<AnimationTransition_c*>(g.machine->GetCurrent());
  // The values are copied now, because RemoveTransitions below takes the node away and the pointer
  // must not be used after it.
  const std::int32_t id = written->GetId();
  const float alpha = written->GetAlpha(), elapsed = written->GetElapsed();
  const float treeTime = g.tree->GetLocalTime();
  StringStream_c stream;
  BinaryWriter_c writer(&stream, kLittleEndian);
  ASSERT_TRUE(g.instance.WriteState(&writer));

  g.instance.Stop();
  // With the transition gone the list is back at five nodes, so the one made while reading can
  // take the same id.
  g.instance.RemoveTransitions();
  // Changed after writing, so the check below proves that the flag came from the stream.
  g.instance.m_legIkEnabled = false;
  stream.Seek(0, 0);
  BinaryReader_c reader(&stream, kLittleEndian);
  ASSERT_TRUE(g.instance.ReadState(&reader));
  auto* read = static_cast<AnimationTransition_c*>(g.machine->GetCurrent());
  ASSERT_NE(read, nullptr);
  // The static_cast above proves nothing about the type, so the node type is checked before the
  // transition's methods are used.
  ASSERT_EQ(read->GetNodeType(), AnimationNode_c::kTransition);
  EXPECT_EQ(read->GetId(), id);
  EXPECT_FLOAT_EQ(read->GetAlpha(), alpha);
  EXPECT_FLOAT_EQ(read->GetElapsed(), elapsed);
  EXPECT_EQ(read->GetFrom(), g.a);
  EXPECT_EQ(read->GetTo(), g.tree);
  EXPECT_EQ(g.instance.GetRoot(), g.machine);
  EXPECT_FLOAT_EQ(g.tree->GetLocalTime(), treeTime);
  EXPECT_FLOAT_EQ(g.instance.GetStateMachineValue(g.tree->GetId()), 0.5f);
  EXPECT_TRUE(g.instance.m_legIkEnabled);
  EXPECT_FLOAT_EQ(g.instance.m_aimDirection.x, 1.0f);
  // The transition that was read must also run on: after this step it has finished and the tree is
  // the current state.
  g.instance.Update(0.5f);
  EXPECT_EQ(g.machine->GetCurrent(), g.tree);
}

TEST(SkeletonInstanceTest, ABadStreamLeavesTheInstanceStopped) {
  Graph g;
  g.instance.RequestStateMachineTransition(0, g.tree->GetId(), 1.0f, 0.0f);
  g.instance.Update(0.1f);
  StringStream_c stream;
  BinaryWriter_c writer(&stream, kLittleEndian);
  ASSERT_TRUE(g.instance.WriteState(&writer));
  const std::vector<std::uint8_t> bytes(stream.GetData(), stream.GetData() + stream.GetSize());

  // Clears the target first, as ReadState expects to build its transitions on the bare graph.
  auto readInto = [](Graph& target, const std::vector<std::uint8_t>& data) {
    target.instance.Stop();
    target.instance.RemoveTransitions();
    StringStream_c in;
    in.Write(data.data(), static_cast<std::int32_t>(data.size()));
    BinaryReader_c reader(&in, kLittleEndian);
    return target.instance.ReadState(&reader);
  };
  // A failed read must undo what it had already done: no root, no events, no active node, and the
  // transitions it made removed again.
  auto expectStopped = [](const Graph& target) {
    EXPECT_EQ(target.instance.GetRoot(), nullptr);
    EXPECT_EQ(target.instance.GetTransitionCount(), 0);
    EXPECT_EQ(target.instance.GetNodeCount(), 5);
    EXPECT_TRUE(target.instance.GetEvents().IsEmpty());
    for (int id = 0; id < 5; ++id) EXPECT_FALSE(target.instance.IsStateMachineActive(id)) << id;
  };
  // The cuts leave nothing at all, end twice inside the 73 bytes of pose controls, and lack just
  // the last byte, where nearly everything has already been read.
  for (std::size_t length : {std::size_t{0}, std::size_t{10}, std::size_t{70}, bytes.size() - 1}) {
    Graph target;
    const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + length);
    EXPECT_FALSE(readInto(target, cut)) << length;
    expectStopped(target);
  }
  // The machine's record ends in its current id; naming the machine
  // itself would make it play itself.
  // 73 bytes of pose controls, no events, the motion, one playing
  // transition (29 bytes) and the root id come first.
  const int machineRecord = 73 + 4 + 16 + 4 + 29 + 4;
  // flags, rate, stack size, the transition's id, weight, speed: then the
  // current id.
  const int currentAt = machineRecord + 1 + 4 + 4 + 4 + 4 + 4;
  // The records before the machine add up to 130 bytes and the fields before its current id to 21,
  // so the id starts at byte 151.
  ASSERT_LT(currentAt + 4, static_cast<int>(bytes.size()));
  // Guards the offsets above: if the layout changes, the test stops here and does not damage some
  // other field. The id is little-endian, so its low byte comes first.
  ASSERT_EQ(bytes[currentAt], 5);  // the transition
  std::vector<std::uint8_t> loop = bytes;
  // Id 0 is the machine itself.
  for (int i = 0; i < 4; ++i) loop.at(currentAt + i) = 0;
  // A foreign node id in the same place.
  std::vector<std::uint8_t> foreign = bytes;
  // The three upper bytes are already 0, so the id becomes 99, far beyond the last node.
  foreign[currentAt] = 99;
  for (const auto& data : {loop, foreign}) {
    Graph target;
    EXPECT_FALSE(readInto(target, data));
    expectStopped(target);
    target.instance.Update(0.1f);  // stays harmless
  }
}

TEST(SkeletonInstanceTest, ThePoolReusesFinishedTransitionsAndRemovesTheLastNodes) {
  Graph g;
  g.instance.RequestStateMachineTransition(0, g.tree->GetId(), 0.2f, 0.0f);
  AnimationNode_c* first = g.machine->GetCurrent();
  // The fixed nodes hold 0 to 4, so the first transition is 5.
  EXPECT_EQ(first->GetId(), 5);
  g.instance.Update(0.1f);  // the fade ends
  g.instance.RequestStateMachineTransition(0, g.a->GetId(), 0.2f, 0.0f);
  // The finished transition is taken again, so the node count stays at 6.
  EXPECT_EQ(g.machine->GetCurrent(), first);
  EXPECT_EQ(g.instance.GetNodeCount(), 6);
  // Two more in use: the pool holds three, the last three nodes.
  for (int i = 0; i < 2; ++i)
    g.instance.GetFreeTransition()->SetFlags(AnimationNode_c::ACTIVE, true);
  // Marking a transition active makes the pool pass over it, so both calls had to add a new one: 5
  // + 3 = 8 nodes.
  EXPECT_EQ(g.instance.GetTransitionCount(), 3);
  EXPECT_EQ(g.instance.GetNodeCount(), 8);
  // Stop comes first, so that no machine still plays a transition when it is removed.
  g.instance.Stop();
  g.instance.RemoveTransitions();
  EXPECT_EQ(g.instance.GetNodeCount(), 5);
  EXPECT_EQ(g.instance.GetTransitionCount(), 0);
  // Removing nodes from the end keeps the id of every remaining node equal to its position.
  for (int id = 0; id < 5; ++id) EXPECT_EQ(g.instance.FindNode(id)->GetId(), id);
  EXPECT_EQ(g.instance.FindNode(0), g.machine);
}

TEST(SkeletonInstanceTest, IdsOutsideTheGraphAndCallsBeforeTheRootDoNothing) {
  Graph g;
  // The values lie just below the range, just past the last id 4, and far outside.
  for (std::int32_t id : {-1, 5, 1000}) {
    EXPECT_FALSE(g.instance.IsStateMachineActive(id));
    EXPECT_FALSE(g.instance.IsStateMachineLocked(id));
    EXPECT_FALSE(g.instance.IsStateMachineRunning(id));
    EXPECT_FALSE(g.instance.IsStateMachineBlendingIn(id));
    EXPECT_FLOAT_EQ(g.instance.GetStateMachineValue(id), 0.0f);
    g.instance.SetStateMachineValue(id, 1.0f);
    g.instance.RequestStateMachineTransition(0, id, 1.0f, 0.0f);
    // Here the state is valid and the machine id is not; the line before has it the other way
    // round.
    g.instance.RequestStateMachineTransition(id, 1, 1.0f, 0.0f);
  }
  // Not a state of the machine: the machine itself.
  g.instance.RequestStateMachineTransition(0, 0, 1.0f, 0.0f);
  // None of the requests may have started a transition.
  EXPECT_EQ(g.machine->GetCurrent(), g.a);
  FakeInstance empty;
  empty.Update(0.1f);
  empty.SetRootSpeed(2.0f);
  StringStream_c stream;
  BinaryWriter_c writer(&stream, kLittleEndian);
  // Without a root there is no state to save, and nothing may be written before the failure is
  // reported.
  EXPECT_FALSE(empty.WriteState(&writer));
  EXPECT_EQ(stream.GetSize(), 0);
}

}  // namespace
}  // namespace qvl
