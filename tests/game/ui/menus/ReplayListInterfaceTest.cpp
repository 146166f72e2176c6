/*
 * Drives ReplayListInterface from both ends: a fake page plays the game side and a recording movie
 * plays the Scaleform side. Binding the page gives it a data callback, and the tests push replay
 * entries through that callback, then read what the screen invoked on the movie. In the other
 * direction they fire movie events and read the page's list of calls. The fixture first writes a
 * small text table to the memory file system and fills the shared skirmish list, since arena names
 * and level labels are looked up there. Both logs accumulate, so tests clear them before the step
 * they measure.
 */
#include "game/ui/menus/ReplayListInterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/Stream.h"
#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "engine/system/Localisation.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/campaign/SpecialSkirmishList.h"
#include "game/ui/DialogManager.h"
#include "game/ui/InterfaceLayerManager.h"
#include "game/ui/MenuPage.h"
#include "game/ui/menus/QVLConfirmDialogInterface.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/RecordingMovie.h"

namespace {

using uikit::Value;

// Links two pieces of test data: the text table defines this id as "The Yard", and the third
// skirmish entry names it as its list text. Both must use the same value or the arena name can't
// be found.
constexpr std::uint32_t kArenaText = 0x0A0A0003u;

// A replay page that notes what it is asked and delivers what the test
// gives it.
class ReplayPage : public MenuPage_c, public ReplayListTarget_c {
 public:
  ReplayPage() : MenuPage_c(nullptr) {}
  void OnEnter() override {}
  void OnLeave() override {}
  void OnBack() override { calls.push_back("back"); }
  std::int32_t GetChannel() const override { return channel; }
  std::int32_t GetGameModeFilter() const override { return -1; }
  std::string GetSortText() const override { return "Newest"; }
  // Stays empty until the screen is bound to the page, so a test has to call Bind before it can
  // deliver anything.
  void SetDataCallback(DataCallback_t callback) override { deliver = std::move(callback); }
  void RequestEntries(std::int32_t first, std::int32_t count) override {
    calls.push_back("request " + std::to_string(first) + " " + std::to_string(count));
  }
  void SetSearchString(const std::string& code) override { calls.push_back("search " + code); }
  std::int32_t GetPendingDownload() const override { return -1; }
  void WatchReplay(const std::string& code) override { calls.push_back("watch " + code); }
  void ToggleFavourite(const std::string& code) override { calls.push_back("favourite " + code); }
  // Read through GetChannel. Tests of the search channel change it before Bind, so the screen sees
  // it from the start.
  std::int32_t channel = kAllMatches;
  DataCallback_t deliver;
  std::vector<std::string> calls;
};

// Creates the directory before opening the file in it. The stream is owned by the unique_ptr, so
// it is destroyed when the function returns, before Init reads the table.
void write(const std::string& path, const std::string& text) {
  qvl::FileSystem_c* memory = qvl::MountManager_c::Create()->GetMountedFileSystem("memory:");
  memory->CreateDirectoryTree("replay-test");
  std::unique_ptr<qvl::Stream_c> file(memory->OpenWrite(path.c_str(), false, 0));
  file->Write(text.data(), static_cast<std::int32_t>(text.size()));
}

class ReplayListInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ids are written in decimal between "[#" and "]", so the first entry reads "[#168427523] The
    // Yard". The second is the level format: level 4 with nothing for %s gives "Lv 4", which the
    // rows below expect.
    write("replay-test/main_en_GB.txt", "header\n[#" + std::to_string(kArenaText) + "] The Yard\n[#" +
                                            std::to_string(0xE54ED70Fu) + "] Lv %d%s\n");
    m_texts = qvl::Localisation_c::Create();
    m_texts->SetBasePath("memory:replay-test");
    ASSERT_TRUE(m_texts->Init(qvl::LANGUAGE_EN_GB));
    // Three entries, with text on index 2 alone. A replay whose arena number is 3 must therefore
    // be looked up at number minus one to find "The Yard".
    getSpecialSkirmishList()->GetEntries().assign(3, SpecialSkirmishEntry{});
    getSpecialSkirmishList()->GetEntries()[2].listText = kArenaText;
    // The callback hands over the movie when it is created, which is how the tests get at its log.
    // The one for the confirm box works the same way, so m_box stays null until a dialog is really
    // opened.
    uikit::RecordingMovie::RegisterAt(m_registry, ReplayListInterface::kMoviePath,
                                      [this](uikit::RecordingMovie& movie) { m_movie = &movie; });
    uikit::RecordingMovie::RegisterAt(m_registry, QVLConfirmDialogInterface_c::kMoviePath,
                                      [this](uikit::RecordingMovie& movie) { m_box = &movie; });
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    m_dialogs = DialogManager_c::Create();
    m_handle = m_ui->CreateInterface(ReplayListInterface::kInterfaceName, &m_screen);
    ASSERT_TRUE(m_screen->Load(nullptr));
  }
  // The screen's handle is released while the UI system still exists, and the dialogs and layers
  // go before that system too. The skirmish list is shared beyond the fixture, so its entries are
  // cleared to keep them out of later tests.
  void TearDown() override {
    m_ui->ReleaseHandle(m_handle);
    delete m_dialogs;
    destroyInterfaceLayerManager();
    delete m_ui;
    getSpecialSkirmishList()->GetEntries().clear();
    delete static_cast<qvl::EngineSystem_c*>(m_texts);
  }
  // The log is cleared after binding, so what a test reads was caused by its own steps and not by
  // the first show.
  void Bind() {
    m_screen->BindPage(0xD70A5FF9u, &m_page);
    m_movie->ClearLog();
  }
  // Keeps the calls made on the movie's root and cuts the 12 characters of "invoke root.", so
  // "invoke root.popSearch()" becomes "popSearch()".
  std::vector<std::string> Invoked() const {
    std::vector<std::string> lines;
    for (const std::string& line : m_movie->LogLines()) {
      if (line.rfind("invoke root.", 0) == 0) lines.push_back(line.substr(12));
    }
    return lines;
  }
  // Describe puts the type before the value, as in int 0 or string "Lv 4", so comparing the text
  // checks both.
  static std::string Member(const Value& object, const char* name) {
    Value value;
    object.GetMember(name, value);
    return value.Describe();
  }

  uikit::MovieRegistry m_registry;
  uikit::RecordingMovie* m_movie = nullptr;
  uikit::RecordingMovie* m_box = nullptr;
  qvl::Localisation_c* m_texts = nullptr;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  DialogManager_c* m_dialogs = nullptr;
  ReplayListInterface* m_screen = nullptr;
  std::uint32_t m_handle = 0;
  ReplayPage m_page;
};

