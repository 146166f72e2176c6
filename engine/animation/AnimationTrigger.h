// qvl::AnimationTrigger_s: an automatic transition of a state machine from
// its source state, started when the source is about to reach a phase.
#pragma once

namespace qvl {

class AnimationNode_c;

struct AnimationTrigger_s {
  AnimationNode_c* m_source = nullptr;
  AnimationNode_c* m_target = nullptr;
  float m_triggerPhase = 0.0f;
  float m_duration = 0.0f;
  float m_startPhase = 0.0f;

  // True when the source is the current node and reaches the trigger phase
  // before the frame of length dt ends (not exactly at its end).
  bool Fires(const AnimationNode_c* current, float dt) const;
};

}  // namespace qvl
