// The unit vision test the world's visibility uses: the game-zone rule, then
// the unit's line of sight outside its view cone (the cache's answer, or the
// walls' rules by the stances).
#include "game/encounter/Trigger.h"
#include "game/match/VorskManager.h"
#include "game/units/Player.h"
#include "game/units/PlayerSight.h"

bool Player::canSee(const WorldObject& target, bool inGameZoneOnly) const {
  const VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr || manager->getCurrentWorld() == nullptr || hidden != 0) return false;
  const auto* unit = dynamic_cast<const Player*>(&target);
  if (unit != nullptr && unit->hidden != 0) return false;
  const Vec2 to = target.getPosition();
  if (inGameZoneOnly) {
    if (const Trigger* zone = manager->getGameZone()) {
      if (!zone->rect.containsStrictly(to.x, to.y)) return false;
    }
  }
  return hasLineOfSight(unit, true, false, to.x, to.y);
}
