/*
 * Plays a graph of states through m_current, which is either a state or the transition leading to
 * one. Weight and speed are stored here and handed to whichever state is entered by a direct
 * switch. A request during a fade makes the running transition the source of the next, and
 * m_transitionStack lists them until the newest one ends or a direct switch drops them. Triggers
 * are owned and deleted here; states are not.
 */
#include "engine/animation/AnimationStateMachine.h"

#include "engine/animation/AnimationTransition.h"
#include "engine/animation/SkeletonInstance.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"

namespace qvl {

AnimationStateMachine_c::~AnimationStateMachine_c() {
  for (AnimationTrigger_s* trigger : m_triggers) delete trigger;
}

void AnimationStateMachine_c::Activate(float syncPhase) {
  // Nothing to play: the machine stays as it is rather than playing null.
  if (m_states.IsEmpty()) return;
  AnimationNode_c::Activate(syncPhase);
  m_current = m_states[0];
  m_current->Activate(syncPhase);
  m_current->SetWeight(m_weight);
  m_current->SetSpeed(GetSpeed());
}

void AnimationStateMachine_c::Deactivate() {
  if (m_current) {
    m_current->Deactivate();
    // Entries are pushed only as a transition becomes current, so they go when it stops.
    if (m_current->GetNodeType() == kTransition) m_transitionStack.Clear();
  }
  m_current = nullptr;
  AnimationNode_c::Deactivate();
}

// Stopping the old node first means that a target that is already current restarts at startPhase
// instead of ending up inactive.
void AnimationStateMachine_c::ChangeState(AnimationNode_c* target, float startPhase) {
  if (m_current) {
    m_current->Deactivate();
    if (m_current->GetNodeType() == kTransition) m_transitionStack.Clear();
  }
  m_current = target;
  target->Activate(startPhase);
  target->SetWeight(m_weight);
  target->SetSpeed(GetSpeed());
}

int AnimationStateMachine_c::RequestTransition(AnimationNode_c* target, float duration,
                                               float startPhase) {
  // Any set flag means the target is already in use, perhaps within a running fade. The negated
  // comparison also sends a NaN duration to the direct switch.
  if (target->GetFlags() != 0 || !(duration > 0.0f) || !m_current) {
    ChangeState(target, startPhase);
    return 0;
  }
  AnimationTransition_c* transition = m_owner->GetFreeTransition();
  // The source may itself be a transition: a request for C while A fades to B fades from that
  // blend, and the stack then holds two entries.
  transition->Init(m_current, target, duration, m_weight);
  transition->Activate(startPhase);
  m_transitionStack.PushBack(transition);
  m_current = transition;
  return m_transitionStack.Count();
}

void AnimationStateMachine_c::Update(float dt) {
  for (int i = 0; i < m_triggers.Count(); ++i) {
    const AnimationTrigger_s& trigger = *m_triggers[i];
    // m_current is read afresh for each trigger, so once one fires, later ones in the list are
    // tested against the node it made current.
    if (trigger.Fires(m_current, dt)) {
      RequestTransition(trigger.m_target, trigger.m_duration, trigger.m_startPhase);
    }
  }
  if (!m_current) return;
  m_current->Update(dt);
  if (m_current->GetNodeType() == kTransition) {
    auto* transition = static_cast<AnimationTransition_c*>(m_current);
    // With a duration of 0.2 the fade ends once the elapsed time is 0.2 or more. Its target
    // becomes current, and the whole stack goes because older transitions only fed this one.
    if (!(transition->GetTransitionDuration() > transition->GetElapsed())) {
      AnimationNode_c* next = transition->GetTo();
      transition->Deactivate();
      m_transitionStack.Clear();
      m_current = next;
    }
  }
}

void AnimationStateMachine_c::SetSpeed(float speed) {
  m_speed = speed;
  if (m_current) m_current->SetSpeed(speed);
}

void AnimationStateMachine_c::SetWeight(float weight) {
  m_weight = weight;
  if (m_current) m_current->SetWeight(weight);
}

void AnimationStateMachine_c::SetFlagsRecursive(std::uint8_t flags) {
  m_flags = flags;
  if (m_current) m_current->SetFlagsRecursive(flags);
}

int AnimationStateMachine_c::AddState(AnimationNode_c* node) {
  m_states.PushBack(node);
  node->SetParentId(m_id);
  return m_states.Count() - 1;
}

void AnimationStateMachine_c::AddTrigger(AnimationNode_c* source, AnimationNode_c* target,
                                         float triggerPhase, float duration, float startPhase) {
  m_triggers.PushBack(new AnimationTrigger_s{source, target, triggerPhase, duration, startPhase});
}

void AnimationStateMachine_c::WriteState(BinaryWriter_c* writer) const {
  AnimationNode_c::WriteState(writer);
  if (!(m_flags & ACTIVE)) return;
  writer->WriteU32(static_cast<std::uint32_t>(m_transitionStack.Count()));
  for (const AnimationNode_c* transition : m_transitionStack) writeNodeId(writer, transition);
  writer->WriteFloat(m_weight);
  writer->WriteFloat(m_speed);
  writeNodeId(writer, m_current);
}

bool AnimationStateMachine_c::ReadState(BinaryReader_c* reader, SkeletonInstance_c* instance) {
  if (!AnimationNode_c::ReadState(reader, instance)) return false;
  if (!(m_flags & ACTIVE)) return true;
  const std::uint32_t count = reader->ReadU32();
  // Each id takes four bytes, so 40 remaining bytes allow at most 10 entries; a larger count is
  // refused before the loop starts.
  if (!reader->IsOk() ||
      count > static_cast<std::uint64_t>(reader->GetSize() - reader->Tell()) / 4) {
    return false;
  }
  m_transitionStack.Clear();
  for (std::uint32_t i = 0; i < count; ++i) {
    AnimationNode_c* transition = nullptr;
    if (!readNodeId(reader, instance, transition) || !transition ||
        transition->GetNodeType() != kTransition) {
      return false;
    }
    m_transitionStack.PushBack(transition);
  }
  // Fields follow the order in which WriteState wrote them. The id for no node gives a null
  // m_current, which Update and the forwarding methods allow for.
  return readFiniteFloat(reader, m_weight) && readFiniteFloat(reader, m_speed) &&
         readNodeId(reader, instance, m_current);
}

void AnimationStateMachine_c::ResetState() {
  AnimationNode_c::ResetState();
  m_transitionStack.Clear();
  m_current = nullptr;
}

}  // namespace qvl
