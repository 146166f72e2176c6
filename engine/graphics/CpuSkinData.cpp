/*
 * Turns a mesh's weighted vertices into a program of 16-bit blocks grouped by bone.
 * BuildCpuSkinData quantises the weights, finds one scale for all positions, and collects the
 * influences per bone. It then walks the bones in ascending order, giving a vertex its output
 * index when the first bone reaches it. The blocks, the rewritten indices and the remap all depend
 * on that table. The mesh arrays are written only once the program is complete.
 */
#include "engine/graphics/CpuSkinData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace qvl {

namespace {

// Marks a vertex that has no output index yet. At most 65535 vertices are accepted, so real
// indices end at 65534 and cannot equal it.
constexpr std::uint16_t kUnplaced = 0xFFFF;

// A coordinate that is not a number (a damaged mesh file) quantises to 0.
std::int16_t quantiseCoordinate(float value, float scale) {
  const float scaled = std::trunc(value * scale);
  if (std::isnan(scaled)) return 0;
  // The clamp precedes the cast because converting an out-of-range float to int16 is undefined.
  // With a largest coordinate of 2 the scale is 16383.5, and -1 becomes -16383.
  return static_cast<std::int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

struct Influence {
  std::int32_t vertex;
  std::uint16_t weight;
};

// Appends one block of up to four entries, padded with weight 0 (and, in an
// indexed block, the previous output index).
void appendBlock(std::vector<CpuSkinUnit_s>& program, const std::vector<Influence>& entries, std::size_t first,
                 const CpuSkinInputVertex_s* vertices, const std::vector<std::uint16_t>& outputIndex, float scale,
                 bool indexed) {
  CpuSkinUnit_s index{}, x{}, y{}, z{}, weight{};
  for (std::size_t lane = 0; lane < 4; ++lane) {
    if (first + lane >= entries.size()) {
      // Five entries make two blocks; the second has one real lane and three that repeat its
      // index, so even the padding names an existing vertex.
      index.word[lane] = lane > 0 ? index.word[lane - 1] : 0;
      continue;
    }
    const Influence& entry = entries[first + lane];
    const CpuSkinInputVertex_s& vertex = vertices[entry.vertex];
    index.word[lane] = outputIndex[entry.vertex];
    x.word[lane] = static_cast<std::uint16_t>(quantiseCoordinate(vertex.position[0], scale));
    y.word[lane] = static_cast<std::uint16_t>(quantiseCoordinate(vertex.position[1], scale));
    z.word[lane] = static_cast<std::uint16_t>(quantiseCoordinate(vertex.position[2], scale));
    weight.word[lane] = entry.weight;
  }
  // An indexed block takes five units, 40 bytes, and a plain one four units, 32 bytes.
  if (indexed) program.push_back(index);
  program.push_back(x);
  program.push_back(y);
  program.push_back(z);
  program.push_back(weight);
}

void appendBlocks(std::vector<CpuSkinUnit_s>& program, const std::vector<Influence>& entries,
                  const CpuSkinInputVertex_s* vertices, const std::vector<std::uint16_t>& outputIndex, float scale,
                  bool indexed) {
  for (std::size_t first = 0; first < entries.size(); first += 4)
    appendBlock(program, entries, first, vertices, outputIndex, scale, indexed);
}

}  // namespace

void quantiseSkinWeights(const float weights[4], const std::uint8_t bones[4], std::uint16_t outWeights[4],
                         std::uint8_t outBones[4]) {
  std::int32_t q[4];
  std::uint8_t b[4];
  for (int k = 0; k < 4; ++k) {
    const float scaled = weights[k] * static_cast<float>(CpuSkinData::kWeightOne);
    // A weight that is not a number fails the comparison and becomes 0. The inner limit keeps a
    // huge weight within the integer's range before the cast, and a weight below 1/32767 truncates
    // to 0 and loses its bone.
    q[k] = scaled > 0.0f ? std::min(static_cast<std::int32_t>(std::min(scaled, 32767.0f)), 32767) : 0;
    b[k] = q[k] != 0 ? bones[k] : 0;
  }
  // A bone named twice counts once, with both weights.
  for (int j = 0; j < 4; ++j) {
    for (int k = j + 1; k < 4; ++k) {
      if (q[j] != 0 && q[k] != 0 && b[j] == b[k]) {
        q[j] = std::min(q[j] + q[k], CpuSkinData::kWeightOne);
        q[k] = 0;
        b[k] = 0;
      }
    }
  }
  if (q[0] == 0 && q[1] == 0 && q[2] == 0 && q[3] == 0) {
    // Only the bone is chosen here; its weight stays 0 until the remainder step below raises it to
    // 32767. On a tie the lower slot wins.
    int largest = 0;
    for (int k = 1; k < 4; ++k) {
      if (weights[k] > weights[largest]) largest = k;
    }
    b[0] = bones[largest];
  }
  // Three passes of neighbour swaps are enough to sort four weights, and equal ones keep their
  // order. The first then takes the rounding loss: 0.5, 0.3 and 0.2 truncate to 16383, 9830 and
  // 6553, so it becomes 32767 - 16383 = 16384.
  for (int pass = 0; pass < 3; ++pass) {
    for (int k = 0; k < 3; ++k) {
      if (q[k] < q[k + 1]) {
        std::swap(q[k], q[k + 1]);
        std::swap(b[k], b[k + 1]);
      }
    }
  }
  // Weights summing to more than one leave nothing for the first.
  q[0] = std::max(0, CpuSkinData::kWeightOne - q[1] - q[2] - q[3]);
  for (int k = 0; k < 4; ++k) {
    outWeights[k] = static_cast<std::uint16_t>(q[k]);
    outBones[k] = b[k];
  }
}

bool BuildCpuSkinData(std::uint16_t* indices, std::int32_t indexCount, CpuSkinInputVertex_s* vertices,
                      std::int32_t vertexCount, std::vector<std::uint16_t>& remap, CpuSkinData& data) {
  if (!vertices || vertexCount <= 0 || vertexCount > 65535 || indexCount < 0 || (indexCount > 0 && !indices))
    return false;

  std::vector<std::array<std::uint16_t, 4>> weights(static_cast<std::size_t>(vertexCount));
  std::vector<std::array<std::uint8_t, 4>> bones(static_cast<std::size_t>(vertexCount));
  float largest = 0.0f;
  for (std::int32_t v = 0; v < vertexCount; ++v) {
    quantiseSkinWeights(vertices[v].weights, vertices[v].bones, weights[v].data(), bones[v].data());
    // std::max keeps its first argument when the second is not a number, so such a coordinate does
    // not affect the scale; an infinite one is refused below.
    for (float coordinate : vertices[v].position) largest = std::max(largest, std::fabs(coordinate));
  }
  // A mesh at the origin has no scale; its stencil shadow is skipped.
  if (!(largest > 0.0f) || !std::isfinite(largest)) return false;
  const float scale = 32767.0f / largest;

  std::vector<std::vector<Influence>> perBone(256);
  for (std::int32_t v = 0; v < vertexCount; ++v) {
    // Every vertex lands in at least one list, since a first weight of 0 means the other three
    // reach 32767. So order ends up with vertexCount entries and no vertex stays unplaced.
    for (int k = 0; k < 4; ++k) {
      if (weights[v][k] != 0) perBone[bones[v][k]].push_back({v, weights[v][k]});
    }
  }

  std::vector<std::uint16_t> outputIndex(static_cast<std::size_t>(vertexCount), kUnplaced);
  std::vector<std::int32_t> order;
  order.reserve(static_cast<std::size_t>(vertexCount));
  std::vector<CpuSkinUnit_s> program;
  for (std::uint32_t bone = 0; bone < perBone.size(); ++bone) {
    const std::vector<Influence>& list = perBone[bone];
    if (list.empty()) continue;
    std::vector<Influence> placed, fresh;
    // The split comes before this bone hands out indices, or its own new vertices would count as
    // placed. If bone 0 moves vertices 0 and 2, and bone 3 moves 1 and 2, bone 0 places them at 0
    // and 1; bone 3 then finds vertex 2 at index 1 and places vertex 1 at base 2.
    for (const Influence& entry : list) (outputIndex[entry.vertex] != kUnplaced ? placed : fresh).push_back(entry);
    const std::uint16_t base = static_cast<std::uint16_t>(order.size());
    for (const Influence& entry : fresh) {
      outputIndex[entry.vertex] = static_cast<std::uint16_t>(order.size());
      order.push_back(entry.vertex);
    }
    program.push_back({{static_cast<std::uint16_t>(bone), static_cast<std::uint16_t>(placed.size()),
                        static_cast<std::uint16_t>(fresh.size()), base}});
    appendBlocks(program, placed, vertices, outputIndex, scale, true);
    appendBlocks(program, fresh, vertices, outputIndex, scale, false);
  }
  // A group header cannot be mistaken for this unit, because its first word is a bone number of at
  // most 255.
  program.push_back({{CpuSkinData::kEnd, CpuSkinData::kEnd, CpuSkinData::kEnd, CpuSkinData::kEnd}});

  for (std::int32_t i = 0; i < indexCount; ++i) {
    // An index outside the vertex range is left as it is, which keeps the table lookup in bounds.
    if (indices[i] < vertexCount) indices[i] = outputIndex[indices[i]];
  }
  const std::int32_t triangleCount = indexCount / 3;
  std::vector<std::array<std::uint16_t, 3>> triangles(static_cast<std::size_t>(triangleCount));
  for (std::int32_t t = 0; t < triangleCount; ++t)
    triangles[t] = {indices[3 * t], indices[3 * t + 1], indices[3 * t + 2]};
  // Whole triangles are sorted after the rewrite; the corners within one keep their order, and so
  // does its winding.
  std::sort(triangles.begin(), triangles.end());

  // The copy goes through a second array because writing in place would overwrite vertices that
  // are still to be read.
  std::vector<CpuSkinInputVertex_s> reordered;
  reordered.reserve(order.size());
  for (std::int32_t v : order) reordered.push_back(vertices[v]);
  std::copy(reordered.begin(), reordered.end(), vertices);

  remap = std::move(outputIndex);
  data.program = std::move(program);
  data.vertexCount = vertexCount;
  data.triangles.clear();
  for (const auto& triangle : triangles) data.triangles.insert(data.triangles.end(), triangle.begin(), triangle.end());
  data.scale = scale;
  data.invScale = 1.0f / scale;
  return true;
}

}  // namespace qvl
