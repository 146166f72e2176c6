/*
 * Tests the match settings screen as used by the skirmish page and the online page. The id given
 * to BindPage, together with the page's arena flag, decides which spinners and title go to the
 * recording movie; the game mode decides which spinners are enabled. Steps fired from the movie
 * must come out as calls on a fake page that records them without changing its settings. The last
 * tests cover the start of a match, where current settings are compared with those on entry and a
 * question may come first.
 */
#include "game/ui/menus/SkirmishSettingsInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ScaleformSystem.h"
#include "game/match/ConsoleRegistration.h"
#include "game/ui/MenuPage.h"
#include "game/ui/dialogs/MessageBoxRequest.h"
#include "game/ui/menus/SkirmishSettingsTarget.h"
#include "platform/script/Sim.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/RecordingMovie.h"

namespace {

using uikit::Value;

constexpr std::uint32_t kSkirmishPage = 0x892ADDDBu;
// Taken from the screen, which tells its two uses apart by this id; it changes the spinners and
// which accept call a confirmation makes.
constexpr std::uint32_t kOnlinePage = SkirmishSettingsInterface::kOnlineSettingsPage;

// A page that holds settings and records the operations asked of it.
class SettingsPage : public MenuPage_c, public SkirmishSettingsTarget_c {
 public:
  SettingsPage() : MenuPage_c(nullptr) {}
  void OnEnter() override {}
  void OnLeave() override {}
  MatchSettings& GetSettings() override { return settings; }
  // A separate object from GetSettings: the settings as they were on entry. A test makes a change
  // by writing to one and leaving the other at its defaults.
  MatchSettings& GetEntrySettings() override { return entry; }
  bool IsArena() const override { return arena; }
  std::int32_t GetLevelPreset() const override { return levelPreset; }
  void StepTheme(std::int32_t step) override { Note("theme", step); }
  void StepAIDifficulty(std::int32_t step) override { Note("difficulty", step); }
  void StepAIStyle(std::int32_t step) override { Note("style", step); }
  void StepBaseSpawning(std::int32_t step) override { Note("spawning", step); }
  void StepVisibility(std::int32_t step) override { Note("visibility", step); }
  void StepCycles(std::int32_t step) override { Note("cycles", step); }
  void StepGameMode(std::int32_t step) override { Note("mode", step); }
  void OpenMatchTypesManual() override { Note("manual", 0); }
  void SetRandomOpponent() override { Note("random opponent", 0); }
  void SetOpponent(const std::string& id, const std::string& name) override {
    calls.push_back("opponent " + id + " " + name);
  }
  void Accept() override { Note("accept", 0); }
  void AcceptOnline() override { Note("accept online", 0); }
  // Gives each operation one line, such as "theme -1"; those without a step pass 0, so "accept 0"
  // is a plain accept.
  void Note(const char* what, std::int32_t step) {
    calls.push_back(std::string(what) + " " + std::to_string(step));
  }

