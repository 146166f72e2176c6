// qvl::D3DRenderInterface_c: the recorder of the device's graphics system.
// It records like its base; screen quads are shifted by the device's half-
// pixel offset, which its pixel centres need.
#pragma once

#include "engine/graphics/RenderInterface.h"

namespace qvl {

class D3DRenderInterface_c : public RenderInterface_c {
 public:
  explicit D3DRenderInterface_c(float halfPixelOffset) { m_halfPixelOffset = halfPixelOffset; }
};

}  // namespace qvl
