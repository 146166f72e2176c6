/*
 * Reads a clip at a local time: its transforms, floats, annotations and root motion. Sampling and
 * root motion both turn the time into two neighbouring frames and a fraction, then interpolate
 * between them.
 */
#include "platform/animkit/Clip.h"

#include <algorithm>
#include <cmath>

namespace animkit {

void Clip::locate(float time, std::uint32_t& frame, std::uint32_t& next, float& fraction) const {
  frame = next = 0;
  fraction = 0.0f;
  if (frameCount < 2 || !(duration > 0.0f)) return;
  // A time that is not a number samples the first frame, and an endless
  // clip's infinite time (infinity over infinity) does too: the position is
  // kept inside the frames before it is cast.
  const float clamped = std::isnan(time) ? 0.0f : std::min(std::max(time, 0.0f), duration);
  // Frames span the duration evenly, with the last one at its end: 5 frames over 2 s put time 0.75
  // at position 1.5, so frame 1, next 2, fraction 0.5. At time 2 both are frame 4 and the fraction
  // is 0.
  const float last = static_cast<float>(frameCount - 1);
  float position = clamped / duration * last;
  if (!(position >= 0.0f)) position = 0.0f;
  frame = position >= last ? frameCount - 1 : static_cast<std::uint32_t>(position);
  next = std::min(frame + 1, frameCount - 1);
  fraction = position - static_cast<float>(frame);
}

void Clip::sample(float time, KitVector<Transform>& out, KitVector<float>* floatsOut) const {
  out.resize(trackCount);
  if (floatsOut) floatsOut->resize(floatTrackCount);
  // The outputs are sized by now, but without frames their entries are not written.
  if (frameCount == 0) return;
  std::uint32_t frame, next;
  float fraction;
  locate(time, frame, next, fraction);
  for (std::uint32_t track = 0; track < trackCount; ++track) {
    out[track] = trackAt(track, frame, next, fraction);
  }
  if (!floatsOut) return;
  for (std::uint32_t track = 0; track < floatTrackCount; ++track) {
    const float a = floats[frame * floatTrackCount + track];
    const float b = floats[next * floatTrackCount + track];
    (*floatsOut)[track] = a + (b - a) * fraction;
  }
}

int Clip::annotationsBetween(float from, float to, const Annotation** out, int maxCount) const {
  int count = 0;
  for (const Annotation& annotation : annotations) {
    if (count >= maxCount) break;
    // The pointers lead into the clip's own list and hold only while it is unchanged.
    if (annotation.time >= from && annotation.time <= to) out[count++] = &annotation;
  }
  return count;
}

Transform Clip::rootAt(float time) const {
  if (rootMotion.empty()) return Transform{};
  std::uint32_t frame, next;
  float fraction;
  locate(time, frame, next, fraction);
  // Root motion shorter than the clip holds its last entry.
  frame = std::min<std::uint32_t>(frame, static_cast<std::uint32_t>(rootMotion.size() - 1));
  next = std::min<std::uint32_t>(next, static_cast<std::uint32_t>(rootMotion.size() - 1));
  return interpolate(rootMotion[frame], rootMotion[next], fraction);
}

Transform Clip::extractedMotion(float from, float to, int cycles, float cropStart,
                                float cropEnd) const {
  if (rootMotion.empty()) return Transform{};
  const float start = std::min(std::max(cropStart, 0.0f), duration);
  // Crops that overlap leave an empty range at start, which gives no motion.
  const float end = std::max(start, duration - std::max(cropEnd, 0.0f));
  const Transform atStart = rootAt(start);
  const Transform cycle = compose(inverse(atStart), rootAt(end));
  Transform travelled = compose(inverse(atStart), rootAt(std::min(std::max(to, start), end)));
  // Puts each whole cycle in front of the travel. With 1 unit per second over 2 s, from 1.5 to 0.5
  // after one cycle is 2 + 0.5 - 1.5 = 1 unit.
  for (int i = 0; i < cycles; ++i) travelled = compose(cycle, travelled);
  const Transform fromStart = compose(inverse(atStart), rootAt(std::min(std::max(from, start), end)));
  return compose(inverse(fromStart), travelled);
}

}  // namespace animkit
