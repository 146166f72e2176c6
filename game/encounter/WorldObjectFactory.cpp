/*
 * Maps a type code to a concrete class and makes an object of it, either fresh or as a copy of a
 * given one. The two switches are kept by hand and share most of their cases, so a class that
 * needs both ways has to be added to both. The caller owns the object it gets. Null stands for a
 * code without a case as well as for failed memory, and for a copy also for a source of the wrong
 * class, so the result has to be checked before use.
 */
#include "game/encounter/WorldObjectFactory.h"

#include <new>

#include "game/encounter/Explosion.h"
#include "game/encounter/Grenade.h"
#include "game/encounter/HackPanel.h"
#include "game/encounter/ProximityMine.h"
#include "game/encounter/ThrownObjectTrail.h"
#include "game/encounter/ThrownObjectType6.h"
#include "game/encounter/ThrownObjectType7.h"
#include "game/encounter/TripWire.h"
#include "game/encounter/WallSmoulder.h"
#include "game/encounter/WorldObject.h"
#include "game/units/BloodPool.h"
#include "game/units/Bullet.h"
#include "game/units/BulletTracer.h"
#include "game/units/MuzzleFlash.h"
#include "game/units/Shot.h"
#include "game/units/ShotTrail.h"
#include "game/units/UnitImpact.h"
#include "game/units/WallImpact.h"

namespace {

// A copy of the source when it is of class T, else null.
template <typename T>
WorldObject* copyAs(const WorldObject& source) {
  // The cast guards against a code that does not fit the object: asking for kTypeShot with a
  // source that is no Shot gives null instead of reading fields that are not there. A source of a
  // class derived from T passes the cast, but the copy is a plain T without the derived part.
  if (const auto* object = dynamic_cast<const T*>(&source)) return new (std::nothrow) T(*object);
  return nullptr;
}

}  // namespace

// The code only picks the class. Nothing here sets the id, team or position, so these stay as the
// constructor leaves them until the caller or a read fills them in.
WorldObject* createWorldObject(std::int32_t type) {
  switch (type) {
    case kTypePlain:
      return new (std::nothrow) WorldObject;
    case kTypeBullet:
      return new (std::nothrow) Bullet;
    case kTypeHackPanel:
      return new (std::nothrow) HackPanel;
    case kTypeShot:
      return new (std::nothrow) Shot;
    case kTypeGrenade:
      return new (std::nothrow) Grenade;
    case kTypeThrownObjectType6:
      return new (std::nothrow) ThrownObjectType6;
    case kTypeThrownObjectType7:
      return new (std::nothrow) ThrownObjectType7;
    case kTypeProximityMine:
      return new (std::nothrow) ProximityMine;
    case kTypeTripWire:
      return new (std::nothrow) TripWire(nullptr);
    case kTypeShotTrail:
      return new (std::nothrow) ShotTrail;
    case kTypeMuzzleFlash:
      return new (std::nothrow) MuzzleFlash;
    case kTypeBulletTracer:
      return new (std::nothrow) BulletTracer;
    case kTypeBloodPool:
      return new (std::nothrow) BloodPool;
    case kTypeUnitImpact:
      return new (std::nothrow) UnitImpact;
    case kTypeWallImpact:
      return new (std::nothrow) WallImpact;
    case kTypeThrownObjectTrail:
      return new (std::nothrow) ThrownObjectTrail;
    case kTypeWallSmoulder:
      return new (std::nothrow) WallSmoulder;
    default:
      return nullptr;
  }
}

WorldObject* cloneWorldObject(std::int32_t type, const WorldObject& source) {
  switch (type) {
    // This is the one case without a class check, so any source is accepted and cut down to its
    // base fields. The copy of a wall block therefore answers false to isWall, although the source
    // answers true.
    case kTypePlain:
      // Noise objects and wall blocks keep code 0 and copy as plain objects.
      return new (std::nothrow) WorldObject(source);
    case kTypeBullet:
      return copyAs<Bullet>(source);
    case kTypeHackPanel:
      return copyAs<HackPanel>(source);
    case kTypeShot:
      return copyAs<Shot>(source);
    case kTypeGrenade:
      return copyAs<Grenade>(source);
    case kTypeThrownObjectType6:
      return copyAs<ThrownObjectType6>(source);
    case kTypeThrownObjectType7:
      return copyAs<ThrownObjectType7>(source);
    case kTypeProximityMine:
      return copyAs<ProximityMine>(source);
    case kTypeExplosion:
      // The copy only carries the blast's state: it never acts on a world.
      return copyAs<Explosion>(source);
    case kTypeTripWire:
      return copyAs<TripWire>(source);
    case kTypeShotTrail:
      return copyAs<ShotTrail>(source);
    case kTypeMuzzleFlash:
      return copyAs<MuzzleFlash>(source);
    case kTypeBulletTracer:
      return copyAs<BulletTracer>(source);
    case kTypeBloodPool:
      return copyAs<BloodPool>(source);
    case kTypeUnitImpact:
      return copyAs<UnitImpact>(source);
    case kTypeWallImpact:
      return copyAs<WallImpact>(source);
    case kTypeThrownObjectTrail:
      return copyAs<ThrownObjectTrail>(source);
    case kTypeWallSmoulder:
      return copyAs<WallSmoulder>(source);
    // A unit ends up here too, since kTypeUnit has no case, so units have to be copied by other
    // means.
    default:
      return nullptr;
  }
}
