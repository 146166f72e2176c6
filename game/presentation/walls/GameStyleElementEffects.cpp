/*
 * Builds the effects that a style's elements ask for; the sky dome and the plinth give null
 * whatever is passed, so callers must accept having no effect.
 */
#include "game/presentation/walls/GameStyleElementEffects.h"

#include "game/presentation/walls/WallsEffect.h"
#include "game/presentation/walls/ZoneDisplayEffect.h"

qvl::VfxInstance_c* GameStyleElementEffects_c::CreateSkyDome(const char* /*path*/) {
  return nullptr;
}

qvl::VfxInstance_c* GameStyleElementEffects_c::CreateWalls(const float floorColours[3][3]) {
  return new WallsEffect_c(floorColours);
}

qvl::VfxInstance_c* GameStyleElementEffects_c::CreatePlinth(const StyleMeshItem_s& /*item*/) {
  return nullptr;
}

qvl::VfxInstance_c* GameStyleElementEffects_c::CreateZoneDisplay() {
  return createZoneDisplay();
}
