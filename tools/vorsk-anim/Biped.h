// The procedural biped: 40 bones with the biped names, facing +z with y up,
// the feet half a unit above the floor at 2.5. Its bone order fits the body
// partitions every loaded skeleton gets: lower body 0-10, upper body 11-36,
// back 11-14, shoulders 16 and 26. The head's axes 0, 1, 2 are up, right
// and forward; the right hand's and the rifle's forward, up and right, as
// the sight alignment reads them.
#pragma once

#include "platform/animkit/Skeleton.h"

namespace vorskanim {

animkit::Skeleton makeBiped();

}  // namespace vorskanim
