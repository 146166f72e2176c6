// The world's presentation pass: each frame the view that shows the world
// has every unit's model follow its unit, and refreshes the overlays of the
// units on screen.
#include "game/encounter/UnitPresenter.h"
#include "game/encounter/WorldState.h"
#include "game/units/Player.h"

namespace {

// A unit that has faded in this far is hidden outside the grid's bounds.
constexpr float kFadedIn = 0.99f;

}  // namespace

void WorldState::syncUnitPresentation(UnitPresenter& presenter) {
  if (presenter.isUnitPresentationHeld()) return;
  for (WorldObject* object : m_units) {
    auto* unit = static_cast<Player*>(object);
    const bool hidden = !unit->isInsideGridBounds() && unit->getFade() > kFadedIn;
    presenter.showUnitModel(*unit, hidden);
    if (!hidden) presenter.showUnitOverlays(*unit);
  }
}
