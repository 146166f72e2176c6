// How a clip's tracks meet a skeleton: the bone of each transform track
// (empty: track i drives bone i) and, for a partitioned clip, the
// skeleton's partitions its tracks fill, in track order.
#pragma once

#include <cstdint>

#include "platform/animkit/Memory.h"

namespace animkit {

struct Binding {
  KitVector<std::int16_t> trackToBone;
  KitVector<std::int16_t> partitionIndices;
  // Raised whenever the tables above change, so that the track-to-bone
  // tables made from them are made again.
  std::uint32_t revision = 0;
};

}  // namespace animkit
