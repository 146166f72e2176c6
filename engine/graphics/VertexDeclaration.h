// qvl::VertexDeclaration_c: the vertex elements of up to eight streams. The
// device class of the same name with the prefix D3D holds the device declaration.
#pragma once

#include "engine/components/Resource.h"

namespace qvl {

class VertexDeclaration_c : public Resource_c {};

}  // namespace qvl
