/*
 * Checks how the list of special skirmishes is read from XML: the values an entry takes, what it
 * gets when an element or attribute is absent, and how the list behaves when it is loaded again or
 * cannot be read.
 */
#include "game/campaign/SpecialSkirmishList.h"

#include <gtest/gtest.h>

#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"

namespace {

// The first arena has no Settings, and its Notes carry a turn count that must be ignored. The
// second entry has another element name and Settings without Visibility. The third has nothing but
// a Visibility of 3.
constexpr const char* kList =
    "<SpecialSkirmishes>"
    "<Arena ListText=\"STR_ARENA_1\" Encountername=\"arena1.enc\" PreviewImageName=\"a1.png\">"
    "<PlayerTeam MachineGun=\"2\" Sniper=\"1\"/><EnemyTeam Rocket=\"9\" Grenade=\"4\"/>"
    "<Notes Turns=\"99\"/>"
    "</Arena>"
    "<Other SummaryText=\"STR_SUMMARY_2\"><Settings Turns=\"12\" Bases=\"1\"/></Other>"
    "<Arena><Settings Visibility=\"3\"/></Arena>"
    "</SpecialSkirmishes>";

TEST(SpecialSkirmishList, EveryChildOfTheRootIsAnEntry) {
  SpecialSkirmishList_c list;
  ASSERT_TRUE(list.Parse(kList, "SpecialSkirmishes.xml"));
  ASSERT_EQ(list.GetCount(), 3);
  const SpecialSkirmishEntry& first = *list.GetEntry(0);
  EXPECT_EQ(first.listText, qvl::hashString("STR_ARENA_1"));
  EXPECT_EQ(first.summaryText, qvl::hashString("")) << "a missing text is the empty text";
  EXPECT_EQ(first.encounterName, "arena1.enc");
  EXPECT_EQ(first.previewImageName, "a1.png");
  EXPECT_EQ(first.playerTeam.get(SquadCounts::kMachineGun), 2);
  EXPECT_EQ(first.playerTeam.get(SquadCounts::kSniper), 1);
  EXPECT_EQ(first.enemyTeam.get(SquadCounts::kRocket), 9);
  // The enemy team asks for 9 rockets and 4 grenades; the rockets are taken first, so 10 - 9 = 1
  // grenade is left.
  EXPECT_EQ(first.enemyTeam.get(SquadCounts::kGrenade), 1) << "the squad limit of ten holds";
  EXPECT_EQ(first.turns, 0) << "only Settings gives the turns";
  EXPECT_TRUE(first.visibility) << "no Settings: visible";
  EXPECT_FALSE(first.bases);
  const SpecialSkirmishEntry& second = *list.GetEntry(1);
  EXPECT_EQ(second.summaryText, qvl::hashString("STR_SUMMARY_2"));
  EXPECT_EQ(second.turns, 12);
  EXPECT_FALSE(second.visibility) << "Settings without Visibility";
  EXPECT_TRUE(second.bases);
  // The file gives 3, so a value other than 1 also counts as visible.
  EXPECT_TRUE(list.GetEntry(2)->visibility);
  EXPECT_EQ(list.GetEntry(3), nullptr);
  EXPECT_EQ(list.GetEntry(-1), nullptr);
}

TEST(SpecialSkirmishList, ASecondLoadKeepsTheListAndAFailedOneLeavesItEmpty) {
  qvl::MountManager_c::Create();
  SpecialSkirmishList_c list;
  // The file does not exist, so this load fails while the list is empty. The same call succeeds
  // below once the list holds entries, because then it returns before looking for the file.
  EXPECT_FALSE(list.Load("SpecialEvents/none.xml"));
  EXPECT_FALSE(list.Parse("<not xml", "bad.xml"));
  EXPECT_EQ(list.GetCount(), 0);
  ASSERT_TRUE(list.Parse(kList, "SpecialSkirmishes.xml"));
  EXPECT_TRUE(list.Load("SpecialEvents/none.xml")) << "already loaded";
  EXPECT_EQ(list.GetCount(), 3);
  // Both calls must return the same list, which the game shares.
  EXPECT_EQ(getSpecialSkirmishList(), getSpecialSkirmishList());
}

}  // namespace
