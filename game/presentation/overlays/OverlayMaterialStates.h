// How an overlay sets up the shared effect material it draws with: it finds
// the material by name and sets the render states it needs in code, since
// several overlays draw with one material in different ways.
#pragma once

namespace qvl {
class Material_c;
}  // namespace qvl

enum OverlayBlend_e {
  // Colour by source alpha over the scene; the target's alpha kept.
  kOverlayBlendAlpha,
  // Colour by source alpha; the target's alpha cleared.
  kOverlayBlendAlphaClearingAlpha,
  // Colour added; the target's alpha kept.
  kOverlayBlendAdditive,
};

// The effect material of the name, or null; no reference is added.
qvl::Material_c* findOverlayMaterial(const char* name);
// Sets the blending, depth test and depth writes, culling off, on the
// material (nothing for null) and has it work out its transparency again.
void setOverlayMaterialStates(qvl::Material_c* material, OverlayBlend_e blend, bool depthTest,
                              bool depthWrites);
// The depth test of the overlays drawn over walls: off in the top-down
// camera, on in the others.
bool overlayDepthTest();
