/*
 * Plays two neighbouring entries of a threshold list, chosen by one parameter, and adjusts their
 * speeds so that they stay in step. Update picks the pair and its weights, advances both children,
 * works out new speed factors from where they now stand, and then blends their phases and times
 * into the tree's own. The pair indices and the blend share are set by SelectChildren and read by
 * nearly all the other methods, which fall back to a neutral result while there is no pair.
 */
#include "engine/animation/AnimationBlendTree.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationMath.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"

namespace qvl {

namespace {

// The whole number of a finite value that fits an int; 0 otherwise.
int wholeOf(float value) {
  // The negated test also catches NaN and infinity; converting those or a value too large for an
  // int would be undefined.
  if (!(std::fabs(value) < 1e9f)) return 0;
  return static_cast<int>(value);
}

std::int32_t idOf(const AnimationNode_c* node) {
  return node ? node->GetId() : -1;
}

}  // namespace

void AnimationBlendTree_c::AddChildren(const Vector_c<AnimationNode_c*>& children,
                                       const Vector_c<float>& thresholds, int syncMode, bool wrap) {
  m_syncMode = syncMode;
  m_wrap = wrap;
  const int count = children.Count();
  // Wrapping lists the first child once more at the end, so the last child can blend back into it:
  // four children make five entries. An entry without a threshold of its own gets 1.
  const int steps = count + (wrap && count > 0 ? 1 : 0);
  for (int i = 0; i < steps; ++i) {
    AnimationNode_c* node = i < count ? children[i] : children[0];
    const float threshold = i < thresholds.Count() ? thresholds[i] : 1.0f;
    m_entries.PushBack(Entry_s{node, threshold});
    // Only a node without a parent is adopted, so one that already belongs elsewhere keeps its
    // parent.
    if (node->GetParentId() == -1) node->SetParentId(m_id);
  }
}

void AnimationBlendTree_c::AddChildrenEvenly(const Vector_c<AnimationNode_c*>& children,
                                             int syncMode, bool wrap) {
  const int count = children.Count();
  Vector_c<float> thresholds;
  // Four children get 0, 1/3, 2/3 and 1. With wrapping the divisor is 4, giving 0, 0.25, 0.5 and
  // 0.75, and AddChildren gives the repeated first child the missing 1.
  const float last = static_cast<float>(count - 1 + (wrap ? 1 : 0));
  for (int i = 0; i < count; ++i) {
    thresholds.PushBack(mapRangeClamped(0.0f, 1.0f, static_cast<float>(i), 0.0f, last));
  }
  AddChildren(children, thresholds, syncMode, wrap);
}

void AnimationBlendTree_c::SelectChildren() {
  const int count = m_entries.Count();
  if (count == 0) return;
  // Above the last threshold (or below the first) the end pair plays, not
  // the first one.
  float parameter = m_parameter;
  const float first = m_entries[0].m_threshold;
  const float last = m_entries[count - 1].m_threshold;
  if (first <= last) parameter = std::min(last, std::max(first, parameter));
  int newLower = 0;
  int newUpper = 1;
  for (int i = 0; i < count; ++i) {
    // Stops at the first threshold not below the parameter and pairs it with the entry before. For
    // thresholds 0, 0.5 and 1 and a parameter of 0.6 that is entries 1 and 2, with a share of 0.2.
    // A hit on entry 0 still takes entries 0 and 1.
    if (!(m_entries[i].m_threshold < parameter)) {
      newUpper = std::max(i, 1);
      newLower = std::max(i - 1, 0);
      break;
    }
  }
  // With a single entry both indices become 0.
  newUpper = std::min(newUpper, count - 1);
  m_alpha = mapRangeClamped(0.0f, 1.0f, parameter, m_entries[newLower].m_threshold,
                            m_entries[newUpper].m_threshold);

  AnimationNode_c* oldA = HasPair() ? Lower() : nullptr;
  AnimationNode_c* oldB = HasPair() ? Upper() : nullptr;
  AnimationNode_c* newA = m_entries[newLower].m_node;
  AnimationNode_c* newB = m_entries[newUpper].m_node;
  // The old and new pairs are compared by node id, not by index, so a child that stays in the pair
  // keeps playing even if it moves from upper to lower. Only a child that joins is started, at the
  // tree's current phase.
  const std::int32_t oldIdA = idOf(oldA), oldIdB = idOf(oldB);
  const std::int32_t newIdA = newA->GetId(), newIdB = newB->GetId();
  // A node listed twice is stopped and started once.
  if (oldA && oldIdA != newIdA && oldIdA != newIdB) oldA->Deactivate();
  if (oldB && oldIdB != oldIdA && oldIdB != newIdA && oldIdB != newIdB) oldB->Deactivate();
  if (newIdA != oldIdA && newIdA != oldIdB) newA->Activate(m_phase);
  if (newIdB != newIdA && newIdB != oldIdA && newIdB != oldIdB) newB->Activate(m_phase);
  m_lower = newLower;
  m_upper = newUpper;
  // The two shares add up to the tree's own weight, which passes a parent's weight down through
  // nested trees.
  newA->SetWeight((1.0f - m_alpha) * m_weight);
  newB->SetWeight(m_alpha * m_weight);
}

void AnimationBlendTree_c::Activate(float syncPhase) {
  AnimationNode_c::Activate(syncPhase);
  m_phase = syncPhase;
  // Dropping the old pair makes SelectChildren see no playing children, so it starts both new
  // ones. The phase must be set before that call, because it is what they are started with.
  m_lower = m_upper = -1;
  m_speed = m_factorLower = m_factorUpper = 1.0f;
  SetWeight(1.0f);
  SelectChildren();
  m_time = HasPair() ? PhaseToLocalTime(m_phase) : 0.0f;
}

void AnimationBlendTree_c::Deactivate() {
  if (HasPair()) {
    Lower()->Deactivate();
    // Both places may hold the same node, which is then stopped once.
    if (Upper() != Lower()) Upper()->Deactivate();
  }
  m_flags = 0;
}

void AnimationBlendTree_c::Update(float dt) {
  SelectChildren();
  if (!HasPair()) return;
  AnimationNode_c* a = Lower();
  AnimationNode_c* b = Upper();
  const float s = GetSpeed();
  // The children advance with the speeds they were given earlier; the factors worked out below
  // apply from the next update on.
  a->Update(dt);
  if (b != a) b->Update(dt);
  const float pA = a->GetSyncPhase(), pB = b->GetSyncPhase();
  const float tA = a->GetLocalTime(), tB = b->GetLocalTime();
  if (m_syncMode == SYNC_NONE) {
    a->SetSpeed(s);
    b->SetSpeed(s);
    m_factorLower = m_factorUpper = s;
    // Without syncing, the phase is taken whole from the child with the larger share, the lower
    // one on a tie.
    m_phase = m_alpha > 0.5f ? pB : pA;
    m_time = PhaseToLocalTime(m_phase);
    return;
  }
  float rA = 0.0f, rB = 0.0f;
  bool settled = true;
  if (m_syncMode == SYNC_MARKERS) {
    // The small offset makes a child standing on a marker head for the next one: phase 2.0 gives
    // ceil(2.001) = 3, not 2.
    const int nA = wholeOf(std::ceil(pA + 0.001f));
    const int nB = wholeOf(std::ceil(pB + 0.001f));
    // The child nearer in weight leads; both head for its next marker.
    const bool lowerLeads = m_alpha <= 0.5f;
    const int target = lowerLeads ? nA : nB;
    rA = a->TimeToPhase(static_cast<float>(target));
    rB = b->TimeToPhase(static_cast<float>(target));
    // When the children head for different markers, the leader's factor moves to 1 and the other's
    // to 0, so the other slows until both share a next marker. Each update closes a fifth of the
    // gap, whatever dt is: 1, 0.8, 0.64.
    if (nA != nB) {
      settled = false;
      if (lowerLeads) {
        m_factorLower = lerp(m_factorLower, 1.0f, 0.2f);
        m_factorUpper = lerp(m_factorUpper, 0.0f, 0.2f);
      } else {
        m_factorLower = lerp(m_factorLower, 0.0f, 0.2f);
        m_factorUpper = lerp(m_factorUpper, 1.0f, 0.2f);
      }
    }
  } else if (m_syncMode == SYNC_DURATION) {
    rA = a->GetDuration();
    rB = b->GetDuration();
  }
  if (settled) {
    // Both children should need the same time for their stretch. With 0.4 s and 0.6 s left and an
    // even share, the mix is 0.5 s and the factors are 0.8 and 1.2, so each arrives after 0.5 s.
    const float mix = lerp(rA, rB, m_alpha);
    if (mix != 0.0f) {
      m_factorLower = rA / mix;
      m_factorUpper = rB / mix;
    } else {
      // A mix of zero cannot be divided by; a sync mode not handled above also lands here, as both
      // times are still 0.
      m_factorLower = m_factorUpper = 0.1f;
    }
  }
  a->SetSpeed(m_factorLower * s);
  b->SetSpeed(m_factorUpper * s);
  m_phase = blendNodePhases(pA, a, pB, b, m_alpha);
  m_time = blendNodeTimes(tA, a, tB, b, m_alpha);
}

void AnimationBlendTree_c::SetSpeed(float speed) {
  m_speed = speed;
  if (!HasPair()) return;
  Lower()->SetSpeed(GetSpeed() * m_factorLower);
  Upper()->SetSpeed(GetSpeed() * m_factorUpper);
}

float AnimationBlendTree_c::LocalTimeToPhase(float t) const {
  if (!HasPair()) return 0.0f;
  return blendNodePhases(Lower()->LocalTimeToPhase(t), Lower(), Upper()->LocalTimeToPhase(t),
                         Upper(), m_alpha);
}

float AnimationBlendTree_c::PhaseToLocalTime(float p) const {
  if (!HasPair()) return 0.0f;
  return blendNodeTimes(Lower()->PhaseToLocalTime(p), Lower(), Upper()->PhaseToLocalTime(p),
                        Upper(), m_alpha);
}

float AnimationBlendTree_c::TimeToPhase(float p) const {
  if (!HasPair()) return 0.0f;
  // These are times still to go, not positions in a loop, so a plain blend without wrapping is
  // enough.
  return lerp(Lower()->TimeToPhase(p), Upper()->TimeToPhase(p), m_alpha);
}

int AnimationBlendTree_c::GetSyncMarkerCount() const {
  return HasPair() ? Lower()->GetSyncMarkerCount() : 1;
}

float AnimationBlendTree_c::GetDuration() const {
  if (!HasPair()) return 0.0f;
  return lerp(Lower()->GetDuration(), Upper()->GetDuration(), m_alpha);
}

void AnimationBlendTree_c::SetFlagsRecursive(std::uint8_t flags) {
  m_flags = flags;
  if (!HasPair()) return;
  Lower()->SetFlagsRecursive(flags);
  Upper()->SetFlagsRecursive(flags);
}

void AnimationBlendTree_c::CollectEvents(float dt, Vector_c<AnimationFrameEvent_s>* out) {
  if (!HasPair()) return;
  Lower()->CollectEvents(dt, out);
  Upper()->CollectEvents(dt, out);
}

void AnimationBlendTree_c::AccumulateMotion(float dt, Vector3_s* translation, float* rotation) {
  if (!HasPair()) return;
  Lower()->AccumulateMotion(dt, translation, rotation);
  Upper()->AccumulateMotion(dt, translation, rotation);
}

void AnimationBlendTree_c::WriteState(BinaryWriter_c* writer) const {
  AnimationNode_c::WriteState(writer);
  writer->WriteFloat(m_parameter);
  // An inactive tree stores only the base state and the parameter. ReadState reads in this same
  // order and stops at the same place, so the two must change together.
  if (!(m_flags & ACTIVE)) return;
  writer->WriteFloat(m_weight);
  writer->WriteFloat(m_alpha);
  writer->WriteBool(m_wrap);
  writer->WriteU32(static_cast<std::uint32_t>(m_lower));
  writer->WriteU32(static_cast<std::uint32_t>(m_upper));
  writer->WriteFloat(m_phase);
  writer->WriteFloat(m_time);
  writer->WriteFloat(m_speed);
  writer->WriteFloat(m_factorLower);
  writer->WriteFloat(m_factorUpper);
}

bool AnimationBlendTree_c::ReadState(BinaryReader_c* reader, SkeletonInstance_c* instance) {
  if (!AnimationNode_c::ReadState(reader, instance) || !readFiniteFloat(reader, m_parameter)) {
    return false;
  }
  if (!(m_flags & ACTIVE)) return true;
  if (!readFiniteFloat(reader, m_weight) || !readFiniteFloat(reader, m_alpha)) return false;
  m_wrap = reader->ReadBool();
  m_lower = static_cast<std::int32_t>(reader->ReadU32());
  m_upper = static_cast<std::int32_t>(reader->ReadU32());
  // A playing tree plays two of its own entries.
  if (!reader->IsOk() || !HasPair()) return false;
  return readFiniteFloat(reader, m_phase) && readFiniteFloat(reader, m_time) &&
         readFiniteFloat(reader, m_speed) && readFiniteFloat(reader, m_factorLower) &&
         readFiniteFloat(reader, m_factorUpper);
}

void AnimationBlendTree_c::ResetState() {
  AnimationNode_c::ResetState();
  m_lower = 0;
  m_upper = 1;
}

float blendNodeTimes(float timeA, const AnimationNode_c* a, float timeB, const AnimationNode_c* b,
                     float alpha) {
  // At either end of the blend the child's own time is returned unchanged, with no rounding from
  // the steps below.
  if (alpha <= 0.0f) return timeA;
  if (alpha >= 1.0f) return timeB;
  const float dA = a->GetDuration(), dB = b->GetDuration();
  const float nA = dA != 0.0f ? timeA / dA : 0.0f;
  const float nB = dB != 0.0f ? timeB / dB : 0.0f;
  // Both times are turned into shares of their own clip and blended on a loop from 0 to 1. The
  // amount shrinks as the shares lie further apart: 0.9 and 0.1 with alpha 0.5 pass on 0.2 * 0.5 =
  // 0.1. The result is then scaled to the blended duration.
  const float r = wrapLerp(nA, nB, 0.0f, 1.0f, (1.0f - std::fabs(nB - nA)) * alpha);
  return r * lerp(dA, dB, alpha);
}

float blendNodePhases(float phaseA, const AnimationNode_c* a, float phaseB,
                      const AnimationNode_c* /*b*/, float alpha) {
  if (alpha <= 0.0f) return phaseA;
  if (alpha >= 1.0f) return phaseB;
  // Both phases are divided by the marker count of the first node, so the second is taken to have
  // the same count. Without markers the first phase is returned, which avoids a division by zero.
  const float n = static_cast<float>(a->GetSyncMarkerCount());
  if (!(n > 0.0f)) return phaseA;
  const float r = wrapLerp(phaseA / n, phaseB / n, 0.0f, 1.0f,
                           (1.0f - std::fabs(phaseB / n - phaseA / n)) * alpha);
  return r * n;
}

}  // namespace qvl