  MatchSettings settings;
  MatchSettings entry;
  bool arena = false;
  // Starts as a random map, which needs no question before the start even if the mode changes; the
  // confirmation test sets 10 for a custom map.
  std::int32_t levelPreset = MatchSettings::kRandomMapPreset;
  std::vector<std::string> calls;
};

class SkirmishSettingsInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Con::registerGameMatchEntries();
    Sim::init();
    uikit::RecordingMovie::RegisterAt(m_registry, SkirmishSettingsInterface::kMoviePath,
                                      [this](uikit::RecordingMovie& movie) { m_movie = &movie; });
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    m_handle = m_ui->CreateInterface(SkirmishSettingsInterface::kInterfaceName, &m_screen);
    ASSERT_TRUE(m_screen->Load(nullptr));
  }
  void TearDown() override {
    // The friend source is static and outlives the screen, so it is reset here to keep one test's
    // friends out of the next.
    SkirmishSettingsInterface::SetFriendListSource(nullptr);
    m_ui->ReleaseHandle(m_handle);
    delete m_ui;
    Sim::shutdown();
  }
  // The spinners of the last "updateSpinners": "msg enabled".
  std::vector<std::string> Spinners(bool* initial = nullptr) {
    std::vector<std::string> out;
    for (const auto& entry : m_movie->GetLog()) {
      if (entry.name != "updateSpinners" || entry.args.size() != 2) continue;
      out.clear();
      if (initial) *initial = entry.args[1].GetBool();
      for (unsigned i = 0; i < entry.args[0].GetArraySize(); ++i) {
        Value spinner, msg, enabled;
        entry.args[0].GetElement(i, spinner);
        spinner.GetMember("msg", msg);
        spinner.GetMember("enabled", enabled);
        out.push_back(msg.GetString() + (enabled.GetBool() ? "" : " off"));
      }
    }
    return out;
  }
  // Finds the first title in the log, so it has to be cleared before each bind.
  std::string Title() {
    for (const auto& entry : m_movie->GetLog()) {
      if (entry.name == "setTitle" && !entry.args.empty()) return entry.args[0].GetString();
    }
    return "";
  }

  uikit::MovieRegistry m_registry;
  uikit::RecordingMovie* m_movie = nullptr;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  SkirmishSettingsInterface* m_screen = nullptr;
  std::uint32_t m_handle = 0;
  SettingsPage m_page;
};

TEST_F(SkirmishSettingsInterfaceTest, TheSpinnersAndTitleFollowThePageAndTheArena) {
  // An arena removes two spinners on either page: difficulty and spawning for a skirmish, match
  // type and spawning online. The arena title is the same for both, while the opponent spinner
  // stays online even in an arena.
  const struct {
    std::uint32_t page;
    bool arena;
    const char* title;
    std::vector<std::string> spinners;
  } cases[] = {
      {kSkirmishPage, false, "STR_SKIRMISH_SETTINGS",
       {"MODIFY_THEME", "MODIFY_AI_DIFFICULTY", "MODIFY_AI_STYLE", "MODIFY_SPAWNTYPE",
        "MODIFY_VISIBILITY", "MODIFY_CYCLES"}},
      {kSkirmishPage, true, "STR_ARENA_SETTINGS",
       {"MODIFY_THEME", "MODIFY_AI_STYLE", "MODIFY_VISIBILITY", "MODIFY_CYCLES"}},
      {kOnlinePage, false, "STR_MP_MATCH_SETTINGS",
       {"MODIFY_THEME", "MODIFY_OPPONENT", "MODIFY_MATCH_TYPE", "MODIFY_SPAWNTYPE",
        "MODIFY_VISIBILITY", "MODIFY_CYCLES"}},
      {kOnlinePage, true, "STR_ARENA_SETTINGS",
       {"MODIFY_THEME", "MODIFY_OPPONENT", "MODIFY_VISIBILITY", "MODIFY_CYCLES"}},
  };
  for (const auto& c : cases) {
    m_page.arena = c.arena;
    // The page and screen are used again for each case; without this, Title would return the first
    // case's title.
    m_movie->ClearLog();
    m_screen->BindPage(c.page, &m_page);
    bool initial = false;
    EXPECT_EQ(Spinners(&initial), c.spinners) << c.title;
    EXPECT_TRUE(initial);
    EXPECT_EQ(Title(), c.title);
  }
}

