/*
 * Translates render state names into small integers, and such integers into the values of the gfx
 * enumerations. The Parse functions search fixed tables without regard to case and return a
 * fallback number of their own for a null or unknown name. The Map functions accept any integer,
 * since they check the range or end in a default, so a fallback number from parsing still maps to
 * a definite state. PrimitiveCount works on the same primitive type numbers as MapPrimitiveType.
 */
#include "engine/graphics/RenderStateNames.h"

#include "engine/core/string/StringFunctions.h"

namespace qvl {
namespace {

struct Name_s {
  const char* name;
  std::int32_t value;
};

// N is deduced from the array, so the tables need no end marker. A null name is caught before it
// reaches the comparison.
template <std::size_t N>
std::int32_t Parse(const Name_s (&names)[N], const char* name, std::int32_t otherwise) {
  if (!name) return otherwise;
  for (const Name_s& entry : names) {
    if (stringCompareNoCase(entry.name, name) == 0) return entry.value;
  }
  return otherwise;
}

}  // namespace

std::int32_t ParseBlendFactor(const char* name) {
  static const Name_s names[] = {
      {"Zero", 0},        {"One", 1},          {"SrcColor", 2},         {"InvSrcColor", 3},
      {"SrcAlpha", 4},    {"InvSrcAlpha", 5},  {"SrcAlphaSaturate", 6}, {"DestColor", 7},
      {"InvDestColor", 8}, {"DestAlpha", 9},   {"InvDestAlpha", 10}};
  // 15 lies just outside MapBlendFactor's table, which turns it into BlendZero.
  return Parse(names, name, 15);
}

std::int32_t ParseBlendOp(const char* name) {
  static const Name_s names[] = {
      {"Add", 0}, {"Subtract", 1}, {"RevSubtract", 2}, {"Min", 3}, {"Max", 4}};
  // MapBlendOp has no entry 5 and gives BlendOpAdd for it.
  return Parse(names, name, 5);
}

std::int32_t ParseCullMode(const char* name) {
  static const Name_s names[] = {{"None", 0}, {"CW", 1}, {"CCW", 2}};
  // MapCullMode turns 3 into CullNone through its default case.
  return Parse(names, name, 3);
}

std::int32_t ParseCompareFunc(const char* name) {
  // LessEqual has no entry: it takes the fallback 3, which MapCompareFunc reads as
  // CompareLessEqual. Unknown names therefore end up there too.
  static const Name_s names[] = {{"Never", 0},    {"Less", 1},         {"Equal", 2},
                                 {"Greater", 4},  {"NotEqual", 5},     {"GreaterEqual", 6},
                                 {"Always", 7}};
  return Parse(names, name, 3);
}

std::int32_t ParseAddressMode(const char* name) {
  static const Name_s names[] = {{"Wrap", 0}, {"Clamp", 1}};
  // MapAddressMode wraps only for 0, so an unknown name ends up clamped.
  return Parse(names, name, 3);
}

std::int32_t ParseFilterMode(const char* name) {
  static const Name_s names[] = {{"None", 0}, {"Point", 1}, {"Linear", 2}};
  // MapFilterMode gives the linear filter for 3, the same as for 2.
  return Parse(names, name, 3);
}

gfx::Cull MapCullMode(std::int32_t value) {
  switch (value) {
    case 1:
      return gfx::CullClockwise;
    case 2:
      return gfx::CullCounterClockwise;
    default:
      return gfx::CullNone;
  }
}

gfx::Compare MapCompareFunc(std::int32_t value) {
  static const gfx::Compare map[] = {gfx::CompareNever,        gfx::CompareLess,
                                     gfx::CompareEqual,        gfx::CompareLessEqual,
                                     gfx::CompareGreater,      gfx::CompareNotEqual,
                                     gfx::CompareGreaterEqual};
  // Negative values must not index the table; 7 and above become CompareAlways below.
  if (value < 0) return gfx::CompareNever;
  return value < 7 ? map[value] : gfx::CompareAlways;
}

gfx::Blend MapBlendFactor(std::int32_t value) {
  // Entries 13 and 14 repeat entries 11 and 12, the blend factor and its inverse.
  static const gfx::Blend map[] = {
      gfx::BlendZero,        gfx::BlendOne,          gfx::BlendSrcColour,
      gfx::BlendInvSrcColour, gfx::BlendSrcAlpha,    gfx::BlendInvSrcAlpha,
      gfx::BlendSrcAlphaSaturate, gfx::BlendDestColour, gfx::BlendInvDestColour,
      gfx::BlendDestAlpha,   gfx::BlendInvDestAlpha, gfx::BlendFactor,
      gfx::BlendInvFactor,   gfx::BlendFactor,       gfx::BlendInvFactor};
  return value >= 0 && value < 15 ? map[value] : gfx::BlendZero;
}

gfx::BlendOperation MapBlendOp(std::int32_t value) {
  static const gfx::BlendOperation map[] = {gfx::BlendOpAdd, gfx::BlendOpSubtract,
                                            gfx::BlendOpRevSubtract, gfx::BlendOpMin,
                                            gfx::BlendOpMax};
  return value >= 0 && value < 5 ? map[value] : gfx::BlendOpAdd;
}

gfx::Fill MapFillMode(std::int32_t value) {
  if (value == 0) return gfx::FillPoint;
  if (value == 1) return gfx::FillWireframe;
  return gfx::FillSolid;
}

gfx::TextureAddress MapAddressMode(std::int32_t value) {
  return value == 0 ? gfx::AddressWrap : gfx::AddressClamp;
}

gfx::TextureFilter MapFilterMode(std::int32_t value) {
  if (value == 0) return gfx::FilterNone;
  if (value == 1) return gfx::FilterPoint;
  return gfx::FilterLinear;
}

gfx::Primitive MapPrimitiveType(std::int32_t value) {
  static const gfx::Primitive map[] = {gfx::PrimitivePointList, gfx::PrimitiveLineList,
                                       gfx::PrimitiveLineStrip, gfx::PrimitiveTriangleList,
                                       gfx::PrimitiveTriangleStrip};
  // 5 is the fan, and so is any other value outside the table.
  return value >= 0 && value < 5 ? map[value] : gfx::PrimitiveTriangleFan;
}

// In lists the integer division drops an incomplete last primitive: 7 vertices make 2 triangles.
// In strips and fans the primitives share vertices, so 5 vertices make 4 lines or 3 triangles.
std::int32_t PrimitiveCount(std::int32_t primitiveType, std::int32_t count) {
  switch (primitiveType) {
    case 0:
      return count;
    case 1:
      return count / 2;
    case 2:
      return count - 1;
    case 3:
      return count / 3;
    default:
      return count - 2;
  }
}

}  // namespace qvl
