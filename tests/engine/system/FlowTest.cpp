/*
 * Checks mission flow: FlowSystem_c holds the flags and missions read from XML, and FlowProgress_c
 * holds what a player has done with them. Progress knows missions by the hash of their id and
 * looks up the definitions through the global FlowSystem_c, so availability and the mission lists
 * need a loaded flow, while bits, flags and history work without one. Flags have to be loaded
 * before missions, because conditions name flags and turn into flag bits during the load. The last
 * part saves progress to a binary record, reads it back and feeds in damaged records.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <string>

#include "engine/core/io/MemStream.h"
#include "engine/core/io/Stream.h"
#include "engine/core/io/StringStream.h"
#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "engine/system/FlowProgress.h"
#include "engine/system/FlowSystem.h"

namespace qvl {
namespace {

// The index comes from the attribute and not from the position: FoundMap is the second flag but
// has index 3. The element between them is not a flag and is skipped.
const char kFlags[] =
    "<flags version='1'>"
    "  <flag index='0' id='MetContact'/>"
    "  <other index='5' id='Skipped'/>"
    "  <flag index='3' id='FoundMap'/>"
    "</flags>";

// Third has two conditions blocks, one for flags and one for a mission, and both count towards the
// same mission.
const char kMissions[] =
    "<missions version='2'>"
    "  <mission id='Tutorial' ignoreForProgress='true'/>"
    "  <mission id='First'/>"
    "  <mission id='Second'><conditions><complete mission='First'/></conditions></mission>"
    "  <mission id='Third'>"
    "    <conditions><isset flag='MetContact'/><isset flag='FoundMap'/></conditions>"
    "    <conditions><complete mission='Second'/></conditions>"
    "  </mission>"
    "</missions>";

std::uint32_t id(const char* text) {
  return hashString(text);
}

class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The missions below name MetContact and FoundMap, and an unknown flag name fails the load, so
    // the flags come first.
    ASSERT_TRUE(m_flow.LoadFlagsText(kFlags));
    ASSERT_TRUE(m_flow.LoadMissionsText(kMissions));
  }
  // Constructing this makes it the global instance that m_progress finds its missions through; the
  // two are not linked by hand.
  FlowSystem_c m_flow;
  FlowProgress_c m_progress;
};

TEST_F(FlowTest, ReadsFlagsAndMissionsInOrder) {
  EXPECT_EQ(FlowSystem_c::GetInstance(), &m_flow);
  EXPECT_EQ(m_flow.FindFlagIndex(id("MetContact")), 0);
  EXPECT_EQ(m_flow.FindFlagIndex(id("FoundMap")), 3);
  EXPECT_EQ(m_flow.FindFlagIndex(id("Skipped")), -1);
  ASSERT_EQ(m_flow.GetMissions().Count(), 4);
  EXPECT_EQ(m_flow.MissionIndex(id("Second")), 2);
  EXPECT_EQ(m_flow.MissionIndex(id("Nope")), -1);
  Mission_c* third = m_flow.FindMissionNode(id("Third"));
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->GetId(), "Third");
  // Flags 0 and 3 give bits 1 and 8, so the mask is 9.
  EXPECT_EQ(third->GetRequiredFlags(), (1u << 0) | (1u << 3));
  EXPECT_TRUE(third->RequiresMission(id("Second")));
  // Just the direct prerequisite is recorded. Third depends on First through Second, but does not
  // list it.
  EXPECT_FALSE(third->RequiresMission(id("First")));
  EXPECT_EQ(m_flow.FindMissionNode(id("Tutorial"))->GetFlags(), Mission_c::kIgnoreForProgress);
}

TEST_F(FlowTest, AvailabilityFollowsPrerequisitesAndFlags) {
  EXPECT_TRUE(m_progress.IsMissionAvailable(id("First")));
  EXPECT_FALSE(m_progress.IsMissionAvailable(id("Second")));
  EXPECT_EQ(m_progress.AvailableMissionCount(), 2);  // Tutorial and First

  m_progress.SetMissionComplete(id("First"), true);
  // A completed mission is no longer offered, so completing First removes it from the list and
  // opens Second.
  EXPECT_FALSE(m_progress.IsMissionAvailable(id("First")));
  EXPECT_TRUE(m_progress.IsMissionAvailable(id("Second")));  // the cache was rebuilt

  m_progress.SetMissionComplete(id("Second"), true);
  EXPECT_FALSE(m_progress.IsMissionAvailable(id("Third")));  // no flag set yet
  ASSERT_TRUE(m_progress.SetFlag(3));                        // one of the two flags is enough
  EXPECT_TRUE(m_progress.IsMissionAvailable(id("Third")));
  // The count is one past the last valid index, and the lookup answers null there.
  EXPECT_EQ(m_progress.AvailableMission(m_progress.AvailableMissionCount()), nullptr);
}

TEST_F(FlowTest, CompletionIgnoresMissionsMarkedSo) {
  EXPECT_EQ(m_flow.CompletionPercentage(m_progress), 0.0f);
  m_progress.SetMissionComplete(id("First"), true);
  m_progress.SetMissionComplete(id("Tutorial"), true);
  // Tutorial is marked to be ignored and adds to neither side of the ratio: one of three counted
  // missions is done, not two of four.
  EXPECT_FLOAT_EQ(m_flow.CompletionPercentage(m_progress), 100.0f / 3.0f);
  m_progress.SetMissionComplete(id("Second"), true);
  m_progress.SetMissionComplete(id("Third"), true);
  m_progress.SetMissionComplete(id("Tutorial"), false);
  EXPECT_EQ(m_flow.CompletionPercentage(m_progress), 100.0f);

  // Loading again replaces the mission list. The single mission is an ignored one, so the counted
  // total is 0 and the result is 0 and not a division by zero.
  FlowSystem_c::GetInstance()->LoadMissionsText(
      "<m><mission id='A' ignoreForProgress='true'/></m>");
  EXPECT_EQ(m_flow.CompletionPercentage(m_progress), 0.0f);  // nothing counted
}

TEST_F(FlowTest, CompleteAndPlayingListsFollowFileOrder) {
  // Third can be set playing although its prerequisites are not met, since setting the state does
  // not check availability.
  m_progress.SetMissionPlaying(id("Third"), true);
  m_progress.SetMissionComplete(id("Second"), true);
  m_progress.SetMissionComplete(id("First"), true);
  ASSERT_EQ(m_progress.CompletedMissionCount(), 2);
  // Second was completed first, yet First leads the list: the order is that of the missions in the
  // XML.
  EXPECT_EQ(m_progress.CompletedMission(0)->GetId(), "First");
  EXPECT_EQ(m_progress.CompletedMission(1)->GetId(), "Second");
  EXPECT_EQ(m_progress.CompletedMission(2), nullptr);
  ASSERT_EQ(m_progress.PlayingMissionCount(), 1);
  EXPECT_EQ(m_progress.PlayingMission(0)->GetId(), "Third");
  m_progress.SetMissionPlaying(id("Third"), false);
  EXPECT_EQ(m_progress.PlayingMissionCount(), 0);
  EXPECT_EQ(m_progress.PlayingMission(-1), nullptr);
}

TEST_F(FlowTest, FlagIndicesOutside0To31AreRefused) {
  EXPECT_FALSE(m_progress.SetFlag(32));
  EXPECT_FALSE(m_progress.SetFlag(-1));
  EXPECT_EQ(m_progress.GetSetFlags(), 0u);
  // Index 31 is the last one that fits the 32-bit mask.
  EXPECT_TRUE(m_progress.SetFlag(31));
  EXPECT_TRUE(m_progress.IsFlagSet(31));
  EXPECT_EQ(m_progress.GetSetFlags(), 0x80000000u);
}

TEST(FlowFilesTest, FlagFileErrors) {
  struct Case {
    const char* text;
    bool ok;
    int flagsKept;  // of "A" at 0 and "B" at 1
  };
  // A bad entry ends the load, and the flags before it stay: a missing index or id, an index
  // outside 0 to 31, or one that is no number. Text that does not parse keeps nothing, even with a
  // complete flag at its front.
  const Case cases[] = {
      {"<f><flag index='0' id='A'/><flag index='1' id='B'/></f>", true, 2},
      {"<f><flag index='0' id='A'/><flag id='B'/></f>", false, 1},
      {"<f><flag index='0' id='A'/><flag index='1'/></f>", false, 1},
      {"<f><flag index='0' id='A'/><flag index='32' id='B'/></f>", false, 1},
      {"<f><flag index='0' id='A'/><flag index='-1' id='B'/></f>", false, 1},
      {"<f><flag index='x' id='A'/></f>", false, 0},
      {"<f><flag index='0' id='A'/>", false, 0},
      {"", false, 0},
      {"just text", false, 0},
  };
  for (const Case& c : cases) {
    FlowSystem_c flow;
    flow.LoadFlagsText("<f><flag index='5' id='Old'/></f>");
    EXPECT_EQ(flow.LoadFlagsText(c.text), c.ok) << c.text;
    // A missing flag gives -1, which equals neither 0 nor 1, so the sum counts the flags that are
    // found at their right index.
    const int kept = (flow.FindFlagIndex(id("A")) == 0) + (flow.FindFlagIndex(id("B")) == 1);
    EXPECT_EQ(kept, c.flagsKept) << c.text;
    EXPECT_EQ(flow.FindFlagIndex(id("Old")), -1) << c.text;  // the table was cleared
  }
}

TEST(FlowFilesTest, MissionFileErrors) {
  struct Case {
    const char* text;
    bool ok;
    int missions;
  };
  // A mission without an id or with an unknown flag is dropped and ends the load; those before it
  // stay. In the fourth case the isset without a flag ends its block, so the unknown flag after it
  // is not reached and the load succeeds. Two missions with the same id are both kept.
  const Case cases[] = {
      {"<m><mission id='A'/><mission id='B'/></m>", true, 2},
      {"<m><mission id='A'/><mission/><mission id='C'/></m>", false, 1},
      {"<m><mission id='A'><conditions><isset flag='Unknown'/></conditions></mission></m>", false,
       0},
      {"<m><mission id='A'><conditions><isset/><isset flag='Unknown'/></conditions></mission></m>",
       true, 1},
      {"<m><mission id='A'/><mission id='A'/></m>", true, 2},
      {"<m><mission id='A'>", false, 0},
  };
  for (const Case& c : cases) {
    FlowSystem_c flow;
    flow.LoadFlagsText("<f><flag index='2' id='Known'/></f>");
    EXPECT_EQ(flow.LoadMissionsText(c.text), c.ok) << c.text;
    EXPECT_EQ(flow.GetMissions().Count(), c.missions) << c.text;
  }
}

TEST(FlowFilesTest, ConditionsStopAtAMalformedEntry) {
  FlowSystem_c flow;
  flow.LoadFlagsText("<f><flag index='2' id='K'/></f>");
  // The complete without a mission ends its own block, which loses Y. The second block is still
  // read, and its unknown element is passed over, so flag K arrives as bit 2.
  ASSERT_TRUE(
      flow.LoadMissionsText("<m><mission id='A'><conditions><complete mission='X'/><complete/>"
                            "<complete mission='Y'/></conditions>"
                            "<conditions><other/><isset flag='K'/></conditions></mission></m>"));
  Mission_c* mission = flow.FindMissionNode(id("A"));
  EXPECT_TRUE(mission->RequiresMission(id("X")));
  EXPECT_FALSE(mission->RequiresMission(id("Y")));
  EXPECT_EQ(mission->GetRequiredFlags(), 1u << 2);
}

class TaggedMission_c : public Mission_c {
 public:
  // Called while a mission is loaded. Returning false drops this mission and ends the load, just
  // as a missing id does.
  bool LoadExtra(const TiXmlElement& element) override {
    const char* level = element.Attribute("level");
    if (level == nullptr) return false;
    m_level = level;
    return true;
  }
  std::string m_level;
};

TEST(FlowFilesTest, FactoryMissionsReadTheirOwnAttributes) {
  FlowSystem_c flow;
  // The factory has to be set before the load, since it makes the mission objects. The cast below
  // relies on it too.
  flow.SetMissionFactory([]() -> Mission_c* { return new TaggedMission_c(); });
  // B has no level, so it is dropped and C is not reached; A alone remains although the load
  // fails.
  EXPECT_FALSE(flow.LoadMissionsText(
      "<m><mission id='A' level='docks'/><mission id='B'/><mission id='C' level='x'/></m>"));
  ASSERT_EQ(flow.GetMissions().Count(), 1);
  EXPECT_EQ(static_cast<TaggedMission_c*>(flow.GetMissions()[0])->m_level, "docks");
}

TEST(FlowFilesTest, LoadReadsBothFilesFromTheBasePath) {
  MountManager_c* mounts = MountManager_c::Create();
  RamFileSystem_c files;
  mounts->Mount("flow:", &files, false);
  mounts->CreateDirectoryTree("flow:Missions");
  auto write = [&](const char* path, const char* text) {
    Stream_c* out = mounts->OpenWrite(path, false, 0);
    ASSERT_NE(out, nullptr);
    out->Write(text, static_cast<std::int32_t>(std::strlen(text)));
    delete out;
  };
  write("flow:Missions/flags.xml", kFlags);
  write("flow:Missions/missions.xml", kMissions);
  // A base path works with or without the slash at its end.
  for (const char* base : {"flow:Missions", "flow:Missions/"}) {
    FlowSystem_c flow;
    flow.SetBasePath(base);
    EXPECT_TRUE(flow.Load());
    EXPECT_EQ(flow.GetMissions().Count(), 4) << base;
    EXPECT_EQ(flow.FindFlagIndex(id("FoundMap")), 3) << base;
  }
  FlowSystem_c missing;
  missing.SetBasePath("flow:Nothing");
  // Missing files do not show in the result, so a caller who needs to know must look at the loaded
  // missions or call LoadFlags, which does report it.
  EXPECT_TRUE(missing.Load());  // always reports success
  EXPECT_FALSE(missing.LoadFlags("flow:Nothing/flags.xml"));
  EXPECT_EQ(missing.GetMissions().Count(), 0);
  // The mounted file system is a local of this test, so it must be unmounted before it is
  // destroyed.
  mounts->Unmount("flow:");
}

TEST(FlowProgressTest, MissionBitsAndReset) {
  FlowProgress_c progress;
  // No FlowSystem_c exists here: the bits are stored under bare numbers, without a check that such
  // missions are defined.
  progress.SetMissionBits(1, 1 | 4, true);
  progress.SetMissionBits(2, 1 | 2, true);
  progress.SetMissionBits(3, 8, true);
  EXPECT_TRUE(progress.HasMissionBits(1, 4));
  EXPECT_FALSE(progress.HasMissionBits(3, 1));
  progress.SetMissionBits(3, 8, false);
  EXPECT_EQ(progress.MissionEntryCount(), 2);  // a value of 0 has no entry
  progress.SetFlag(4);
  progress.MissionHistory().Add(1);

  // Reset(false) clears bits 1 and 2 and leaves the others. Mission 1 goes from 5 to 4, while
  // mission 2 goes from 3 to 0 and so loses its entry. Flags and history are emptied as well.
  progress.Reset(false);
  EXPECT_EQ(progress.GetMissionBits(1), 4);  // outcome bits stay
  EXPECT_EQ(progress.GetMissionBits(2), 0);
  EXPECT_EQ(progress.MissionEntryCount(), 1);
  EXPECT_EQ(progress.GetSetFlags(), 0u);
  EXPECT_EQ(progress.MissionHistory().CurrentMission(), 0u);
  // With true the remaining bits go too, so no entry is left.
  progress.Reset(true);
  EXPECT_EQ(progress.MissionEntryCount(), 0);
}

TEST(FlowProgressTest, HistoryKeepsEveryEntryAndDistinctMissions) {
  FlowProgress_c progress;
  progress.SetMissionComplete(7, true);
  progress.SetMissionComplete(9, true);
  progress.SetMissionComplete(7, false);  // clearing adds an entry too
  const MissionHistory_c& history = progress.MissionHistory();
  EXPECT_EQ(history.GetEntries().Count(), 3);
  // The current mission is that of the newest entry. The entries are 7, 9, 7, and the distinct
  // list keeps the order of first appearance, 7 then 9.
  EXPECT_EQ(history.CurrentMission(), 7u);
  Vector_c<std::uint32_t> missions = history.GetMissions();
  ASSERT_EQ(missions.Count(), 2);
  EXPECT_EQ(missions[0], 7u);
  EXPECT_EQ(missions[1], 9u);
  // SetMissionComplete fills in the date by itself, so the test can do no more than bound the
  // year.
  EXPECT_GE(history.GetEntries()[0].dateTime.year, 2000);
}

TEST(FlowProgressTest, SaveThenLoadGivesBackTheProgress) {
  FlowProgress_c progress;
  progress.SetFlag(0);
  progress.SetFlag(17);
  progress.SetMissionBits(id("A"), 1 | 16, true);
  progress.SetMissionBits(id("B"), 2, true);
  DateTime_s when;
  when.year = 2026;
  when.month = 12;
  when.day = 19;
  when.hour = 5;
  when.minute = 30;
  when.second = 45;
  when.microseconds = 123000;
  progress.MissionHistory().AddEntry(when, id("A"));
  progress.MissionHistory().AddEntry(when, id("B"));
  progress.MissionHistory().AddEntry(when, id("A"));

  StringStream_c stream;
  ASSERT_TRUE(progress.Save(&stream));
  // A header of 12 bytes, 4 for the flags, a count and two missions of 5 bytes, then a count and
  // three history entries of 9 bytes: 61 in all. A change to the saved layout shows up here first.
  EXPECT_EQ(stream.GetSize(), 12 + 4 + 4 + 2 * 5 + 4 + 3 * 9);

  FlowProgress_c loaded;
  // Mission C is not in the saved record. It has to be gone after Load, which replaces the old
  // progress and does not merge into it.
  loaded.SetMissionBits(id("C"), 1, true);
  // Saving left the stream at its end, so reading has to start over from the front.
  stream.Seek(0, 0);
  ASSERT_TRUE(loaded.Load(&stream));
  EXPECT_EQ(loaded.GetSetFlags(), progress.GetSetFlags());
  EXPECT_EQ(loaded.GetMissionBits(id("A")), 1 | 16);
  EXPECT_EQ(loaded.GetMissionBits(id("B")), 2);
  EXPECT_EQ(loaded.GetMissionBits(id("C")), 0);
  const Vector_c<MissionHistoryEntry_s>& entries = loaded.MissionHistory().GetEntries();
  ASSERT_EQ(entries.Count(), 3);
  EXPECT_EQ(entries[2].missionHash, id("A"));
  EXPECT_EQ(entries[1].dateTime.year, 2026);
  EXPECT_EQ(entries[1].dateTime.minute, 30);
  // Time is saved down to the minute: the 45 seconds and 123000 microseconds come back as 0.
  EXPECT_EQ(entries[1].dateTime.second, 0);
  EXPECT_EQ(entries[1].dateTime.microseconds, 0u);
  EXPECT_EQ(loaded.MissionHistory().GetMissions().Count(), 2);
}

// Built from a begin and end pair because the records are full of zero bytes, at which a C string
// would stop.
std::string record(std::initializer_list<std::uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

bool loadRecord(FlowProgress_c& progress, const std::string& bytes) {
  MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
  return progress.Load(&stream);
}

TEST(FlowProgressTest, ReadsVersionZeroRecords) {
  FlowProgress_c progress;
  // Version 0 has no "FLOW"; only the flags and one mission follow.
  ASSERT_TRUE(loadRecord(progress,
                         record({0, 0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0, 1})));
  EXPECT_EQ(progress.GetSetFlags(), 5u);
  EXPECT_TRUE(progress.IsMissionComplete(9));
}

TEST(FlowProgressTest, BadRecordsFail) {
  FlowProgress_c progress;
  // Set beforehand to show that a failing Load still wipes the earlier progress.
  progress.SetFlag(2);
  EXPECT_FALSE(loadRecord(progress, record({2, 0, 0, 0, 'F', 'L', 'O', 'W', 7, 0, 0, 0})));
  EXPECT_EQ(progress.GetSetFlags(), 0u);  // cleared

  // A huge mission count with two entries present: both are read, then the
  // record ends early.
  EXPECT_FALSE(
      loadRecord(progress, record({1,    0,    0,    0, 'F', 'L', 'O', 'W', 1, 0, 0, 0, 0xFF,
                                   0xFF, 0xFF, 0xFF, 1, 0,   0,   0,   1,   2, 0, 0, 0, 2})));
  // What was read before the failure stays, so after a false result the progress is neither the
  // old one nor complete. The count is not believed in advance: the loop ends when the bytes do.
  EXPECT_TRUE(progress.IsMissionComplete(1));
  EXPECT_TRUE(progress.HasMissionBits(2, 2));

  // A history cut in the middle of an entry keeps the entries before it.
  EXPECT_FALSE(loadRecord(progress, record({1, 0, 0, 0, 'F', 'L', 'O', 'W', 4,  0, 0,  0, 2, 0,
                                            0, 0, 3, 0, 0,   0,   26,  12,  19, 5, 30, 4, 0})));
  EXPECT_EQ(progress.MissionHistory().GetEntries().Count(), 1);
  EXPECT_EQ(progress.MissionHistory().CurrentMission(), 3u);

  // Two bytes are too few even for the first four-byte number. A null stream is refused as well.
  EXPECT_FALSE(loadRecord(progress, record({1, 0})));
  EXPECT_FALSE(progress.Load(nullptr));
}

}  // namespace
}  // namespace qvl
