// qvl::IndexBuffer_c: a buffer of 16- or 32-bit vertex indices. The device
// class of the same name with the prefix D3D holds the device buffer.
#pragma once

#include "engine/components/Resource.h"

namespace qvl {

class IndexBuffer_c : public Resource_c {};

}  // namespace qvl
