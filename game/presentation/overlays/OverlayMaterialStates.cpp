/*
 * Finds shared effect materials and writes an overlay's blend, depth and culling states into them.
 * Because the states stay on the shared material, an overlay must set its own before drawing with
 * it.
 */
#include "game/presentation/overlays/OverlayMaterialStates.h"

#include "engine/graphics/Material.h"
#include "engine/graphics/VisualEffects.h"
#include "game/presentation/scene/GameRenderView.h"

namespace {

// The engine's blend factors.
constexpr int kZero = 0;
constexpr int kOne = 1;
constexpr int kSrcAlpha = 4;
constexpr int kInvSrcAlpha = 5;
constexpr int kCullNone = 0;

}  // namespace

qvl::Material_c* findOverlayMaterial(const char* name) {
  return qvl::VisualEffects_c::FindMaterial(name);
}

void setOverlayMaterialStates(qvl::Material_c* material, OverlayBlend_e blend, bool depthTest,
                              bool depthWrites) {
  if (material == nullptr) return;
  qvl::MaterialRenderState& state = material->GetRenderState();
  state.alphaBlend = true;
  // Colour and alpha blend separately. With source alpha 0.25, the alpha modes mix a quarter of
  // the overlay with three quarters of the scene; a destination alpha factor of one keeps the
  // target's alpha, zero clears it.
  switch (blend) {
    case kOverlayBlendAlpha:
      state.blendSource = kSrcAlpha;
      state.blendDest = kInvSrcAlpha;
      state.blendSourceAlpha = kZero;
      state.blendDestAlpha = kOne;
      break;
    case kOverlayBlendAlphaClearingAlpha:
      state.blendSource = kSrcAlpha;
      state.blendDest = kInvSrcAlpha;
      state.blendSourceAlpha = kZero;
      state.blendDestAlpha = kZero;
      break;
    case kOverlayBlendAdditive:
      state.blendSource = kOne;
      state.blendDest = kOne;
      state.blendSourceAlpha = kZero;
      state.blendDestAlpha = kOne;
      break;
  }
  state.zEnable = depthTest;
  state.zWrites = depthWrites;
  state.cullMode = kCullNone;
  // Comes last so that the transparency is worked out from the new states.
  material->UpdateTransparency();
}

bool overlayDepthTest() {
  const GameRenderView_c* view = GameRenderView_c::GetInstance();
  // Without a render view the depth test stays on.
  return view == nullptr || view->GetCameraType() != CAM_TOP_DOWN;
}
