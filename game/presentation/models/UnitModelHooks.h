// What the unit models ask of the floors above them: the current mission's
// technician uniform variant (the campaign) and the column of light of a
// unit leaving play (an effect). The game sets them at start-up; unset, no
// technician wears a variant and no column is shown.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"

struct UnitModelHooks_s {
  // The current mission's technician variant number, 0 for none.
  std::int32_t (*technicianVariant)() = nullptr;
  // Spawns the space blast around the box (least and greatest corner) in the
  // colour (RGBA); the effect lives on its own.
  void (*spawnHighlightBox)(const qvl::Vector3_s& boxMin, const qvl::Vector3_s& boxMax,
                            const float colour[4], bool reverse) = nullptr;
};

UnitModelHooks_s& unitModelHooks();
