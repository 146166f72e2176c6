// GameStyleElementEffects_c: the effects the visual styles' elements start:
// the walls and floor, and (once they are built) the sky dome, the plinth
// pieces and the zone display.
#pragma once

#include "game/presentation/styles/StyleElementEffects.h"

class GameStyleElementEffects_c final : public StyleElementEffects_c {
 public:
  qvl::VfxInstance_c* CreateSkyDome(const char* path) override;
  qvl::VfxInstance_c* CreateWalls(const float floorColours[3][3]) override;
  qvl::VfxInstance_c* CreatePlinth(const StyleMeshItem_s& item) override;
  qvl::VfxInstance_c* CreateZoneDisplay() override;
};
