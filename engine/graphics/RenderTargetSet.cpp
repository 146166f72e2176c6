/*
 * Creates a family of render targets and hands their ownership to the regions laid over them.
 * CreateTargets works on local pointers and touches the regions once creation has succeeded;
 * Resize and Clear drop references by destroying regions.
 */
#include "engine/graphics/RenderTargetSet.h"

#include <cstdio>

#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/ResourceInterface.h"

namespace qvl {

bool RenderTargetSet_c::CreateTargets(const char* name, std::int32_t width, std::int32_t height,
                                      std::int32_t regionCount, std::int32_t format,
                                      std::int32_t multisample, bool separate) {
  ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
  // Three regions without separate targets use targets 0, 1 and 0, so a pass can read one region
  // while it writes the next.
  const std::int32_t targetCount = separate ? regionCount : 2;
  if (!factory || regionCount < 0 || targetCount > kMaxTargets) return false;
  RenderTarget_c* targets[kMaxTargets] = {};
  for (std::int32_t i = 0; i < targetCount; ++i) {
    char targetName[128];
    std::snprintf(targetName, sizeof targetName, "%s_%d", name ? name : "", static_cast<int>(i));
    targets[i] = factory->CreateRenderTarget(targetName);
    if (!targets[i] || !targets[i]->Create(width, height, format, multisample, 1, 1, 0)) {
      // Target i is included, because it may exist although its Create failed; a null slot is
      // skipped.
      for (std::int32_t made = 0; made <= i; ++made) {
        if (targets[made]) targets[made]->Release();
      }
      return false;
    }
  }
  Resize(regionCount);
  for (std::int32_t j = 0; j < regionCount; ++j) {
    m_regions[j].Set(targets[j % targetCount], 0, 0, width, height);
  }
  // The regions hold the targets now.
  for (std::int32_t i = 0; i < targetCount; ++i) targets[i]->Release();
  return true;
}

void RenderTargetSet_c::Resize(std::int32_t regionCount) {
  if (regionCount < 0) regionCount = 0;
  while (m_regions.Count() > regionCount) m_regions.Erase(m_regions.end() - 1);
  while (m_regions.Count() < regionCount) m_regions.PushBack(RenderTargetRegion_s());
}

void RenderTargetSet_c::Clear() {
  m_regions.Clear();
}

}  // namespace qvl
