// WallDebris: a cut's debris as the wall renderer keeps it: the smoulder
// object the debris effect reads (made by the renderer, in no world, so a
// shown match takes no object id and adds no object a headless one does
// not) and the effect.
#pragma once

#include "engine/graphics/VfxHandle.h"
#include "game/encounter/WallSmoulder.h"

struct WallDebris {
  WallSmoulder owner;
  qvl::VfxHandle_c effect;
};
