// deps: vorsk_engine_animation
// Reads arbitrary bytes as a node animation: every accepted track holds a
// key for every frame, and a refusal gives its reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/animation/NodeHierarchyAnimation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qvl::NodeAnimationData_s animation;
  const char* reason = nullptr;
  if (!qvl::NodeHierarchyAnimation_c::Parse(data, size, animation, reason)) {
    if (!reason) std::abort();
    return 0;
  }
  if (animation.frameCount <= 0) std::abort();
  for (const qvl::NodeAnimationTrack_s& track : animation.tracks) {
    if (track.keys.size() < static_cast<std::size_t>(animation.frameCount)) std::abort();
  }
  return 0;
}
