// A unit's death as far as the combat objects need it now: the unit leaves
// play where it stands, at the playback time.
#include "game/match/VorskManager.h"
#include "game/units/Player.h"

bool Player::onKilled(std::int32_t, WorldObject*, Player*) {
  if (alive == 0) return true;
  VorskManager* manager = VorskManager::getInstance();
  alive = 0;
  deathTime = manager != nullptr ? manager->playbackTime : 0.0f;
  deathX = m_position.x;
  deathY = m_position.y;
  return true;
}
