// qvl::AnimationStateMachine_c: plays one of its states at a time; a switch
// happens at once or cross-fades through a pooled transition, on request or
// when a trigger fires.
#pragma once

#include "engine/animation/AnimationNode.h"
#include "engine/animation/AnimationTrigger.h"

namespace qvl {

class AnimationStateMachine_c : public AnimationNode_c {
 public:
  AnimationStateMachine_c(std::int32_t id, SkeletonInstance_c* owner)
      : AnimationNode_c(id), m_owner(owner) {}
  ~AnimationStateMachine_c() override;

  int GetNodeType() const override { return kStateMachine; }
  // Starts the entry state (the first added) at the phase. A machine
  // without states stays inactive.
  void Activate(float syncPhase) override;
  void Deactivate() override;
  // Fires the triggers, updates the current node and ends a finished
  // transition.
  void Update(float dt) override;
  void SetSpeed(float speed) override;
  float GetSpeed() const override { return m_speed * m_rate; }
  // The forwarding operations answer 0 (one marker) while nothing plays.
  float GetLocalTime() const override { return m_current ? m_current->GetLocalTime() : 0.0f; }
  void SetLocalTime(float time) override {
    if (m_current) m_current->SetLocalTime(time);
  }
  void SetWeight(float weight) override;
  float GetWeight() const override { return m_weight; }
  float LocalTimeToPhase(float t) const override {
    return m_current ? m_current->LocalTimeToPhase(t) : 0.0f;
  }
  float GetSyncPhase() const override { return m_current ? m_current->GetSyncPhase() : 0.0f; }
  float PhaseToLocalTime(float p) const override {
    return m_current ? m_current->PhaseToLocalTime(p) : 0.0f;
  }
  float TimeToPhase(float p) const override { return m_current ? m_current->TimeToPhase(p) : 0.0f; }
  int GetSyncMarkerCount() const override {
    return m_current ? m_current->GetSyncMarkerCount() : 1;
  }
  float GetDuration() const override { return m_current ? m_current->GetDuration() : 0.0f; }
  void SetFlagsRecursive(std::uint8_t flags) override;
  void CollectEvents(float dt, Vector_c<AnimationFrameEvent_s>* out) override {
    if (m_current) m_current->CollectEvents(dt, out);
  }
  void AccumulateMotion(float dt, Vector3_s* translation, float* rotation) override {
    if (m_current) m_current->AccumulateMotion(dt, translation, rotation);
  }
  void WriteState(BinaryWriter_c* writer) const override;
  bool ReadState(BinaryReader_c* reader, SkeletonInstance_c* instance) override;
  void ResetState() override;

  // Appends the state and makes this machine its parent; returns its index.
  int AddState(AnimationNode_c* node);
  void AddTrigger(AnimationNode_c* source, AnimationNode_c* target, float triggerPhase,
                  float duration, float startPhase);
  // Switches to the target at once.
  void ChangeState(AnimationNode_c* target, float startPhase);
  // Cross-fades to the target over the duration; switches at once when the
  // duration is not above 0 or the target is playing already (also fading
  // in or out). Returns the transition stack's new size, or 0 after a
  // switch.
  int RequestTransition(AnimationNode_c* target, float duration, float startPhase);

  AnimationNode_c* GetCurrent() const { return m_current; }
  const Vector_c<AnimationNode_c*>& GetStates() const { return m_states; }
  const Vector_c<AnimationNode_c*>& GetTransitionStack() const { return m_transitionStack; }

 private:
  SkeletonInstance_c* m_owner;
  Vector_c<AnimationNode_c*> m_states;
  // Transitions started since the machine last came to rest, oldest first.
  Vector_c<AnimationNode_c*> m_transitionStack;
  Vector_c<AnimationTrigger_s*> m_triggers;
  AnimationNode_c* m_current = nullptr;
  float m_weight = 1.0f;
  float m_speed = 1.0f;
};

}  // namespace qvl
