// qvl::PointLightingComponentPool_c: the pool of the point lights. Besides
// making them it files each light, by its box on the x-y plane, in a grid of
// 16-unit cells hashed into 256 buckets, so that the lights touching a box
// are found without testing every light.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/components/ComponentPool.h"
#include "engine/core/math/Aabb.h"
#include "engine/core/memory/Vector.h"
#include "engine/graphics/Lights.h"
#include "engine/graphics/SpatialHash.h"

namespace qvl {

class PointLightingComponentPool_c : public ComponentPool_c {
 public:
  static constexpr float kCellSize = 16.0f;
  static constexpr std::int32_t kBucketCount = 256;

  PointLightingComponentPool_c();
  static PointLightingComponentPool_c& Instance();

  // Takes a light out of the grid before it leaves the live list.
  void RemoveActive(Component_c* component) override;
  // Empties the grid, then the base pool.
  void Shutdown() override;
  // Refiles every light whose box moved beyond the tolerance.
  void Update(float dt) override;

  // Appends the lights filed in a cell of the box, each once, in creation
  // order; the caller tests them against the box.
  void Query(const Aabb_c& box, std::vector<const PointLight_c*>& lights) const;
  std::int32_t GetActiveCount() const;

 protected:
  Component_c* Construct(void* slot) override;

 private:
  struct Entry_s {
    PointLight_c* light;
    std::uint32_t key;
  };

  void CollectKeys(const Aabb_c& box, Vector_c<std::uint32_t>& keys) const;
  void File(PointLight_c* light, const Aabb_c& box);
  void Unfile(PointLight_c* light, const Aabb_c& box);

  SpatialHash_c m_grid;
  Vector_c<Entry_s> m_buckets[kBucketCount];
  mutable Vector_c<std::uint32_t> m_keys;
};

}  // namespace qvl
