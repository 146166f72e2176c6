/*
 * Tests the multiplayer screens for active games, profile, lobby, leaderboards and messages
 * against pages written for the purpose. Each page implements the target interface its screen
 * talks to and notes the requests it gets, so a test can follow both directions: data given to the
 * screen is read from the movie's log, and callbacks fired by the movie are read from the page's
 * calls. The fixture supplies a small text table in the memory file system, two skirmish entries
 * and a dialog manager. A test opens at most one screen, whose movie is m_movie.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/Stream.h"
#include "engine/files/MountManager.h"
#include "engine/system/Localisation.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/campaign/SpecialSkirmishList.h"
#include "game/online/MPGameList.h"
#include "game/online/MPGameRecord.h"
#include "game/ui/DialogManager.h"
#include "game/ui/InterfaceLayerManager.h"
#include "game/ui/MenuPage.h"
#include "game/ui/menus/MPProfileInterface.h"
#include "game/ui/menus/MultiplayerActiveGamesInterface.h"
#include "game/ui/menus/MultiplayerLeaderboardsInterface.h"
#include "game/ui/menus/MultiplayerLobbyInterface.h"
#include "game/ui/menus/MultiplayerMessageInterface.h"
#include "game/ui/menus/QVLConfirmDialogInterface.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/RecordingMovie.h"

namespace {

using uikit::Value;

// A game item carries the game's id as its parameter and the selection item the id of the selected
// game. The third constant is a text id of the test's own, which ties a skirmish entry to a line
// in the text table.
constexpr std::uint32_t kGameItem = 0x91AF3276u;
constexpr std::uint32_t kSelectionItem = 0x9B9EFB7Eu;
constexpr std::uint32_t kArenaText = 0x0A0A0004u;

// An active games page over a list the test fills, noting what it is asked.
class GamesPage : public MenuPage_c, public ActiveGamesTarget_c {
 public:
  GamesPage() : MenuPage_c(nullptr) {}
  void OnEnter() override {}
  void OnLeave() override {}
  const MPGameList_c* GetGameList() const override { return &list; }
  bool IsLoginValid() const override { return login; }
  void Rebuild() override { calls.push_back("rebuild"); }
  void RequestActiveGames() override { calls.push_back("request"); }
  void OpenGame(std::int32_t id) override { calls.push_back("open " + std::to_string(id)); }
  void ConfirmGiveUp(std::int32_t id) override { calls.push_back("give up " + std::to_string(id)); }
  void ViewOpponentProfile(std::int32_t id) override { calls.push_back("profile " + std::to_string(id)); }
  // Rows for the games, in order, and the selection.
  void List(const std::vector<std::int32_t>& ids, std::int32_t selected) {
    // The old rows go first, so calling this again replaces the list instead of adding to it.
    RemoveItem(kGameItem);
    RemoveItem(kSelectionItem);
    for (const std::int32_t id : ids) AddTextItem(kGameItem, id, "");
    AddTextItem(kSelectionItem, selected, "");
  }

  // Separate from the rows: a row's id is looked up here, and a test may list an id that this does
  // not hold.
  MPGameList_c list;
  bool login = true;
  std::vector<std::string> calls;
};

// An open-games page whose filter items note their steps.
class LobbyPage : public MenuPage_c, public OpenGamesTarget_c {
 public:
  LobbyPage() : MenuPage_c(nullptr) {
    // Each callback captures its own item id by value, so the note tells which filter moved and by
    // what step.
    for (const std::uint32_t item : {0x36491DF6u, 0x36491DF0u, 0x0108FE29u, 0xB5FD4F25u, 0x4C20CEA9u, 0x4C20CEAFu})
      AddItem(item, 0, "", [this, item](std::uint32_t, double value) {
        calls.push_back("item " + std::to_string(item) + " " + std::to_string(static_cast<int>(value)));
      });
  }
  void OnEnter() override {}
  void OnLeave() override {}
  // Keeping the callbacks lets a test act as the server, calling rows() or hide() itself when it
  // wants an answer to arrive.
  void SetRowsCallback(RowsCallback_t callback) override { rows = std::move(callback); }
  void SetHideMessageCallback(HideMessageCallback_t callback) override { hide = std::move(callback); }
  void RequestRows(std::int32_t first, std::int32_t last) override {
    calls.push_back("rows " + std::to_string(first) + " " + std::to_string(last));
  }
  void AcceptGame(std::int32_t id) override { calls.push_back("accept " + std::to_string(id)); }
  void ShowGameDetails(std::int32_t id) override { calls.push_back("details " + std::to_string(id)); }
  void CancelAccept() override { calls.push_back("cancel"); }
  void ClearList() override { calls.push_back("clear"); }
  const MatchGameOptions& GetOptions() const override { return options; }
  bool IsAnyGameType() const override { return anyType; }
  bool IsAnyDarkMode() const override { return true; }
  // The fixed rank against which the hosts' ranks of 10, 0, 50 and 90 are compared.
  std::int32_t GetLocalRank() const override { return 50; }

  RowsCallback_t rows;
  HideMessageCallback_t hide;
  MatchGameOptions options;
  bool anyType = true;
  std::vector<std::string> calls;
};

// A rankings page whose type and view items step them.
class RankingsPage : public MenuPage_c, public LeaderboardsTarget_c {
 public:
  RankingsPage() : MenuPage_c(nullptr) {
    // Adding 2 before the remainder keeps a step of -1 from going negative: from 0 it gives (0 - 1
    // + 2) % 2 = 1. The view item below wraps in the same way over four views, from 0 back to 3.
    AddItem(0x1094B07Eu, 0, "", [this](std::uint32_t, double value) { type = (type + static_cast<int>(value) + 2) % 2; });
    AddItem(0x3E662701u, 0, "", [this](std::uint32_t, double value) { view = (view + static_cast<int>(value) + 4) % 4; });
    AddItem(0x825AEFDDu, 0, "", [this](std::uint32_t, double value) {
      calls.push_back("profile " + std::to_string(static_cast<int>(value)));
    });
  }
  void OnEnter() override {}
  void OnLeave() override {}
  void SetEntriesCallback(EntriesCallback_t callback) override { deliver = std::move(callback); }
  void RequestRange(std::int32_t first, std::int32_t end) override {
    calls.push_back("range " + std::to_string(first) + " " + std::to_string(end));
  }
  std::int32_t GetLeaderboardType() const override { return type; }
  std::int32_t GetView() const override { return view; }
  std::int32_t GetLocalRank(std::int32_t) const override { return rank; }

  EntriesCallback_t deliver;
  // A rank of -1 means the player's rank has not arrived, which keeps the screen waiting to
  // scroll.
  std::int32_t type = 0, view = 0, rank = -1;
  std::vector<std::string> calls;
};

// Gives MenuPage_c the two overrides it needs and nothing more; the tests add items from outside
// or use it as a page without content.
class ProfilePage : public MenuPage_c {
 public:
  ProfilePage() : MenuPage_c(nullptr) {}
  void OnEnter() override {}
  void OnLeave() override {}
};

// Player 0 is the local side and player 1 the opponent. Passing "Open" as the opponent's key marks
// a game nobody has joined; the row then shows "Open" for the name although the display name here
// is "Bo".
MPGameRecord game(std::int32_t id, const char* type, const char* opponent, bool ownSubmitted,
                  bool opponentSubmitted) {
  MPGameRecord record;
  record.mGameId = id;
  record.mGameType = type;
  record.mTurn = 3;
  record.mTurnLimit = 10;
  record.mPlayers[0].mPlayerKey = "00000000000000AA";
  record.mPlayers[0].mTurnSubmitted = ownSubmitted;
  record.mPlayers[0].mTeamValue = 1;
  record.mPlayers[1].mPlayerKey = opponent;
  record.mPlayers[1].mDisplayName = "Bo";
  record.mPlayers[1].mTurnSubmitted = opponentSubmitted;
  record.mPlayers[1].mTeamValue = 2;
  return record;
}

void write(const std::string& path, const std::string& text) {
  qvl::FileSystem_c* memory = qvl::MountManager_c::Create()->GetMountedFileSystem("memory:");
  // The directory has to exist before the file is opened. Paths here are relative to the memory
  // file system, while the text system later reaches the same folder with the "memory:" prefix.
  memory->CreateDirectoryTree("mp-screens-test");
  std::unique_ptr<qvl::Stream_c> file(memory->OpenWrite(path.c_str(), false, 0));
  file->Write(text.data(), static_cast<std::int32_t>(text.size()));
}

// One line of a text table, with the id in decimal: line(kArenaText, "The Pit") gives
// "[#168427524] The Pit".
std::string line(std::uint32_t id, const char* text) {
  return "[#" + std::to_string(id) + "] " + text + "\n";
}

class MultiplayerScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Written before Init(), which loads it. The file name has to match the language chosen below,
    // and "%d v %d" is the pattern the team values are put into.
    write("mp-screens-test/main_en_GB.txt",
          "header\n" + line(0xE5DE6CB6u, "Open") + line(0x8CAC574Eu, "Your turn") +
              line(0xC265D58Au, "Waiting") + line(0xD37336D3u, "%d v %d") + line(kArenaText, "The Pit") +
              line(0x668D455Eu, "Secure Zone"));
    m_texts = qvl::Localisation_c::Create();
    m_texts->SetBasePath("memory:mp-screens-test");
    ASSERT_TRUE(m_texts->Init(qvl::LANGUAGE_EN_GB));
    // Arenas count from 1 and entries from 0: a game with mArena 2 shows the text of entry 1.
    // Entry 0 stays at its defaults, so an index off by one would lose "The Pit".
    getSpecialSkirmishList()->GetEntries().assign(2, SpecialSkirmishEntry{});
    getSpecialSkirmishList()->GetEntries()[1].listText = kArenaText;
    // The five movies share one pointer, which is enough as long as a test opens a single screen.
    for (const char* path : {MultiplayerActiveGamesInterface::kMoviePath, MPProfileInterface::kMoviePath,
                             MultiplayerLobbyInterface::kMoviePath, MultiplayerMessageInterface::kMoviePath,
                             MultiplayerLeaderboardsInterface::kMoviePath})
      uikit::RecordingMovie::RegisterAt(m_registry, path, [this](uikit::RecordingMovie& movie) { m_movie = &movie; });
    // Kept apart from m_movie: it stays null until a dialog has really been shown, and the login
    // test relies on that.
    uikit::RecordingMovie::RegisterAt(m_registry, QVLConfirmDialogInterface_c::kMoviePath,
                                      [this](uikit::RecordingMovie& movie) { m_box = &movie; });
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    m_dialogs = DialogManager_c::Create();
  }
  void TearDown() override {
    // Zero when the test opened no screen.
    if (m_handle) m_ui->ReleaseHandle(m_handle);
    delete m_dialogs;
    destroyInterfaceLayerManager();
    delete m_ui;
    // The list is shared by the whole program, so its entries must not reach other tests.
    getSpecialSkirmishList()->GetEntries().clear();
    delete static_cast<qvl::EngineSystem_c*>(m_texts);
  }
  // Creates and loads a screen by its registered name; T has to be the class behind that name. It
  // uses EXPECT because a function that returns a value cannot hold a fatal ASSERT.
  template <typename T>
  T* Open(const char* name) {
    T* screen = nullptr;
    m_handle = m_ui->CreateInterface(name, &screen);
    EXPECT_TRUE(screen && screen->Load(nullptr));
    return screen;
  }
  // The page is still empty when it is bound. Clearing the log afterwards leaves the test with
  // only the calls its own steps cause, and later rows reach the screen through SetPageItems.
  MultiplayerActiveGamesInterface* OpenGames() {
    auto* screen = Open<MultiplayerActiveGamesInterface>(MultiplayerActiveGamesInterface::kInterfaceName);
    screen->BindPage(0xFC0C42F8u, &m_page);
    m_movie->ClearLog();
    return screen;
  }
  // The calls on the root in order, without the 12 characters of "invoke root.". Other kinds of
  // log entry are left out.
  std::vector<std::string> Invoked() const {
    std::vector<std::string> lines;
    for (const std::string& entry : m_movie->LogLines())
      if (entry.rfind("invoke root.", 0) == 0) lines.push_back(entry.substr(12));
    return lines;
  }
  // Points into the movie's own log, so the result has to be used before the log is cleared or
  // grows. Null when there was no such call.
  const uikit::RecordingMovie::Entry* Last(const char* name) const {
    const uikit::RecordingMovie::Entry* found = nullptr;
    for (const auto& entry : m_movie->GetLog())
      if (entry.name == name) found = &entry;
    return found;
  }
  // Unlike a bare string, the described form keeps type and quotes, as in string "Open" or int 3,
  // which lets several members be joined into one line and compared.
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
  std::uint32_t m_handle = 0;
  // Being a member, it is still there when TearDown releases the screen bound to it.
  GamesPage m_page;
};

TEST_F(MultiplayerScreensTest, EachGameRowShowsItsStateTurnOpponentAndArena) {
  auto* screen = OpenGames();
  // The first three games cover the status cases: open, then waiting because only the local side
  // has submitted, then the player's turn because both have. The fourth is the player's turn as
  // well, as the local side has not submitted.
  m_page.list.AddGame(game(11, "Secure2", "Open", false, false));
  MPGameRecord waiting = game(12, "Charge", "00000000000000BB", true, false);
  waiting.mPlayers[1].mOnline = true;
  m_page.list.AddGame(waiting);
  MPGameRecord arena = game(13, "Extermination", "00000000000000CC", true, true);
  arena.mArena = 2;
  arena.mTurn = 12;  // past the limit: one past the limit
  m_page.list.AddGame(arena);
  MPGameRecord first = game(14, "Secure2", "00000000000000DD", false, true);
  // Turn 0 is shown as 1, so the cycle is held between 1 and one past the limit.
  first.mTurn = 0;
  m_page.list.AddGame(first);
  // Id 99 has no record in the list, so five items give four rows. The selected game 13 is the
  // third of them, index 2.
  m_page.List({11, 12, 13, 14, 99}, 13);
  screen->SetPageItems(m_page.GetItems());

  const auto* sent = Last("dataReceived");
  ASSERT_NE(sent, nullptr);
  ASSERT_EQ(sent->args.size(), 4u);
  EXPECT_EQ(sent->args[0].Describe() + " " + sent->args[1].Describe() + " " + sent->args[2].Describe(),
            "int 0 int 4 int 4");
  std::vector<std::string> rows;
  for (unsigned i = 0; i < 4; ++i) {
    Value details;
    sent->args[3].GetElement(i, details);
    // The comparison starts at the bracket; the text before it is not part of the expectation.
    const std::string activity = Member(details, "activity");
    rows.push_back(Member(details, "status") + " " + Member(details, "matchType") + " " +
                   activity.substr(activity.find('(')) + " " + Member(details, "cycle") + " " +
                   Member(details, "playerName") + " " + Member(details, "teams") + " " +
                   Member(details, "online"));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "string \"Open\" string \"Secure\" (Secure Zone)\" int 3 string \"Open\" string \"1 v 2\" bool false",
                      "string \"Waiting\" string \"Charge\" (Charge)\" int 3 string \"Bo\" string \"1 v 2\" bool true",
                      "string \"Your turn\" string \"Arena_02\" (The Pit)\" int 11 string \"Bo\" string \"1 v 2\" bool false",
                      "string \"Your turn\" string \"Secure\" (Secure Zone)\" int 1 string \"Bo\" string \"1 v 2\" bool false"}));
  const std::vector<std::string> invoked = Invoked();
  ASSERT_GE(invoked.size(), 4u);
  // Only the last four calls are compared, since the row data goes out earlier in the same pass.
  const std::vector<std::string> tail(invoked.end() - 4, invoked.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"EnableButton(int 1, bool true)", "EnableButton(int 0, bool true)",
                                            "goToIndex(int 2)", "EnableButton(int 2, bool true)"}));

  // The open game has nobody to look at; a game not in the list changes
  // nothing.
  m_movie->ClearLog();
  m_movie->Fire("LIST_ITEM_SELECTED", {Value(11)});
  m_movie->Fire("LIST_ITEM_SELECTED", {Value(99)});
  EXPECT_EQ(Invoked(), std::vector<std::string>{"EnableButton(int 2, bool false)"});
  // The selection follows the movie even to an unknown id; it is only the buttons that stay as
  // they were.
  EXPECT_EQ(screen->GetSelectedGame(), 99);
}

TEST_F(MultiplayerScreensTest, AnEmptyListDisablesTheButtonsAndGoesToTheFirstRow) {
  auto* screen = OpenGames();
  m_page.List({}, 0);
  // With no rows the screen still sends its data, zero counts and an empty array, so the movie can
  // drop what it showed before.
  screen->SetPageItems(m_page.GetItems());
  EXPECT_EQ(Invoked(), (std::vector<std::string>{"dataReceived(int 0, int 0, int 0, array[0])",
                                                 "EnableButton(int 1, bool false)",
                                                 "EnableButton(int 0, bool false)", "goToIndex(int 0)",
                                                 "EnableButton(int 2, bool false)"}));
}

TEST_F(MultiplayerScreensTest, ButtonsReachThePageAndTheServerIsAskedAtMostEveryThreeSeconds) {
  auto* screen = OpenGames();
  m_movie->Fire("REQUEST_DATA", {Value(0), Value(7)});
  // Buttons 0, 1 and 2 act on the id given with them: open, give up and view the opponent. The id
  // -1 and button 9 further down leave no trace in the calls.
  m_movie->Fire("BUTTON_SELECTED", {Value(0), Value(5)});
  m_movie->Fire("BUTTON_SELECTED", {Value(1), Value(6)});
  m_movie->Fire("BUTTON_SELECTED", {Value(2), Value(7)});
  m_movie->Fire("BUTTON_SELECTED", {Value(0), Value(-1)});
  m_movie->Fire("BUTTON_SELECTED", {Value(9), Value(8)});
  m_movie->Fire("BUTTON_SELECTED", {Value(0), Value(4294967295.0)});  // out of range: no game
  m_movie->Fire("BUTTON_SELECTED", {Value(3), Value(8)});  // too soon: the rows only
  // Time passes for the screen only through Update, so one step of 3.1 s gets past the three
  // second limit without waiting.
  screen->Update(3.1f);
  m_movie->Fire("BUTTON_SELECTED", {Value(3), Value(8)});
  // The request just made starts the limit again, so this press rebuilds the rows but asks nothing
  // of the server; it is the last "rebuild" in the expected list.
  m_movie->Fire("BUTTON_SELECTED", {Value(3), Value(8)});
  EXPECT_EQ(m_page.calls, (std::vector<std::string>{"rebuild", "open 5", "give up 6", "profile 7", "rebuild",
                                                    "rebuild", "request", "rebuild"}));
  EXPECT_EQ(screen->GetSelectedGame(), 8);
  EXPECT_TRUE(m_page.IsDirty());
}

TEST_F(MultiplayerScreensTest, ALoginLostWhileShownIsToldOnce) {
  auto* screen = OpenGames();
  // Showing the screen while logged in sets the starting point; the loss is the change from this
  // state, not the logged out state as such.
  screen->PlayInterfaceIntro();
  screen->Update(0.016f);
  m_dialogs->Update(0.016f);
  EXPECT_EQ(m_box, nullptr);
  m_page.login = false;
  m_movie->ClearLog();
  screen->Update(0.016f);
  // The second update sees the same missing login and must not repeat the message or the button
  // call.
  screen->Update(0.016f);
  EXPECT_EQ(Invoked(), std::vector<std::string>{"EnableButton(int 2, bool false)"});
  // The dialog manager opens its box in its own update, so m_box is filled here and not by the
  // screen's update.
  m_dialogs->Update(0.016f);
  ASSERT_NE(m_box, nullptr);
  // A screen shown while logged out says nothing.
  m_box->Fire("BOX_BUTTON_PRESSED", {Value(kStrOk)});
  // The box closes in two steps, the button press and then the end of its outro, after which the
  // screen can be shown again.
  m_box->Fire("OUTRO_DONE");
  screen->PlayInterfaceIntro();
  m_movie->ClearLog();
  screen->Update(0.016f);
  EXPECT_TRUE(Invoked().empty());
}

TEST_F(MultiplayerScreensTest, TheProfileSendsItsTenValuesAndWaitingBlanksAllButTheName) {
  auto* screen = Open<MPProfileInterface>(MPProfileInterface::kInterfaceName);
  ProfilePage page;
  page.AddTextItem(0x108C84ECu, 0, "3");
  page.AddTextItem(0xFC43F1AFu, 0, "Ada");
  page.AddTextItem(0xD928F6CEu, 0, "");
  page.AddTextItem(0xA0024F77u, 0, "Sniper");
  // Both texts have the same id and differ only in the parameter, which does not keep them apart
  // here.
  page.AddTextItem(0xA0024F77u, 1, "Shotgun");  // a later item wins
  m_movie->ClearLog();
  screen->SetPageItems(page.GetItems());
  // Values without a text go out as empty strings for this page. The "3" that was added first
  // appears in none of the ten, while the text added last does.
  EXPECT_EQ(Invoked(), std::vector<std::string>{
                           "SetValues(string \"Ada\", string \"\", string \"\", string \"\", string \"\", "
                           "string \"\", string \"\", string \"\", string \"\", string \"Shotgun\")"});
  // Has none of the first page's items, so nine values are undefined and not empty, and the single
  // text lands in the sixth place.
  ProfilePage named;
  named.AddTextItem(0xF63E7CD9u, 0, "12");
  m_movie->ClearLog();
  screen->SetPageItems(named.GetItems());
  EXPECT_EQ(Invoked(), std::vector<std::string>{
                           "SetValues(undefined, undefined, undefined, undefined, undefined, string \"12\", "
                           "undefined, undefined, undefined, undefined)"});
}

TEST_F(MultiplayerScreensTest, TheLobbyShowsOpenGamesWithTheirHostsRankAgainstThePlayers) {
  auto* screen = Open<MultiplayerLobbyInterface>(MultiplayerLobbyInterface::kInterfaceName);
  LobbyPage page;
  // With a fixed game type the first widget names game mode 1 from the text table, "Secure Zone";
  // friendsOnly makes the last widget say yes.
  page.anyType = false;
  page.options.gameMode = 1;
  page.options.friendsOnly = true;
  m_movie->ClearLog();
  screen->BindPage(0x4E889C7Fu, &page);
  EXPECT_EQ(Invoked(), (std::vector<std::string>{
                           "hideMessage()",
                           "updateWidgets(string \"Secure Zone\", string \"\", string \"STR_YES_LC\")",
                           "setButtonStrings(string \"\", string \"\", string \"\", string \"\")",
                           "SetSpinnerHeadings(string \"\", string \"\", string \"\", string \"\")",
                           "setTitle(string \"\")", "initFirstPage()"}));
  // Binding is what hands the page its two callbacks, and the rest of the test answers through
  // them.
  ASSERT_TRUE(page.rows && page.hide);

  std::vector<MPGameRecord> open;
  // The ranks lie on both sides of the local 50, with one equal and one unranked. The game ids are
  // 20 plus the rank: 30, 20, 70 and 110.
  for (const std::int32_t rank : {10, 0, 50, 90}) {
    MPGameRecord record = game(20 + rank, "Secure2", "Open", false, false);
    record.mPlayers[0].mDisplayName = "Host" + std::to_string(rank);
    record.mPlayers[0].mExtra1 = 7;
    record.mPlayers[0].mExtra2 = rank;
    // Host90 alone is offline, and it alone comes out as not starred, although mExtraFlag is set
    // on all four.
    record.mPlayers[0].mOnline = rank != 90;
    record.mPlayers[0].mExtraFlag = true;
    record.mTurnLimit = 15;
    open.push_back(record);
  }
  open[3].mArena = 2;
  m_movie->ClearLog();
  // The first two numbers are a start and an exclusive end: 14 to 18 reaches the movie as start 14
  // and count 4, followed by the total of 40.
  page.rows(14, 18, 40, open);
  const auto* sent = Last("dataReceived");
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->args[0].Describe() + " " + sent->args[1].Describe() + " " + sent->args[2].Describe(),
            "int 14 int 4 int 40");
  std::vector<std::string> rows;
  for (unsigned i = 0; i < 4; ++i) {
    Value details;
    sent->args[3].GetElement(i, details);
    const std::string created = Member(details, "timeCreated");
    rows.push_back(Member(details, "playerName") + " " + Member(details, "level") + " " + Member(details, "rankDelta") +
                   " " + Member(details, "starred") + " " + Member(details, "matchType") + " " +
                   created.substr(created.find('(')) + " " + Member(details, "cycles"));
  }
  // Against rank 50, host 10 ranks better and gives 1, host 90 ranks worse and gives -1, and the
  // equal host gives 0. Host 0 is unranked, so it gives -1 although its number is the smallest.
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "string \"Host10\" string \"7\" int 1 bool true string \"Secure\" (Secure Zone)\" int 15",
                      "string \"Host0\" string \"7\" int -1 bool true string \"Secure\" (Secure Zone)\" int 15",
                      "string \"Host50\" string \"7\" int 0 bool true string \"Secure\" (Secure Zone)\" int 15",
                      "string \"Host90\" string \"7\" int -1 bool false string \"Arena_02\" (The Pit)\" int 15"}));
  // Nothing was selected by hand; the first row, with id 20 + 10, is taken.
  EXPECT_EQ(screen->GetSelectedGame(), 30);

  page.calls.clear();
  m_movie->ClearLog();
  // The movie asks with a start and a count, while the page takes a start and an end: 7 and 7
  // become 7 to 14.
  m_movie->Fire("REQUEST_DATA", {Value(7), Value(7)});
  m_movie->Fire("BUTTON_SELECTED", {Value(0), Value(70)});
  m_movie->Fire("BUTTON_SELECTED", {Value(2), Value(71)});
  m_movie->Fire("BUTTON_SELECTED", {Value(3), Value(71)});
  m_movie->Fire("CANCEL_MESSAGE");
  // The spinner's number picks the filter item and the step is passed on as the item's value.
  // Spinner 3 has no item and leaves no entry.
  m_movie->Fire("SEARCH_SPINNER_CHANGE", {Value(1), Value(1)});
  m_movie->Fire("SEARCH_SPINNER_CHANGE", {Value(2), Value(-1)});
  m_movie->Fire("SEARCH_SPINNER_CHANGE", {Value(3), Value(1)});
  EXPECT_EQ(page.calls, (std::vector<std::string>{"rows 7 14", "accept 70", "details 71", "clear", "cancel",
                                                  "item " + std::to_string(0x0108FE29u) + " 1",
                                                  "item " + std::to_string(0x4C20CEAFu) + " -1"}));
  page.hide();
  EXPECT_EQ(Invoked().back(), "hideMessage()");
  // Without a page the buttons and filters do nothing.
  screen->ClearPage();
  // The page object lives on after being cleared from the screen, so an empty list here shows that
  // the screen no longer reaches it.
  page.calls.clear();
  m_movie->Fire("BUTTON_SELECTED", {Value(0), Value(70)});
  m_movie->Fire("SEARCH_SPINNER_CHANGE", {Value(0), Value(1)});
  EXPECT_TRUE(page.calls.empty());
}

TEST_F(MultiplayerScreensTest, LeaderboardEntriesShowUnrankedAndTheirStyleAndTheListWaitsForThePlayersRank) {
  auto* screen = Open<MultiplayerLeaderboardsInterface>(MultiplayerLeaderboardsInterface::kInterfaceName);
  RankingsPage page;
  m_movie->ClearLog();
  screen->BindPage(0xA01114C0u, &page);
  ASSERT_TRUE(page.deliver);
  EXPECT_TRUE(screen->IsScrollPending());
  // The rank is still -1, so being active and updated is not enough to end the wait.
  screen->OnActivated();
  screen->Update(0.016f);
  EXPECT_TRUE(screen->IsScrollPending());
  page.rank = 12;
  m_movie->ClearLog();
  screen->Update(0.016f);
  EXPECT_FALSE(screen->IsScrollPending());
  // Ranks count from 1 and list rows from 0, so rank 12 scrolls to index 11.
  EXPECT_EQ(Invoked(), std::vector<std::string>{"goToListIndex(int 11)"});

  // The rank is a text, and both "0" and an empty one are shown as unranked. The last number is
  // the style.
  std::vector<LeaderboardEntry_s> entries = {{"0", 10, "Ada", 3, 4, 5, 6, 0},
                                             {"", 9, "Bo", 1, 1, 1, 1, 2},
                                             {"7", 8, "Cy", 2, 2, 2, 2, 3}};
  m_movie->ClearLog();
  // The second number is a count here, not an end as in the lobby's rows callback: 40 and 3 reach
  // the movie unchanged.
  page.deliver(40, 3, 120, entries);
  const auto* sent = Last("dataReceived");
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->args[0].Describe() + " " + sent->args[1].Describe() + " " + sent->args[2].Describe(),
            "int 40 int 3 int 120");
  std::vector<std::string> rows;
  for (unsigned i = 0; i < 3; ++i) {
    Value details;
    sent->args[3].GetElement(i, details);
    rows.push_back(Member(details, "rank") + " " + Member(details, "style") + " " + Member(details, "losses"));
  }
  // Styles 0 and 2 pass through, but 3 is sent as 1.
  EXPECT_EQ(rows, (std::vector<std::string>{"string \"\" int 0 int 5", "string \"\" int 2 int 1",
                                            "string \"7\" int 1 int 2"}));

  // The type resets the list; the view only into or out of view 1, and
  // another view stops waiting for the rank.
  page.rank = -1;
  page.calls.clear();
  m_movie->ClearLog();
  // The first argument chooses the spinner, false for the view and true for the type, and the last
  // is the step.
  m_movie->Fire("OPTION_SPINNER_MODIFY", {Value(false), Value(0), Value(1)});
  m_movie->Fire("OPTION_SPINNER_MODIFY", {Value(false), Value(0), Value(1)});
  m_movie->Fire("OPTION_SPINNER_MODIFY", {Value(true), Value(0), Value(1)});
  EXPECT_EQ(page.view, 2);
  EXPECT_EQ(page.type, 1);
  EXPECT_FALSE(screen->IsScrollPending());
  std::vector<std::string> resets;
  for (const std::string& line : Invoked())
    if (line == "resetList()" || line.rfind("goToListIndex", 0) == 0) resets.push_back(line);
  // Step by step: view 0 to 1 gives only a reset, view 1 to 2 gives a reset and a jump to the
  // first row, and the change of type gives the same pair again.
  EXPECT_EQ(resets, (std::vector<std::string>{"resetList()", "resetList()", "goToListIndex(int 0)", "resetList()",
                                              "goToListIndex(int 0)"}));
  m_movie->Fire("REQUEST_DATA", {Value(8), Value(8)});
  m_movie->Fire("BUTTON_SELECTED", {Value(1), Value(5)});
  m_movie->Fire("BUTTON_SELECTED", {Value(1), Value(-1)});
  // Leaves only what the next button causes. Button 0 closes the view whatever id comes with it,
  // and it asks nothing of the page.
  m_movie->ClearLog();
  m_movie->Fire("BUTTON_SELECTED", {Value(0), Value(2)});
  // The start and count of 8 and 8 become the range 8 to 16. The press with id -1 reaches no
  // profile.
  EXPECT_EQ(page.calls, (std::vector<std::string>{"range 8 16", "profile 5"}));
  EXPECT_EQ(Invoked(), std::vector<std::string>{"popView()"});
}

TEST(LobbyRankDelta, ComparesTheHostsRankWithThePlayersZeroBeingUnranked) {
  // A smaller number is the better rank, so host 3 against 7 gives 1 and host 9 gives -1. Zero
  // needs its own handling: by plain comparison an unranked host would beat rank 7, but -1 is
  // expected.
  const struct {
    std::int32_t host, local, delta;
  } cases[] = {{5, 5, 0}, {0, 0, 0}, {0, 7, -1}, {7, 0, 1}, {3, 7, 1}, {9, 7, -1}};
  for (const auto& c : cases) EXPECT_EQ(lobbyRankDelta(c.host, c.local), c.delta) << c.host << " " << c.local;
}

TEST_F(MultiplayerScreensTest, TheMessageScreenBuildsOnlyForTheQuickMatchPage) {
  auto* screen = Open<MultiplayerMessageInterface>(MultiplayerMessageInterface::kInterfaceName);
  ProfilePage page;
  m_movie->ClearLog();
  // Any page type other than kMessagePage will do; the page object is the same in both binds, so
  // the type alone makes the difference.
  screen->BindPage(0x12345678u, &page);
  EXPECT_TRUE(Invoked().empty());
  screen->BindPage(MultiplayerMessageInterface::kMessagePage, &page);
  // The log was not cleared in between, so one entry also confirms that the first bind added
  // nothing.
  ASSERT_EQ(Invoked().size(), 1u);
  EXPECT_EQ(Invoked()[0].rfind("buildScreen(", 0), 0u);
}

}  // namespace
