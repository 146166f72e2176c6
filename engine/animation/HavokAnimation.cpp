/*
 * Loads a clip with its binding from a kit container and answers questions about its markers, bone
 * positions and root motion. LoadFromFile fills both kit objects and then sorts the annotations
 * into markers and events. The motion queries all go through GetMotionDelta, which splits off
 * whole cycles first. Without a loaded clip the queries return a zero duration, a default
 * transform or the origin.
 */
#include "engine/animation/HavokAnimation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "engine/animation/HavokSkeleton.h"
#include "engine/animation/KitContainerFile.h"

namespace qvl {

HavokAnimation_c::HavokAnimation_c() = default;
HavokAnimation_c::~HavokAnimation_c() = default;

void HavokAnimation_c::Unload() {
  m_kitAnimation.reset();
  m_kitBinding.reset();
}

bool HavokAnimation_c::LoadFromFile(const char* name) {
  ::animkit::Container container;
  if (!readKitContainerFile(name, container)) return false;
  const std::string path = std::string(name) + ".hkx";
  if (container.clips.empty() || container.bindings.empty()) {
    logKitLoadFailure(path.c_str(), container.clips.empty() ? "no clip in the container"
                                                            : "no binding in the container");
    return false;
  }
  // Only the first clip and the first binding are kept; they are moved out of the local container.
  m_kitAnimation = std::make_unique<::animkit::Clip>(std::move(container.clips.front()));
  m_kitBinding = std::make_unique<::animkit::Binding>(std::move(container.bindings.front()));
  // Reads from m_kitAnimation, so it has to come after the clip is stored.
  ReadAnnotations();
  return true;
}

void HavokAnimation_c::ReadAnnotations() {
  const ::animkit::Annotation* found[::animkit::kMaxAnnotations];
  const int count = m_kitAnimation->annotationsBetween(0.0f, FLT_MAX, found, ::animkit::kMaxAnnotations);
  m_markers.Clear();
  for (int i = 0; i < count; ++i) {
    AnimationEvent_s record;
    record.m_eventId = animationEventId(found[i]->text.c_str());
    record.m_time = found[i]->time;
    // Event id 0 marks a sync marker; other ids are events.
    Vector_c<AnimationEvent_s>& list = record.m_eventId == 0 ? m_markers : m_events;
    // Inserting before the first later entry keeps the list sorted by time, and entries with equal
    // times stay in the order found.
    AnimationEvent_s* place = std::find_if(list.begin(), list.end(), [&](const AnimationEvent_s& e) {
      return e.m_time > record.m_time;
    });
    list.InsertRange(place, &record, &record + 1);
  }
  // Phases count markers: a clip without any (none annotated, or only
  // events) gets one at its start.
  if (m_markers.IsEmpty()) m_markers.PushBack(AnimationEvent_s{0, -1, 0.0f});
  // Numbered last, since each insertion may shift the markers behind it.
  for (int i = 0; i < m_markers.Count(); ++i) m_markers[i].m_index = i;
}

float HavokAnimation_c::GetDuration() const {
  return m_kitAnimation ? m_kitAnimation->duration : 0.0f;
}

// Reduces toTime to the rest within the last cycle and returns the cycles taken off. With a
// duration of 2, a toTime of 5 gives 2 cycles and a rest of 1, while 4 gives 1 cycle and a rest of
// 2: an exact end stays at the end and does not become time 0.
int HavokAnimation_c::CountCycles(float& toTime) const {
  const float duration = GetDuration();
  if (!(duration > 0.0f) || !(toTime > duration)) return 0;
  const float cycles = std::ceil(toTime / duration) - 1.0f;
  // The cap keeps the conversion to int in range for huge times.
  const int whole = cycles < 1e9f ? static_cast<int>(cycles) : 1000000000;
  toTime -= static_cast<float>(whole) * duration;
  // Rounding may leave the rest just past the duration.
  if (toTime > duration) {
    toTime -= duration;
    return whole + 1;
  }
  return whole;
}

::animkit::Transform HavokAnimation_c::GetMotionDelta(float fromTime, float toTime) const {
  if (!m_kitAnimation) return ::animkit::Transform{};
  // CountCycles changes toTime, so it must run before the call that uses it.
  const int cycles = CountCycles(toTime);
  return m_kitAnimation->extractedMotion(fromTime, toTime, cycles, 0.0f, 0.0f);
}

Vector3_s HavokAnimation_c::GetMotionTranslation(float fromTime, float toTime) const {
  const ::animkit::Transform delta = GetMotionDelta(fromTime, toTime);
  return {delta.translation.x, delta.translation.y, delta.translation.z};
}

float HavokAnimation_c::GetMotionYaw(float fromTime, float toTime) const {
  return YawOf(GetMotionDelta(fromTime, toTime));
}

float HavokAnimation_c::YawOf(const ::animkit::Transform& delta) {
  // Turns the z axis by the delta and measures its angle from the old one; the sign of x tells the
  // side. A turn that takes z onto +x gives plus pi / 2. The clamp keeps acos defined when
  // rounding pushes the value past 1.
  const ::animkit::Vec3 axis = ::animkit::rotate(delta.rotation, {0.0f, 0.0f, 1.0f});
  const float angle = std::acos(std::min(1.0f, std::max(-1.0f, axis.z)));
  return axis.x < 0.0f ? -angle : angle;
}

Vector3_s HavokAnimation_c::GetBonePosition(const HavokSkeleton_c* skeleton, int bone,
                                            float fromTime, float toTime) const {
  // No clip means no tracks, so the test below also covers the null clip.
  const int trackCount = m_kitAnimation ? static_cast<int>(m_kitAnimation->trackCount) : 0;
  if (!skeleton || bone < 0 || bone >= trackCount) return Vector3_s{};
  // The whole chain up to the root (parent -1) is checked before sampling, because the pose is
  // indexed by bone number.
  for (int parent = skeleton->GetParentIndex(bone); parent != -1;
       parent = skeleton->GetParentIndex(parent)) {
    if (parent >= trackCount) return Vector3_s{};
  }
  ::animkit::KitVector<::animkit::Transform> pose;
  m_kitAnimation->sample(toTime, pose, nullptr);
  ::animkit::Transform t = pose[bone];
  // Composes with each ancestor in turn, which takes the bone from its parent's frame to the model
  // frame.
  for (int parent = skeleton->GetParentIndex(bone); parent != -1;
       parent = skeleton->GetParentIndex(parent)) {
    t = ::animkit::compose(pose[parent], t);
  }
  const ::animkit::Transform delta = GetMotionDelta(fromTime, toTime);
  const ::animkit::Vec3 out = ::animkit::rotate(delta.rotation, t.translation);
  return {out.x + delta.translation.x, out.y + delta.translation.y, out.z + delta.translation.z};
}

}  // namespace qvl
