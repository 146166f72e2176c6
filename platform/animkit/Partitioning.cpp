#include "platform/animkit/Partitioning.h"

#include <algorithm>

namespace animkit {

void partitionClip(Clip& clip, Binding& binding, const Skeleton& skeleton, const char* const* names,
                   int nameCount) {
  // A clip partitioned already (here or in its file) holds only some of the
  // skeleton's tracks, no longer in bone order: partitioning it again would
  // keep the wrong ones.
  if (!binding.partitionIndices.empty()) return;
  KitVector<std::uint32_t> kept;
  binding.partitionIndices.assign(static_cast<std::size_t>(nameCount), -1);
  for (int n = 0; n < nameCount; ++n) {
    const int index = skeleton.findPartition(names[n]);
    binding.partitionIndices[n] = static_cast<std::int16_t>(index);
    if (index < 0) continue;
    const Partition& partition = skeleton.partitions[index];
    const std::uint32_t first = std::min<std::uint32_t>(partition.startBone, clip.trackCount);
    const std::uint32_t end =
        std::min<std::uint32_t>(first + static_cast<std::uint32_t>(partition.boneCount), clip.trackCount);
    for (std::uint32_t track = first; track < end; ++track) kept.push_back(track);
  }
  const std::uint32_t newCount = static_cast<std::uint32_t>(kept.size());
  KitVector<Transform> transforms(std::size_t(clip.frameCount) * newCount);
  for (std::uint32_t frame = 0; frame < clip.frameCount; ++frame) {
    for (std::uint32_t i = 0; i < newCount; ++i) {
      transforms[frame * newCount + i] = clip.transforms[frame * clip.trackCount + kept[i]];
    }
  }
  clip.transforms = std::move(transforms);
  clip.trackCount = newCount;
  binding.trackToBone.clear();
  ++binding.revision;
}

}  // namespace animkit
