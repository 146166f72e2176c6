/*
 * Keeps the live point lights filed in a hashed grid of cells, so that the lights near a box can
 * be found without testing all of them. Update files each light under every cell its box touches
 * and records that box in gridBounds; Query collects the lights from the cells of the asked box.
 * Unfiling finds the entries again from gridBounds, so that field must always match what was
 * filed.
 */
#include "engine/graphics/PointLightingComponentPool.h"

#include <algorithm>
#include <new>

namespace qvl {

namespace {

// Squared distance a corner of a light's box may move before it is refiled.
constexpr float kRefileTolerance = 0.001f;

float squaredDistance(const Vector3_s& a, const Vector3_s& b) {
  const Vector3_s d{a.x - b.x, a.y - b.y, a.z - b.z};
  return dot(d, d);
}

}  // namespace

PointLightingComponentPool_c::PointLightingComponentPool_c()
    : ComponentPool_c(sizeof(PointLight_c)) {
  m_grid.SetCellSize(kCellSize, 1.0f / kCellSize);
}

PointLightingComponentPool_c& PointLightingComponentPool_c::Instance() {
  static PointLightingComponentPool_c pool;
  return pool;
}

Component_c* PointLightingComponentPool_c::Construct(void* slot) {
  return new (slot) PointLight_c();
}

std::int32_t PointLightingComponentPool_c::GetActiveCount() const {
  return GetLive() ? GetLive()->Count() : 0;
}

// Only x and y choose the cells, so lights at different heights share them and a query does not
// separate them by z.
void PointLightingComponentPool_c::CollectKeys(const Aabb_c& box,
                                               Vector_c<std::uint32_t>& keys) const {
  keys.RemoveAll();
  m_grid.CollectCells(box.m_min.x, box.m_min.y, box.m_max.x, box.m_max.y, keys);
}

void PointLightingComponentPool_c::File(PointLight_c* light, const Aabb_c& box) {
  CollectKeys(box, m_keys);
  // The mask picks a bucket correctly only if kBucketCount is a power of two. Different cells can
  // share a bucket, so the full key is stored with the light.
  for (std::uint32_t key : m_keys) m_buckets[key & (kBucketCount - 1)].PushBack({light, key});
}

// The box must be the one the light was filed with; another box gives other keys and would leave
// entries behind.
void PointLightingComponentPool_c::Unfile(PointLight_c* light, const Aabb_c& box) {
  CollectKeys(box, m_keys);
  for (std::uint32_t key : m_keys) {
    Vector_c<Entry_s>& bucket = m_buckets[key & (kBucketCount - 1)];
    for (std::int32_t i = 0; i < bucket.Count(); ++i) {
      if (bucket[i].light == light && bucket[i].key == key) {
        bucket[i] = bucket.Back();
        bucket.Erase(bucket.end() - 1);
        break;
      }
    }
  }
}

void PointLightingComponentPool_c::Query(const Aabb_c& box,
                                         std::vector<const PointLight_c*>& lights) const {
  CollectKeys(box, m_keys);
  const std::size_t first = lights.size();
  for (std::uint32_t key : m_keys) {
    for (const Entry_s& entry : m_buckets[key & (kBucketCount - 1)]) {
      if (entry.key == key) lights.push_back(entry.light);
    }
  }
  // Creation order, never storage order, decides which lights come first.
  const auto bySerial = [](const PointLight_c* a, const PointLight_c* b) {
    return a->GetSerial() < b->GetSerial();
  };
  // A light is found once for each cell it shares with the box; sorting puts these repeats side by
  // side, as unique needs. Lights already in the caller's list are left alone.
  std::sort(lights.begin() + static_cast<std::ptrdiff_t>(first), lights.end(), bySerial);
  lights.erase(std::unique(lights.begin() + static_cast<std::ptrdiff_t>(first), lights.end()),
               lights.end());
}

void PointLightingComponentPool_c::RemoveActive(Component_c* component) {
  PointLight_c* light = static_cast<PointLight_c*>(component);
  // The entries must go before the base class takes the light back, or the buckets would keep
  // pointing at it.
  if (light->IsFiled()) Unfile(light, light->gridBounds);
  ComponentPool_c::RemoveActive(component);
}

void PointLightingComponentPool_c::Shutdown() {
  for (Vector_c<Entry_s>& bucket : m_buckets) bucket.Clear();
  ComponentPool_c::Shutdown();
}

void PointLightingComponentPool_c::Update(float /*dt*/) {
  if (!GetLive()) return;
  for (Component_c* component : *GetLive()) {
    PointLight_c* light = static_cast<PointLight_c*>(component);
    const Vector3_s reach{light->radius, light->radius, light->radius};
    const Aabb_c box({light->position.x - reach.x, light->position.y - reach.y,
                      light->position.z - reach.z},
                     {light->position.x + reach.x, light->position.y + reach.y,
                      light->position.z + reach.z});
    // Compares with the filed box, not the last frame's, so slow drift adds up until it counts. A
    // shift of 0.02 gives 0.0004 and is ignored; 0.04 gives 0.0016 and refiles the light.
    if (squaredDistance(box.m_min, light->gridBounds.m_min) <= kRefileTolerance &&
        squaredDistance(box.m_max, light->gridBounds.m_max) <= kRefileTolerance) {
      continue;
    }
    // The old entries are removed while gridBounds still holds the old box; it is overwritten only
    // after the new filing.
    if (light->IsFiled()) Unfile(light, light->gridBounds);
    File(light, box);
    light->gridBounds = box;
  }
}

}  // namespace qvl
