// Two diagnostics of the collision queries, which report nothing: a cast
// along the x axis through the current world and a collection over a huge
// rectangle. They exercise the queries' limits; without a current world they
// do nothing. Beside them the two calls the scripts may make that do nothing
// at all: "crash" and "addLight".
#include "game/encounter/PlaneTypes.h"
#include "game/encounter/WorldLookups.h"
#include "game/encounter/WorldState.h"
#include "game/match/ConsoleRegistration.h"
#include "game/match/VorskManager.h"
#include "game/sim/ConsoleTable.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerCollisionProbes);

CONSOLE_METHOD(VorskManager, TestCollision, void, 2, 2, "()") {
  if (WorldState* world = object->getCurrentWorld()) {
    world->castSegment(0.0f, 0.0f, 500.0f, 0.0f, nullptr, false, false, 0.0f);
  }
}

CONSOLE_FUNCTION(crash2, void, 1, 1, "()") {
  WorldState* world = currentMatchWorld();
  if (world == nullptr) return;
  std::vector<WorldObject*> found;
  world->collectCandidatesInRect(found, nullptr, RectF{-1.0e9f, -1.0e9f, 1.0e9f, 1.0e8f}, false);
}

namespace {

const char* doNothing(int, const char**) { return nullptr; }

const ConsoleRow kInertRows[] = {
    {"crash", 0, "()", &doNothing},
    {"addLight", 2, "(x, y)", &doNothing},
};

}  // namespace

CONSOLE_FILE_STEP(inertRowsStep, registerConsoleRows(kInertRows));
