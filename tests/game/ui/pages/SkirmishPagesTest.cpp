/*
 * Tests the pages that set up a skirmish: settings, map, teams, creation, the special list and the
 * online settings. Enter() hands a page a MatchSettingsContext_c, the test changes the page's
 * settings through its step methods, and accepting or going back puts a context on the pending
 * page. The pending context is thus what the next page would receive, and the tests read it before
 * a frame is run. Choices that outlast a page, such as accepted settings and saved slots, are
 * looked up in the preferences.
 */
#include "game/frontend/pages/SkirmishPages.h"

#include <memory>
#include <string>

#include "game/campaign/SpecialSkirmishList.h"
#include "game/frontend/pages/SkirmishSettingsPages.h"
#include "game/ui/PageContexts.h"
#include "tests/game/ui/pages/PagesFixture.h"

namespace {

class SkirmishPagesTest : public PagesTest {
 protected:
  // Gives the page its context, runs the frame that makes it current and returns it, or null if
  // another type of page came up.
  template <typename T>
  T* Enter(std::uint32_t hash, std::unique_ptr<MatchSettingsContext_c> context) {
    frontEnd->GotoPageWithContext(hash, std::move(context));
    Frame();
    return dynamic_cast<T*>(Page());
  }
  // Settings with nothing left to chance.
  static std::unique_ptr<MatchSettingsContext_c> Chosen(std::int32_t mode) {
    // Clears the random flags, since a flagged setting counts as left to chance whatever its
    // value. Fields not set here keep their defaults; the accept test counts on an AI difficulty
    // of 0.
    auto context = std::make_unique<MatchSettingsContext_c>();
    context->settings.randomFlags = 0;
    context->settings.options.gameMode = mode;
    return context;
  }
};

TEST_F(SkirmishPagesTest, TheChoicesStepIntoAndOutOfRandom) {
  auto* page = Enter<SkirmishSubPage_c>(skirmish_page::kSettings, Chosen(MatchSettings::kExtermination));
  ASSERT_NE(page, nullptr);
  MatchSettings& settings = page->GetSettings();
  // Reads the flags afresh on each call, as settings is a reference to the page's own copy.
  const auto random = [&](std::uint8_t flag) { return (settings.randomFlags & flag) != 0; };

  // The difficulty runs 0, 1, 2, random and round again. From 2 a step up gives random, a step
  // down returns to 2, and two steps up pass through random to 0.
  settings.options.aiDifficulty = 2;
  page->StepAIDifficulty(1);
  EXPECT_TRUE(random(MatchSettings::kRandomAIDifficulty));
  page->StepAIDifficulty(-1);
  EXPECT_FALSE(random(MatchSettings::kRandomAIDifficulty));
  EXPECT_EQ(settings.options.aiDifficulty, 2);
  page->StepAIDifficulty(1);
  page->StepAIDifficulty(1);
  EXPECT_EQ(settings.options.aiDifficulty, 0);

  // 20 is the last turn limit before random. The number stays at 20 while the flag is set, so the
  // first step down merely clears the flag and the second moves on to 15.
  settings.options.cycles = 20;
  page->StepCycles(1);
  EXPECT_TRUE(random(MatchSettings::kRandomTurnLimit));
  EXPECT_EQ(settings.options.cycles, 20);
  page->StepCycles(-1);
  EXPECT_FALSE(random(MatchSettings::kRandomTurnLimit));
  EXPECT_EQ(settings.options.cycles, 20);
  page->StepCycles(-1);
  EXPECT_EQ(settings.options.cycles, 15);

  // Light -> dark -> random -> light (from random left), then left to random.
  settings.options.darkMode = false;
  page->StepVisibility(1);
  EXPECT_TRUE(settings.options.darkMode);
  page->StepVisibility(1);
  EXPECT_TRUE(random(MatchSettings::kRandomDarkMode));
  page->StepVisibility(1);
  EXPECT_FALSE(settings.options.darkMode);
  page->StepVisibility(-1);
  EXPECT_TRUE(random(MatchSettings::kRandomDarkMode));

  settings.theme = 0;
  // A step down from the first theme wraps round to 6.
  page->StepTheme(-1);
  EXPECT_EQ(settings.theme, 6);
}

TEST_F(SkirmishPagesTest, SecureKeepsItsSizeAndTurnsUnlessTheModeIsRandom) {
  // Secure with no random flags fixes the turns, so the step below leaves them at 10.
  auto* settingsPage = Enter<SkirmishSubPage_c>(skirmish_page::kSettings, Chosen(MatchSettings::kSecure));
  settingsPage->GetSettings().options.cycles = 10;
  settingsPage->StepCycles(1);
  EXPECT_EQ(settingsPage->GetSettings().options.cycles, 10);
  // The mode is still Secure underneath, but with the mode left to chance its limits no longer
  // hold, and the same step now goes from 10 to 15.
  settingsPage->GetSettings().randomFlags = MatchSettings::kRandomGameMode;
  settingsPage->StepCycles(1);
  EXPECT_EQ(settingsPage->GetSettings().options.cycles, 15);

  auto* map = Enter<SkirmishMapPage_c>(skirmish_page::kMap, Chosen(MatchSettings::kSecure));
  // Taken from the page, not written as a number, because what matters is that the step leaves it
  // as it was.
  const std::int32_t width = map->GetSettings().levelGen.levelWidth;
  map->StepWidth(1);
  EXPECT_EQ(map->GetSettings().levelGen.levelWidth, width);
}

TEST_F(SkirmishPagesTest, LevelOptionsStepAlongTheirTableAndPresetsCycle) {
  auto* map = Enter<SkirmishMapPage_c>(skirmish_page::kMap, Chosen(MatchSettings::kExtermination));
  for (const std::int32_t step : {1, -1}) {
    // From 825 a step either way lands on 1600, so the width is put back before each pass.
    map->GetSettings().levelGen.levelWidth = 825;
    map->StepWidth(step);
    EXPECT_EQ(map->GetSettings().levelGen.levelWidth, 1600) << step;
  }
  // Changing a single level option by hand turns the chosen preset into the custom one.
  EXPECT_EQ(map->GetMapPreset(), SkirmishMapPage_c::kCustomPreset);

  auto nine = Chosen(MatchSettings::kExtermination);
  // selection2 holds the map preset, which the page starts from: three steps from 9 give 10, 11
  // and then 0, as 11 is the last.
  nine->settings.selection2 = 9;
  auto* presets = Enter<SkirmishMapPage_c>(skirmish_page::kMap, std::move(nine));
  std::vector<std::int32_t> seen;
  for (int i = 0; i < 3; ++i) {
    presets->StepMapPreset(1);
    seen.push_back(presets->GetMapPreset());
  }
  EXPECT_EQ(seen, (std::vector<std::int32_t>{10, 11, 0}));
  // A preset brings its own level options along, here a width of 800, and selection2 follows the
  // step.
  EXPECT_EQ(presets->GetSettings().levelGen.levelWidth, 800);
  EXPECT_EQ(presets->GetSettings().selection2, 0);
}

TEST_F(SkirmishPagesTest, ASquadGrowsByKindWithinItsLimit) {
  auto settings = Chosen(MatchSettings::kExtermination);
  settings->settings.selection1 = 0;  // 4 machine gunners and 2 shotgunners
  auto* teams = Enter<SkirmishTeamsPage_c>(skirmish_page::kTeams, std::move(settings));
  ASSERT_NE(teams, nullptr);
  EXPECT_EQ(teams->GetSettings().squad1.total(), 6);
  teams->ChangeSquadCount(1, SquadCounts::kRocket, 1);
  EXPECT_EQ(teams->GetSettings().squad1.get(SquadCounts::kRocket), 1);
  // The squad no longer matches the preset it came from.
  EXPECT_EQ(teams->GetSquadPreset(), SkirmishTeamsPage_c::kCustomPreset);
  // 6 from the preset, 1 rocket and 3 snipers make 10, the limit. The grenade kind asked for next
  // is refused and the total stays at 10.
  for (int i = 0; i < 3; ++i) teams->ChangeSquadCount(1, SquadCounts::kSniper, 1);
  EXPECT_EQ(teams->GetSettings().squad1.total(), 10);
  teams->ChangeSquadCount(1, SquadCounts::kGrenade, 1);
  EXPECT_EQ(teams->GetSettings().squad1.total(), 10);
  // Team 2 takes over the counts edited on team 1, including its 3 snipers.
  teams->CopyTeam1ToTeam2();
  EXPECT_EQ(teams->GetSettings().squad2.get(SquadCounts::kSniper), 3);

  // Secure takes no rockets.
  auto* secure = Enter<SkirmishTeamsPage_c>(skirmish_page::kTeams, Chosen(MatchSettings::kSecure));
  secure->ChangeSquadCount(2, SquadCounts::kRocket, 1);
  // The change is dropped for the kind as such; the squad's size is not at its limit here.
  EXPECT_EQ(secure->GetSettings().squad2.get(SquadCounts::kRocket), 0);
}

TEST_F(SkirmishPagesTest, APreviewComesOncePerBurstOfChangesAndWaitsForInput) {
  // The scripts load the preview's level at once and say so.
  int previews = 0;
  // Replaces the fixture's recorder for this test. The raised revision tells the page that the
  // level it asked for is loaded. TearDown() replaces this handler in turn, which matters because
  // it refers to a local.
  Con::addScriptHandler(nullptr, "PlayCustomSPMatch", [&](SimObject*, int, const char**) {
    ++previews;
    manager->setDataField("mapPreviewRevision", std::to_string(previews).c_str());
    return std::string();
  });
  auto* map = Enter<SkirmishMapPage_c>(skirmish_page::kMap, Chosen(MatchSettings::kExtermination));
  EXPECT_TRUE(manager->isInMapPreview);
  // Entering the page asks for a first preview by itself; 40 frames are enough for it to come and
  // for the page to be free again.
  for (int frame = 0; frame < 40; ++frame) Frame();
  EXPECT_EQ(previews, 1);
  EXPECT_FALSE(map->IsBusy());

  map->StepRooms(1);
  // Each frame takes one from this countdown, and the preview is generated when it runs out.
  EXPECT_EQ(map->GetPreviewCountdown(), SkirmishMapPage_c::kPreviewDelay);
  for (int frame = 0; frame < 50; ++frame) Frame();
  map->StepDoors(1);
  // Input starts the wait over. Without that, the preview due after the step in rooms would have
  // come by now: 50 frames have passed and 70 more follow, while the 70 and 20 frames below are
  // enough for a full wait.
  map->OnPlayerInput();
  for (int frame = 0; frame < 70; ++frame) Frame();
  // Busy shortly before the generation: a change waits for the preview.
  EXPECT_TRUE(map->IsBusy());
  map->StepCover(1);
  // Exactly 70 frames have been counted since the input. The step in cover came while the page was
  // busy, so it did not start the countdown over.
  EXPECT_EQ(map->GetPreviewCountdown(), SkirmishMapPage_c::kPreviewDelay - 70);
  EXPECT_EQ(previews, 1);
  for (int frame = 0; frame < 20; ++frame) Frame();
  EXPECT_EQ(previews, 2);
  for (int frame = 0; frame < 100; ++frame) Frame();
  // The steps in rooms and doors share one preview, and the step made while busy did not lead to a
  // third.
  EXPECT_EQ(previews, 2);
  EXPECT_FALSE(map->IsBusy());
  Goto(skirmish_page::kMenu);
  EXPECT_FALSE(manager->isInMapPreview);
}

TEST_F(SkirmishPagesTest, AcceptHandsTheSettingsBackAndBackHandsTheFirstCopy) {
  auto* page = Enter<SkirmishSubPage_c>(skirmish_page::kSettings, Chosen(MatchSettings::kExtermination));
  page->GetSettings().options.aiDifficulty = 1;
  // Accept does three things checked below: it passes on the edited settings, marks them as edited
  // and stores them in the preferences.
  page->Accept();
  auto* context = dynamic_cast<MatchSettingsContext_c*>(frontEnd->GetPendingContext());
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(frontEnd->GetPendingPage(), skirmish_page::kCreate);
  EXPECT_EQ(context->settings.options.aiDifficulty, 1);
  EXPECT_TRUE(context->settingsEdited);
  EXPECT_EQ(QVLHJSaveGame_c::GetInstance()->Prefs().skirmishSettings.aiDifficulty, 1u);

  page = Enter<SkirmishSubPage_c>(skirmish_page::kSettings, Chosen(MatchSettings::kExtermination));
  page->GetSettings().options.aiDifficulty = 2;
  // Going back hands over the copy taken on entry, so the 2 set above is lost and the default 0
  // returns.
  page->OnBack();
  context = dynamic_cast<MatchSettingsContext_c*>(frontEnd->GetPendingContext());
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->settings.options.aiDifficulty, 0);
}

