/*
 * Computes the smoke and tracer geometry afresh from a time, so that no puff or streak is stored
 * between ticks. Start and Update pass an age to Build, which opens the mesh, sets a material for
 * each part, and closes the mesh onto the renderable. In between, BuildPuffs and BuildTracers work
 * out what is alive, allocate exactly that many vertices and indices, fill them and grow the
 * bounds from the vertices written. The camera's axes and the vertex format come from the effects
 * system; without it Build returns before it touches the mesh.
 */
#include "tools/vorsk-view/TestEffect.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/VisualEffects.h"

namespace vorsk_view {

namespace {

using qvl::Vector3_s;

constexpr std::uint32_t kAllLods = 0xF0000000u;
// Puffs rise and drift by these speeds (units a second) and grow from the
// first half size to the first plus the second over their life.
constexpr float kRiseSpeed = 35.0f;
constexpr float kDriftSpeed = 12.0f;
constexpr float kPuffSize = 16.0f;
constexpr float kPuffGrowth = 55.0f;
constexpr float kPuffFadeIn = 0.25f;
constexpr float kPuffAlpha = 1.0f;
// The puff's rim: eight directions round its centre, a step of 45 degrees.
constexpr float kDiagonal = 0.70710678f;
constexpr float kRing[8][2] = {{1.0f, 0.0f},   {kDiagonal, kDiagonal},   {0.0f, 1.0f},
                               {-kDiagonal, kDiagonal}, {-1.0f, 0.0f}, {-kDiagonal, -kDiagonal},
                               {0.0f, -1.0f},  {kDiagonal, -kDiagonal}};
// Each point's puffs are this fraction of an interval out of step with the
// previous point's.
constexpr float kSourceShift = 0.37f;
// A tracer is fired every period and takes the flight time to reach its
// target; its streak is this fraction of the path, the head opaque and the
// tail clear.
constexpr float kTracerPeriod = 1.2f;
constexpr float kTracerFlight = 0.4f;
constexpr float kTracerStreak = 0.3f;
constexpr float kTracerShift = 0.43f;
constexpr float kTracerHalfWidth = 4.0f;
constexpr float kTracerColour[3] = {1.0f, 0.85f, 0.45f};

Vector3_s add(const Vector3_s& a, const Vector3_s& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3_s scale(const Vector3_s& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
Vector3_s lerp(const Vector3_s& a, const Vector3_s& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
Vector3_s cross(const Vector3_s& a, const Vector3_s& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A value in [0, 1) that depends only on the two numbers: the puffs' drift
// and shade, the same in every run.
float unitHash(std::uint32_t a, std::uint32_t b) {
  std::uint32_t h = (a * 0x9E3779B1u) ^ ((b + 0x7F4A7C15u) * 0x85EBCA77u);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // The top 24 bits are kept because a float holds them exactly, so the result stays below 1;
  // converting all 32 could round up to 1.
  return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

void setVertex(TestEffect_c::Vertex_s& vertex, const Vector3_s& position, float u, float v,
               const float (&rgb)[3], float alpha) {
  vertex = {{position.x, position.y, position.z}, {u, v}, {rgb[0], rgb[1], rgb[2], alpha}};
}

// The puffs of one point alive at the time: numbers first to last, each
// emitted at number x interval minus the point's shift.
struct PuffRange_s {
  std::int32_t first;
  std::int32_t last;
};

// A puff lives while its age is at least 0 and less than kPuffLife. The first number is the one
// after the newest puff that has reached its full life. At time 0 with no shift, floor(-3 / 0.5) +
// 1 = -5 and the last is 0, so six puffs are alive from the start: the smoke is already standing
// when the effect begins, and negative numbers are normal.
PuffRange_s puffRange(float time, float shift) {
  return {static_cast<std::int32_t>(
              std::floor((time + shift - TestEffect_c::kPuffLife) / TestEffect_c::kPuffInterval)) +
              1,
          static_cast<std::int32_t>(std::floor((time + shift) / TestEffect_c::kPuffInterval))};
}

}  // namespace

// The materials are looked up once, here, so one that cannot be found now stays undrawn for the
// effect's whole life.
TestEffect_c::TestEffect_c(std::vector<Vector3_s> smokeSources, std::vector<Tracer_s> tracers)
    : m_smokeSources(std::move(smokeSources)),
      m_tracers(std::move(tracers)),
      m_smokeMaterial(qvl::VisualEffects_c::FindMaterial("WallImpactSmoke")),
      m_tracerMaterial(qvl::VisualEffects_c::FindMaterial("BulletTrail")) {}

void TestEffect_c::Start() { Build(GetAge()); }

// The tick's dt is added to the age, so that the geometry shows the end of the tick and not its
// beginning.
void TestEffect_c::Update(float dt) { Build(GetAge() + dt); }

// The draw items refer to the mesh, so they are cleared while the renderable can still be reached,
// before it is detached and the mesh unloaded.
void TestEffect_c::OnKill() {
  if (qvl::RenderableComponent_c* renderable = GetRenderable()) renderable->ClearDrawItems();
  AttachRenderable(nullptr);
  m_mesh.Unload();
}

// A material has to be set before its part allocates, as the vertices go into the segment open at
// that moment. Puffs need the camera's right and up to face it; tracers need its forward, with
// right as the fallback.
void TestEffect_c::Build(float time) {
  qvl::VisualEffects_c* effects = qvl::VisualEffects_c::GetInstance();
  if (!effects) return;
  m_mesh.Begin(true);
  m_mesh.SetVertexDeclaration(effects->GetVertexDeclaration(), false);
  if (m_smokeMaterial) {
    m_mesh.SetMaterial(m_smokeMaterial);
    BuildPuffs(time, effects->GetCameraRight(), effects->GetCameraUp());
  }
  if (m_tracerMaterial) {
    m_mesh.SetMaterial(m_tracerMaterial);
    BuildTracers(time, effects->GetCameraForward(), effects->GetCameraRight());
  }
  m_mesh.End(GetRenderable(), false, kAllLods);
}

// Works in two passes, since the mesh wants the sizes up front: the first counts the live puffs,
// the second writes them. Both must use the same time and shift, or the second would write more or
// fewer puffs than were allocated. One point at time 0 has six puffs, which makes 54 vertices and
// 144 indices.
void TestEffect_c::BuildPuffs(float time, const Vector3_s& right, const Vector3_s& up) {
  std::int32_t count = 0;
  for (std::size_t s = 0; s < m_smokeSources.size(); ++s) {
    const PuffRange_s range =
        puffRange(time, static_cast<float>(s) * kSourceShift * kPuffInterval);
    count += std::max(0, range.last - range.first + 1);
  }
  if (count == 0) return;
  auto* vertices =
      static_cast<Vertex_s*>(m_mesh.Allocate(count * kPuffVertices, count * kPuffQuads * 6));
  if (!vertices) return;

  std::int32_t puff = 0;
  for (std::size_t s = 0; s < m_smokeSources.size(); ++s) {
    const float shift = static_cast<float>(s) * kSourceShift * kPuffInterval;
    const PuffRange_s range = puffRange(time, shift);
    for (std::int32_t n = range.first; n <= range.last; ++n, ++puff) {
      // Rounding in the subtraction can put the age slightly outside the puff's life, which would
      // give a negative alpha; the clamp prevents that.
      const float age = std::clamp(time + shift - static_cast<float>(n) * kPuffInterval, 0.0f,
                                   kPuffLife);
      const float life = age / kPuffLife;
      // A negative number wraps to a large unsigned one, which is well defined and still gives
      // each puff its own key.
      const auto key = static_cast<std::uint32_t>(n);
      // The two hashes take an even and an odd key for each point, so that x and z drift
      // independently, each in [-1, 1). The drift depends on the puff's number and not on the
      // time, so a puff keeps its direction for life.
      const Vector3_s drift{(unitHash(key, 2 * static_cast<std::uint32_t>(s)) - 0.5f) * 2.0f,
                            0.0f,
                            (unitHash(key, 2 * static_cast<std::uint32_t>(s) + 1) - 0.5f) * 2.0f};
      const Vector3_s centre = add(m_smokeSources[s],
                                   add(scale(drift, kDriftSpeed * age), {0.0f, kRiseSpeed * age, 0.0f}));
      const float size = kPuffSize + kPuffGrowth * life;
      // The fade-in is linear over the first quarter second, and the fade-out slow at first and
      // then faster. At age 1.5 the life is 0.5, so the alpha is 1 - 0.25 = 0.75 and the half size
      // 16 + 27.5 = 43.5.
      const float alpha = kPuffAlpha * std::min(1.0f, age / kPuffFadeIn) * (1.0f - life * life);
      const float grey = 0.5f + 0.2f * unitHash(key, 0xFFFFu - static_cast<std::uint32_t>(s));
      const float shade[3] = {grey, grey, grey};

      Vertex_s* fan = vertices + puff * kPuffVertices;
      setVertex(fan[0], centre, 0.5f, 0.5f, shade, alpha);
      for (int k = 0; k < kPuffVertices - 1; ++k) {
        const float along = kRing[k][0];
        const float above = kRing[k][1];
        setVertex(fan[1 + k], add(centre, add(scale(right, size * along), scale(up, size * above))),
                  0.5f + 0.5f * along, 0.5f - 0.5f * above, shade, 0.0f);
      }
      const std::int32_t base = puff * kPuffVertices;
      for (int quad = 0; quad < kPuffQuads; ++quad) {
        const std::int32_t first = base + 1 + 2 * quad;
        // The remainder closes the rim: for the last quad, 2 * 3 + 2 = 8 wraps to 0, so it joins
        // rim vertices 7 and 8 to vertex 1, counted from the puff's base.
        const std::int32_t last = base + 1 + (2 * quad + 2) % (kPuffVertices - 1);
        m_mesh.AddQuadIndices(base, first, first + 1, last);
      }
    }
  }
  AddBounds(vertices, count * kPuffVertices);
}

void TestEffect_c::BuildTracers(float time, const Vector3_s& forward, const Vector3_s& right) {
  struct Streak_s {
    Vector3_s tail;
    Vector3_s head;
  };
  std::vector<Streak_s> streaks;
  for (std::size_t i = 0; i < m_tracers.size(); ++i) {
    // fmod keeps the sign of its first argument, so a negative time gives a negative phase, which
    // the next line moves up by one period.
    const float phase = std::fmod(time + static_cast<float>(i) * kTracerShift, kTracerPeriod);
    // Travelled is in path lengths and runs on past 1, so the tail can catch up with the head at
    // the target. At phase 0.2 it is 0.5 and the streak spans 0.2 to 0.5 of the path; at 0.48 it
    // is 1.2 and spans 0.9 to 1. From about 0.52 on nothing is drawn until the next shot.
    const float travelled = (phase < 0.0f ? phase + kTracerPeriod : phase) / kTracerFlight;
    const float head = std::min(travelled, 1.0f);
    const float tail = std::max(travelled - kTracerStreak, 0.0f);
    if (head <= tail) continue;
    streaks.push_back({lerp(m_tracers[i].from, m_tracers[i].to, tail),
                       lerp(m_tracers[i].from, m_tracers[i].to, head)});
  }
  if (streaks.empty()) return;
  const auto count = static_cast<std::int32_t>(streaks.size());
  auto* vertices = static_cast<Vertex_s*>(m_mesh.Allocate(count * 4, count * 6));
  if (!vertices) return;
  for (std::int32_t i = 0; i < count; ++i) {
    const Streak_s& streak = streaks[static_cast<std::size_t>(i)];
    // Across the path and the view direction, so that the camera sees the
    // quad's face; along the camera's right when it looks down the path.
    Vector3_s side = cross(add(streak.head, scale(streak.tail, -1.0f)), forward);
    const float length = std::sqrt(qvl::dot(side, side));
    // Dividing by the length makes the streak 8 units wide however long it is; the threshold keeps
    // a near-zero length out of the division.
    side = length > 1e-4f ? scale(side, kTracerHalfWidth / length) : scale(right, kTracerHalfWidth);
    Vertex_s* quad = vertices + 4 * i;
    setVertex(quad[0], add(streak.tail, side), 0.0f, 0.0f, kTracerColour, 0.0f);
    setVertex(quad[1], add(streak.head, side), 1.0f, 0.0f, kTracerColour, 1.0f);
    setVertex(quad[2], add(streak.head, scale(side, -1.0f)), 1.0f, 1.0f, kTracerColour, 1.0f);
    setVertex(quad[3], add(streak.tail, scale(side, -1.0f)), 0.0f, 1.0f, kTracerColour, 0.0f);
    m_mesh.AddQuadIndices(4 * i, 4 * i + 1, 4 * i + 2, 4 * i + 3);
  }
  AddBounds(vertices, count * 4);
}

// The box starts inside out, so that the first vertex sets both corners. With no vertices it would
// stay so, which is why the callers return early when they have nothing to draw.
void TestEffect_c::AddBounds(const Vertex_s* vertices, std::int32_t count) {
  qvl::Vector4_s box[2] = {{1e10f, 1e10f, 1e10f, 1.0f}, {-1e10f, -1e10f, -1e10f, 1.0f}};
  for (std::int32_t i = 0; i < count; ++i) {
    const float* p = vertices[i].position;
    box[0] = {std::min(box[0].x, p[0]), std::min(box[0].y, p[1]), std::min(box[0].z, p[2]), 1.0f};
    box[1] = {std::max(box[1].x, p[0]), std::max(box[1].y, p[1]), std::max(box[1].z, p[2]), 1.0f};
  }
  m_mesh.AddBoundsPoints(box, 2);
}

}  // namespace vorsk_view
