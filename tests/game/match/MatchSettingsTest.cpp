/*
 * Checks match settings as data: squad counts under a limit, defaults for a game mode, the packed
 * record and the script function that stores map settings. SquadCounts holds five counts whose sum
 * stays within its limit, and unpack puts the record's counts through the same rule. The record is
 * little-endian and ends in the ten squad counts, which the tests overwrite to feed unpack values
 * that pack would not produce.
 */
#include "game/match/MatchSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/script/Console.h"
#include "platform/script/Sim.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

std::array<std::int32_t, 5> counts(const SquadCounts& s) {
  return {s.get(0), s.get(1), s.get(2), s.get(3), s.get(4)};
}

TEST(SquadCounts, SetKeepsTheTotalWithinTheLimit) {
  SquadCounts s;
  s.set(0, 3);
  s.set(2, 2);
  // Counts 0 and 2 already use 5 of the 10 places, so the 8 asked for is cut to 5.
  s.set(1, 8);
  EXPECT_EQ(s.get(1), 5);
  EXPECT_EQ(s.total(), 10);
  // A negative count is stored as 0, and the index 7 below is outside the five counts and changes
  // nothing.
  s.set(4, -3);
  EXPECT_EQ(s.get(4), 0);
  s.set(7, 2);
  EXPECT_EQ(s.total(), 10);
}

TEST(SquadCounts, ALowerLimitTrimsFromTheFirstPositiveCount) {
  SquadCounts s;
  s.set(0, 3);
  s.set(2, 2);
  s.set(3, 1);
  // The total is 6, one over the new limit, so count 0 gives up one unit and goes from 3 to 2.
  s.setLimit(5);
  EXPECT_EQ(counts(s), (std::array<std::int32_t, 5>{2, 0, 2, 1, 0}));
}

class MatchSettingsTest : public MatchTest {};

TEST_F(MatchSettingsTest, HostageDefaultsTrimBothSquadsToFive) {
  MatchSettings settings;
  for (int i = 0; i < 5; ++i) {
    settings.squad1.set(i, 2);
    settings.squad2.set(i, 2);
  }
  settings.setGameModeDefaults(MatchSettings::kHostage);
  EXPECT_EQ(settings.options.gameMode, MatchSettings::kHostage);
  EXPECT_EQ(settings.squad1.total(), 5);
  EXPECT_EQ(settings.squad2.total(), 5);
  EXPECT_EQ(settings.squad1.getLimit(), 5);
  // Ten units must lose five. The exact remainder is pinned, so a different trimming order fails
  // here even when the total is still 5.
  EXPECT_EQ(counts(settings.squad1), (std::array<std::int32_t, 5>{1, 2, 2, 0, 0}));
  EXPECT_EQ(settings.levelGen.levelWidth, 1200);
  EXPECT_EQ(settings.levelGen.levelHeight, 1000);
  EXPECT_EQ(settings.options.spawnType, 1);
}

TEST_F(MatchSettingsTest, ARandomGameModeIsDrawnOnceAndKept) {
  MatchSettings settings;
  settings.options.gameMode = -1;
  const std::int32_t first = settings.getGameMode();
  // -1 stands for random; the first read draws a type and stores it, so the later reads agree.
  EXPECT_GE(first, 0);
  EXPECT_LE(first, 4);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(settings.getGameMode(), first);
}