TEST_F(SkirmishPagesTest, ALaunchConfirmedTwiceLaunchesOnce) {
  auto* create = Enter<SkirmishCreatePage_c>(skirmish_page::kCreate, Chosen(MatchSettings::kExtermination));
  // Pressed twice before a frame is run, so two questions are waiting when the first is shown.
  ASSERT_TRUE(create->ActivateItem(skirmish_item::kLaunch, 0));
  ASSERT_TRUE(create->ActivateItem(skirmish_item::kLaunch, 0));
  Frame();
  // The confirmation launches at once, without a frame: the page is busy and the simulation page
  // is pending.
  Answer(SkirmishCreatePage_c::kLaunchAnswer);
  EXPECT_TRUE(create->IsBusy());
  EXPECT_EQ(frontEnd->GetPendingPage(), skirmish_page::kInSimulation);
  // The second question's confirmation launches nothing more, and back
  // does nothing once launched.
  auto* first = frontEnd->GetPendingContext();
  // Moves the dialogs alone to bring up the second question. A whole Frame() would also carry out
  // the pending page change, and the comparison below needs it still pending.
  dialogs->Update(0.016f);
  Answer(SkirmishCreatePage_c::kLaunchAnswer);
  // A second launch would have put another context in place of this one.
  EXPECT_EQ(frontEnd->GetPendingContext(), first);
  create->OnBack();
  EXPECT_EQ(frontEnd->GetPendingPage(), skirmish_page::kInSimulation);
}

