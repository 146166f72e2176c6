// deps: vorsk_game_presentation_walls vorsk_game_presentation_effects vorsk_game_presentation_overlays vorsk_game_presentation_scene vorsk_game_sim vorsk_engine_graphics vorsk_engine_files vorsk_engine_core vorsk_mesh_writer
// The wall renderer on a level of the large preset's size (1400 x 1200)
// with rooms, corridors and low walls on a grid, its wall-panel meshes
// loaded from memory: the first hand-off with the rebuild that places every
// piece, beside the goal of 20 ms; an identical hand-off of 1,000 records
// (goal 50 us) against FNV-1 over the same bytes (ratio goal at most 1.2)
// and a hand-off with one changed record (goal 1,000 us); 10,000 rays of
// 1,200 against the drawn walls (goal 5 ms) against testing every item's
// four edges (ratio goal at most 0.2); the best trimming of overlapping
// groups of 5 to 8 rectangles (goal 10 ms each) with the largest group the
// level makes; the visibility fan of 500 rectangles (2,004 sides) built,
// finished and read, against a sweep of 3,600 rays over the same sides
// (goal 1,000 us, ratio goal at most 0.25); and the floor and the floor
// shading texture (goals 5 ms and 1 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/components/ComponentSystem.h"
#include "engine/components/Object.h"
#include "engine/components/TransformComponent.h"
#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/math/Random.h"
#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/VisualEffects.h"
#include "game/presentation/walls/VisibilityFan.h"
#include "game/presentation/walls/WallRecords.h"
#include "game/presentation/walls/WallRenderer.h"
#include "game/presentation/walls/WallRuns.h"
#include "game/presentation/walls/WallsEffect.h"
#include "platform/gfx/NullDevice.h"
#include "tools/vorsk-mesh/WallPanels.h"

