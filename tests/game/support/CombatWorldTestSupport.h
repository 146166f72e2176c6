// A match with a current world for the combat tests: units of a test
// datablock placed at will, walls added, ticks run over the world's objects
// and explosions the way the world step runs them.
#pragma once

#include <vector>

#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/units/BloodPool.h"
#include "game/units/UnitImpact.h"
#include "game/units/LineOfSightCache.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "tests/game/support/MatchTestSupport.h"

class CombatWorldTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    data = new PlayerData;
    data->name = StringTable::insert("CombatTestUnit");
    ASSERT_TRUE(data->registerObject());
  }
  void TearDown() override {
    manager->flushDeletedObjects();
    MatchTest::TearDown();
    data->deleteObject();
  }

  Player* addUnit(float x, float y, int team, int stance = Player::kStanding) {
    auto* unit = new Player(data, "");
    unit->setId(nextId++);
    unit->setTeam(team);
    unit->setPosition(x, y);
    unit->stance = stance;
    world().addUnit(unit);
    return unit;
  }
  WallBlock* addWall(float x, float y, float width, float height, bool low = false) {
    auto* wall = new WallBlock(low);
    wall->setRect({x, y, width, height});
    world().getWalls()->addWall(wall);
    // Sight answers remembered for the walls before are stale now.
    LineOfSightCache::instance().clear();
    return wall;
  }
  // One 32 ms step of every object and explosion, then the deletion flush.
  void tickWorld() {
    manager->playbackTime += 32.0f;
    for (std::size_t i = 0; i < world().getObjects().size(); ++i) world().getObjects()[i]->tick(world());
    for (std::size_t i = 0; i < world().getExplosions().size(); ++i)
      world().getExplosions()[i]->tick(world());
    manager->flushDeletedObjects();
  }

  // The world's objects but the pools and impacts that deaths leave.
  std::vector<WorldObject*> objectsBesideDeathMarks() {
    std::vector<WorldObject*> out;
    for (WorldObject* object : world().getObjects()) {
      if (dynamic_cast<BloodPool*>(object) == nullptr &&
          dynamic_cast<UnitImpact*>(object) == nullptr)
        out.push_back(object);
    }
    return out;
  }

  PlayerData* data = nullptr;
  int nextId = 100;
};