TEST_F(SkirmishPagesTest, TheSpecialListLeadsOnlineInArenaMode) {
  getSpecialSkirmishList()->GetEntries().clear();
  // The root and entry elements have other names here than in the end page's test and no settings
  // inside; the list is read all the same.
  ASSERT_TRUE(getSpecialSkirmishList()->Parse(
      "<S><E Encountername=\"a.enc\"/><E Encountername=\"b.enc\"/></S>", "specials"));
  for (const bool arena : {false, true}) {
    // The context's tag decides the branch: the arena tag leads online, the other to the offline
    // create page. Its value, 1, is the entry shown as selected at first.
    frontEnd->GotoPageWithContext(
        skirmish_page::kSpecialList,
        std::make_unique<TaggedValueContext_c>(
            arena ? context_tag::kArenaListSelect : context_tag::kSpecialIndex, 1));
    Frame();
    EXPECT_NE(Page()->FindItem(skirmish_item::kSpecialSelection, 1, true), nullptr);
    // The item's instance is the entry's index, and it is handed on as the tagged value.
    ASSERT_TRUE(Page()->ActivateItem(skirmish_item::kSpecialEntry, 1));
    EXPECT_EQ(frontEnd->GetPendingPage(),
              arena ? skirmish_page::kOnlineSpecialCreate : skirmish_page::kSpecialCreate);
    auto* tagged = dynamic_cast<TaggedValueContext_c*>(frontEnd->GetPendingContext());
    ASSERT_NE(tagged, nullptr);
    EXPECT_EQ(tagged->value, 1);
    // No frame has run since the entry was chosen, so this is still the list page, and going back
    // replaces the pending page.
    Page()->OnBack();
    EXPECT_EQ(frontEnd->GetPendingPage(), arena ? 0xE3F296EAu : skirmish_page::kMenu);
  }
  // The list is shared beyond this test, so it is left empty.
  getSpecialSkirmishList()->GetEntries().clear();
}

}  // namespace

