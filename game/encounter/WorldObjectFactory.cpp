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

namespace {

// A copy of the source when it is of class T, else null.
template <typename T>
WorldObject* copyAs(const WorldObject& source) {
  if (const auto* object = dynamic_cast<const T*>(&source)) return new (std::nothrow) T(*object);
  return nullptr;
}

}  // namespace

WorldObject* createWorldObject(std::int32_t type) {
  switch (type) {
    case kTypePlain:
      return new (std::nothrow) WorldObject;
    case kTypeHackPanel:
      return new (std::nothrow) HackPanel;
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
    case kTypePlain:
      // Noise objects and wall blocks keep code 0 and copy as plain objects.
      return new (std::nothrow) WorldObject(source);
    case kTypeHackPanel:
      return copyAs<HackPanel>(source);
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
    case kTypeThrownObjectTrail:
      return copyAs<ThrownObjectTrail>(source);
    case kTypeWallSmoulder:
      return copyAs<WallSmoulder>(source);
    default:
      return nullptr;
  }
}
