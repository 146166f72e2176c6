// qvl::DepthStencilSurface_c: a depth-stencil surface the renderer draws into.
// The device class of the same name with the prefix D3D holds the surface.
#pragma once

#include "engine/components/Resource.h"

namespace qvl {

class DepthStencilSurface_c : public Resource_c {};

}  // namespace qvl
