// The special-animation request of the scripts: no unit has a model, so every
// kind leaves the units as they are.
#include <gtest/gtest.h>

#include <string>

#include "game/encounter/WorldState.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

class PlayAnimTest : public MatchTest {};

TEST_F(PlayAnimTest, NoKindChangesAUnitWithoutAModel) {
  PlayerData* data = new PlayerData;
  data->name = StringTable::insert("Hostage");
  ASSERT_TRUE(data->registerObject());
  Player* unit = new Player(data, "");
  unit->setId(3);
  unit->setPosition(50.0f, 60.0f);
  unit->unitClass = 6;
  world().addUnit(unit);
  const std::uint64_t before = world().simulationHash();
  manager->trackFirstPlayback = true;
  for (const char* kind : {"0", "1", "2", "3", "4", "-1", "cheer"}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(std::string(Con::executef("playAnim", kind)), "");
    EXPECT_EQ(std::string(Con::executef("playAnim", kind, "ignored")), "");
    EXPECT_EQ(world().simulationHash(), before);
  }
  manager->trackFirstPlayback = false;
  data->deleteObject();
}

}  // namespace
