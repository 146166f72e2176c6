// qvl::Texture_c: a texture the renderer samples. The device class of the same name
// with the prefix D3D holds the device texture.
#pragma once

#include "engine/components/Resource.h"

namespace qvl {

class Texture_c : public Resource_c {};

}  // namespace qvl
