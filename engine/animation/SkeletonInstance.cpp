/*
 * Owns a graph of animation nodes, plays it, and saves and restores its state. The Add calls
 * append nodes whose id is the node count at that moment, SetRoot starts one, and Update advances
 * it, gathers events and root motion and then eases the pose-control weights. Transitions are
 * pooled nodes that must sit behind the rest of the graph, because they are removed by popping the
 * list's tail. ReadState therefore stops play, rebuilds the transitions and reads the records into
 * the existing graph; a refused stream leaves no root.
 */
#include "engine/animation/SkeletonInstance.h"

#include <cstdarg>
#include <cstdint>
#include <limits>

#include "engine/animation/AnimationBlendTree.h"
#include "engine/animation/AnimationMath.h"
#include "engine/animation/AnimationStateMachine.h"
#include "engine/animation/AnimationTransition.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/string/StringFunctions.h"

namespace qvl {

namespace {

// The smallest state record of a transition: flags and six 4-byte fields.
constexpr std::int64_t kTransitionRecordBytes = 1 + 6 * 4;
// Nested transitions deeper than this are not a graph this program builds.
constexpr int kMaxPlayingDepth = 256;

// A reader that reports a negative size counts as endless: the count checks in ReadState then
// pass, and running out of data shows up in the reads.
std::int64_t bytesLeft(BinaryReader_c* reader) {
  const std::int64_t size = reader->GetSize();
  if (size < 0) return std::numeric_limits<std::int64_t>::max();
  return size - reader->Tell();
}

void writeVector(BinaryWriter_c* writer, const Vector3_s& v) {
  writer->WriteFloat(v.x);
  writer->WriteFloat(v.y);
  writer->WriteFloat(v.z);
}

bool readVector(BinaryReader_c* reader, Vector3_s& v) {
  return readFiniteFloat(reader, v.x) && readFiniteFloat(reader, v.y) &&
         readFiniteFloat(reader, v.z);
}

void logRefusal(const char* format, ...) {
  va_list args;
  va_start(args, format);
  debugPrintV(format, args);
  va_end(args);
}

// A nonzero byte counts as true. The value is stored before the check, so it means something only
// when this returns true.
bool readSwitch(BinaryReader_c* reader, bool& value) {
  const std::uint8_t byte = reader->ReadU8();
  value = byte != 0;
  return reader->IsOk();
}

}  // namespace

SkeletonInstance_c::SkeletonInstance_c() = default;

SkeletonInstance_c::~SkeletonInstance_c() = default;

// Takes the id as an index, which works because nodes get the list's count as their id on
// creation. Ids outside the list give null.
AnimationNode_c* SkeletonInstance_c::NodeAt(std::int32_t id) const {
  if (id < 0 || id >= m_nodes.Count()) return nullptr;
  return m_nodes[id];
}

void SkeletonInstance_c::ClearGraph() {
  // The root is deactivated while the nodes still exist; once they are deleted the pointer would
  // dangle.
  if (m_root) m_root->Deactivate();
  m_root = nullptr;
  RemoveTransitions();
  while (!m_nodes.IsEmpty()) {
    delete m_nodes.Back();
    m_nodes.SetCount(m_nodes.Count() - 1);
  }
}

// Pops as many nodes from the back as there are transitions, without checking their type: with 10
// nodes of which 2 are transitions, nodes 9 and 8 go. A node appended after a transition would be
// deleted in its place, so the graph has to be complete before the first transition is made.
// Callers stop play or reset the nodes first.
void SkeletonInstance_c::RemoveTransitions() {
  for (int i = m_transitions.Count(); i > 0 && !m_nodes.IsEmpty(); --i) {
    delete m_nodes.Back();
    m_nodes.SetCount(m_nodes.Count() - 1);
  }
  m_transitions.Clear();
}

void SkeletonInstance_c::Stop() {
  if (m_root && m_root->IsActive()) {
    m_root->Deactivate();
    m_root = nullptr;
  }
  m_events.Clear();
  m_motionTranslation = Vector3_s{};
  m_motionRotation = 0.0f;
}

void SkeletonInstance_c::Update(float dt) {
  if (!m_root) return;
  m_root->Update(dt);
  m_root->SetFlagsRecursive(AnimationNode_c::ACTIVE);
  // Events and motion describe one update, so the previous ones are dropped before the graph adds
  // its own.
  m_events.Clear();
  m_motionTranslation = Vector3_s{};
  m_motionRotation = 0.0f;
  m_root->CollectEvents(dt, &m_events);
  m_root->AccumulateMotion(dt, &m_motionTranslation, &m_motionRotation);
  // Not reached without a root, so the weights then stay where they are.
  MoveControlWeights();
}

// A call covers a fixed share of the remaining way, whatever dt is. At 0.2 a weight switched on
// goes 0, 0.2, 0.36, 0.488, so the speed of the fade follows the rate of updates.
void SkeletonInstance_c::MoveControlWeights() {
  auto toward = [](float& weight, bool on, float rate) {
    weight = lerp(weight, on ? 1.0f : 0.0f, rate);
  };
  toward(m_legIkWeight, m_legIkEnabled, 0.2f);
  toward(m_bodyAimWeight, m_bodyAimEnabled, 0.2f);
  toward(m_headLookWeight, m_headLookEnabled, 0.2f);
  toward(m_supportHandWeight, m_supportHandEnabled, 0.2f);
  toward(m_armIkWeight, m_armIkEnabled, 0.2f);
  toward(m_recoilWeight, m_recoilEnabled, 0.2f);
  toward(m_sightAlignWeight, m_sightAlignEnabled, 0.2f);
  // The kick has no switch and decays by a tenth per update: 1, 0.9, 0.81.
  m_recoilKick = lerp(m_recoilKick, 0.0f, 0.1f);
  // Affects the way out only; both shifts fade in at 0.15 whatever m_slowRelease says.
  const float release = m_slowRelease ? 0.1f : 0.25f;
  toward(m_weaponShiftWeight, m_weaponShiftEnabled, m_weaponShiftEnabled ? 0.15f : release);
  toward(m_bodyShiftWeight, m_bodyShiftEnabled, m_bodyShiftEnabled ? 0.15f : release);
}

AnimationStateMachine_c* SkeletonInstance_c::AddStateMachine() {
  // The id is the count before the append, so that it equals the node's index. Create and append
  // must stay together, or two nodes could get the same id.
  auto* machine = new AnimationStateMachine_c(m_nodes.Count(), this);
  AppendNode(machine);
  return machine;
}

AnimationBlendTree_c* SkeletonInstance_c::AddBlendTree(const Vector_c<AnimationNode_c*>& children,
                                                       int syncMode, bool wrap) {
  auto* tree = new AnimationBlendTree_c(m_nodes.Count());
  tree->AddChildrenEvenly(children, syncMode, wrap);
  AppendNode(tree);
  return tree;
}

AnimationBlendTree_c* SkeletonInstance_c::AddBlendTree(const Vector_c<AnimationNode_c*>& children,
                                                       const Vector_c<float>& thresholds,
                                                       int syncMode, bool wrap) {
  auto* tree = new AnimationBlendTree_c(m_nodes.Count());
  tree->AddChildren(children, thresholds, syncMode, wrap);
  AppendNode(tree);
  return tree;
}

// A null node just clears the root, which turns Update into a no-op. The earlier root is not
// deactivated here.
void SkeletonInstance_c::SetRoot(AnimationNode_c* node) {
  m_root = node;
  if (!node) return;
  node->Activate(0.0f);
  node->SetWeight(1.0f);
  node->SetSpeed(1.0f);
}

// Reuses a transition that is no longer active, so the list grows only when all of them are
// playing. Activate the result before asking again, or the same node can be handed out twice.
AnimationTransition_c* SkeletonInstance_c::GetFreeTransition() {
  for (AnimationNode_c* node : m_transitions) {
    if (!node->IsActive()) return static_cast<AnimationTransition_c*>(node);
  }
  auto* transition = new AnimationTransition_c(m_nodes.Count());
  AppendNode(transition);
  // A second, borrowed pointer for the pool; the node itself is deleted through m_nodes.
  m_transitions.PushBack(transition);
  return transition;
}

AnimationNode_c* SkeletonInstance_c::FindNode(std::int32_t id) const {
  for (AnimationNode_c* node : m_nodes) {
    if (node->GetId() == id) return node;
  }
  return nullptr;
}

// The id must name a blend tree, whatever the method's name suggests; other nodes and ids outside
// the list are ignored.
void SkeletonInstance_c::SetStateMachineValue(std::int32_t node, float value) {
  AnimationNode_c* tree = NodeAt(node);
  if (tree && tree->GetNodeType() == AnimationNode_c::kBlendTree) {
    static_cast<AnimationBlendTree_c*>(tree)->SetParameter(value);
  }
}

float SkeletonInstance_c::GetStateMachineValue(std::int32_t node) const {
  AnimationNode_c* tree = NodeAt(node);
  // The 0 returned here looks the same as a parameter of 0, so it does not tell a missing tree
  // apart.
  if (!tree || tree->GetNodeType() != AnimationNode_c::kBlendTree) return 0.0f;
  return static_cast<AnimationBlendTree_c*>(tree)->GetParameter();
}

void SkeletonInstance_c::RequestStateMachineTransition(std::int32_t machine, std::int32_t target,
                                                       float duration, float startPhase) {
  AnimationNode_c* node = NodeAt(machine);
  AnimationNode_c* state = NodeAt(target);
  // Refusals are silent: a bad id, a node that is no state machine and, below, a target that is
  // not one of its states.
  if (!node || !state || node->GetNodeType() != AnimationNode_c::kStateMachine) return;
  auto* stateMachine = static_cast<AnimationStateMachine_c*>(node);
  // Only the machine's own states: anything else could make it play itself.
  for (AnimationNode_c* own : stateMachine->GetStates()) {
    if (own == state) {
      stateMachine->RequestTransition(state, duration, startPhase);
      return;
    }
  }
}

bool SkeletonInstance_c::IsStateMachineActive(std::int32_t node) const {
  const AnimationNode_c* n = NodeAt(node);
  return n && (n->GetFlags() & AnimationNode_c::ACTIVE) != 0;
}

// These queries read the flags of whatever node has the id, not just of state machines. An active
// node that blends in is locked but not running, one that blends out is running but not locked,
// and with neither flag it is both.
bool SkeletonInstance_c::IsStateMachineLocked(std::int32_t node) const {
  const AnimationNode_c* n = NodeAt(node);
  return n && (n->GetFlags() & AnimationNode_c::ACTIVE) != 0 &&
         (n->GetFlags() & AnimationNode_c::BLENDING_OUT) == 0;
}

bool SkeletonInstance_c::IsStateMachineRunning(std::int32_t node) const {
  const AnimationNode_c* n = NodeAt(node);
  return n && (n->GetFlags() & AnimationNode_c::ACTIVE) != 0 &&
         (n->GetFlags() & AnimationNode_c::BLENDING_IN) == 0;
}

bool SkeletonInstance_c::IsStateMachineBlendingIn(std::int32_t node) const {
  const AnimationNode_c* n = NodeAt(node);
  return n && (n->GetFlags() & AnimationNode_c::BLENDING_IN) != 0;
}

// SetRoot puts the speed back to 1, so call this after it.
void SkeletonInstance_c::SetRootSpeed(float speed) {
  if (m_root) m_root->SetSpeed(speed);
}

// The point is a row vector and the translation lies in row 3: with an identity rotation and m[3]
// = (5, 0, 0), the point (1, 0, 0) becomes (6, 0, 0). Column 3 is ignored, so the matrix must be
// affine. A bone outside the matrices returns the point unchanged.
Vector3_s SkeletonInstance_c::TransformPoint(int bone, const Vector3_s& point) const {
  if (bone < 0 || bone >= m_modelMatrices.Count()) return point;
  const Matrix44_s& m = m_modelMatrices[bone];
  return {point.x * m.m[0][0] + point.y * m.m[1][0] + point.z * m.m[2][0] + m.m[3][0],
          point.x * m.m[0][1] + point.y * m.m[1][1] + point.z * m.m[2][1] + m.m[3][1],
          point.x * m.m[0][2] + point.y * m.m[1][2] + point.z * m.m[2][2] + m.m[3][2]};
}

// The fields have no tags, so their order is the format: a change here needs the same change in
// ReadState. Without a root nothing is written.
bool SkeletonInstance_c::WriteState(BinaryWriter_c* writer) const {
  if (!m_root || !writer) return false;
  writer->WriteBool(m_legIkEnabled);
  writer->WriteFloat(m_legIkWeight);
  writer->WriteBool(m_bodyAimEnabled);
  writeVector(writer, m_aimDirection);
  writer->WriteFloat(m_bodyAimWeight);
  writer->WriteBool(m_headLookEnabled);
  writeVector(writer, m_lookTarget);
  writer->WriteFloat(m_headLookWeight);
  writer->WriteBool(m_supportHandEnabled);
  writer->WriteFloat(m_supportHandWeight);
  writer->WriteBool(m_armIkEnabled);
  writer->WriteFloat(m_armIkWeight);
  writer->WriteBool(m_recoilEnabled);
  writer->WriteFloat(m_recoilWeight);
  writer->WriteFloat(m_recoilKick);
  writer->WriteBool(m_sightAlignEnabled);
  writer->WriteFloat(m_sightAlignWeight);
  writer->WriteBool(m_weaponShiftEnabled);
  writer->WriteFloat(m_weaponShiftWeight);
  writer->WriteBool(m_bodyShiftEnabled);
  writer->WriteFloat(m_bodyShiftWeight);
  writer->WriteU32(static_cast<std::uint32_t>(m_events.Count()));
  for (const AnimationFrameEvent_s& event : m_events) {
    writer->WriteU32(event.m_eventId);
    writer->WriteFloat(event.m_weight);
  }
  writeVector(writer, m_motionTranslation);
  writer->WriteFloat(m_motionRotation);
  writer->WriteU32(static_cast<std::uint32_t>(m_transitions.Count()));
  for (const AnimationNode_c* transition : m_transitions) transition->WriteState(writer);
  writeNodeId(writer, m_root);
  for (const AnimationNode_c* node : m_nodes) {
    // Transitions wrote their records above, ahead of the root id, and must not appear twice.
    if (node->GetNodeType() != AnimationNode_c::kTransition) node->WriteState(writer);
  }
  return writer->IsOk();
}

bool SkeletonInstance_c::ReadState(BinaryReader_c* reader) {
  if (!reader) return false;
  Stop();
  RemoveTransitions();
  // The reason the stream is refused, or null when it read whole.
  const char* refused = [&]() -> const char* {
    // The reads follow the order of WriteState, and the chain stops at the first one that fails.
    if (!readSwitch(reader, m_legIkEnabled) || !readFiniteFloat(reader, m_legIkWeight) ||
        !readSwitch(reader, m_bodyAimEnabled) || !readVector(reader, m_aimDirection) ||
        !readFiniteFloat(reader, m_bodyAimWeight) || !readSwitch(reader, m_headLookEnabled) ||
        !readVector(reader, m_lookTarget) || !readFiniteFloat(reader, m_headLookWeight) ||
        !readSwitch(reader, m_supportHandEnabled) ||
        !readFiniteFloat(reader, m_supportHandWeight) || !readSwitch(reader, m_armIkEnabled) ||
        !readFiniteFloat(reader, m_armIkWeight) || !readSwitch(reader, m_recoilEnabled) ||
        !readFiniteFloat(reader, m_recoilWeight) || !readFiniteFloat(reader, m_recoilKick) ||
        !readSwitch(reader, m_sightAlignEnabled) || !readFiniteFloat(reader, m_sightAlignWeight) ||
        !readSwitch(reader, m_weaponShiftEnabled) ||
        !readFiniteFloat(reader, m_weaponShiftWeight) || !readSwitch(reader, m_bodyShiftEnabled) ||
        !readFiniteFloat(reader, m_bodyShiftWeight)) {
      return "the pose controls are short or not finite";
    }
    const std::uint32_t events = reader->ReadU32();
    // An event takes 8 bytes, a 4-byte id and a 4-byte weight. With 20 bytes left a count of 3 is
    // refused before anything is appended.
    if (!reader->IsOk() || events > bytesLeft(reader) / 8) {
      return "the event count is beyond the bytes left";
    }
    for (std::uint32_t i = 0; i < events; ++i) {
      AnimationFrameEvent_s event;
      event.m_eventId = reader->ReadU32();
      if (!readFiniteFloat(reader, event.m_weight)) return "an event weight is not finite";
      m_events.PushBack(event);
    }
    if (!readVector(reader, m_motionTranslation) || !readFiniteFloat(reader, m_motionRotation)) {
      return "the root motion is short or not finite";
    }
    const std::uint32_t transitions = reader->ReadU32();
    // Bounds the nodes allocated below: 60 bytes left allow at most 60 / 25 = 2 transitions.
    if (!reader->IsOk() || transitions > bytesLeft(reader) / kTransitionRecordBytes) {
      return "the transition count is beyond the bytes left";
    }
    // Created first, so that the records can name one another.
    for (std::uint32_t i = 0; i < transitions; ++i) {
      // The old transitions are gone, so the new ids start right after the graph's own nodes: 10,
      // 11 and so on for a graph of 10. That way the ids in the stream fit a graph built alike.
      auto* transition = new AnimationTransition_c(m_nodes.Count());
      AppendNode(transition);
      m_transitions.PushBack(transition);
    }
    for (AnimationNode_c* transition : m_transitions) {
      if (!transition->ReadState(reader, this)) {
        return "a transition's record is short, not finite or names a node outside the graph";
      }
    }
    AnimationNode_c* root = nullptr;
    // WriteState writes nothing without a root, so a stream that names none is refused.
    if (!readNodeId(reader, this, root) || !root) return "the root is not a node of the graph";
    m_root = root;
    // No count precedes these records; they are matched by node order alone, so the graph must be
    // built the same way as the one that was saved.
    for (AnimationNode_c* node : m_nodes) {
      if (node->GetNodeType() != AnimationNode_c::kTransition && !node->ReadState(reader, this)) {
        return "a node's record is short, not finite or names a node outside the graph";
      }
    }
    // Has to wait until the last record is read, as a node may play one whose record comes later.
    if (!IsPlayableGraph()) return "a playing node lacks what it plays or plays itself";
    return nullptr;
  }();
  if (!refused) return true;
  logRefusal("skeleton state stream: %s; the instance is left stopped\n", refused);
  DiscardReadState();
  return false;
}

void SkeletonInstance_c::DiscardReadState() {
  // The nodes are reset while the transitions they may refer to still exist; RemoveTransitions
  // deletes those afterwards.
  for (AnimationNode_c* node : m_nodes) node->ResetState();
  m_root = nullptr;
  RemoveTransitions();
  m_events.Clear();
  m_motionTranslation = Vector3_s{};
  m_motionRotation = 0.0f;
}

// Follows just what would play: a machine's current state, a transition's two ends and a blend
// tree's lower and upper entries. The marks cover the current path, not everything visited, so two
// branches may share a node and only a loop is refused. The root must not be null, and ids must be
// below the node count, since they index the marks.
bool SkeletonInstance_c::IsPlayableGraph() const {
  // Depth-first over the playing children; a node met again while it is
  // still on the path closes a loop.
  struct Step_s {
    const AnimationNode_c* m_node;
    int m_next;
  };
  Vector_c<std::uint8_t> onPath;
  onPath.SetCount(m_nodes.Count());
  for (std::uint8_t& mark : onPath) mark = 0;
  Vector_c<Step_s> path;
  auto child = [](const AnimationNode_c* node, int i) -> const AnimationNode_c* {
    switch (node->GetNodeType()) {
      case AnimationNode_c::kStateMachine:
        return i == 0 ? static_cast<const AnimationStateMachine_c*>(node)->GetCurrent() : nullptr;
      case AnimationNode_c::kTransition: {
        const auto* t = static_cast<const AnimationTransition_c*>(node);
        return i == 0 ? t->GetFrom() : i == 1 ? t->GetTo() : nullptr;
      }
      case AnimationNode_c::kBlendTree: {
        const auto* tree = static_cast<const AnimationBlendTree_c*>(node);
        const int count = tree->GetEntries().Count();
        const int index = i == 0 ? tree->GetLower() : i == 1 ? tree->GetUpper() : -1;
        // An index outside the entries counts as no child, and the walk skips it.
        return index >= 0 && index < count ? tree->GetEntries()[index].m_node : nullptr;
      }
      default:
        return nullptr;
    }
  };
  auto enter = [&](const AnimationNode_c* node) {
    if (node->GetNodeType() == AnimationNode_c::kTransition) {
      const auto* t = static_cast<const AnimationTransition_c*>(node);
      // A transition needs both ends, while a missing child of another node type is tolerated.
      if (!t->GetFrom() || !t->GetTo()) return false;
    }
    if (onPath[node->GetId()] || path.Count() >= kMaxPlayingDepth) return false;
    onPath[node->GetId()] = 1;
    path.PushBack(Step_s{node, 0});
    return true;
  };
  if (!enter(m_root)) return false;
  while (!path.IsEmpty()) {
    Step_s& step = path.Back();
    // Slots 0 and 1 are done. Unmarking the node lets a sibling branch enter it again.
    if (step.m_next > 1) {
      onPath[step.m_node->GetId()] = 0;
      path.SetCount(path.Count() - 1);
      continue;
    }
    // The slot advances before enter runs, because its PushBack may move the path's storage and
    // leave step dangling. Do not use step after that call.
    const AnimationNode_c* next = child(step.m_node, step.m_next++);
    if (next && !enter(next)) return false;
  }
  return true;
}

}  // namespace qvl
