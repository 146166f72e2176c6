// Shared set-up of the placement tests: a match with registered unit types
// and a script-held encounter with a game zone.
#pragma once

#include <string>
#include <vector>

#include "game/encounter/Encounter.h"
#include "game/encounter/ScriptEncounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/units/PlayerData.h"
#include "platform/script/RandomGenerator.h"
#include "tests/game/support/MatchTestSupport.h"

// The holder keeps the encounter, and the types list keeps every type made through registerType so
// that TearDown can delete them.
class PlacementTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    // A fixed seed, set after the base set-up, makes random placement repeat from run to run.
    Platform::setRandomSeed(7);
    holder = new ScriptEncounter;
    ASSERT_TRUE(holder->registerObject());
    holder->newEncounter();
  }
  void TearDown() override {
    // The holder goes before the types, because the units in its encounter were made from them.
    holder->deleteObject();
    for (PlayerData* data : types) data->deleteObject();
    MatchTest::TearDown();
  }
  Encounter& encounter() { return *holder->getEncounter(); }
  PlayerData* registerType(const char* name) {
    auto* data = new PlayerData;
    data->name = StringTable::insert(name);
    EXPECT_TRUE(data->registerObject());
    types.push_back(data);
    return data;
  }
  Trigger* addZone(const char* name, const RectF& rect) {
    // TearDown deletes no zones or walls: from here on the encounter holds them, and the returned
    // pointer is only for the test to look at.
    auto* zone = new Trigger(StringTable::insert(name), true);
    zone->setRect(rect);
    encounter().addTrigger(zone);
    return zone;
  }
  WallBlock* addWall(const RectF& rect, bool low = false) {
    auto* wall = new WallBlock(low);
    wall->setRect(rect);
    encounter().getWalls().addWall(wall);
    return wall;
  }

  ScriptEncounter* holder = nullptr;
  std::vector<PlayerData*> types;
};
