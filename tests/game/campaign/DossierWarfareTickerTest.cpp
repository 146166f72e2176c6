/*
 * Checks the campaign's side content: dossiers with their unlocked and read lists, the warfare
 * items shown at a given point of progress, and the ticker lines. The tables are parsed from XML
 * held in the tests, then queried as progress changes. The dossier lists are also written to a
 * stream together with the message state, reset and read back through the mission manager.
 */
#include <gtest/gtest.h>

#include "engine/core/io/StringStream.h"
#include "engine/core/string/NameHash.h"
#include "engine/system/FlowProgress.h"
#include "game/campaign/DossierTable.h"
#include "game/campaign/MissionManager.h"
#include "game/campaign/WarfareList.h"

namespace {

// The two kinds of bad entry differ in effect. An id of 300 makes the parse return false but the
// entry after it is still read, whereas a missing titleID stops the reading there.
TEST(DossierTable, EntriesListsAndTheirOneByteIds) {
  DossierTable table;
  EXPECT_FALSE(table.parseDossiers(
      "<dossiers><d id=\"1\" titleID=\"10\" file=\"a.txt\"/><d id=\"300\" titleID=\"1\"/>"
      "<d id=\"2\" titleID=\"20\" file=\"b.txt\"/></dossiers>",
      "dossiers.xml"))
      << "an id beyond one byte is refused";
  ASSERT_EQ(table.entries.size(), 2u);
  EXPECT_EQ(table.findDossier(2)->file, "b.txt");
  EXPECT_EQ(table.findDossier(300), nullptr);
  // A second parse replaces the earlier entries, so only id 1 is left and id 6 is not reached.
  EXPECT_FALSE(table.parseDossiers(
      "<dossiers><d id=\"1\" titleID=\"10\"/><d id=\"5\"/><d id=\"6\" titleID=\"1\"/></dossiers>",
      "dossiers.xml"));
  EXPECT_EQ(table.entries.size(), 1u) << "an entry without titleID ends the file";

  // Repeats and ids outside 0 to 255 leave the list unchanged.
  table.unlockDossier(1);
  table.unlockDossier(1);
  table.unlockDossier(256);
  table.unlockDossier(-1);
  EXPECT_EQ(table.unlockedIds, (std::vector<std::int32_t>{1}));
  // The argument is a position in the unlocked list, not a dossier id.
  EXPECT_EQ(table.unlockedDossier(0), table.findDossier(1));
  EXPECT_EQ(table.unlockedDossier(1), nullptr);
  EXPECT_TRUE(table.isDossierUnread(1));
  table.setDossierRead(1);
  EXPECT_FALSE(table.isDossierUnread(1));
  // Id 1 is already in the list, so 0 and 2 to 254 fill it up to 255 and id 255 finds no room. The
  // last 44 rounds only repeat ids 0 to 43.
  for (int id = 0; id < 300; ++id) table.unlockDossier(id % 256);
  EXPECT_EQ(table.unlockedIds.size(), 255u) << "a list holds at most 255 ids";
}

TEST(DossierTable, TheListsComeBackFromTheProgressBlockAndACutBlockGivesNone) {
  MissionManager_c* missions = MissionManager_c::Create();
  missions->GetDossierTable().unlockDossier(3);
  missions->GetDossierTable().unlockDossier(7);
  missions->GetDossierTable().setDossierRead(7);
  missions->GetIMState().setPlayed(2, true);
  missions->GetIMState().signalEvent("turn1");
  qvl::StringStream_c bytes;
  ASSERT_TRUE(missions->WriteProgress(&bytes));
  // Without the reset, the checks after the read could pass on values that were still in memory.
  missions->ResetProgress(false);
  EXPECT_TRUE(missions->GetDossierTable().unlockedIds.empty());
  // Writing leaves the stream at its end, so it must be rewound before the read.
  bytes.Seek(0, qvl::Stream_c::kSeekStart);
  ASSERT_TRUE(missions->ReadProgress(&bytes));
  EXPECT_EQ(missions->GetDossierTable().unlockedIds, (std::vector<std::int32_t>{3, 7}));
  EXPECT_EQ(missions->GetDossierTable().readIds, (std::vector<std::int32_t>{7}));
  EXPECT_TRUE(missions->GetIMState().isPlayed(2));
  EXPECT_EQ(missions->GetIMState().events().size(), 1u);

  const std::string whole(reinterpret_cast<const char*>(bytes.GetData()),
                          static_cast<std::size_t>(bytes.GetSize()));
  qvl::StringStream_c cut;
  // Dropping the last nine bytes makes the block end early, which the read has to report.
  cut.Write(whole.data(), static_cast<std::int32_t>(whole.size() - 9));
  cut.Seek(0, qvl::Stream_c::kSeekStart);
  EXPECT_FALSE(missions->ReadProgress(&cut));
  MissionManager_c::Destroy();
}

// An item is visible once its showAfter mission is complete and until its hideAfter mission is.
// INTRO counts as complete even in fresh progress, which is why item a shows at once.
TEST(WarfareList, AnItemShowsFromOneMissionUntilAnother) {
  WarfareList list;
  ASSERT_TRUE(list.parseWarfare(
      "<warfare>"
      "<item location=\"a\" showAfter=\"INTRO\" hideAfter=\"M02\" titleID=\"1\"/>"
      "<item location=\"b\" showAfter=\"M01\" hideAfter=\"M03\" titleID=\"2\"/>"
      "<item location=\"c\" showAfter=\"M01\" hideAfter=\"INTRO\" titleID=\"3\"/>"
      "<item location=\"d\" showAfter=\"M02\" titleID=\"4\"/>"
      "<other location=\"e\"/>"
      "</warfare>",
      "warfare.xml"));
  ASSERT_EQ(list.items.size(), 4u);
  EXPECT_EQ(list.items[3]->hideAfter, 0u) << "a missing attribute leaves its value empty";
  qvl::FlowProgress_c progress;
  // Captures progress by reference, so each call sees the missions completed since the last one.
  auto locations = [&] {
    std::string shown;
    for (const WarfareItem* item : list.visibleWarfareItems(progress)) shown += item->location;
    return shown;
  };
  EXPECT_EQ(locations(), "a");
  progress.SetMissionComplete(qvl::hashString("M01"), true);
  EXPECT_EQ(locations(), "ab") << "hidden after INTRO: never shown";
  progress.SetMissionComplete(qvl::hashString("M02"), true);
  // M02 hides a and brings in d, which has no hideAfter and so stays.
  EXPECT_EQ(locations(), "bd");
  // A root element other than warfare is refused.
  EXPECT_FALSE(list.parseWarfare("<items/>", "warfare.xml"));
}

// Both \r and \n end a line, so \r\n leaves an empty line in between, which is dropped like those
// holding only spaces and tabs.
TEST(Tickers, EveryNonEmptyTrimmedLineIsATickerLine) {
  EXPECT_EQ(tickerLines("  one \r\n\n\t\r two\rthree  "),
            (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_TRUE(tickerLines(" \n\t\r\n  ").empty());
  EXPECT_TRUE(loadTickers(nullptr).empty());
}

}  // namespace
