/*
 * Gathers the material names the overlays use, from a fixed list and from the two functions that
 * map numbers to names, then looks up each one in the effect system the fixture has loaded.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/game/presentation/overlays/OverlayTestSupport.h"

namespace {

using OverlayMaterialsTest = OverlayTest;

// Every effect material the overlays look up is in the program's material
// file.
TEST_F(OverlayMaterialsTest, EveryMaterialTheOverlaysLookUpIsInTheEffectMaterials) {
  std::set<std::string> names = {"PlanLine",         "PlanLineBlips",     "OverlayLine",
                                 "ColourNoTex",      "WaypointLOD0",      "WaypointLOD1",
                                 "WaypointLOD2",     "SelectedWaypointSprite",
                                 "WaitPlanWaitpoint", "WaitPlanIndicator", "WaitCommandNumbers",
                                 "PlayerGlow",       "Cancel"};
  for (int kind = 0; kind <= 20; ++kind) {
    // A kind without a material gives null, and a std::string must not be built from a null
    // pointer.
    if (const char* name = glowIconMaterialName(kind)) names.insert(name);
  }
  for (std::int32_t code = 0; code <= 69; ++code) {
    names.insert(orderMarkerMaterialName(code, false));
    names.insert(orderMarkerMaterialName(code, true));
  }
  // The fixed list holds 13 names, so at least 22 more distinct ones must come from the two loops.
  EXPECT_GE(names.size(), 35u);
  for (const std::string& name : names)
    EXPECT_NE(qvl::VisualEffects_c::FindMaterial(name.c_str()), nullptr) << name;
}

}  // namespace
