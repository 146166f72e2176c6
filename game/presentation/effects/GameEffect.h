// What every in-world effect of the game shares beyond the engine's effect
// instance: how an owner makes one (its old effect let go first, the new one
// handed to the view on the effect layer, the owner's handle pointed at it)
// and how an effect shows or hides itself (the visible bit of its
// renderable; a hidden effect is still updated).
#pragma once

#include <cstdint>

namespace qvl {
class VfxHandle_c;
class VfxInstance_c;
}  // namespace qvl

// The layer of every effect but the view cones and the space blast.
constexpr int kEffectLayer = 4;
// The renderable's own bit that draws it.
constexpr std::uint32_t kEffectVisibleBit = 0x01000000u;

// Lets the owner's effect go (Release, then an empty handle).
void releaseOwnedEffect(qvl::VfxHandle_c& owner);
// The creation pattern. A null effect (its memory ran out) leaves the handle
// empty; with no view to show it the effect is deleted unseen.
void spawnOwnedEffect(qvl::VfxHandle_c& owner, qvl::VfxInstance_c* effect, int layer = kEffectLayer);

void setEffectVisible(qvl::VfxInstance_c& effect, bool visible);
bool isEffectVisible(const qvl::VfxInstance_c& effect);
