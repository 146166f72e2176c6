#include "game/presentation/overlays/WorldSpaceUIComponent.h"

void WorldSpaceUIComponent_c::Place(const qvl::Vector3_s& position, std::int32_t group, float size,
                                    float pixelSize) {
  m_position = position;
  m_group = group;
  m_size = size;
  m_pixelSize = pixelSize;
}

void WorldSpaceUIComponent_c::GetLayout(float& fade, float& scale, qvl::Vector3_s& offset) const {
  fade = m_fade;
  scale = m_scale;
  offset = m_offset;
}
