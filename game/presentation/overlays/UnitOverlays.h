// The overlays of one unit of the shown world, which the world's
// presentation pass refreshes every frame: the plan overlay of the unit's
// first plan and its glow ring with the class icon, each a scene object of
// the view under an id of its own derived from the unit's id.
#pragma once

#include <cstdint>

class GameRenderView_c;
class Player;

constexpr std::uint32_t kPlanObjectIdBase = 0x50000000u;
constexpr std::uint32_t kGlowObjectIdBase = 0x60000000u;

// Nothing for a unit that is dead or out of play; no plan overlay for a
// unit whose plans are hidden, that has none, that has no colour class, or
// once the match has ended.
void presentUnitOverlays(GameRenderView_c& view, Player& unit);
