// How an effect sets up the shared effect material it draws with: it looks
// the material up by name once and sets its render states in code (culling,
// blending and its four factors, depth test and writes, colour mask), then
// lets the material work out its transparency again.
#pragma once

#include <cstdint>

namespace qvl {
class Material_c;
class VertexDeclaration_c;
}  // namespace qvl

enum EffectCull_e : std::int32_t { kEffectCullNone = 0, kEffectCullCw = 1, kEffectCullCcw = 2 };

enum EffectBlend_e : std::int32_t {
  kEffectBlendZero = 0,
  kEffectBlendOne = 1,
  kEffectBlendSrcColor = 2,
  kEffectBlendInvSrcColor = 3,
  kEffectBlendSrcAlpha = 4,
  kEffectBlendInvSrcAlpha = 5,
  kEffectBlendSrcAlphaSaturate = 6,
  kEffectBlendDestColor = 7,
  kEffectBlendInvDestColor = 8,
  kEffectBlendDestAlpha = 9,
  kEffectBlendInvDestAlpha = 10,
};

constexpr std::int32_t kEffectColourMaskRgb = 7;
constexpr std::int32_t kEffectColourMaskAlpha = 8;
constexpr std::int32_t kEffectColourMaskAll = 15;

// The states an effect sets; a field left at its default keeps what the
// material has.
struct EffectMaterialStates_s {
  std::int32_t cull = -1;
  int alphaBlend = -1;  // 0 off, 1 on
  std::int32_t source = -1;
  std::int32_t dest = -1;
  std::int32_t sourceAlpha = -1;
  std::int32_t destAlpha = -1;
  int depthTest = -1;
  int depthWrites = -1;
  std::int32_t colourMask = -1;
};

void applyEffectMaterialStates(qvl::Material_c& material, const EffectMaterialStates_s& states);

// The effects' shared vertex declaration (position, texture coordinate,
// RGBA colour of floats) with one reference for the caller; null without
// the visual-effects system.
qvl::VertexDeclaration_c* effectVertexDeclaration();
