#include "game/encounter/WorldObjectFactory.h"

#include <new>

#include "game/encounter/HackPanel.h"
#include "game/encounter/WorldObject.h"

WorldObject* createWorldObject(std::int32_t type) {
  switch (type) {
    case kTypePlain:
      return new (std::nothrow) WorldObject;
    case kTypeHackPanel:
      return new (std::nothrow) HackPanel;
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
      if (const auto* panel = dynamic_cast<const HackPanel*>(&source))
        return new (std::nothrow) HackPanel(*panel);
      return nullptr;
    default:
      return nullptr;
  }
}
