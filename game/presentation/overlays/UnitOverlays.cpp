#include "game/presentation/overlays/UnitOverlays.h"

#include "game/match/VorskManager.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/presentation/scene/SceneObjectKinds.h"
#include "game/units/Player.h"

namespace {

// The glow ring's size and where the class icon sits from the unit (on the
// ground, towards the top of the top-down camera's picture).
constexpr float kGlowSize = 30.0f;
constexpr float kIconOffset = -30.0f;

}  // namespace

void presentUnitOverlays(GameRenderView_c& view, Player& unit) {
  if (unit.alive == 0 || unit.inactive != 0) return;
  const auto id = static_cast<std::uint32_t>(unit.getId());
  const VorskManager* match = VorskManager::getInstance();
  // A plan shows while the match goes on, and only for a unit with a colour
  // class (one the player is shown).
  const bool plansShown =
      match == nullptr || (!match->isGameOver() && match->getUnitColourClass(unit) != 0);
  if (unit.hidePlans == 0 && plansShown) {
    if (Plan* plan = unit.getFirstPlan()) view.UpdatePlanObject(kPlanObjectIdBase + id, &unit, plan, 0);
  }
  const Colour4 colour =
      match != nullptr ? match->getUnitColour(unit) : Colour4{1.0f, 1.0f, 1.0f, 1.0f};
  GlowDesc_s glow;
  const Vec2 position = unit.getPosition();
  glow.position = {position.x, 0.0f, position.y};
  const float rgba[4] = {colour.r, colour.g, colour.b, colour.a};
  for (int i = 0; i < 4; ++i) glow.colourA[i] = glow.colourB[i] = rgba[i];
  glow.kind = unit.isVisible() ? unit.unitClass : 0;
  glow.size = kGlowSize;
  glow.offset = {0.0f, 0.0f, kIconOffset};
  glow.name = unit.nameTag != nullptr ? unit.nameTag : "";
  view.UpdateGlowObject(kGlowObjectIdBase + id, glow);
}
