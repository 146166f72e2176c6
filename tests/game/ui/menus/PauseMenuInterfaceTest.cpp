/*
 * Drives the pause menu screen, and briefly the viewport screen, through recording movies with a
 * live match behind them. Callbacks fired from the pause movie make the screen activate page rows,
 * pick a save slot or save map settings; the results are read from the movie's log, the screen's
 * state and the page's lists. The fixture loads the pause screen but leaves binding to the tests,
 * because some need the page altered first or no page at all.
 */
#include "game/ui/menus/PauseMenuInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/system/Localisation.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/match/ConsoleRegistration.h"
#include "game/match/VorskManager.h"
#include "game/ui/MenuPage.h"
#include "game/ui/menus/PauseMenuTarget.h"
#include "game/ui/menus/ViewPortInterface.h"
#include "game/ui/movies/CallNames.h"
#include "platform/script/Sim.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/RecordingMovie.h"

namespace {

using uikit::Value;

constexpr std::uint32_t kContinue = 0x8412E54Eu;

// A pause page: its rows note their activation, its saves are noted.
class PausePage : public MenuPage_c, public PauseMenuTarget_c {
 public:
  PausePage() : MenuPage_c(nullptr) {
    // These three rows are what the buildScreen check counts. Each handler notes the id it is
    // given, so the list shows the order of activation.
    for (std::uint32_t item : {kContinue, PauseMenuInterface_c::kIgnoredItem, PauseMenuInterface_c::kOptionsItem})
      AddItem(item, 0, "STR_ROW", [this](std::uint32_t id, double) { chosen.push_back(id); });
  }
  void OnEnter() override {}
  void OnLeave() override {}
  // Notes the slot as the zero-based number it receives and reports success, so the tests cover
  // only the path of a save that worked.
  bool SaveMapSettings(int slot, const std::string& name) override {
    saves.push_back(std::to_string(slot) + " " + name);
    return true;
  }
  std::vector<std::uint32_t> chosen;
  std::vector<std::string> saves;
};

class PauseMenuInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Con::registerGameMatchEntries();
    // The object system has to be running before the match registers with it, and TearDown deletes
    // the match before shutting that system down.
    Sim::init();
    m_match = new VorskManager;
    m_match->registerObject();
    m_match->setMatchType(0);
    qvl::MountManager_c::Create()->Mount("Language/", &m_languageFiles, true);
    m_texts = qvl::Localisation_c::Create();
    m_texts->SetBasePath("Language");
    ASSERT_TRUE(m_texts->Init(qvl::LANGUAGE_EN_GB));
    ASSERT_NE(m_texts->AddTable("ui"), nullptr);
    // Both movies report to the same pointer, so m_movie is whichever was created last.
    for (const char* path : {PauseMenuInterface_c::kMoviePath, ViewPortInterface_c::kMoviePath}) {
      uikit::RecordingMovie::RegisterAt(m_registry, path,
                                        [this](uikit::RecordingMovie& movie) { m_movie = &movie; });
    }
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    m_handle = m_ui->CreateInterface(PauseMenuInterface_c::kInterfaceName, &m_screen);
    ASSERT_TRUE(m_screen->Load(nullptr));
    // Kept apart because loading the viewport later moves m_movie to another movie, while Last and
    // Count must go on reading the pause menu's log.
    m_pauseMovie = m_movie;
  }
  void TearDown() override {
    m_ui->ReleaseHandle(m_handle);
    delete m_ui;
    delete static_cast<qvl::EngineSystem_c*>(m_texts);
    qvl::MountManager_c::GetInstance()->Unmount("Language/");
    m_match->deleteObject();
    Sim::shutdown();
  }
  // The arguments of the method's last invocation.
  std::vector<Value> Last(const char* method) const {
    // Later entries overwrite earlier ones. The result is empty both when the method was not
    // called and when it was called without arguments, so use Count to tell these apart.
    std::vector<Value> args;
    for (const auto& entry : m_pauseMovie->GetLog())
      if (entry.name == method) args = entry.args;
    return args;
  }
  int Count(const char* method) const {
    int n = 0;
    // The comparison gives a bool, which adds 1 for each matching entry.
    for (const auto& entry : m_pauseMovie->GetLog()) n += entry.name == method;
    return n;
  }

  qvl::Win7FileSystem_c m_languageFiles{VORSK_SOURCE_DIR "/data/Language"};
  qvl::Localisation_c* m_texts = nullptr;
  uikit::MovieRegistry m_registry;
  uikit::RecordingMovie* m_movie = nullptr;
  uikit::RecordingMovie* m_pauseMovie = nullptr;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  PauseMenuInterface_c* m_screen = nullptr;
  std::uint32_t m_handle = 0;
  VorskManager* m_match = nullptr;
  PausePage m_page;
};

