// qvl::Animation_c: the clip resource. It owns the clip's sync markers and
// events, read from its annotations, and turns a sync phase (integer part:
// marker number, fraction: the way to the next marker) into a local time.
#pragma once

#include <cstdint>

#include "engine/components/Resource.h"
#include "engine/core/math/MathTypes.h"
#include "engine/core/memory/Vector.h"

namespace qvl {

// A sync marker (id 0) or an event of a clip.
struct AnimationEvent_s {
  std::int32_t m_eventId = 0;
  // Markers: the place in the marker list; events: -1.
  std::int32_t m_index = -1;
  // Local time in seconds.
  float m_time = 0.0f;
};

// The id of an annotation text: " SyncEvent" 0, " FootstepSound" 1,
// " DeathFall" 2, any other text 0 (a sync marker).
std::int32_t animationEventId(const char* text);

class Animation_c : public Resource_c {
 public:
  // Set when the animation system registers "Animation_c" (-1 before).
  static inline int s_typeIndex = -1;

  virtual bool LoadFromFile(const char* name) = 0;
  virtual float GetDuration() const = 0;
  // The translation of the extracted root motion between two local times.
  virtual Vector3_s GetMotionTranslation(float fromTime, float toTime) const = 0;
  // The turn of the extracted root motion between two local times, radians.
  virtual float GetMotionYaw(float fromTime, float toTime) const = 0;

  // The time of marker i, counted round the marker list.
  float GetMarkerTime(int i) const;
  // The local time of a sync phase. A negative phase is first wrapped into
  // [0, marker count); a clip without markers gives 0.
  float PhaseToTime(float phase) const;

  const Vector_c<AnimationEvent_s>& GetMarkers() const { return m_markers; }
  const Vector_c<AnimationEvent_s>& GetEvents() const { return m_events; }

 protected:
  // Sorted by time; equal times keep their order of arrival.
  Vector_c<AnimationEvent_s> m_markers;
  Vector_c<AnimationEvent_s> m_events;
};

}  // namespace qvl
