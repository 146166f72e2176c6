#include "engine/graphics/VisualEffects.h"

namespace qvl {

VisualEffects_c* VisualEffects_c::Create(Allocator_c* allocator) {
  VisualEffects_c* effects = new VisualEffects_c(allocator);
  effects->Register(true);
  return effects;
}

}  // namespace qvl