TEST_F(ReplayListInterfaceTest, EntriesGoToTheMovieWithTheirArenaWinnerAndLevels) {
  Bind();
  // Calling an empty std::function would throw, so the test stops here if binding did not register
  // the callback.
  ASSERT_TRUE(m_page.deliver);
  std::vector<ReplayEntry_s> entries(3);
  // The three rows cover three ways to name a match. The first has arena number 3 and becomes
  // "Arena_03" with its list text; the second has no arena and mode 3, giving "Hostage"; the third
  // has mode 9, which has no name and gives empty text. The flags are true in the first row alone,
  // and it alone reports a winner, 0; the others report -1.
  entries[0] = {"Ana", 4, "Bo", 7, 1, 1, 3, true, 0, true, "AB1C"};
  entries[1] = {"Cy", 2, "Di", 3, 0, 3, 0, false, 0, false, "ZZ9ZZ"};
  entries[2] = {"Ed", 1, "Fa", 1, 3, 9, 0, false, 0, false, "Q"};
  m_page.deliver(8, 40, 3, entries);
  const uikit::RecordingMovie::Entry* sent = nullptr;
  // Ends on the last matching call. The pointer refers into the movie's log, so it must not be
  // used after ClearLog.
  for (const auto& entry : m_movie->GetLog())
    if (entry.name == "dataReceived") sent = &entry;
  ASSERT_NE(sent, nullptr);
  ASSERT_EQ(sent->args.size(), 4u);
  EXPECT_EQ(sent->args[0].Describe() + " " + sent->args[1].Describe() + " " + sent->args[2].Describe(),
            "int 8 int 40 int 3");
  std::vector<std::string> rows;
  for (unsigned i = 0; i < 3; ++i) {
    Value details;
    sent->args[3].GetElement(i, details);
    const std::string date = Member(details, "date");
    // Cuts the date text itself and keeps the part from the parenthesis on, so the expected rows
    // hold just the name in brackets. Without a parenthesis, substr would throw and fail the test.
    rows.push_back(Member(details, "playerA_level") + " " + Member(details, "winner") + " " +
                   Member(details, "matchType") + " " + date.substr(date.find('(')) + " " + Member(details, "code"));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"string \"Lv 4\" int 0 string \"Arena_03\" (The Yard)\" string \"AB1C\"",
                                            "string \"Lv 2\" int -1 string \"Hostage\" (Hostage)\" string \"ZZ9ZZ\"",
                                            "string \"Lv 1\" int -1 string \"\" ()\" string \"Q\""}));
  // An empty page is sent without entries.
  m_movie->ClearLog();
  m_page.deliver(0, 0, 8, {});
  EXPECT_EQ(Invoked(), std::vector<std::string>{"dataReceived(int 0, int 0, int 8)"});
}

