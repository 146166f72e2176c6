// StyleElementEffects_c: the effects a visual style's elements start. They
// belong to floors above the styles (the scenery effects, the walls and the
// zone display), so the styles make them only through this interface, which
// the game hands the styles at start-up. Each answers a new effect, or null
// when there is nothing to show.
#pragma once

#include <vector>

#include "engine/core/string/String.h"

namespace qvl {
class VfxInstance_c;
}  // namespace qvl

// A material override of a scenery mesh: the material's key (the hash of the
// mesh's material file, "/" and the override's name) and the colours it sets.
struct StyleMaterialOverride_s {
  std::uint32_t materialKey = 0;
  bool hasDiffuse = false;
  float diffuse[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  bool hasEmissive = false;
  float emissive[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// A scenery mesh of a style: a mesh, or a node hierarchy (extension
// "qvlhier") with an optional animation.
struct StyleMeshItem_s {
  qvl::String_c path;
  bool hasAnimation = false;
  qvl::String_c animationPath;
  std::vector<StyleMaterialOverride_s> overrides;
};

class StyleElementEffects_c {
 public:
  virtual ~StyleElementEffects_c() = default;

  virtual qvl::VfxInstance_c* CreateSkyDome(const char* path) = 0;
  // The floor colours: room 0, room 1 and the exterior, each R, G, B.
  virtual qvl::VfxInstance_c* CreateWalls(const float floorColours[3][3]) = 0;
  virtual qvl::VfxInstance_c* CreatePlinth(const StyleMeshItem_s& item) = 0;
  virtual qvl::VfxInstance_c* CreateZoneDisplay() = 0;
};
