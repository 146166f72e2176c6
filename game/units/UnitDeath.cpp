#include "game/units/Player.h"

bool Player::setAlive(bool isAlive, std::int32_t /*cause*/) {
  const std::uint8_t state = isAlive ? 1 : 0;
  if (alive == state) return false;
  alive = state;
  return true;
}