TEST_F(MatchSettingsTest, ThePackedRecordRoundTripsAndUnpackHoldsTheLimits) {
  MatchSettings a;
  a.options.cycles = 15;
  a.options.opponentName = "Crossroads";
  a.levelGen.levelWidth = 1400;
  a.squad1.set(0, 4);
  a.squad2.set(4, 3);
  const auto record = a.pack();
  MatchSettings b;
  ASSERT_TRUE(b.unpack(record.data(), record.size()));
  EXPECT_EQ(b.options.cycles, 15);
  EXPECT_EQ(b.options.opponentName, "Crossroads");
  EXPECT_EQ(b.levelGen.levelWidth, 1400);
  EXPECT_EQ(counts(b.squad2), counts(a.squad2));

  // Squad counts of 9 each: set keeps the total at the limit of 10.
  auto bloated = record;
  // The last 40 bytes are ten four-byte counts, squad1 before squad2, and k steps over their low
  // bytes. The first 9 fits, the second is cut to the 1 place left and the rest become 0.
  for (std::size_t k = bloated.size() - 40; k < bloated.size(); k += 4) bloated[k] = 9;
  ASSERT_TRUE(b.unpack(bloated.data(), bloated.size()));
  EXPECT_EQ(b.squad1.total(), 10);
  EXPECT_EQ(counts(b.squad1), (std::array<std::int32_t, 5>{9, 1, 0, 0, 0}));

  MatchSettings c;
  // One byte short is enough to be refused, and the cycles stay at their initial 10.
  EXPECT_FALSE(c.unpack(record.data(), record.size() - 1));
  EXPECT_EQ(c.options.cycles, 10);
  auto badLength = record;
  badLength[11] = 0x7F;  // the map name's length
  EXPECT_FALSE(c.unpack(badLength.data(), badLength.size()));
}

TEST_F(MatchSettingsTest, UnpackHoldsBothSidesWithinTheirLimitsForCountsNearTheLargestInt) {
  const auto record = MatchSettings().pack();
  for (const std::size_t side : {0u, 1u}) {
    auto bloated = record;
    // Squad2's five counts start 20 bytes after squad1's.
    const std::size_t first = bloated.size() - 40 + 20 * side;
    bloated[first] = 5;
    // The bytes FF FF FF 7F make 2147483647. Added to the 5 already set, it would overflow 32
    // bits, so the limit has to be applied as the room left, 10 - 5 = 5.
    for (std::size_t k = 0; k < 4; ++k) bloated[first + 4 + k] = k == 3 ? 0x7F : 0xFF;
    MatchSettings settings;
    ASSERT_TRUE(settings.unpack(bloated.data(), bloated.size()));
    const SquadCounts& squad = side == 0 ? settings.squad1 : settings.squad2;
    EXPECT_EQ(counts(squad), (std::array<std::int32_t, 5>{5, 5, 0, 0, 0})) << side;
  }
}

TEST_F(MatchSettingsTest, StoreRandomSkirmishMapSettingsDerivesRoomsAndDeterioration) {
  // The bias ends 0 and 10 give 30 and 100 percent of rooms; deterioration is what remains to 100.
  const struct {
    const char* roomBias;
    std::int32_t rooms;
    std::int32_t deterioration;
  } cases[] = {{"10", 100, 0}, {"0", 30, 70}};
  for (const auto& c : cases) {
    const std::string id =
        Con::executef("StoreRandomSkirmishMapSettings", "900", "800", "42", c.roomBias);
    // The function returns the id of a settings object, which the test looks up and deletes
    // itself. The manager's own settings receive the same values, as checked further down.
    auto* settings =
        dynamic_cast<MatchSettings*>(Sim::findObject(static_cast<SimObjectId>(std::stoul(id))));
    ASSERT_NE(settings, nullptr) << id;
    EXPECT_EQ(settings->levelGen.levelWidth, 900);
    EXPECT_EQ(settings->levelGen.levelHeight, 800);
    EXPECT_EQ(settings->levelGen.randomSeed, 42);
    EXPECT_EQ(settings->levelGen.numberOfRoomsPercentage, c.rooms);
    EXPECT_EQ(settings->levelGen.deteriorationPercentage, c.deterioration);
    EXPECT_EQ(manager->getMatchSettings()->levelGen.numberOfRoomsPercentage, c.rooms);
    EXPECT_EQ(manager->getMatchSettings()->levelGen.levelHeight, 800);
    settings->deleteObject();
  }
  // A call without the bias, or with a width of 0, returns an empty string in place of an id.
  EXPECT_STREQ(Con::executef("StoreRandomSkirmishMapSettings", "900", "800", "42"), "");
  EXPECT_STREQ(Con::executef("StoreRandomSkirmishMapSettings", "0", "800", "42", "1"), "");
}

}  // namespace
