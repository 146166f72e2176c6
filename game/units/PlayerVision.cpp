// The unit vision test the world's visibility uses. The view cone, the view
// range and the sight-line cache come with the unit's full vision; until then
// a unit sees what no wall hides from it.
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/units/Player.h"

bool Player::canSee(const WorldObject& target, bool inGameZoneOnly) const {
  const VorskManager* manager = VorskManager::getInstance();
  WorldState* world = manager != nullptr ? manager->getCurrentWorld() : nullptr;
  if (world == nullptr || hidden != 0) return false;
  if (const auto* unit = dynamic_cast<const Player*>(&target); unit != nullptr && unit->hidden != 0)
    return false;
  const Vec2 to = target.getPosition();
  if (inGameZoneOnly) {
    if (const Trigger* zone = manager->getGameZone()) {
      const RectF& r = zone->rect;
      if (!(to.x > r.x && to.x < r.x + r.width && to.y > r.y && to.y < r.y + r.height))
        return false;
    }
  }
  const Vec2 from = getPosition();
  return world->findFirstBlocker(from.x, from.y, to.x, to.y, this, true) == nullptr;
}