TEST_F(SkirmishSettingsInterfaceTest, SpawningAndCyclesAreOffForModesThatFixThem) {
  // Secure fixes both spawning and cycles, Disputed fixes spawning alone. The last row is Secure
  // again with the random mode flag set: the stored mode no longer counts, and both spinners are
  // on.
  const struct {
    std::int32_t mode;
    bool random;
    bool spawning, cycles;
  } cases[] = {
      {MatchSettings::kExtermination, false, true, true},
      {MatchSettings::kSecure, false, false, false},
      {MatchSettings::kDisputed, false, false, true},
      {MatchSettings::kSecure, true, true, true},
  };
  for (const auto& c : cases) {
    m_page.settings.options.gameMode = c.mode;
    m_page.settings.randomFlags = c.random ? MatchSettings::kRandomGameMode : 0;
    m_movie->ClearLog();
    m_page.calls.clear();
    m_screen->BindPage(kOnlinePage, &m_page);
    const std::vector<std::string> spinners = Spinners();
    ASSERT_EQ(spinners.size(), 6u);
    // In the online list spawning is at index 3 and cycles at index 5, which is why the size is
    // asserted first.
    EXPECT_EQ(spinners[3], c.spawning ? "MODIFY_SPAWNTYPE" : "MODIFY_SPAWNTYPE off") << c.mode;
    EXPECT_EQ(spinners[5], c.cycles ? "MODIFY_CYCLES" : "MODIFY_CYCLES off") << c.mode;
    // A refused step changes nothing but the spinners are sent again.
    m_movie->Fire("MODIFY_SPAWNTYPE", {Value(1)});
    m_movie->Fire("MODIFY_CYCLES", {Value(-1)});
    std::vector<std::string> expected;
    if (c.spawning) expected.push_back("spawning 1");
    if (c.cycles) expected.push_back("cycles -1");
    EXPECT_EQ(m_page.calls, expected) << c.mode;
    // Starts as true and binding sent true as well, so false proves that a later update followed
    // the steps.
    bool initial = true;
    Spinners(&initial);
    EXPECT_FALSE(initial);
  }
}

TEST_F(SkirmishSettingsInterfaceTest, StepsOpponentsAndConfirmationReachThePage) {
  // Stands in for the online friends with a ready list of two, each a key and a display name. The
  // source is asked through a static setter, so it can be set before any page is bound.
  SkirmishSettingsInterface::SetFriendListSource([] {
    SkirmishSettingsInterface::FriendList_s list;
    list.ready = true;
    list.friends = {{"00000000000000AB", "Ada"}, {"00000000000000CD", "Bo"}};
    return list;
  });
  m_page.settings.randomFlags = MatchSettings::kRandomOpponent;
  m_screen->BindPage(kOnlinePage, &m_page);
  m_movie->Fire("MODIFY_THEME", {Value(-1)});
  // The online page shows no difficulty spinner, yet the step still reaches the page: steps are
  // not checked against the list on show.
  m_movie->Fire("MODIFY_AI_DIFFICULTY", {Value(1)});
  m_movie->Fire("MODIFY_MATCH_TYPE", {Value(1)});
  // A step of 0 is a press and not a change: on the match type it opens the manual.
  m_movie->Fire("MODIFY_MATCH_TYPE", {Value(0)});
  m_movie->ClearLog();
  m_movie->Fire("MODIFY_OPPONENT", {Value(1)});  // random: the chooser opens
  bool chooser = false;
  for (const auto& entry : m_movie->GetLog()) {
    if (entry.name != "selectFriend") continue;
    chooser = true;
    ASSERT_EQ(entry.args.size(), 4u);
    EXPECT_EQ(entry.args[0].GetArraySize(), 2u);
    // With a random opponent there is no current friend to mark, so the chooser gets null in that
    // place.
    EXPECT_EQ(entry.args[1].GetType(), uikit::ValueType::kNull);
  }
  EXPECT_TRUE(chooser);
  // The movie returns a display name. "Bo" is found in the friend list and passed on with its key;
  // "Stranger" is not in it, so the name is used as the key too.
  m_movie->Fire("FRIEND_CHOSEN", {Value(0), Value("Bo")});
  m_movie->Fire("FRIEND_CHOSEN", {Value(0), Value("Stranger")});
  // A named opponent shows its display name and hands the chooser its key;
  // a step makes it random.
  m_page.settings.randomFlags = 0;
  m_page.settings.options.opponentName = "00000000000000CD";
  m_page.settings.options.extraName = "Bo";
  m_movie->ClearLog();
  // On a named opponent a press opens the chooser, while the step of -1 further down makes the
  // opponent random.
  m_movie->Fire("MODIFY_OPPONENT", {Value(0)});
  std::string current;
  for (const auto& entry : m_movie->GetLog())
    if (entry.name == "selectFriend" && entry.args.size() == 4u) current = entry.args[1].GetString();
  EXPECT_EQ(current, "00000000000000CD");
  std::string shown;
  m_screen->BindPage(kOnlinePage, &m_page);
  for (const auto& entry : m_movie->GetLog()) {
    Value spinner, value;
    // Index 1 is the opponent in the online list. The last update wins, so the value comes from
    // the bind just above.
    if (entry.name == "updateSpinners" && entry.args[0].GetElement(1, spinner) &&
        spinner.GetMember("value", value))
      shown = value.GetString();
  }
  EXPECT_EQ(shown, "Bo");
  m_movie->Fire("MODIFY_OPPONENT", {Value(-1)});
  // Same mode as on entry: the match starts without asking.
  m_movie->Fire("CONFIRM", {Value(0)});
  // Binding under the other id is what turns the same confirmation from "accept online" into
  // "accept".
  m_screen->BindPage(kSkirmishPage, &m_page);
  m_movie->Fire("CONFIRM", {Value(0)});
  EXPECT_EQ(m_page.calls,
            (std::vector<std::string>{"theme -1", "difficulty 1", "mode 1", "manual 0",
                                      "opponent 00000000000000CD Bo", "opponent Stranger Stranger",
                                      "random opponent 0", "accept online 0", "accept 0"}));
}

