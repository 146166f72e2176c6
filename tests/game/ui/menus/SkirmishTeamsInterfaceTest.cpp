#include "game/ui/menus/SkirmishTeamsInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ScaleformSystem.h"
#include "game/match/ConsoleRegistration.h"
#include "game/ui/MenuPage.h"
#include "game/ui/menus/SkirmishTeamsTarget.h"
#include "platform/script/Sim.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/RecordingMovie.h"

namespace {

using uikit::Value;

// A teams page that notes what it is asked; slot 2 holds saved squads.
class TeamsPage : public MenuPage_c, public SkirmishTeamsTarget_c {
 public:
  TeamsPage() : MenuPage_c(nullptr) {}
  void OnEnter() override {}
  void OnLeave() override {}
  MatchSettings& GetSettings() override { return settings; }
  std::int32_t GetSquadPreset() const override { return 3; }
  void ChangeSquadCount(std::int32_t team, std::int32_t kind, std::int32_t delta) override {
    calls.push_back("count " + std::to_string(team) + " " + std::to_string(kind) + " " +
                    std::to_string(delta));
  }
  void StepSquadPreset(std::int32_t step) override { calls.push_back("preset " + std::to_string(step)); }
  void CopyTeam1ToTeam2() override { calls.push_back("copy"); }
  void Accept() override { calls.push_back("accept"); }
  // Only slot 2 has a name; the other slots return an empty string, so a list entry that reads
  // "Heavy" can only come from position 2.
  std::string GetTeamSlotName(int slot) const override { return slot == 2 ? "Heavy" : ""; }
  void LoadTeamSlot(int slot) override { calls.push_back("load " + std::to_string(slot)); }
  void SaveTeamSlot(int slot, const std::string& name) override {
    calls.push_back("save " + std::to_string(slot) + " " + name);
  }
  MatchSettings settings;
  std::vector<std::string> calls;
};

class SkirmishTeamsInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Con::registerGameMatchEntries();
    Sim::init();
    // The path is registered before the screen is created and loaded, so that loading it yields
    // the recorder. The callback keeps a plain pointer to a movie that the fixture does not own.
    uikit::RecordingMovie::RegisterAt(m_registry, SkirmishTeamsInterface::kMoviePath,
                                      [this](uikit::RecordingMovie& movie) { m_movie = &movie; });
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    m_handle = m_ui->CreateInterface(SkirmishTeamsInterface::kInterfaceName, &m_screen);
    ASSERT_TRUE(m_screen->Load(nullptr));
  }
  void TearDown() override {
    // The handle goes back while the UI system that issued it still exists; Sim, started first, is
    // shut down last.
    m_ui->ReleaseHandle(m_handle);
    delete m_ui;
    Sim::shutdown();
  }
  // The last call of the method's arguments.
  std::vector<Value> Last(const char* method) {
    // Later entries overwrite earlier ones, so the most recent call wins. An empty result means
    // that the method was not called or had no arguments.
    std::vector<Value> args;
    for (const auto& entry : m_movie->GetLog()) {
      if (entry.name == method) args = entry.args;
    }
    return args;
  }
  static std::vector<int> Ints(const Value& array) {
    std::vector<int> out;
    for (unsigned i = 0; i < array.GetArraySize(); ++i) {
      Value element;
      array.GetElement(i, element);
      out.push_back(static_cast<int>(element.ToNumber()));
    }
    return out;
  }

  uikit::MovieRegistry m_registry;
  uikit::RecordingMovie* m_movie = nullptr;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  SkirmishTeamsInterface* m_screen = nullptr;
  std::uint32_t m_handle = 0;
  TeamsPage m_page;
};