namespace {

TEST_F(SkirmishPagesTest, SavedTeamAndMapSlotsComeBackIntoFreshPagesAndSlotsPastTheTenthAreRefused) {
  auto squads = Chosen(MatchSettings::kExtermination);
  squads->settings.selection1 = 2;  // one of each kind
  auto* teams = Enter<SkirmishTeamsPage_c>(skirmish_page::kTeams, std::move(squads));
  ASSERT_NE(teams, nullptr);
  // The preset filled both squads with one of each kind, so two more snipers make 3 in squad 2,
  // while squad 1 stays at 5 in total.
  teams->ChangeSquadCount(2, SquadCounts::kSniper, 2);
  // Slots count from 0, so 9 is the last and the save to 10 below is refused.
  teams->SaveTeamSlot(4, "Snipers");
  teams->SaveTeamSlot(10, "Past");
  EXPECT_EQ(teams->GetTeamSlotName(4), "Snipers");
  EXPECT_EQ(teams->GetTeamSlotName(10), "");
  // Saving to slot 4 made the list just long enough to hold it, with slots 0 to 3 left empty; the
  // refused save did not lengthen it.
  EXPECT_EQ(QVLHJSaveGame_c::GetInstance()->Prefs().teamPresets.slots().size(), 5u);

  auto none = Chosen(MatchSettings::kExtermination);
  // Starts with empty squads, so that whatever appears below must have come from a slot.
  none->settings.selection1 = SkirmishTeamsPage_c::kNoPreset;
  auto* fresh = Enter<SkirmishTeamsPage_c>(skirmish_page::kTeams, std::move(none));
  // Loading an empty slot leaves the squads as they are.
  fresh->LoadTeamSlot(3);  // empty
  EXPECT_EQ(fresh->GetSettings().squad2.total(), 0);
  fresh->LoadTeamSlot(4);
  EXPECT_EQ(fresh->GetSettings().squad1.total(), 5);
  EXPECT_EQ(fresh->GetSettings().squad2.get(SquadCounts::kSniper), 3);
  EXPECT_EQ(fresh->GetSquadPreset(), SkirmishTeamsPage_c::kCustomPreset);

  auto* map = Enter<SkirmishMapPage_c>(skirmish_page::kMap, Chosen(MatchSettings::kExtermination));
  ASSERT_NE(map, nullptr);
  map->GetSettings().levelGen.levelWidth = 1400;
  map->GetSettings().levelGen.randomSeed = 4242;
  map->SaveMapSlot(0, "Long");
  // Refused as well: slot 0 still has the name "Long" at the end.
  map->SaveMapSlot(-1, "Before");
  // Moved away from the saved 1400, so that loading the slot makes a visible difference.
  map->GetSettings().levelGen.levelWidth = 800;
  map->LoadMapSlot(1);  // empty
  EXPECT_EQ(map->GetSettings().levelGen.levelWidth, 800);
  map->LoadMapSlot(0);
  EXPECT_EQ(map->GetSettings().levelGen.levelWidth, 1400);
  EXPECT_EQ(map->GetSettings().levelGen.randomSeed, 4242);
  // Loading counts as a change by hand: the preset becomes custom, and a new preview is due.
  EXPECT_EQ(map->GetMapPreset(), SkirmishMapPage_c::kCustomPreset);
  EXPECT_TRUE(map->IsPreviewPending());
  EXPECT_EQ(map->GetMapSlotName(0), "Long");
}

}  // namespace

