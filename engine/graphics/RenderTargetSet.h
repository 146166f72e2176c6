// qvl::RenderTargetSet_c: a family of equally sized render targets named
// after the set ("Glow_0", "Glow_1" ...) with regions laid over them. With
// separate targets each region has its own; otherwise the regions alternate
// between two.
#pragma once

#include <cstdint>

#include "engine/core/memory/Vector.h"
#include "engine/graphics/RenderTargetRegion.h"

namespace qvl {

class RenderTargetSet_c {
 public:
  static constexpr std::int32_t kMaxTargets = 8;

  // Makes the targets and lays region j over the whole of target j modulo
  // the target count. False, with the regions as they were, when a target
  // cannot be made or more than eight are asked for.
  bool CreateTargets(const char* name, std::int32_t width, std::int32_t height,
                     std::int32_t regionCount, std::int32_t format, std::int32_t multisample,
                     bool separate);
  // Grows with empty regions or drops the surplus ones.
  void Resize(std::int32_t regionCount);
  // Drops every region and frees the storage.
  void Clear();

  std::int32_t GetRegionCount() const { return m_regions.Count(); }
  RenderTargetRegion_s& GetRegion(std::int32_t index) { return m_regions[index]; }
  const RenderTargetRegion_s& GetRegion(std::int32_t index) const { return m_regions[index]; }

 private:
  Vector_c<RenderTargetRegion_s> m_regions;
};

}  // namespace qvl
