// The CPU skinning program of a skinned mesh. The mesh's vertices are
// reordered so that the vertices first placed by a bone follow each other;
// the program holds, for every bone that moves any vertex (in ascending
// order), one group: a header unit {bone, indexedCount, newCount, base},
// blocks of four entries for the vertices an earlier bone placed (output
// indices, x, y, z, weights) and blocks of four for the vertices this bone
// places (x, y, z, weights; output vertices base, base + 1, ...). A unit of
// four 0xFFFF words ends the program. Positions are quantised to int16 by
// scale; the four weights of a vertex are quantised to sum to 32767.
#pragma once

#include <cstdint>
#include <vector>

namespace qvl {

// One 8-byte unit of the program: four 16-bit words.
struct CpuSkinUnit_s {
  std::uint16_t word[4];
};

// The mesh's stream-0 vertex record the program is built from.
struct CpuSkinInputVertex_s {
  float position[3];
  std::uint8_t bones[4];
  float weights[4];
};
static_assert(sizeof(CpuSkinInputVertex_s) == 32);

struct CpuSkinData {
  static constexpr std::uint16_t kEnd = 0xFFFF;
  static constexpr std::int32_t kWeightOne = 32767;

  std::vector<CpuSkinUnit_s> program;
  std::int32_t vertexCount = 0;
  // The triangle list in output indices, sorted by (first, second, third).
  std::vector<std::uint16_t> triangles;
  float invScale = 0.0f;
  float scale = 0.0f;
};

// The quantised influences of one vertex: weights summing to 32767, the
// largest first; bones whose weight does not survive quantisation read 0,
// and a bone named twice counts once with both weights.
// A vertex none of whose weights survives gives all of it to the bone of
// its largest input weight.
void quantiseSkinWeights(const float weights[4], const std::uint8_t bones[4], std::uint16_t outWeights[4],
                         std::uint8_t outBones[4]);

// Builds the program of vertexCount vertices, rewriting the indices (16-bit)
// to output indices and the vertices to output order in place; remap gets
// one output index per input vertex. False, with nothing changed, when the
// mesh has no vertices, more than 65535, or all at the origin (no scale).
bool BuildCpuSkinData(std::uint16_t* indices, std::int32_t indexCount, CpuSkinInputVertex_s* vertices,
                      std::int32_t vertexCount, std::vector<std::uint16_t>& remap, CpuSkinData& data);

}  // namespace qvl
