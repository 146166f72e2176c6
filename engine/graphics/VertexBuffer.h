// qvl::VertexBuffer_c: a buffer of vertices the renderer streams from. The
// device class of the same name with the prefix D3D holds the device buffer.
#pragma once

#include "engine/components/Resource.h"

namespace qvl {

class VertexBuffer_c : public Resource_c {};

}  // namespace qvl
