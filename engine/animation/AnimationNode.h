// qvl::AnimationNode_c: a node of a skeleton instance's animation graph.
// Tracks play clips; state machines, blend trees and transitions combine
// their children. Nodes are addressed by id, their index in the owning
// instance's node list. Phases are sync phases: the integer part counts a
// clip's sync markers, the fraction is the way to the next one.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"
#include "engine/core/memory/Vector.h"

namespace qvl {

class BinaryReader_c;
class BinaryWriter_c;
class SkeletonInstance_c;

// A clip event crossed during a frame, with the weight of the track that
// crossed it.
struct AnimationFrameEvent_s {
  std::uint32_t m_eventId = 0;
  float m_weight = 0.0f;
};

class AnimationNode_c {
 public:
  static constexpr std::uint8_t ACTIVE = 1;
  // Under the target side of a transition in progress.
  static constexpr std::uint8_t BLENDING_IN = 2;
  // Under the source side of a transition in progress.
  static constexpr std::uint8_t BLENDING_OUT = 4;

  enum NodeType_e { kStateMachine = 0, kBlendTree = 1, kTrack = 2, kTransition = 3 };

  explicit AnimationNode_c(std::int32_t id) : m_id(id) {}
  AnimationNode_c(const AnimationNode_c&) = delete;
  AnimationNode_c& operator=(const AnimationNode_c&) = delete;
  virtual ~AnimationNode_c() = default;

  virtual std::uint8_t GetFlags() const { return m_flags; }
  // Sets (on) or clears the bits of the mask.
  virtual void SetFlags(std::uint8_t mask, bool on);
  virtual int GetNodeType() const = 0;
  // Flags become exactly ACTIVE.
  virtual void Activate(float syncPhase);
  // Flags become 0.
  virtual void Deactivate();
  virtual void Update(float dt) = 0;
  virtual void SetSpeed(float speed) = 0;
  virtual float GetSpeed() const = 0;
  virtual void SetRate(float rate) { m_rate = rate; }
  virtual float GetRate() const { return m_rate; }
  virtual float GetLocalTime() const = 0;
  virtual void SetLocalTime(float time) = 0;
  virtual void SetWeight(float weight) = 0;
  virtual float GetWeight() const = 0;
  virtual float LocalTimeToPhase(float localTime) const = 0;
  virtual float GetSyncPhase() const = 0;
  virtual float PhaseToLocalTime(float phase) const = 0;
  // The time, in seconds, left until the node reaches the phase.
  virtual float TimeToPhase(float phase) const = 0;
  virtual int GetSyncMarkerCount() const = 0;
  virtual float GetDuration() const = 0;
  // Sets the flags and hands them down the playing children, adding the
  // blending bits under transitions.
  virtual void SetFlagsRecursive(std::uint8_t flags) = 0;
  virtual void CollectEvents(float dt, Vector_c<AnimationFrameEvent_s>* out) = 0;
  virtual void AccumulateMotion(float dt, Vector3_s* translation, float* rotation) = 0;
  // The node's state record: flags, the rate when ACTIVE, then the class's
  // own fields.
  virtual void WriteState(BinaryWriter_c* writer) const;
  // Reads the record; node ids are resolved through the instance. False
  // when the record is short, holds a number that is not finite or names a
  // node that is not in the graph.
  virtual bool ReadState(BinaryReader_c* reader, SkeletonInstance_c* instance);
  // Returns the node to the inactive state after a failed read, so that
  // nothing half-restored stays behind.
  virtual void ResetState() { m_flags = 0; }

  std::int32_t GetId() const { return m_id; }
  std::int32_t GetParentId() const { return m_parentId; }
  void SetParentId(std::int32_t id) { m_parentId = id; }
  bool IsActive() const { return (m_flags & ACTIVE) != 0; }

 protected:
  std::int32_t m_id;
  std::int32_t m_parentId = -1;
  std::uint8_t m_flags = 0;
  float m_rate = 1.0f;
};

// Helpers of the state records.
// Writes the node's id, or 0xFFFFFFFF for none.
void writeNodeId(BinaryWriter_c* writer, const AnimationNode_c* node);
// Reads an id: 0xFFFFFFFF (any negative value) gives null, any other id
// must name a node of the instance.
bool readNodeId(BinaryReader_c* reader, SkeletonInstance_c* instance, AnimationNode_c*& node);
// Reads a float that must be finite.
bool readFiniteFloat(BinaryReader_c* reader, float& value);

}  // namespace qvl