namespace {

TEST_F(SkirmishPagesTest, TheOnlineSettingsPageStepsTheModeFromItsEntryAndNamesTheOpponent) {
  auto entry = Chosen(MatchSettings::kExtermination);
  // Two rockets and a width of 1400 mark the settings the page was entered with, so their return
  // can be recognised below.
  entry->settings.squad1.set(SquadCounts::kRocket, 2);
  entry->settings.levelGen.levelWidth = 1400;
  auto* page = Enter<MatchSettingsPage_c>(skirmish_page::kOnlineSettings, std::move(entry));
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->IsMultiplayer());
  MatchSettings& settings = page->GetSettings();

  // Secure takes its size and drops the rockets; back to Extermination
  // restores what the page was entered with. The mode wraps both ways.
  page->StepGameMode(1);
  EXPECT_EQ(settings.options.gameMode, MatchSettings::kSecure);
  EXPECT_EQ(settings.levelGen.levelWidth, 900);
  EXPECT_EQ(settings.squad1.get(SquadCounts::kRocket), 0);
  page->StepGameMode(-1);
  EXPECT_EQ(settings.options.gameMode, MatchSettings::kExtermination);
  EXPECT_EQ(settings.levelGen.levelWidth, 1400);
  EXPECT_EQ(settings.squad1.get(SquadCounts::kRocket), 2);
  // Charge is the last mode: one step down from Extermination reaches it, and one step up returns.
  page->StepGameMode(-1);
  EXPECT_EQ(settings.options.gameMode, MatchSettings::kCharge);
  page->StepGameMode(1);
  EXPECT_EQ(settings.options.gameMode, MatchSettings::kExtermination);
  // A mode left to chance becomes the one stepped to.
  settings.randomFlags |= MatchSettings::kRandomGameMode;
  settings.options.gameMode = MatchSettings::kDisputed;
  // The step still counts from the mode underneath: from Disputed it gives Hostage, and the random
  // flag goes.
  page->StepGameMode(1);
  EXPECT_EQ(settings.options.gameMode, MatchSettings::kHostage);
  EXPECT_EQ(settings.randomFlags & MatchSettings::kRandomGameMode, 0);

