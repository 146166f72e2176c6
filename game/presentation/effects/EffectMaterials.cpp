/*
 * Writes a chosen set of render states into a material and hands out the effects' vertex
 * declaration. States that are not chosen keep their earlier values, so the result also depends on
 * what was set on the material before.
 */
#include "game/presentation/effects/EffectMaterials.h"

#include "engine/graphics/Material.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/graphics/VisualEffects.h"

void applyEffectMaterialStates(qvl::Material_c& material, const EffectMaterialStates_s& states) {
  qvl::MaterialRenderState& state = material.GetRenderState();
  // Zero is a real setting here (no culling, a zero factor, off), so only negative values mean
  // "keep".
  if (states.cull >= 0) state.cullMode = states.cull;
  if (states.alphaBlend >= 0) state.alphaBlend = states.alphaBlend != 0;
  if (states.source >= 0) state.blendSource = states.source;
  if (states.dest >= 0) state.blendDest = states.dest;
  if (states.sourceAlpha >= 0) state.blendSourceAlpha = states.sourceAlpha;
  if (states.destAlpha >= 0) state.blendDestAlpha = states.destAlpha;
  if (states.depthTest >= 0) state.zEnable = states.depthTest != 0;
  if (states.depthWrites >= 0) state.zWrites = states.depthWrites != 0;
  if (states.colourMask >= 0) state.colourMask = states.colourMask;
  material.UpdateTransparency();
}

qvl::VertexDeclaration_c* effectVertexDeclaration() {
  qvl::VisualEffects_c* effects = qvl::VisualEffects_c::GetInstance();
  qvl::VertexDeclaration_c* declaration = effects != nullptr ? effects->GetVertexDeclaration() : nullptr;
  // The caller must release this reference, as the bullet trail does in its destructor.
  if (declaration != nullptr) declaration->AddRef();
  return declaration;
}
