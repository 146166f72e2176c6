// Runs the CPU skinning program of a mesh over a pose. The output holds 2n
// records of four int16 (x, y, z, w) in quantised units: record i is output
// vertex i with w = 0, record n + i the same with w = 1. Each influence
// adds its weighted, truncated position, wrapping in 16 bits.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"
#include "engine/graphics/CpuSkinData.h"

namespace qvl {

// Four entries at a time with SSE2 where the machine has it. bones holds
// boneCount matrices; a bone beyond them is taken as the identity.
void SkinVertices(const CpuSkinData& data, std::int16_t* output, const Matrix44_s* bones, std::int32_t boneCount);
// One entry at a time; gives the same records bit for bit.
void SkinVerticesScalar(const CpuSkinData& data, std::int16_t* output, const Matrix44_s* bones,
                        std::int32_t boneCount);

}  // namespace qvl