TEST_F(ReplayListInterfaceTest, ASearchThatFindsNothingShowsTheBoxAndOpensTheSearchAgain) {
  m_page.channel = ReplayListTarget_c::kSearch;
  Bind();
  m_page.deliver(0, 0, 8, {});
  // On the search channel an empty result is not sent as dataReceived, unlike the empty page in
  // the test above.
  EXPECT_TRUE(Invoked().empty());
  // The box is not there right after the delivery; one update of the dialog manager creates it and
  // sets m_box.
  m_dialogs->Update(0.016f);
  ASSERT_NE(m_box, nullptr);
  // The answer takes two events: the pressed button, then the end of the closing animation. The
  // search is checked after both.
  m_box->Fire("BOX_BUTTON_PRESSED", {Value(kStrOk)});
  m_box->Fire("OUTRO_DONE");
  EXPECT_EQ(Invoked(), std::vector<std::string>{"popSearch()"});
}

TEST_F(ReplayListInterfaceTest, ATypedCodeIsStoredUpperCasedAndSearchedFor) {
  m_page.channel = ReplayListTarget_c::kSearch;
  Bind();
  m_screen->OnCodeEntered(false, "ab1c", 0);
  EXPECT_EQ(m_screen->GetTypedCode(), "AB1C");
  EXPECT_EQ(Invoked(), std::vector<std::string>{"updateSearchCode(string \"AB1C\")"});
  // Both logs are emptied so the next check sees just the effect of confirming the popup.
  m_page.calls.clear();
  m_movie->ClearLog();
  m_movie->Fire("searchPopup_3srJv6", {Value(1)});
  EXPECT_EQ(m_page.calls, std::vector<std::string>{"search AB1C"});
  EXPECT_EQ(Invoked(), (std::vector<std::string>{"resetList()", "popSearch()"}));
  // The selected entry's code, upper-cased, is the one watched.
  m_movie->Fire("replaySelected_4GEPZS", {Value("zz9zz")});
  // Selecting an entry may add calls of its own; clearing them leaves the button press, where
  // index 0 watches the selected replay.
  m_page.calls.clear();
  m_movie->Fire("BUTTON_SELECTED", {Value(0)});
  EXPECT_EQ(m_page.calls, std::vector<std::string>{"watch ZZ9ZZ"});
}

}  // namespace
