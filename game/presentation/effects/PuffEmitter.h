// PuffEmitter_c: tells the smoke-puff list where a puff was born (a disc, a
// point on a thrown object's path or a unit's body, a wall cut's outline).
#pragma once

#include "engine/core/math/MathTypes.h"

namespace qvl {
class Random_c;
}  // namespace qvl

class PuffEmitter_c {
 public:
  virtual ~PuffEmitter_c() = default;
  // The birth place of a puff of that age (seconds); false when the puff
  // does not exist.
  virtual bool GetPuffPosition(qvl::Random_c& random, float puffAge, qvl::Vector3_s& out) = 0;
};
