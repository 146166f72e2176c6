/*
 * Cross-fades two graph nodes by splitting one weight between them as time passes. Init names the
 * two ends, Activate starts the target at zero weight, and each Update advances the fade and hands
 * out the new shares. The ends are used without a null check, so Init, or a successful ReadState
 * of an active record, must come before any playback call. The ends are borrowed: nothing here
 * deletes them.
 */
#include "engine/animation/AnimationTransition.h"

#include <algorithm>

#include "engine/animation/AnimationMath.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"

namespace qvl {

void AnimationTransition_c::Init(AnimationNode_c* from, AnimationNode_c* to, float duration,
                                 float weight) {
  m_from = from;
  m_to = to;
  m_duration = duration;
  m_weight = weight;
}

// The two shares add up to m_weight: at weight 0.8 and alpha 0.25 the source gets 0.6 and the
// target 0.2.
void AnimationTransition_c::ShareWeight() {
  m_from->SetWeight(m_weight * (1.0f - m_alpha));
  m_to->SetWeight(m_weight * m_alpha);
}

void AnimationTransition_c::Activate(float syncPhase) {
  AnimationNode_c::Activate(syncPhase);
  m_elapsed = 0.0f;
  m_alpha = 0.0f;
  m_to->Activate(syncPhase);
  m_from->SetFlags(BLENDING_OUT, true);
  m_to->SetFlags(BLENDING_IN, true);
  ShareWeight();
}

void AnimationTransition_c::Deactivate() {
  m_from->Deactivate();
  // Update caps the elapsed time at the duration, so a completed fade compares equal here. A zero
  // duration counts as completed from the start.
  if (!(m_duration > m_elapsed)) {
    m_to->SetFlags(BLENDING_IN, false);
  } else {
    m_to->Deactivate();
  }
  // Drops ACTIVE with the other flags, which frees the transition for the pool.
  m_flags = 0;
}

void AnimationTransition_c::Update(float dt) {
  // A source that is itself a transition is frozen: it fades out as it is.
  if (m_from->GetNodeType() != kTransition) m_from->Update(dt);
  m_to->Update(dt);
  // With a duration of 0.5 and a dt of 0.1, elapsed becomes 0.2 and alpha 0.4.
  m_elapsed = std::min(m_duration, m_elapsed + 2.0f * dt);
  // A zero duration goes straight to the target instead of dividing by zero.
  m_alpha = m_duration > 0.0f ? m_elapsed / m_duration : 1.0f;
  ShareWeight();
}

void AnimationTransition_c::SetSpeed(float speed) {
  m_from->SetSpeed(speed);
  m_to->SetSpeed(speed);
}

float AnimationTransition_c::GetSpeed() const {
  return lerp(m_from->GetSpeed(), m_to->GetSpeed(), m_alpha);
}

void AnimationTransition_c::SetWeight(float weight) {
  m_weight = weight;
  ShareWeight();
}

float AnimationTransition_c::TimeToPhase(float p) const {
  return lerp(m_from->TimeToPhase(p), m_to->TimeToPhase(p), m_alpha);
}

void AnimationTransition_c::SetFlagsRecursive(std::uint8_t flags) {
  m_flags = flags;
  m_from->SetFlagsRecursive(flags | BLENDING_OUT);
  m_to->SetFlagsRecursive(flags | BLENDING_IN);
}

void AnimationTransition_c::CollectEvents(float dt, Vector_c<AnimationFrameEvent_s>* out) {
  m_from->CollectEvents(dt, out);
  m_to->CollectEvents(dt, out);
}

void AnimationTransition_c::AccumulateMotion(float dt, Vector3_s* translation, float* rotation) {
  m_from->AccumulateMotion(dt, translation, rotation);
  m_to->AccumulateMotion(dt, translation, rotation);
}

void AnimationTransition_c::WriteState(BinaryWriter_c* writer) const {
  AnimationNode_c::WriteState(writer);
  writer->WriteFloat(m_duration);
  writer->WriteFloat(m_elapsed);
  writer->WriteFloat(m_weight);
  writer->WriteFloat(m_alpha);
  writeNodeId(writer, m_from);
  writeNodeId(writer, m_to);
}

bool AnimationTransition_c::ReadState(BinaryReader_c* reader, SkeletonInstance_c* instance) {
  if (!AnimationNode_c::ReadState(reader, instance)) return false;
  // The fields must be read in the order in which WriteState writes them.
  if (!readFiniteFloat(reader, m_duration) || !readFiniteFloat(reader, m_elapsed) ||
      !readFiniteFloat(reader, m_weight) || !readFiniteFloat(reader, m_alpha) ||
      !readNodeId(reader, instance, m_from) || !readNodeId(reader, instance, m_to)) {
    return false;
  }
  // A playing transition needs both ends, and neither may be itself.
  if (m_flags & ACTIVE) return m_from && m_to && m_from != this && m_to != this;
  return true;
}

}  // namespace qvl