TEST_F(PauseMenuInterfaceTest, TheRowsAndTheSkirmishsInformationAreSentAndTheOptionsRowKeepsTheMatchInView) {
  m_screen->BindPage(0x3925BF61u, &m_page);
  const std::vector<Value> screen = Last("buildScreen");
  // Stops the test here if the call is missing, since the next lines index into the arguments.
  ASSERT_EQ(screen.size(), 2u);
  EXPECT_EQ(screen[0].GetArraySize(), 3u);
  EXPECT_EQ(screen[1], Value("STR_MENU_PAUSED"));
  EXPECT_EQ(Last("setGameInfo"),
            (std::vector<Value>{Value("Skirmish"), Value(""), Value(""), Value("Turn 1")}));
  EXPECT_EQ(Count("hideMissionInfo"), 1);
  EXPECT_EQ(Last("setTextEntryStrings").size(), 4u);
  EXPECT_TRUE(m_screen->AcceptsInput());
  EXPECT_FALSE(m_screen->ShowsBackground());

  // The transition flag is false for the options row alone, which is how the movie is told to keep
  // the match in view.
  const struct {
    std::uint32_t item;
    bool transition;
  } rows[] = {{PauseMenuInterface_c::kOptionsItem, false}, {kContinue, true}};
  for (const auto& row : rows) {
    // Choosing a row turns input off, so it is turned on again for each case; otherwise the last
    // check of the second case would pass on the first one's result.
    m_screen->SetAcceptsInput(true);
    m_pauseMovie->Fire(callnames::kRowChosen.name, {Value(row.item), Value(0)});
    EXPECT_EQ(Last("DoBackGroundTransition"), std::vector<Value>{Value(row.transition)}) << row.item;
    EXPECT_EQ(m_page.chosen.back(), row.item);
    EXPECT_FALSE(m_screen->AcceptsInput());
  }
  // The ignored row is measured against this count: neither a further transition nor a third
  // activation may appear.
  const int transitions = Count("DoBackGroundTransition");
  m_pauseMovie->Fire(callnames::kRowChosen.name, {Value(PauseMenuInterface_c::kIgnoredItem), Value(0)});
  EXPECT_EQ(Count("DoBackGroundTransition"), transitions);
  EXPECT_EQ(m_page.chosen.size(), 2u);

  // With no limit set the text was "Turn 1"; a limit of 8 makes it "Turn 1 of 8" once the page is
  // refreshed.
  m_match->setGameTurnLimit(8);
  m_screen->RefreshPage();
  EXPECT_EQ(Last("setGameInfo")[3], Value("Turn 1 of 8"));
}

TEST_F(PauseMenuInterfaceTest, APageAboutToRestartPlaysTheOutroInsteadOfItsRows) {
  // The flag item must be on the page before binding, as that is when the screen chooses between
  // building its rows and playing the outro.
  m_page.AddTextItem(PauseMenuInterface_c::kRestartFlagItem, 0, "");
  m_screen->BindPage(0x3925BF61u, &m_page);
  EXPECT_EQ(Count("buildScreen"), 0);
  EXPECT_EQ(m_screen->GetIntroOutroState(), HJMenuInterface::kOutroPlaying);
}

