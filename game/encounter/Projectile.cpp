/*
 * Registers the projectile base class, whose own launch refuses every request.
 */
#include "game/encounter/Projectile.h"

IMPLEMENT_WORLD_OBJECT_CLASS(Projectile, WorldObject)

bool Projectile::launch(const FireRequest&) {
  return false;
}
