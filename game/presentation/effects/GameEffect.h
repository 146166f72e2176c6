// What every in-world effect of the game shares beyond the engine's effect
// instance: how an owner lets its effect go, and how an effect shows or
// hides itself (the visible bit of its
// renderable; a hidden effect is still updated).
#pragma once

#include <cstdint>

namespace qvl {
class VfxHandle_c;
class VfxInstance_c;
}  // namespace qvl

// The renderable's own bit that draws it.
constexpr std::uint32_t kEffectVisibleBit = 0x01000000u;

// Lets the owner's effect go (Release, then an empty handle).
void releaseOwnedEffect(qvl::VfxHandle_c& owner);

void setEffectVisible(qvl::VfxInstance_c& effect, bool visible);
bool isEffectVisible(const qvl::VfxInstance_c& effect);