namespace {

using namespace qvl;

// Box coordinates use the same units as these sizes. largeLevel steps by 280 and 240, so the level
// holds a grid of 5 by 5 rooms.
constexpr int kWidth = 1400;
constexpr int kHeight = 1200;

// Gives the box, the parent box and the uncut box the same four numbers and one height class, so
// the record describes a wall with nothing cut away. The order is x0, x1, y0, y1, not two corner
// points.
WallRenderRecord record(std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1, std::int32_t c) {
  WallRenderRecord r{};
  const std::int32_t rect[4] = {x0, x1, y0, y1};
  for (int i = 0; i < 4; ++i) r.box[i] = r.parent[i] = r.uncut[i] = rect[i];
  r.heightClass = r.parentHeightClass = r.uncutHeightClass = c;
  return r;
}

// Rooms of 200 x 200 on a grid, their sides tall walls with a door gap,
// crossing at the corners, and low walls and blocks in the corridors.
std::vector<WallRenderRecord> largeLevel() {
  // Each of the 25 grid cells adds seven fixed records and perhaps an eighth, so the level has
  // between 175 and 200 records.
  std::vector<WallRenderRecord> records;
  Random_c random(1400, 1200);
  for (int x = 0; x < kWidth; x += 280) {
    for (int y = 0; y < kHeight; y += 240) {
      records.push_back(record(x, x + 200, y, y + 8, 2));
      // The far side comes in two parts, x to x + 80 and x + 130 to x + 200, which leaves a door
      // gap of 50.
      records.push_back(record(x, x + 80, y + 192, y + 200, 2));
      records.push_back(record(x + 130, x + 200, y + 192, y + 200, 2));
      // The two side walls reach 2 units past the room on each end and outward, so they overlap
      // the front and back walls at the corners. Those overlaps give the renderer groups to trim.
      // In the first column and row the boxes start at -2, just outside the level.
      records.push_back(record(x - 2, x + 6, y - 2, y + 202, 2));
      records.push_back(record(x + 194, x + 202, y - 2, y + 202, 2));
      // Rooms are 200 wide on a step of 280, so x + 200 to x + 280 is corridor. Both height class
      // 1 records of this pair stand inside that strip and touch no room wall.
      records.push_back(record(x + 220, x + 226, y + 20, y + 120, 1));
      records.push_back(record(x + 230, x + 260, y + 150, y + 180, 1));
      if (random.NextInt(2) == 0) records.push_back(record(x + 60, x + 140, y + 90, y + 96, 1));
    }
  }
  return records;
}

// The fixture the benchmarks of the wall renderer share: mesh files in memory, the engine systems,
// one object with a renderable, the walls effect and the level. The constructor's order matters:
// the mesh files are written and mounted before the systems and the effect are created.
struct Scene {
  Scene() {
    // An existing mount manager is reused, and one is created only when GetInstance gives null.
    MountManager_c* mounts = MountManager_c::GetInstance();
    if (!mounts) mounts = MountManager_c::Create();
    files.CreateDirectory("Meshes");
    files.CreateDirectory("Meshes/WallPanels");
    for (const vorskmesh::File& file : vorskmesh::wallPanelMeshes()) {
      // The stream is destroyed at the end of each pass, so every mesh file is finished with
      // before the file system is mounted.
      std::unique_ptr<Stream_c> out(files.OpenWrite(("Meshes/WallPanels/" + file.name).c_str(), false, 0));
      out->Write(file.bytes.data(), static_cast<std::int32_t>(file.bytes.size()));
    }
    // The mount is given the address of a member, so the Scene has to stay at one place while it
    // is mounted. scene() holds it in a static for that reason.
    mounts->Mount("/", &files, true);
    config = ConfigSystem_c::Create();
    resources = ResourceSystem_c::Create();
    components = ComponentSystem_c::Create();
    graphics.reset(D3DGraphicsSystem_c::Create(gfx::NullDevice::Create(false)));
    effects = CreateVisualEffects(nullptr);
    holder = std::make_unique<Object_c>();
    // Both components are added before InitialiseComponents runs, and the renderable is ready
    // before the effect is attached to it.
    holder->AddComponent(TransformComponent_c::Pool_t::Instance().GetTypeId());
    renderable = static_cast<RenderableComponent_c*>(
        holder->AddComponent(RenderableComponent_c::Pool_t::Instance().GetTypeId()));
    holder->InitialiseComponents();
    const float white[3][3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    walls = std::make_unique<WallsEffect_c>(white);
    walls->AttachRenderable(renderable);
    renderer = WallRenderer_c::GetInstance();
    level = largeLevel();
  }
  ConfigSystem_c* config = nullptr;
  ResourceSystem_c* resources = nullptr;
  ComponentSystem_c* components = nullptr;
  std::unique_ptr<D3DGraphicsSystem_c> graphics;
  VisualEffects_c* effects = nullptr;
  std::unique_ptr<Object_c> holder;
  RenderableComponent_c* renderable = nullptr;
  std::unique_ptr<WallsEffect_c> walls;
  WallRenderer_c* renderer = nullptr;
  RamFileSystem_c files;
  std::vector<WallRenderRecord> level;
};

// The static is built on the first call, which the benchmarks make outside their timed loops, so
// the setup is not measured. Afterwards they share one renderer with whatever the previous
// benchmark left in it, which is why each user of the renderer calls Reset before its first
// publish.
Scene& scene() {
  static Scene s;
  return s;
}

// Callers pass true for the first hand-off after a Reset and false for the repeats that follow it.
// The records take effect in these benchmarks through the Update call made after each publish.
void publish(const std::vector<WallRenderRecord>& records, bool initial) {
  publishWallRecords(records.data(), static_cast<int>(records.size()), initial);
}

void HandOffAndRebuild(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    // Reset is inside the timed loop so that every pass is a first hand-off. Without it, later
    // passes would send records the renderer already has and measure the unchanged case instead.
    s.renderer->Reset();
    publish(s.level, true);
    s.renderer->Update(0.0f);
    benchmark::DoNotOptimize(s.renderer->GetItems().data());
  }
  // The pieces are counted once, after timing, from the items the last pass left behind.
  std::size_t pieces = 0;
  for (const WallItem& item : s.renderer->GetItems()) pieces += item.pieces.size();
  state.counters["records"] = static_cast<double>(s.level.size());
  state.counters["pieces"] = static_cast<double>(pieces);
  state.counters["goal_ms"] = 20;
}

// Lays out 40 columns by 25 rows of walls 30 long and 6 deep. Steps of 35 and 48 leave gaps of 5
// and 42, so no two overlap and no trimming mixes into the hand-off timings. The last one, i =
// 999, starts at 1365, 1152 and still fits the level.
std::vector<WallRenderRecord> thousandRecords() {
  std::vector<WallRenderRecord> records;
  for (int i = 0; i < 1000; ++i) {
    const int x = (i % 40) * 35, y = (i / 40) * 48;
    records.push_back(record(x, x + 30, y, y + 6, 2));
  }
  return records;
}

void IdenticalHandOffOurs(benchmark::State& state) {
  Scene& s = scene();
  const std::vector<WallRenderRecord> records = thousandRecords();
  // The first hand-off and its rebuild happen before the loop, so the timed passes only send bytes
  // equal to the ones already handed over.
  s.renderer->Reset();
  publish(records, true);
  s.renderer->Update(0.0f);
  for (auto _ : state) {
    publish(records, false);
    s.renderer->Update(0.0f);
  }
  state.counters["goal_us"] = 50;
}

void IdenticalHandOffBase(benchmark::State& state) {
  const std::vector<WallRenderRecord> records = thousandRecords();
  for (auto _ : state) {
    // FNV-1 multiplies first and then mixes in the byte; swapping the two steps would make it
    // FNV-1a. The unsigned product wraps at 32 bits, as the hash needs. Each step depends on the
    // previous one, so the bytes are taken strictly one at a time.
    std::uint32_t hash = 0x811C9DC5u;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(records.data());
    for (std::size_t i = 0; i < records.size() * sizeof(WallRenderRecord); ++i)
      hash = (hash * 16777619u) ^ bytes[i];
    benchmark::DoNotOptimize(hash);
  }
}

void OneChangedRecord(benchmark::State& state) {
  Scene& s = scene();
  std::vector<WallRenderRecord> records = thousandRecords();
  s.renderer->Reset();
  publish(records, true);
  s.renderer->Update(0.0f);
  bool shrunk = false;
  for (auto _ : state) {
    // The flag flips before the publish, so every pass differs from the one before it, including
    // the first pass against the hand-off made above the loop.
    shrunk = !shrunk;
    // Record 500 spans x from 700 to 730. Its box ends at 720 and 730 in turn, while the uncut box
    // stays at 730, so the change looks like a cut being made and undone.
    records[500].box[1] = records[500].uncut[1] - (shrunk ? 10 : 0);
    publish(records, false);
    s.renderer->Update(0.0f);
  }
  state.counters["goal_us"] = 1000;
}

// Origins lie anywhere in the level, even inside walls. Directions have length 1, so a ray length
// of 1,200 is a distance in level units. Both ray benchmarks call this function to get their
// queries.
std::vector<std::pair<Point2_s, Point2_s>> rays() {
  std::vector<std::pair<Point2_s, Point2_s>> out;
  Random_c random(7, 11);
  for (int i = 0; i < 10000; ++i) {
    const float a = random.NextFloat(6.2831853f);
    out.push_back({{random.NextFloat(kWidth), random.NextFloat(kHeight)}, {std::cos(a), std::sin(a)}});
  }
  return out;
}

void RayCastOurs(benchmark::State& state) {
  Scene& s = scene();
  s.renderer->Reset();
  publish(s.level, true);
  s.renderer->Update(0.0f);
  const auto queries = rays();
  for (auto _ : state) {
    float sum = 0.0f;
    // A result above 1e30 counts as a miss, so the sum is the number of rays that hit. It exists
    // to keep the casts from being optimised away.
    for (const auto& [origin, direction] : queries) sum += s.renderer->RayCast(origin, direction, 1200.0f) > 1e30f ? 0.0f : 1.0f;
    benchmark::DoNotOptimize(sum);
  }
  state.counters["goal_ms"] = 5;
}

void RayCastBase(benchmark::State& state) {
  Scene& s = scene();
  s.renderer->Reset();
  publish(s.level, true);
  s.renderer->Update(0.0f);
  const auto queries = rays();
  for (auto _ : state) {
    float sum = 0.0f;
    for (const auto& [o, d] : queries) {
      // The best value is a fraction of the ray, not a distance: 0.5 means a hit 600 units away.
      // It stays at 1e38 when nothing is hit.
      float best = 1e38f;
      const float ex = o.x + d.x * 1200.0f, ey = o.y + d.y * 1200.0f;
      for (const WallItem& item : s.renderer->GetItems()) {
        const WallRect_s& r = item.shown;
        const float x0 = static_cast<float>(r.minX), x1 = static_cast<float>(r.maxX);
        const float y0 = static_cast<float>(r.minY), y1 = static_cast<float>(r.maxY);
        // The four sides run round the rectangle, each starting where the previous one ended.
        const float edges[4][4] = {{x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x0, y1}, {x0, y1, x0, y0}};
        for (const auto& e : edges) {
          const float rx = ex - o.x, ry = ey - o.y, sx = e[2] - e[0], sy = e[3] - e[1];
          const float den = rx * sy - ry * sx;
          // The cross product is zero when ray and side are parallel or the side has no length.
          // Skipping it avoids a division by zero.
          if (den == 0.0f) continue;
          const float qx = e[0] - o.x, qy = e[1] - o.y;
          // Here t is the place along the ray and u the place along the side. A ray from (0, 50)
          // along x against a side from (300, 0) to (300, 100) gives den = 1200 * 100 = 120000, t
          // = 30000 / 120000 = 0.25 and u = 60000 / 120000 = 0.5, a hit at 300 units.
          const float t = (qx * sy - qy * sx) / den, u = (qx * ry - qy * rx) / den;
          if (t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f) best = std::min(best, t);
        }
      }
      sum += best;
    }
    benchmark::DoNotOptimize(sum);
  }
}

void Trimming(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  std::vector<WallRect_s> group;
  for (int i = 0; i < members; ++i) {
    // Crossing walls along x and y around one corner.
    if (i % 2 == 0) group.push_back({0, 200 + 10 * i, 20 * i, 20 * i + 8, 2});
    else group.push_back({20 * i, 20 * i + 8, -10, 200 + 10 * i, 2});
  }
  for (auto _ : state) {
    // Every pass trims a fresh copy, so none starts from rectangles already trimmed. The copy is
    // part of the measured time.
    std::vector<WallRect_s> copy = group;
    trimOverlappingGroup(copy);
    benchmark::DoNotOptimize(copy.data());
  }
  // The largest overlapping group of the level.
  std::vector<WallRect_s> rects;
  for (const WallRenderRecord& r : scene().level) rects.push_back({r.uncut[0], r.uncut[1], r.uncut[2], r.uncut[3], r.uncutHeightClass});
  int largest = 0;
  for (const WallRect_s& p : rects) {
    int count = 0;
    // Counts the rectangle itself and those that overlap it directly; rectangles reached only
    // through a chain of others are not added. The identity test compares addresses, so two equal
    // records still count as two.
    for (const WallRect_s& q : rects) count += (&p == &q || wallRectsOverlap(p, q)) ? 1 : 0;
    largest = std::max(largest, count);
  }
  state.counters["level_largest_group"] = largest;
  state.counters["goal_ms"] = 10;
}

std::vector<std::pair<Point2_s, Point2_s>> fanSides() {
  std::vector<std::pair<Point2_s, Point2_s>> sides;
  const auto rect = [&](float x0, float y0, float x1, float y1) {
    sides.push_back({{x0, y0}, {x1, y0}});
    sides.push_back({{x1, y0}, {x1, y1}});
    sides.push_back({{x1, y1}, {x0, y1}});
    sides.push_back({{x0, y1}, {x0, y0}});
  };
  // The outer rectangle encloses all the others, so a ray from the viewpoint ends on a side in any
  // direction. With the 500 inner ones it makes 501 * 4 = 2,004 sides.
  rect(-6, -6, kWidth + 6, kHeight + 6);
  Random_c random(500, 3);
  for (int i = 0; i < 500; ++i) {
    float x = random.NextFloat(kWidth - 60), y = random.NextFloat(kHeight - 60);
    // Keeps the viewpoint (700, 600) outside every rectangle. Sides are at most 60 long, so one
    // starting at x = 630 or less ends by 690. One starting at 650, 580 is moved to x = 790, past
    // the viewpoint.
    if (std::fabs(x - 700) < 70 && std::fabs(y - 600) < 70) x += 140;
    rect(x, y, x + 10 + random.NextFloat(50), y + 10 + random.NextFloat(50));
  }
  return sides;
}

void FanOurs(benchmark::State& state) {
  const auto sides = fanSides();
  for (auto _ : state) {
    // The fan is built anew in each pass, in the order it is used: all segments, then Finish, then
    // Extract. The viewpoint has to match the one in FanBase and the clear area kept by fanSides.
    VisibilityFan_c fan({700.0f, 600.0f});
    for (const auto& [a, b] : sides) fan.AddSegment(a, b);
    fan.Finish();
    std::vector<VisibilityFan_c::FanPoint> points;
    fan.Extract(-1.0f, 1.0f, points);
    benchmark::DoNotOptimize(points.data());
  }
  state.counters["sides"] = static_cast<double>(sides.size());
  state.counters["goal_us"] = 1000;
}

void FanBase(benchmark::State& state) {
  const auto sides = fanSides();
  const Point2_s o{700.0f, 600.0f};
  for (auto _ : state) {
    float sum = 0.0f;
    for (int k = 0; k < 3600; ++k) {
      // Steps of a tenth of a degree make a full turn in 3,600 rays. Each ray tests all 2,004
      // sides, about 7.2 million tests a pass.
      const float a = static_cast<float>(k) * 6.2831853f / 3600.0f;
      const float dx = std::cos(a), dy = std::sin(a);
      float best = 1e38f;
      for (const auto& [p, q] : sides) {
        const float ex = q.x - p.x, ey = q.y - p.y;
        const float den = dx * ey - dy * ex;
        if (den == 0.0f) continue;
        const float qx = p.x - o.x, qy = p.y - o.y;
        const float t = (qx * ey - qy * ex) / den, u = (qx * dy - qy * dx) / den;
        // There is no upper limit on t because these rays have no end; the direction has length 1,
        // so t is the distance itself.
        if (t >= 0.0f && u >= 0.0f && u <= 1.0f) best = std::min(best, t);
      }
      sum += best;
    }
    benchmark::DoNotOptimize(sum);
  }
}

void BuildFloor(benchmark::State& state) {
  Scene& s = scene();
  s.renderer->Reset();
  publish(s.level, true);
  s.renderer->Update(0.0f);
  // The hand-off and rebuild are done once above, so the loop times only the floor, built again
  // and again from the same walls.
  for (auto _ : state) s.renderer->BuildFloor();
  state.counters["goal_ms"] = 5;
}

void BuildShadingTexture(benchmark::State& state) {
  Scene& s = scene();
  s.renderer->Reset();
  publish(s.level, true);
  s.renderer->Update(0.0f);
  for (auto _ : state) s.renderer->BuildShadingTexture();
  state.counters["goal_ms"] = 1;
}

}  // namespace

BENCHMARK(HandOffAndRebuild)->Name("handoff_and_rebuild_large")->Unit(benchmark::kMillisecond);
BENCHMARK(IdenticalHandOffOurs)->Name("identical_handoff_1000/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(IdenticalHandOffBase)->Name("identical_handoff_1000/base")->Unit(benchmark::kMicrosecond);
BENCHMARK(OneChangedRecord)->Name("one_changed_record")->Unit(benchmark::kMicrosecond);
BENCHMARK(RayCastOurs)->Name("raycast_10000/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(RayCastBase)->Name("raycast_10000/base")->Unit(benchmark::kMillisecond);
// Runs Trimming four times, with 5, 6, 7 and 8 members as range(0).
BENCHMARK(Trimming)->Name("best_trimming")->DenseRange(5, 8)->Unit(benchmark::kMillisecond);
BENCHMARK(FanOurs)->Name("visibility_fan_500/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(FanBase)->Name("visibility_fan_500/base")->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildFloor)->Name("build_floor_large")->Unit(benchmark::kMillisecond);
BENCHMARK(BuildShadingTexture)->Name("build_shading_texture_large")->Unit(benchmark::kMillisecond);