TEST_F(SkirmishSettingsInterfaceTest, AChangedModeOnACustomMapIsConfirmedFirst) {
  // The entry settings keep their default mode, so this counts as a change, and preset 10 makes
  // the map a custom one. Both are needed for the question.
  m_page.settings.options.gameMode = MatchSettings::kSecure;
  m_page.levelPreset = 10;
  m_screen->BindPage(kOnlinePage, &m_page);
  m_movie->Fire("CONFIRM", {Value(0)});  // the box is asked for, nothing starts
  EXPECT_TRUE(m_page.calls.empty());
  m_movie->ClearLog();
  // The fixture has no dialog manager, so the answers are handed straight to the handler. "No"
  // starts nothing and points the player back to the match type spinner.
  m_screen->OnStartConfirmAnswer(false, static_cast<std::int32_t>(kStrNo), 0);
  EXPECT_EQ(m_movie->LogLines(),
            (std::vector<std::string>{"invoke root.HighlightSpinner(string \"MODIFY_MATCH_TYPE\")"}));
  // With the first argument true no button was chosen, and it must not be taken for a "Yes".
  m_screen->OnStartConfirmAnswer(true, -1, 0);
  EXPECT_TRUE(m_page.calls.empty());
  // The bound page is still the online one, so "Yes" makes the same call as a confirmation without
  // a question.
  m_screen->OnStartConfirmAnswer(false, static_cast<std::int32_t>(kStrYes), 0);
  EXPECT_EQ(m_page.calls, (std::vector<std::string>{"accept online 0"}));
}

TEST_F(SkirmishSettingsInterfaceTest, NothingHappensWithoutAPageThatHoldsSettings) {
  MenuPage_c* none = nullptr;
  // Binding null sends no spinners at all, and the steps that follow have to cope without a page
  // to call.
  m_screen->BindPage(kSkirmishPage, none);
  m_movie->Fire("MODIFY_THEME", {Value(1)});
  m_movie->Fire("CONFIRM", {Value(0)});
  EXPECT_TRUE(Spinners().empty());
  EXPECT_TRUE(m_page.calls.empty());
}

}  // namespace