// In the barred cases -1 replaces the last two counts whatever they held: the 1 set at index 3 and
// the untouched 0 at index 4 both become -1. The last case keeps a mode that allows both kinds,
// which shows that a random game mode bars them by itself.
TEST_F(SkirmishTeamsInterfaceTest, RocketsAndGrenadiersAreBarredInTheFixedSizeModes) {
  m_page.settings.randomFlags = 0;
  m_page.settings.squad1.set(0, 2);
  m_page.settings.squad1.set(3, 1);
  const struct {
    std::int32_t mode;
    bool random;
    std::vector<int> team1;
  } cases[] = {
      {MatchSettings::kExtermination, false, {2, 0, 0, 1, 0}},
      {MatchSettings::kDisputed, false, {2, 0, 0, 1, 0}},
      {MatchSettings::kCharge, false, {2, 0, 0, -1, -1}},
      {MatchSettings::kExtermination, true, {2, 0, 0, -1, -1}},
  };
  for (const auto& c : cases) {
    m_page.settings.options.gameMode = c.mode;
    m_page.settings.randomFlags = c.random ? MatchSettings::kRandomGameMode : 0;
    // Without this, a bind that sent nothing would be judged by the values of the case before.
    m_movie->ClearLog();
    m_screen->BindPage(0xCBF9DD4Cu, &m_page);
    const std::vector<Value> values = Last("updateValues");
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(Ints(values[0]), c.team1) << c.mode;
    EXPECT_EQ(Ints(values[1]).size(), 5u);
  }
  EXPECT_EQ(Last("setTitle")[0], Value("STR_TEAM_SETTINGS"));
}

TEST_F(SkirmishTeamsInterfaceTest, CountsPresetsButtonsAndSlotsReachThePage) {
  m_screen->BindPage(0xCBF9DD4Cu, &m_page);
  const char* countChanged = "countChanged_1l5Ya";
  const char* slotChosen = "slotChosen_081vOd";
  const char* textEntry = "textEntry_01mTQG";
  // The first argument picks the target: 1 is team 1, 0 becomes team 2 in the page's call, and -1
  // steps the preset by the third argument.
  m_movie->Fire(countChanged, {Value(1), Value(2), Value(1)});
  m_movie->Fire(countChanged, {Value(0), Value(4), Value(-1)});  // the opponent
  m_movie->Fire(countChanged, {Value(-1), Value(0), Value(-1)});  // the preset
  m_movie->Fire("OPTION_SELECT", {Value(1)});
  // No option has the number 7, so the final list must show no trace of it.
  m_movie->Fire("OPTION_SELECT", {Value(7)});
  // Loading: every slot is listed, a position is a slot.
  m_movie->ClearLog();
  m_movie->Fire("OPTION_SELECT", {Value(2)});
  const std::vector<Value> list = Last("startListPopup");
  ASSERT_EQ(list.size(), 4u);
  ASSERT_EQ(list[0].GetArraySize(), 10u);
  Value third;
  list[0].GetElement(2, third);
  EXPECT_EQ(third, Value("Heavy"));
  // A first argument of 1 does not count as a choice from the list, so only the next event loads
  // slot 2.
  m_movie->Fire(slotChosen, {Value(1), Value(2)});  // not from the list
  m_movie->Fire(slotChosen, {Value(0), Value(2)});
  m_movie->Fire(slotChosen, {Value(0), Value(10)});  // no such slot
  // Saving into slot 2 after the name was confirmed.
  m_movie->Fire("OPTION_SELECT", {Value(3)});
  // In save mode a chosen slot is not written at once. The screen keeps the slot and its old name,
  // and after the question it offers "Heavy" as the text to edit.
  m_movie->Fire(slotChosen, {Value(0), Value(2)});
  EXPECT_TRUE(m_screen->IsSaveMode());
  EXPECT_EQ(m_screen->GetSlotName(), "Heavy");
  m_screen->OnSaveSlotAnswer(false, static_cast<std::int32_t>(0x98651C2Au), 0);
  EXPECT_EQ(Last("showTextEntryPopup")[0], Value("Heavy"));
  m_screen->OnNameEntered(false, "Rockets", 0);
  EXPECT_EQ(Last("updateTextEntryText")[0], Value("Rockets"));
  m_movie->Fire(textEntry, {Value(0)});
  m_movie->Fire("OPTION_SELECT", {Value(0)});
  // Comparing the whole list also proves that the ignored events, option 7, the wrong popup and
  // slot 10, reached nothing.
  EXPECT_EQ(m_page.calls, (std::vector<std::string>{"count 1 2 1", "count 2 4 -1", "preset -1", "copy",
                                                    "load 2", "save 2 Rockets", "accept"}));
}

}  // namespace