TEST_F(PauseMenuInterfaceTest, AnUnnamedSlotIsOfferedUnderItsNumberAndSlotsPastTheTenthAreRefused) {
  m_screen->BindPage(0x3925BF61u, &m_page);
  // The first argument marks a cancelled pick, so slot 4 is not taken even though its number is in
  // range.
  m_pauseMovie->Fire(callnames::kSaveSlotPicked.name, {Value(true), Value(4)});
  EXPECT_EQ(m_screen->GetSlotName(), "") << "a cancelled pick";
  m_pauseMovie->Fire(callnames::kSaveSlotPicked.name, {Value(false), Value(12)});
  EXPECT_EQ(m_screen->GetSlotName(), "") << "slot 12";
  // Slots count from zero but are named from one, so index 2 is offered as "Slot 3".
  m_pauseMovie->Fire(callnames::kSaveSlotPicked.name, {Value(false), Value(2)});
  EXPECT_EQ(m_screen->GetSlotIndex(), 2);
  EXPECT_EQ(m_screen->GetSlotName(), "Slot 3");

  // The answer code decides whether the name popup opens: this one leaves it closed and the next
  // opens it with the slot's name. Both exceed the largest signed 32-bit value, hence the casts.
  m_screen->OnSaveSlotAnswer(false, static_cast<std::int32_t>(0xA59469CFu), 0);
  EXPECT_EQ(Count("showTextEntryPopup"), 0);
  m_screen->OnSaveSlotAnswer(false, static_cast<std::int32_t>(0x98651C2Au), 0);
  EXPECT_EQ(Last("showTextEntryPopup"), std::vector<Value>{Value("Slot 3")});
  // The entered name replaces the offered one and is shown in the popup; the later saves use it.
  m_screen->OnNameEntered(false, "Corridors", 0);
  EXPECT_EQ(Last("updateTextEntryText"), std::vector<Value>{Value("Corridors")});
  // Two different callbacks save the same slot and name, yet just one popup close is counted
  // across both.
  m_pauseMovie->Fire(callnames::kSaveSlotNow.name);
  m_pauseMovie->Fire(callnames::kTextEntryAction.name, {Value(0)});
  EXPECT_EQ(m_page.saves, (std::vector<std::string>{"2 Corridors", "2 Corridors"}));
  EXPECT_EQ(Count("closeTextEntryPopup"), 1);
  // Action 1 closes the popup without saving: the closes go from 1 to 2 while the saves stay at 2.
  m_pauseMovie->Fire(callnames::kTextEntryAction.name, {Value(1)});
  EXPECT_EQ(Count("closeTextEntryPopup"), 2);
  EXPECT_EQ(m_page.saves.size(), 2u);
}

TEST_F(PauseMenuInterfaceTest, WithoutAPageTheCallsDoNothing) {
  // No page was bound, so these callbacks must leave both the movie and the slot name untouched.
  m_pauseMovie->Fire(callnames::kRowChosen.name, {Value(kContinue), Value(0)});
  m_pauseMovie->Fire(callnames::kSaveSlotPicked.name, {Value(false), Value(2)});
  m_pauseMovie->Fire(callnames::kTextEntryAction.name, {Value(0)});
  EXPECT_EQ(Count("DoBackGroundTransition"), 0);
  EXPECT_EQ(Count("closeTextEntryPopup"), 0);
  EXPECT_EQ(m_screen->GetSlotName(), "");
}

TEST_F(PauseMenuInterfaceTest, TheViewportsTextIsSetOnceWhenItsMovieHasLoaded) {
  ViewPortInterface_c* viewport = nullptr;
  const std::uint32_t handle = m_ui->CreateInterface(ViewPortInterface_c::kInterfaceName, &viewport);
  ASSERT_TRUE(viewport->Load(nullptr));
  // Reads m_movie at each call, which after the viewport's Load is the viewport's movie and not
  // the pause menu's.
  auto texts = [this] {
    std::vector<std::string> out;
    for (const auto& entry : m_movie->GetLog())
      if (entry.name == "SetText") out.push_back(entry.args.empty() ? "" : entry.args[0].GetString());
    return out;
  };
  EXPECT_EQ(texts(), std::vector<std::string>{"Game view"});
  // Neither a frame update nor binding a page may send the text again, so the count stays at 1.
  viewport->Update(0.016f);
  viewport->BindPage(0x24B3C0F2u, &m_page);
  EXPECT_EQ(texts().size(), 1u);
  // TearDown releases only the pause menu's handle, so this one is given back here, before the
  // system is deleted.
  m_ui->ReleaseHandle(handle);
}

}  // namespace
