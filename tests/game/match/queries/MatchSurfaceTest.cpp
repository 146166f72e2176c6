/*
 * Checks the small console functions and accessors around a match: side colours, the loading bar,
 * user identities, trigger lookup, zone colours and the handling of bad numbers. Arguments and
 * results travel as text through the console, while the manager's fields are read directly where
 * no function reports them. No online service knows the ids used here, so the identity tests pin
 * the fallback answers. The debug log must be switched on through the environment before its first
 * use, since the last test compares the exact lines it writes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/string/NetworkUserId.h"
#include "engine/online/SteamNetworkManager.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/frontend/FrontEndManager.h"
#include "game/match/IdentityRecords.h"
#include "platform/os/DebugLog.h"
#include "platform/script/Console.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// The debug log reads VORSK_LOG once, at its first use: set before any test runs.
const bool kDebugLogOn = ::setenv("VORSK_LOG", "1", 1) == 0;

class MatchSurfaceTest : public MatchTest {
 protected:
  // The console formats with "%g": six significant digits.
  static float number(const char* text) { return Con::toFloat(text); }
};

TEST_F(MatchSurfaceTest, SideColoursFollowColourBlindModeAndTheAppliedChoice) {
  EXPECT_NEAR(number(Con::executef("getT1CRed")), 0.3411764f, 1e-5);
  EXPECT_NEAR(number(Con::executef("getT2CRed")), 1.0f, 1e-5);
  EXPECT_EQ(manager->getTeam2ColourText(), "FFFF0000");
  // Setting a colour only stores the choice. The green value still reads 1 until applyTeamColours
  // puts the choice into use, and then reads 0.5.
  manager->setTeam1Colour(0.25f, 0.5f, 0.75f);
  EXPECT_NEAR(number(Con::executef("getT1CGreen")), 1.0f, 1e-5);
  manager->applyTeamColours();
  EXPECT_NEAR(number(Con::executef("getT1CGreen")), 0.5f, 1e-5);
  // The text is alpha, red, green, blue in hex, each rounded to the nearest of 255 steps: 0.25
  // gives 63.75, so 64 or 40; 0.5 gives 80; 0.75 gives 191.25, so BF.
  EXPECT_EQ(manager->getTeam1ColourText(), "FF4080BF");
  manager->setDataField(StringTable::insert("team2Colour"), nullptr, "0.1 0.2 0.3 1");
  manager->setDataField(StringTable::insert("colourBlind"), nullptr, "1");
  EXPECT_NEAR(number(Con::executef("getT2CBlue")), 0.3f, 1e-5);
  // The spectator colour is fully transparent while colour-blind mode is on and half transparent
  // when it is off.
  EXPECT_FLOAT_EQ(manager->getSpectatorColour().a, 0.0f);
  manager->setDataField(StringTable::insert("colourBlind"), nullptr, "0");
  EXPECT_FLOAT_EQ(manager->getSpectatorColour().a, 0.5f);
  manager->resetTeamColours();
  EXPECT_NEAR(number(Con::executef("getT1CBlue")), 1.0f, 1e-5);
}

TEST_F(MatchSurfaceTest, TheProgressBarRunsItsStatesQuietlyWithoutAHud) {
  // The answer is "1" while the bar is idle and "0" once a transition has begun.
  EXPECT_EQ(std::string(Con::executef("waitForProgressBarTransition")), "1");
  Con::executef("triggerEncProgressBarOn");
  EXPECT_EQ(manager->getTransitionState(), 5u);
  // Only from idle.
  Con::executef("triggerProgressBarOn");
  EXPECT_EQ(manager->getTransitionState(), 5u);
  EXPECT_EQ(std::string(Con::executef("waitForProgressBarTransition")), "0");
  Con::executef("triggerProgressBarOff");
  EXPECT_EQ(manager->getTransitionState(), 10u);
  Con::executef("setProgressBarValue", "0.5");
  // Without an argument the step is 0.1, so 0.5 becomes 0.6; the next call adds its own 0.25.
  // Setting a value replaces the sum and may move the bar back.
  Con::executef("incProgressBar");
  EXPECT_FLOAT_EQ(manager->getLoadProgress(), 0.6f);
  Con::executef("incProgressBar", "0.25");
  EXPECT_FLOAT_EQ(manager->getLoadProgress(), 0.85f);
  Con::executef("setProgressBarValue", "0.2");
  EXPECT_FLOAT_EQ(manager->getLoadProgress(), 0.2f);
}

TEST_F(MatchSurfaceTest, OfflineTheIdentityIsUnknownWithoutATicket) {
  EXPECT_EQ(std::string(Con::executef("GetSTEAMPlayerName")), "Unknown");
  EXPECT_EQ(std::string(Con::executef("GetAuthTicket")), "");
  const std::string id = Con::executef("GetPSNPlayerID");
  // The record is escaped text, and each zero byte is written as a backslash and the digit 0, so
  // these four characters stand for two bytes.
  EXPECT_EQ(id.substr(0, 4), "\\0\\0");
  qvl::NetworkUserId_s record;
  // Preset to another value, so that the 0 read later must have come from the text.
  record.kind = 9;
  ASSERT_TRUE(unescapeIntoBuffer40(id.c_str(), record));
  EXPECT_EQ(record.kind, 0);
}

TEST_F(MatchSurfaceTest, AnEscapedRecordFillsAtMostItsFortyBytes) {
  qvl::NetworkUserId_s id;
  id.kind = qvl::NetworkUserId_s::kId16;
  // The newline and the tab are part of the id, so the round trip also covers characters that need
  // escaping.
  std::memcpy(id.id, "player-one\n\t", 12);
  const std::string text = escapeUserIdRecord(id);
  qvl::NetworkUserId_s back;
  ASSERT_TRUE(unescapeIntoBuffer40(text.c_str(), back));
  EXPECT_TRUE(back == id);
  // Far more than 40 bytes of text: the record next to it stays whole.
  struct {
    qvl::NetworkUserId_s record;
    char guard[16];
  } packed;
  // The guard lies right behind the record in the same struct, so a write past the record's end
  // would change its letters.
  std::memset(packed.guard, 'G', sizeof packed.guard);
  const std::string longText(600, 'x');
  ASSERT_TRUE(unescapeIntoBuffer40(longText.c_str(), packed.record));
  EXPECT_EQ(packed.record.kind, 'x');
  // The copy reaches deep into the id and does not stop early, although the 600 characters have to
  // be cut off.
  EXPECT_EQ(packed.record.id[35], 'x');
  EXPECT_EQ(std::string(packed.guard, sizeof packed.guard), std::string(16, 'G'));
}

TEST_F(MatchSurfaceTest, AUserIdReadsAsItsOwnTextItsNumberOrUnknown) {
  // Copies exactly size bytes into the id, so size must not exceed the id field.
  const auto record = [](std::uint8_t kind, const void* bytes, std::size_t size) {
    qvl::NetworkUserId_s id;
    id.kind = kind;
    std::memcpy(id.id, bytes, size);
    return id;
  };
  // Its raw bytes are copied into the record in the machine's own byte order, and the text must be
  // the same number in decimal.
  const std::uint64_t storeId = 76561197960287930ull;
  const std::string full32(32, 'z');
  const struct {
    qvl::NetworkUserId_s id;
    const char* text;
  } cases[] = {
      {record(qvl::NetworkUserId_s::kId16, "player-one", 10), "player-one"},
      // An id of kind 4 fills its 32 bytes; the text stops there.
      {record(qvl::NetworkUserId_s::kId32, full32.data(), 32), full32.c_str()},
      {record(qvl::NetworkUserId_s::kStoreId64, &storeId, sizeof storeId), "76561197960287930"},
      {record(qvl::NetworkUserId_s::kNone, "", 0), "Unknown"},
      {record(2, "abc", 3), "Unknown"},
  };
  // The kind is converted to int because a stream would print a one-byte value as a character.
  for (const auto& c : cases) EXPECT_EQ(typedValueText(c.id), c.text) << int(c.id.kind);
}

TEST_F(MatchSurfaceTest, AUserNameComesFromTheFrontEnd) {
  // Without a front end there is nobody to ask for a name, so the answer is the plain fallback.
  EXPECT_EQ(std::string(Con::executef("convertName", "0110000100000001")), "Unknown");
  createFrontEnd();
  // A store id's persona name, which no service knows here; key 0 is shown
  // as it is.
  EXPECT_EQ(std::string(Con::executef("convertName", "0110000100000001")),
            qvl::kUnknownPersonaName);
  EXPECT_EQ(std::string(Con::executef("convertName", "0000000000000000")), "0000000000000000");
  destroyFrontEnd();
  // Called without an id, the function gives an empty text, not "Unknown".
  EXPECT_EQ(std::string(Con::executef("convertName")), "");
}

TEST_F(MatchSurfaceTest, TriggersAreFoundByNameOrPrefixAndDeployZonesNeedNoTime) {
  addTrigger("deploy1 west", 0.0f, 0.0f, 100.0f, 100.0f)->startTime = -11.1f;
  addTrigger("Deploy2", 200.0f, 0.0f, 100.0f, 100.0f)->startTime = -11.1f;
  addTrigger("deploy2 timed", 400.0f, 0.0f, 100.0f, 100.0f)->startTime = 500.0f;
  EXPECT_EQ(std::string(Con::executef("getTriggerByName", "Deploy2")), "200 0 100 100");
  // The plain lookup wants the full name, so "deploy1" does not find "deploy1 west". The two
  // prefix lookups below do match a beginning, and they ignore case. Results are x, y, width and
  // height.
  EXPECT_EQ(std::string(Con::executef("getTriggerByName", "deploy1")), "");
  EXPECT_EQ(std::string(Con::executef("getTriggerByNameOrPrefix", "DEPLOY1")), "0 0 100 100");
  EXPECT_EQ(std::string(Con::executef("getFirstTriggerWithPrefix", "deploy2")), "200 0 100 100");
  struct Case {
    const char* side;
    const char* x;
    const char* want;
  };
  // Prefixes compare case-sensitively here; edges are outside; timed zones do not count.
  const Case cases[] = {{"1", "50", "1"},  {"1", "0", "0"},  {"2", "250", "0"},
                        {"2", "450", "0"}, {"3", "50", "0"}, {"1", "250", "0"}};
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(Con::executef("pointInDeployZoneFor", c.side, c.x, "50")), c.want)
        << c.side << " " << c.x;
  }
}

TEST_F(MatchSurfaceTest, AZoneNamedInTheColourListTakesItsColours) {
  Trigger* named = addTrigger("Objective", 0.0f, 0.0f, 100.0f, 100.0f);
  Trigger* other = addTrigger("other", 200.0f, 0.0f, 100.0f, 100.0f);
  // After the function name and the zone name come three colours of four numbers each, for line,
  // fill and glow, which makes the 14 arguments. The unused "spare" entry takes index 0, so the
  // match for the other zone is a distinct 1.
  const char* first[] = {"addZoneNameColor", "spare", "1", "0", "0", "1", "0", "1", "0", "1",
                         "0", "0", "1", "1"};
  Con::execute(14, first);
  const char* second[] = {"addZoneNameColor", "objective", "0.5", "0.25", "0", "1", "0", "0",
                          "0", "0.5", "1", "1", "1", "0.75"};
  Con::execute(14, second);
  // A bad number appends nothing.
  const char* bad[] = {"addZoneNameColor", "x", "1", "0", "0", "1", "0", "1", "0", "1",
                       "0", "0", "1", "red"};
  Con::execute(14, bad);
  ASSERT_EQ(manager->zoneColourNames().size(), 2u);
  // The zones existed before the list was filled; this call matches them to it, ignoring case. A
  // zone that is not listed gets -1.
  Con::executef("redoScriptLists");
  EXPECT_EQ(named->colourIndex, 1);
  EXPECT_EQ(other->colourIndex, -1);
  EXPECT_FLOAT_EQ(manager->zoneLineColours()[1].g, 0.25f);
  EXPECT_FLOAT_EQ(manager->zoneFillColours()[1].a, 0.5f);
  EXPECT_FLOAT_EQ(manager->zoneGlowColours()[1].a, 0.75f);
}

TEST_F(MatchSurfaceTest, CrashAndAddLightAreCallsThatDoNothing) {
  const std::size_t triggers = manager->getEncounter()->getTriggers().size();
  EXPECT_STREQ(Con::executef("crash"), "");
  EXPECT_STREQ(Con::executef("addLight", "10", "20"), "");
  EXPECT_EQ(manager->getEncounter()->getTriggers().size(), triggers);
}

TEST_F(MatchSurfaceTest, TheTurnNumberNeverDividesByZero) {
  manager->turnStartTime = 9984.0f;
  // A turn of no length is the case that would divide by zero. The answer must equal the one for a
  // length of 4992, where 9984 / 4992 = 2.
  manager->turnEndTime = 9984.0f;
  EXPECT_EQ(std::string(Con::executef(manager, "getCurrentTurnNumber")), "2");
  manager->turnEndTime = 14976.0f;
  EXPECT_EQ(std::string(Con::executef(manager, "getCurrentTurnNumber")), "2");
}

TEST_F(MatchSurfaceTest, BadNumbersAreRefusedWithOneLine) {
  // Without the log switched on nothing would be written, and the comparison below would fail for
  // the wrong reason.
  ASSERT_TRUE(kDebugLogOn && os::debugLogEnabled());
  testing::internal::CaptureStderr();
  Con::executef("setProgressBarValue", "half");
  Con::executef("pointInDeployZoneFor", "1", "nan", "3");
  // The whole captured text is compared, so a second line for the same bad argument would also
  // fail. The text "nan" is refused like any other word.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "setProgressBarValue: not a number: half\n"
            "pointInDeployZoneFor: not a number: nan\n");
  EXPECT_FLOAT_EQ(manager->getLoadProgress(), 0.0f);
}

}  // namespace