  // Base spawning is Extermination's alone.
  settings.options.spawnType = 1;
  // The mode is Hostage now, so the step is ignored and spawnType stays at 1.
  page->StepBaseSpawning(-1);
  EXPECT_EQ(settings.options.spawnType, 1);
  // Two steps, from Hostage over Charge, wrap round to Extermination, where base spawning can be
  // changed.
  page->StepGameMode(1);
  page->StepGameMode(1);
  // Downwards the choice runs 1, 0, random and then 1 again; the three steps go once round.
  page->StepBaseSpawning(-1);
  EXPECT_EQ(settings.options.spawnType, 0);
  page->StepBaseSpawning(-1);
  EXPECT_NE(settings.randomFlags & MatchSettings::kRandomBaseSpawning, 0);
  page->StepBaseSpawning(-1);
  EXPECT_EQ(settings.options.spawnType, 1);

  // The first text becomes the opponent's name in the settings, the second is kept as extraName. A
  // chosen opponent also turns friendsOnly on, and a random one turns it off again.
  page->SetOpponent("00000000000000AB", "Bo");
  EXPECT_EQ(settings.randomFlags & MatchSettings::kRandomOpponent, 0);
  EXPECT_STREQ(settings.getOpponentNameText(), "00000000000000AB");
  EXPECT_EQ(settings.options.extraName, "Bo");
  EXPECT_TRUE(settings.options.friendsOnly);
  page->SetRandomOpponent();
  EXPECT_STREQ(settings.getOpponentNameText(), "Random");
  EXPECT_FALSE(settings.options.friendsOnly);
}

TEST_F(SkirmishPagesTest, TheOnlineSettingsGoToTheOnlineCreatePageAndThroughTheManualUnchanged) {
  auto* page = Enter<MatchSettingsPage_c>(skirmish_page::kOnlineSettings, Chosen(MatchSettings::kExtermination));
  page->GetSettings().options.cycles = 20;
  // The manual opens as a page of its own. The settings travel there and back in the contexts, so
  // the 20 turns set above must survive two page changes.
  page->OpenMatchTypesManual();
  EXPECT_EQ(frontEnd->GetPendingPage(), 0x383BFE78u);
  Frame();
  ASSERT_NE(Page(), nullptr);
  Page()->OnBack();
  EXPECT_EQ(frontEnd->GetPendingPage(), skirmish_page::kOnlineSettings);
  Frame();
  // Fetched again, since the pointer from before belongs to the page that was left for the manual.
  page = dynamic_cast<MatchSettingsPage_c*>(Page());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetSettings().options.cycles, 20);

  page->GetSettings().options.cycles = 5;
  page->GetSettings().options.darkMode = true;
  // Works as Accept() does offline, but leads to the online create page and stores under
  // customGameSettings.
  page->AcceptOnline();
  EXPECT_EQ(frontEnd->GetPendingPage(), skirmish_page::kOnlineCreate);
  auto* context = dynamic_cast<MatchSettingsContext_c*>(frontEnd->GetPendingContext());
  ASSERT_NE(context, nullptr);
  EXPECT_TRUE(context->settingsEdited);
  EXPECT_EQ(context->settings.options.cycles, 5);
  const SavedMatchSettings& saved = QVLHJSaveGame_c::GetInstance()->Prefs().customGameSettings;
  // The saved form holds the number of turns in secondWord.
  EXPECT_EQ(saved.secondWord, 5u);
  EXPECT_TRUE(saved.darkMode);

  // Back hands over the settings as they came; an arena's go to its own page.
  page->OnBack();
  context = dynamic_cast<MatchSettingsContext_c*>(frontEnd->GetPendingContext());
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->settings.options.cycles, 20);
  EXPECT_FALSE(context->settingsEdited);
  auto special = Chosen(MatchSettings::kExtermination);
  // Marks the match as a special one. Accepting and going back then both lead to the online
  // special create page, and accepting passes on index 2.
  special->special = true;
  special->specialIndex = 2;
  page = Enter<MatchSettingsPage_c>(skirmish_page::kOnlineSettings, std::move(special));
  page->AcceptOnline();
  EXPECT_EQ(frontEnd->GetPendingPage(), skirmish_page::kOnlineSpecialCreate);
  context = dynamic_cast<MatchSettingsContext_c*>(frontEnd->GetPendingContext());
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->specialIndex, 2);
  page->OnBack();
  EXPECT_EQ(frontEnd->GetPendingPage(), skirmish_page::kOnlineSpecialCreate);
}

}  // namespace
