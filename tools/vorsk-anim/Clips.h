// The procedural clips, made from a table of ours: each names its clip and
// says how it moves the biped's pelvis, legs and upper body over its
// duration, which root motion it carries and which annotations it has.
#pragma once

#include <string>
#include <vector>

#include "platform/animkit/Container.h"
#include "platform/animkit/Skeleton.h"

namespace vorskanim {

// The names of the table's clips, in table order.
std::vector<std::string> clipNames();
// The container of the named clip for the skeleton (one track per bone,
// the cumulative root motion, the annotations); false for a name not in
// the table.
bool makeClip(const std::string& name, const animkit::Skeleton& skeleton, animkit::Container& out);

}  // namespace vorskanim
