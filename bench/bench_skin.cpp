// deps: vorsk_engine_graphics
// CPU skinning of eight units of 3,000 vertices with four influences each on
// 40 bones: the four-wide path against the one-entry-at-a-time loop over
// the same program (goal: at most 0.5), with the time per vertex in the
// "per_vertex" counter. Also the silhouettes of the eight skinned stencil
// meshes for three lights, in microseconds per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/graphics/CpuSkinData.h"
#include "engine/graphics/CpuSkinning.h"
#include "engine/graphics/StencilMesh.h"

namespace {

using namespace qvl;

constexpr int kUnits = 8;
// Bone numbers are stored in 8 bits and each vertex takes four consecutive ones, so this must stay
// between 4 and 256.
constexpr int kBones = 40;
constexpr int kRings = 60;
// The product must not pass 65,536, since buildUnit casts vertex numbers to 16 bits.
constexpr int kSegments = 50;  // kRings x kSegments = 3,000 vertices

// A closed torus standing on its side, each vertex on the four bones
// nearest its height, as a body's vertices are.
struct Unit {
  CpuSkinData data;
  std::vector<std::uint16_t> indices;
  std::vector<CpuSkinInputVertex_s> vertices;
  std::vector<Matrix44_s> pose;
  // Eight 16-bit values per skinned vertex, overwritten by each skinning call.
  std::vector<std::int16_t> output;
  StencilMesh_c stencil;
};

// The seed changes only the weights and the bend; positions and indices come out alike for each
// unit.
void buildUnit(Unit& unit, int seed) {
  std::mt19937 random(static_cast<std::uint32_t>(seed));
  std::uniform_real_distribution<float> unitRange(0.0f, 1.0f);
  for (int r = 0; r < kRings; ++r) {
    const float a = 6.2831853f * static_cast<float>(r) / kRings;
    for (int s = 0; s < kSegments; ++s) {
      const float b = 6.2831853f * static_cast<float>(s) / kSegments;
      // The radius runs from 0.4 to 0.8, which keeps the height between 0.1 and 1.7.
      const float radius = 0.6f + 0.2f * std::cos(b);
      CpuSkinInputVertex_s v{};
      v.position[0] = radius * std::cos(a);
      v.position[1] = 0.9f + radius * std::sin(a);
      v.position[2] = 0.2f * std::sin(b);
      // Height 0.9 gives 0.9 / 1.8 * 36 = 18, so bones 18 to 21. The cap at 36 keeps first + 3
      // within the last bone, 39.
      const int first = std::min(kBones - 4, static_cast<int>(v.position[1] / 1.8f * (kBones - 4)));
      float weights[4], sum = 0.0f;
      // The 0.1 floor leaves no influence at zero and keeps the sum well away from zero for the
      // division below.
      for (float& w : weights) sum += (w = 0.1f + unitRange(random));
      for (int k = 0; k < 4; ++k) {
        v.bones[k] = static_cast<std::uint8_t>(first + k);
        v.weights[k] = weights[k] / sum;
      }
      unit.vertices.push_back(v);
    }
  }
  for (int r = 0; r < kRings; ++r) {
    for (int s = 0; s < kSegments; ++s) {
      // The modulo joins the last ring and segment to the first without duplicate seam vertices:
      // at(60, 50) is vertex 0, at(1, 2) is 52.
      const auto at = [](int ring, int segment) {
        return static_cast<std::uint16_t>((ring % kRings) * kSegments + segment % kSegments);
      };
      // Both triangles of a quad wind the same way, so their shared diagonal is walked once in
      // each direction.
      unit.indices.insert(unit.indices.end(), {at(r, s), at(r + 1, s), at(r + 1, s + 1)});
      unit.indices.insert(unit.indices.end(), {at(r, s), at(r + 1, s + 1), at(r, s + 1)});
    }
  }
  std::vector<std::uint16_t> remap;
  // Has to come before the stencil build and the output sizing, which both read data.vertexCount.
  BuildCpuSkinData(unit.indices.data(), static_cast<std::int32_t>(unit.indices.size()),
                   unit.vertices.data(), static_cast<std::int32_t>(unit.vertices.size()), remap,
                   unit.data);
  unit.stencil.BuildStencilMesh(unit.indices.data(), static_cast<std::int32_t>(unit.indices.size()),
                                unit.vertices[0].position, unit.data.vertexCount, 8,
                                StencilMesh_c::kWeldVertices);
  // A gentle bend: each bone turned a little about z and shifted.
  unit.pose.resize(kBones);
  for (int bone = 0; bone < kBones; ++bone) {
    const float angle = 0.01f * static_cast<float>(bone + seed);
    Matrix44_s& m = unit.pose[bone];
    m.m[0][0] = std::cos(angle);
    m.m[0][1] = std::sin(angle);
    m.m[1][0] = -std::sin(angle);
    m.m[1][1] = std::cos(angle);
    m.m[3][0] = 0.01f * static_cast<float>(bone);
  }
  unit.output.resize(8 * static_cast<std::size_t>(unit.data.vertexCount));
}

// Built once, on the first call, and shared by the benchmarks here, so both skinning paths get
// identical input. Callers fetch it before their timed loop, which keeps the building out of the
// measurement.
std::vector<Unit>& units() {
  static std::vector<Unit> all = [] {
    std::vector<Unit> made(kUnits);
    for (int i = 0; i < kUnits; ++i) buildUnit(made[i], i);
    return made;
  }();
  return all;
}

template <void (*Skin)(const CpuSkinData&, std::int16_t*, const Matrix44_s*, std::int32_t)>
void SkinUnits(benchmark::State& state) {
  std::vector<Unit>& all = units();
  for (auto _ : state) {
    // One iteration skins all eight units, the count that per_vertex divides by: at 3,000 vertices
    // each, 240 us an iteration would read as 10 ns.
    for (Unit& unit : all) Skin(unit.data, unit.output.data(), unit.pose.data(), kBones);
    benchmark::DoNotOptimize(all.back().output.data());
  }
  // Seconds per vertex, printed with its prefix (ns).
  state.counters["per_vertex"] = benchmark::Counter(
      static_cast<double>(kUnits) * all[0].data.vertexCount,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Silhouettes(benchmark::State& state) {
  std::vector<Unit>& all = units();
  AffineMatrix_s world;
  for (Unit& unit : all) {
    // Skinning and the stencil update happen once, ahead of the loop, so only the silhouette
    // building is timed.
    SkinVertices(unit.data, unit.output.data(), unit.pose.data(), kBones);
    // The skinned output is in scaled 16-bit integers; the diagonal brings it back to model units,
    // set anew from each unit's own data.
    for (int k = 0; k < 3; ++k) world.m[k][k] = unit.data.invScale;
    unit.stencil.UpdateFromSkin(world, unit.data.triangles.data(),
                                static_cast<std::int32_t>(unit.data.triangles.size()), nullptr,
                                unit.output.data());
  }
  const Vector4_s lights[3] = {{3, 4, -2, 1}, {-5, 2, 1, 1}, {0.3f, 0.9f, 0.2f, 0}};
  // Room for six indices, two triangles, on every edge. The first unit's edge count serves for all
  // because they share one shape.
  std::vector<std::uint16_t> out(6 * static_cast<std::size_t>(all[0].stencil.GetEdges().Count()));
  std::int64_t written = 0;
  for (auto _ : state) {
    for (Unit& unit : all) {
      // Each call writes from the start of the same buffer; only the index counts add up.
      for (const Vector4_s& light : lights)
        written +=
            unit.stencil.BuildSilhouette(out.data(), static_cast<std::int32_t>(out.size()), light);
    }
    benchmark::DoNotOptimize(out.data());
  }
  // The total is averaged over iterations, giving the indices of one frame's 24 silhouettes.
  state.counters["indices"] =
      benchmark::Counter(static_cast<double>(written), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(SkinUnits<SkinVertices>)->Name("skin_8_units/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(SkinUnits<SkinVerticesScalar>)->Name("skin_8_units/base")->Unit(benchmark::kMicrosecond);
BENCHMARK(Silhouettes)->Name("silhouettes_8_meshes_3_lights")->Unit(benchmark::kMicrosecond);
