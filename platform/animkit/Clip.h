// A kit clip: uncompressed transforms, one per track and frame, stored frame
// by frame; float tracks likewise; annotations; and the cumulative root
// motion sampled at the same frames.
#pragma once

#include <cstdint>

#include "platform/animkit/Memory.h"
#include "platform/animkit/Transform.h"

namespace animkit {

inline constexpr int kMaxAnnotations = 32;

struct Annotation {
  std::uint32_t track = 0;
  float time = 0.0f;
  KitString text;
};

struct Clip {
  float duration = 0.0f;
  std::uint32_t frameCount = 0;
  std::uint32_t trackCount = 0;
  std::uint32_t floatTrackCount = 0;
  // frameCount x trackCount, frame by frame.
  KitVector<Transform> transforms;
  // frameCount x floatTrackCount, frame by frame.
  KitVector<float> floats;
  // Kept in time order; at most kMaxAnnotations are ever reported.
  KitVector<Annotation> annotations;
  // Empty, or one cumulative root transform per frame.
  KitVector<Transform> rootMotion;

  // Every track's transform at the local time (clamped into the clip):
  // out gets trackCount entries, floatsOut floatTrackCount.
  void sample(float time, KitVector<Transform>& out, KitVector<float>* floatsOut) const;
  // The frames around the time and the fraction between them.
  void locate(float time, std::uint32_t& frame, std::uint32_t& next, float& fraction) const;
  // One track's transform between the located frames (identity without
  // frames).
  Transform trackAt(std::uint32_t track, std::uint32_t frame, std::uint32_t next,
                    float fraction) const {
    if (frameCount == 0) return Transform{};
    return interpolate(transforms[frame * trackCount + track],
                       transforms[next * trackCount + track], fraction);
  }
  // Up to maxCount annotations whose time lies in [from, to], in time order.
  int annotationsBetween(float from, float to, const Annotation** out, int maxCount) const;
  // The root motion between the local times: the root's move from its place
  // at from, after cycles whole cycles, to its place at to, expressed in the
  // root's frame at from. The crop amounts cut the clip's start and end:
  // times are clamped into [cropStart, duration - cropEnd] and a cycle spans
  // that range. Identity without a root track.
  Transform extractedMotion(float from, float to, int cycles, float cropStart, float cropEnd) const;

 private:
  Transform rootAt(float time) const;
};

}  // namespace animkit
