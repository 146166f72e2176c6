// qvl::D3DRenderInterface_c: the recorder of the device's graphics system.
// It records like its base; screen quads are shifted by half a pixel, which
// the device's pixel centres need.
#pragma once

#include "engine/graphics/RenderInterface.h"

namespace qvl {

class D3DRenderInterface_c : public RenderInterface_c {
 public:
  D3DRenderInterface_c() { m_halfPixelOffset = -0.5f; }
};

}  // namespace qvl
