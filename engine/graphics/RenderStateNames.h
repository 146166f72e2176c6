// The names materials give their render states, and the device values of the
// engine's state values. Names compare without regard to letter case; an
// unknown name gives the parser's "otherwise" value, which every map takes
// to a defined device value.
#pragma once

#include <cstdint>

#include "platform/gfx/DeviceTypes.h"

namespace qvl {

// "Zero" 0 ... "InvDestAlpha" 10; otherwise 15.
std::int32_t ParseBlendFactor(const char* name);
// "Add" 0, "Subtract" 1, "RevSubtract" 2, "Min" 3, "Max" 4; otherwise 5.
std::int32_t ParseBlendOp(const char* name);
// "None" 0, "CW" 1, "CCW" 2; otherwise 3.
std::int32_t ParseCullMode(const char* name);
// "Never" 0, "Less" 1, "Equal" 2, "Greater" 4, "NotEqual" 5,
// "GreaterEqual" 6, "Always" 7; otherwise 3 (less or equal).
std::int32_t ParseCompareFunc(const char* name);
// "Wrap" 0, "Clamp" 1; otherwise 3.
std::int32_t ParseAddressMode(const char* name);
// "None" 0, "Point" 1, "Linear" 2; otherwise 3.
std::int32_t ParseFilterMode(const char* name);

gfx::Cull MapCullMode(std::int32_t value);
gfx::Compare MapCompareFunc(std::int32_t value);
gfx::Blend MapBlendFactor(std::int32_t value);
gfx::BlendOperation MapBlendOp(std::int32_t value);
gfx::Fill MapFillMode(std::int32_t value);
gfx::TextureAddress MapAddressMode(std::int32_t value);
gfx::TextureFilter MapFilterMode(std::int32_t value);
gfx::Primitive MapPrimitiveType(std::int32_t value);
// The primitives drawn from count vertices or indices of the type.
std::int32_t PrimitiveCount(std::int32_t primitiveType, std::int32_t count);

}  // namespace qvl
