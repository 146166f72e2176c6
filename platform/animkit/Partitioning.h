// Turns a clip of one track per bone into a partitioned clip: only the
// tracks of the named partitions stay, partition after partition.
#pragma once

#include <cstdint>

#include "platform/animkit/Binding.h"
#include "platform/animkit/Clip.h"
#include "platform/animkit/Skeleton.h"

namespace animkit {

// Keeps, in the clip, the tracks of the skeleton's partitions of the names
// (a range is clamped to the clip's tracks; a name the skeleton lacks keeps
// nothing and gives index -1) and writes their partition indices into the
// binding, whose track-to-bone table is emptied. A clip whose binding has
// partitions already is left as it is.
void partitionClip(Clip& clip, Binding& binding, const Skeleton& skeleton, const char* const* names,
                   int nameCount);

}  // namespace animkit
