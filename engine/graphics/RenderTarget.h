// qvl::RenderTarget_c: a surface the renderer draws into, a back buffer or
// the target of a texture. The device class of the same name with the
// prefix D3D holds the surface.
#pragma once

#include "engine/graphics/Surface.h"

namespace qvl {

class RenderTarget_c : public Surface_c {};

}  // namespace qvl
