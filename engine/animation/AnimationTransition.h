// qvl::AnimationTransition_c: a cross-fade from a source node to a target
// node. Its elapsed time advances by twice the frame time, so a transition
// of duration d completes after d / 2 seconds. Transitions are pooled by the
// skeleton instance; one is free while it is not ACTIVE.
#pragma once

#include "engine/animation/AnimationNode.h"

namespace qvl {

class AnimationTransition_c : public AnimationNode_c {
 public:
  explicit AnimationTransition_c(std::int32_t id) : AnimationNode_c(id) {}

  void Init(AnimationNode_c* from, AnimationNode_c* to, float duration, float weight);

  int GetNodeType() const override { return kTransition; }
  // Starts the target at the phase; the source plays on from where it is.
  void Activate(float syncPhase) override;
  // Stops the source; the target plays on when the transition finished and
  // stops otherwise.
  void Deactivate() override;
  void Update(float dt) override;
  void SetSpeed(float speed) override;
  float GetSpeed() const override;
  float GetLocalTime() const override { return Leading()->GetLocalTime(); }
  void SetLocalTime(float /*time*/) override {}
  void SetWeight(float weight) override;
  float GetWeight() const override { return m_weight; }
  float LocalTimeToPhase(float t) const override { return Leading()->LocalTimeToPhase(t); }
  float GetSyncPhase() const override { return Leading()->GetSyncPhase(); }
  float PhaseToLocalTime(float p) const override { return Leading()->PhaseToLocalTime(p); }
  float TimeToPhase(float p) const override;
  int GetSyncMarkerCount() const override { return Leading()->GetSyncMarkerCount(); }
  float GetDuration() const override { return Leading()->GetDuration(); }
  void SetFlagsRecursive(std::uint8_t flags) override;
  void CollectEvents(float dt, Vector_c<AnimationFrameEvent_s>* out) override;
  void AccumulateMotion(float dt, Vector3_s* translation, float* rotation) override;
  void WriteState(BinaryWriter_c* writer) const override;
  bool ReadState(BinaryReader_c* reader, SkeletonInstance_c* instance) override;

  AnimationNode_c* GetFrom() const { return m_from; }
  AnimationNode_c* GetTo() const { return m_to; }
  float GetTransitionDuration() const { return m_duration; }
  float GetElapsed() const { return m_elapsed; }
  float GetAlpha() const { return m_alpha; }

 private:
  // The side whose time and phase the transition reports: the source until
  // halfway, then the target.
  const AnimationNode_c* Leading() const { return m_alpha < 0.5f ? m_from : m_to; }
  void ShareWeight();

  AnimationNode_c* m_from = nullptr;
  AnimationNode_c* m_to = nullptr;
  float m_duration = 0.0f;
  float m_elapsed = 0.0f;
  float m_weight = 1.0f;
  float m_alpha = 0.0f;
};

}  // namespace qvl
