/*
 * Plays one clip through a kit control and translates between the control's local time and the
 * graph's marker-based phase. The control holds the live time, speed and weight, so it must be set
 * before the track is activated or asked for them. Starting and stopping go through the owning
 * skeleton instance. CollectEvents and AccumulateMotion look ahead from the current local time, so
 * they belong before the kit steps that time.
 */
#include "engine/animation/HavokAnimationTrack.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationMath.h"
#include "engine/animation/HavokAnimation.h"
#include "engine/animation/HavokSkeleton.h"
#include "engine/animation/SkeletonInstance.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"

namespace qvl {

HavokAnimationTrack_c::~HavokAnimationTrack_c() {
  // The owner is told while the control still exists; only then is it released.
  if (m_owner && m_control) m_owner->StopTrackControl(this);
  m_control.reset();
  ReleaseMapper();
}

void HavokAnimationTrack_c::SetControl(::animkit::KitPtr<::animkit::Control> control) {
  m_control = std::move(control);
}

void HavokAnimationTrack_c::ReleaseMapper() {
  // The control holds a plain pointer to the mapper, so it is cleared before the mapper goes.
  if (m_control) m_control->mapper = nullptr;
  m_mapper.reset();
  if (m_mapperSource) m_mapperSource->Release();
  m_mapperSource = nullptr;
}

void HavokAnimationTrack_c::SetMapper(::animkit::KitPtr<::animkit::SkeletonMapper> mapper,
                                      HavokSkeleton_c* source) {
  // The new reference comes first: if source is the skeleton already held, ReleaseMapper could
  // otherwise drop its last reference.
  if (source) source->AddRef();
  ReleaseMapper();
  m_mapper = std::move(mapper);
  m_mapperSource = source;
  m_control->mapper = m_mapper.get();
}

void HavokAnimationTrack_c::Activate(float syncPhase) {
  AnimationNode_c::Activate(syncPhase);
  const float localTime = syncPhase >= 0.0f ? PhaseToLocalTime(syncPhase) : 0.0f;
  m_owner->StartTrackControl(this, localTime);
}

void HavokAnimationTrack_c::Deactivate() {
  AnimationNode_c::Deactivate();
  m_owner->StopTrackControl(this);
}

void HavokAnimationTrack_c::SetSpeed(float speed) {
  // Replaces the control's speed and does not build on it, so repeated calls do not multiply up.
  m_control->speed = m_rate * speed;
}

float HavokAnimationTrack_c::GetDuration() const {
  return m_clip ? m_clip->GetDuration() : 0.0f;
}

float HavokAnimationTrack_c::PhaseToLocalTime(float phase) const {
  return m_clip ? m_clip->PhaseToTime(m_phaseOffset + phase) : 0.0f;
}

// The whole part of a phase is the marker last passed, the fraction the way to the next one. With
// markers at 0.2 and 0.7 in a clip of length 1 and no offset, time 0.45 gives 0.5, time 0.95 gives
// 1.5 and time 0.1 gives 1.8.
float HavokAnimationTrack_c::LocalTimeToPhase(float x) const {
  if (!m_clip) return 0.0f;
  const int n = m_clip->GetMarkers().Count();
  if (n == 0) return 0.0f;
  int next = 0;
  while (next < n && !(m_clip->GetMarkerTime(next) > x)) ++next;
  // Past the last marker, the next one is the first marker of the following cycle.
  if (next == n) next = 0;
  const int prev = next == 0 ? n - 1 : next - 1;
  // Takes off the offset that PhaseToLocalTime adds; a negative result moves up by one round of
  // markers.
  float base = static_cast<float>(prev) - m_phaseOffset;
  if (base < 0.0f) base += static_cast<float>(n);
  const float mPrev = m_clip->GetMarkerTime(prev);
  const float mNext = m_clip->GetMarkerTime(next);
  float f;
  if (mPrev < mNext && x >= mPrev) {
    f = mapRangeClamped(0.0f, 1.0f, x, mPrev, mNext);
  } else {
    // The interval runs over the clip's end.
    const float span = GetDuration() - mPrev + mNext;
    // Before the first marker, the interval began in the previous cycle, so its start is mNext -
    // span, which may be negative. After the last marker it is measured from mPrev.
    f = x < mPrev ? mapRangeClamped(0.0f, 1.0f, x, mNext - span, mNext)
                  : mapRangeClamped(0.0f, 1.0f, x - mPrev, 0.0f, span);
  }
  return base + f;
}

// With a duration of 2, now at 1.5 and a target at 0.5, a looping clip needs 0.5 to its end plus
// 0.5 more, so 1. A clip that does not loop gives just the 0.5 left to its end.
float HavokAnimationTrack_c::TimeToPhase(float phase) const {
  const float target = PhaseToLocalTime(phase);
  const float now = GetLocalTime();
  if (target >= now) return target - now;
  return GetDuration() - now + (m_looping ? target : 0.0f);
}

void HavokAnimationTrack_c::CollectEvents(float dt, Vector_c<AnimationFrameEvent_s>* out) {
  if (!m_clip) return;
  const float weight = GetWeight();
  const float t0 = GetLocalTime();
  float t1 = GetSpeed() * dt + t0;
  const float duration = GetDuration();
  bool wraps = false;
  if (m_looping && t1 > duration) {
    t1 -= duration;
    wraps = true;
  }
  for (const AnimationEvent_s& event : m_clip->GetEvents()) {
    // The frame covers t0 up to but not including t1, so an event on the border of two frames is
    // reported once. After a wrap the window has two pieces: from 0.9 with a step of 0.2 in a clip
    // of length 1, it takes times from 0.9 on and times below 0.1.
    const bool crossed =
        wraps ? event.m_time >= t0 || event.m_time < t1 : t0 <= event.m_time && event.m_time < t1;
    if (crossed) {
      out->PushBack(AnimationFrameEvent_s{static_cast<std::uint32_t>(event.m_eventId), weight});
    }
  }
}

void HavokAnimationTrack_c::AccumulateMotion(float dt, Vector3_s* translation, float* rotation) {
  if (!m_extractMotion || !m_clip) return;
  const float weight = GetWeight();
  const float t0 = GetLocalTime();
  float t1 = GetSpeed() * dt + t0;
  // A looping clip may run past its duration, since GetMotionDelta counts the cycles; any other
  // clip stops moving at its end.
  if (!m_looping && t1 > GetDuration()) t1 = GetDuration();
  // One delta gives both the move and the turn. The kit instance makes its
  // tracks on kit clips only.
  const ::animkit::Transform delta = static_cast<const HavokAnimation_c*>(m_clip)->GetMotionDelta(t0, t1);
  // Adds to the caller's totals, so blended tracks each put in their weighted share.
  translation->x += weight * delta.translation.x;
  translation->y += weight * delta.translation.y;
  translation->z += weight * delta.translation.z;
  *rotation += weight * HavokAnimation_c::YawOf(delta);
}

void HavokAnimationTrack_c::WriteState(BinaryWriter_c* writer) const {
  AnimationNode_c::WriteState(writer);
  // A track that is not playing has only the base record; ReadState makes the same test on the
  // flags it has just read.
  if (!(m_flags & ACTIVE)) return;
  writer->WriteFloat(m_control->localTime);
  writer->WriteFloat(m_control->speed);
  writer->WriteFloat(m_control->masterWeight);
  writer->WriteU32(static_cast<std::uint32_t>(m_control->overflowCount));
  writer->WriteU32(static_cast<std::uint32_t>(m_control->underflowCount));
}

bool HavokAnimationTrack_c::ReadState(BinaryReader_c* reader, SkeletonInstance_c* instance) {
  if (!AnimationNode_c::ReadState(reader, instance)) return false;
  if (!(m_flags & ACTIVE)) return true;
  float localTime = 0.0f, speed = 0.0f, weight = 0.0f;
  if (!readFiniteFloat(reader, localTime) || !readFiniteFloat(reader, speed) ||
      !readFiniteFloat(reader, weight)) {
    return false;
  }
  const std::uint32_t overflow = reader->ReadU32();
  const std::uint32_t underflow = reader->ReadU32();
  // All values are read and checked before the control starts, so a short record leaves the
  // control untouched.
  if (!reader->IsOk()) return false;
  m_owner->StartTrackControl(this, localTime);
  // The speed written is the control's own, rate included already.
  m_control->speed = speed;
  m_control->masterWeight = weight;
  m_control->overflowCount = static_cast<int>(overflow);
  m_control->underflowCount = static_cast<int>(underflow);
  return true;
}

void HavokAnimationTrack_c::ResetState() {
  AnimationNode_c::ResetState();
  m_owner->StopTrackControl(this);
}

}  // namespace qvl
