/*
 * Exercises the front end manager as the hub between console scripts, server messages, downloaded
 * files and pages. Script functions log their calls, a network with a fixed user id stands in for
 * the service, and recording pages replace some of the real ones to show what reaches them.
 * Messages enter through the manager's methods or through the console functions, and their effects
 * are read from its state, the statistics, the save game and the call log. Page changes take
 * effect in updateFrontEnd, so most checks of the current page follow one or more updates. The
 * multiplayer menu is left in place, because the login depends on it.
 */
#include "game/frontend/FrontEndManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/Stream.h"
#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "engine/online/LeaderboardsManager.h"
#include "engine/online/SteamNetworkManager.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/campaign/StatisticIds.h"
#include "game/campaign/StatisticsManager.h"
#include "game/frontend/ConsoleRegistration.h"
#include "game/frontend/OverlayPageManager.h"
#include "game/frontend/pages/MultiplayerPages.h"
#include "game/online/MPGameList.h"
#include "game/ui/DialogManager.h"
#include "game/ui/menus/MPEulaInterface.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleVariables.h"

namespace {

const std::string kLocal = "00000000000000aa";

std::vector<std::vector<std::string>> g_calls;

void answer(const char* function, std::string value = {}) {
  Con::addScriptHandler(nullptr, function,
                        [function, value](SimObject*, int argc, const char** argv) {
                          std::vector<std::string> call{function};
                          call.insert(call.end(), argv + 1, argv + argc);
                          g_calls.push_back(call);
                          return value;
                        });
}

std::vector<std::vector<std::string>> callsOf(const std::string& function) {
  std::vector<std::vector<std::string>> calls;
  for (const auto& call : g_calls) {
    // Compares the function name alone; commands sent through commandToServer are found under that
    // name.
    if (call[0] == function) calls.push_back(call);
  }
  return calls;
}

void writeMemory(const std::string& path, const std::string& bytes) {
  // Create is called again to reach the mounts here, and the path that follows is relative to the
  // memory file system.
  qvl::FileSystem_c* memory = qvl::MountManager_c::Create()->GetMountedFileSystem("memory:");
  memory->CreateDirectoryTree("vorsk");
  // The stream is released when the function returns, before a test has the file read.
  std::unique_ptr<qvl::Stream_c> file(memory->OpenWrite(path.c_str(), false, 0));
  file->Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

// The server's list of the local player's games 1 to N.
std::string activeGamesList(int games) {
  // One header field with the number of games, then all the columns of all the games in one
  // tab-separated line.
  std::string list = "ActiveGames|1|" + std::to_string(games);
  for (int game = 1; game <= games; ++game) {
    list += "\t" + std::to_string(game) + "\t" + kLocal + "\t00000000000000bb";
    // Columns 0 to 2 are the id and the two keys, so 3 to 33 bring each game to 34 columns. Column
    // 7 holds the game type and the others are zero.
    for (int column = 3; column < 34; ++column) list += column == 7 ? "\tCharge" : "\t0";
  }
  return list + "\n";
}

class Network : public qvl::NetworkManager_c {
 public:
  Network() {
    m_serviceState = kStateConnected;
    // The same number as in kLocal, which writes it with sixteen hexadecimal digits.
    m_localUserId.SetSteamIdCleared(0xaa);
  }
  void OnServersConnected() override {}
  const char* GetStoreLanguage() const override { return ""; }
};

// Creating one is enough to receive the uploads, as the test hands it to nobody. The scores are
// kept as copies, so they can be read after the upload has returned.
class Leaderboards : public qvl::LeaderboardsManager_c {
 public:
  void UploadScore(std::int32_t index, const qvl::LeaderboardScore_s& score) override {
    uploads.push_back({index, score});
  }
  std::vector<std::pair<std::int32_t, qvl::LeaderboardScore_s>> uploads;
};

// A page that records what reaches it.
class RecordingPage : public FrontEndPage_c {
 public:
  explicit RecordingPage(PageManager_c* owner) : FrontEndPage_c(owner) {}
  void OnEnter() override {}
  void OnLeave() override {}
  void OnFileReceived(const char* fileName) override { files.push_back(fileName); }
  bool OnServerMessage(const char* name, const char* data) override {
    messages.push_back(std::string(name) + "|" + data);
    // Answering true marks the message as handled. The name and the data are joined with a bar, so
    // one string shows both.
    return true;
  }
  std::vector<std::string> files;
  std::vector<std::string> messages;
};

// Not owners: the page managers own the pages. Each factory call overwrites its pointer, so it
// names the page made last and is valid only while that page lives.
RecordingPage* g_page = nullptr;
RecordingPage* g_overlayPage = nullptr;

class FrontEndManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    Con::registerGameFrontEndEntries();
    qvl::MountManager_c::Create();
    QVLHJSaveGame_c::Create();
    for (const char* function : {"commandToServer", "loginToGS", "logOff", "onEulaDeclined"})
      answer(function);
    answer("GetUserName", kLocal);
    network = std::make_unique<Network>();
    statistics = qvl::StatisticsManager_c::Create();
    // The statistics start at 0.0, so the tests can compare with absolute values.
    for (std::uint32_t id : statid::kAll) statistics->AddStatistic(id, "", 0.0);
    createFrontEnd();
    frontEnd = FrontEndManager_c::GetInstance();
    for (std::uint32_t page :
         {frontend_page::kMain, frontend_page::kLeaderboards, frontend_page::kInSimulation}) {
      // The three pages share one factory and one pointer. The lambda captures nothing, so its
      // local page is unrelated to the loop variable of that name.
      frontEnd->RegisterPage(page, [](PageManager_c& owner) {
        auto page = std::make_unique<RecordingPage>(&owner);
        g_page = page.get();
        return page;
      });
    }
    getOverlayPageManager()->RegisterPage(frontend_page::kTurnNotifications,
                                          [](PageManager_c& owner) {
                                            auto page = std::make_unique<RecordingPage>(&owner);
                                            g_overlayPage = page.get();
                                            return page;
                                          });
    // After this first update the overlay's recording page exists; tests read g_overlayPage
    // without going to it.
    updateFrontEnd();
  }
  void TearDown() override {
    // A prompt left open by a test is closed while the front end is still there to take the
    // answer.
    if (MPEulaInterface_c* prompt = MPEulaInterface_c::Find()) prompt->Close(false);
    destroyFrontEnd();
    // The pages are gone with the front end, so the pointers are cleared before another test can
    // read them.
    g_page = g_overlayPage = nullptr;
    delete static_cast<qvl::EngineSystem_c*>(statistics);
    QVLHJSaveGame_c::Destroy();
    network.reset();
    for (const char* function :
         {"commandToServer", "loginToGS", "logOff", "onEulaDeclined", "GetUserName"}) {
      Con::addScriptHandler(nullptr, function,
                            [](SimObject*, int, const char**) { return std::string(); });
    }
  }

  void Goto(std::uint32_t page) {
    frontEnd->GotoPage(page);
    updateFrontEnd();
  }

  std::unique_ptr<Network> network;
  qvl::StatisticsManager_c* statistics = nullptr;
  FrontEndManager_c* frontEnd = nullptr;
};

TEST_F(FrontEndManagerTest, TheLoginGoesOnlyFromTheMultiplayerMenuOrAMatchAndOnce) {
  Goto(frontend_page::kMain);
  EXPECT_TRUE(callsOf("loginToGS").empty());
  Goto(frontend_page::kMultiplayer);
  updateFrontEnd();
  // Two updates have run on the menu, and the login still went out a single time.
  ASSERT_EQ(callsOf("loginToGS").size(), 1u);
  EXPECT_EQ(callsOf("loginToGS")[0], (std::vector<std::string>{"loginToGS", kLocal, ""}));
  EXPECT_TRUE(frontEnd->IsLoginSent());

  // A new connection of the service sends it again, from a match too.
  g_calls.clear();
  qvl::NetworkServiceStateEvent_c disconnected(4), connected(3);
  frontEnd->OnNetworkState(&disconnected);
  EXPECT_EQ(callsOf("logOff").size(), 1u);
  frontEnd->OnNetworkState(&connected);
  Goto(frontend_page::kInSimulation);
  // The log was cleared above, so this one call is the login repeated after the reconnection, sent
  // from the simulation page.
  EXPECT_EQ(callsOf("loginToGS").size(), 1u);
}

TEST_F(FrontEndManagerTest, ALoginSessionRecordsItsTimeOnlyWhenItLasted) {
  // A logout in the second of the login, or without one, records nothing
  // but ends the session.
  frontEnd->OnServerStatus("LoggedOut", "");
  EXPECT_EQ(statistics->GetStatistic(statid::kOnlineSessions), 0.0);
  frontEnd->OnServerStatus("LoggedIn", "");
  EXPECT_TRUE(frontEnd->IsLoggedIn());
  EXPECT_EQ(statistics->GetStatistic(statid::kLogins), 1.0);
  // The login's first command asks for the friends.
  EXPECT_EQ(callsOf("commandToServer")[0],
            (std::vector<std::string>{"commandToServer", "RequestFriends", "false"}));
  frontEnd->OnServerStatus("LoggedOut", "");
  EXPECT_FALSE(frontEnd->IsLoggedIn());
  EXPECT_FALSE(frontEnd->IsLoginSent());
  EXPECT_EQ(statistics->GetStatistic(statid::kOnlineSessions), 0.0);
  EXPECT_EQ(statistics->GetStatistic(statid::kTimeOnline), 0.0);
}

TEST_F(FrontEndManagerTest, MyStatsSetTheStatisticsAndUploadOnlyARecordWithGames) {
  Leaderboards leaderboards;
  const struct {
    const char* data;
    std::size_t uploads;
  } cases[] = {
      {"3\t0\t0\t0\t17\t0\t1500.5\t0", 0},
      {"4\t5\t2\t1\t9\t8\t1532.9\t-3.5", 1},
  };
  for (const auto& c : cases) {
    frontEnd->OnServerStatus("SetMyStats", c.data);
    EXPECT_EQ(leaderboards.uploads.size(), c.uploads) << c.data;
  }
  const qvl::LeaderboardScore_s& score = leaderboards.uploads[0].second;
  EXPECT_EQ(leaderboards.uploads[0].first, 1);
  // The rating 1532.9 loses its fraction rather than being rounded to 1533.
  EXPECT_EQ(score.score, 1532);
  // The details are the first four fields with the last two exchanged: 4, 5, 2, 1 becomes 4, 5, 1,
  // 2.
  EXPECT_EQ(std::vector<int>(score.details, score.details + score.detailCount),
            (std::vector<int>{4, 5, 1, 2}));
  EXPECT_EQ(statistics->GetStatistic(statid::kOnlineLevel), 4.0);
  EXPECT_EQ(statistics->GetStatistic(statid::kOnlineRank), 9.0);
  EXPECT_EQ(statistics->GetStatistic(statid::kOnlineGamesPlayed), 8.0);
  EXPECT_FLOAT_EQ(static_cast<float>(statistics->GetStatistic(statid::kOnlineRatingChange)), -3.5f);
  EXPECT_EQ(frontEnd->GetMyStats().unavailable, 0);
}

TEST_F(FrontEndManagerTest, TheEulaIsShownOnTheMenuAndDecliningItTwiceSendsNoLogin) {
  Goto(frontend_page::kMultiplayer);
  ASSERT_EQ(callsOf("loginToGS").size(), 1u);
  // The server's answer: the text, which the scripts hand over.
  writeMemory("vorsk/eula.txt", "terms");
  const std::string hash = Con::executef("qvlFrontEndEulaReceived", "memory:vorsk/eula.txt");
  // The script receives the hash of the text as a signed decimal number, so a hash with its top
  // bit set comes back negative.
  EXPECT_EQ(hash, std::to_string(static_cast<std::int32_t>(qvl::hashString("terms"))));
  // Receiving the text and showing it are separate states; the next update on the menu moves from
  // one to the other.
  EXPECT_EQ(frontEnd->GetEulaState(), FrontEndManager_c::kEulaReceived);
  // A file that cannot be read leaves the state alone.
  EXPECT_EQ(std::string(Con::executef("qvlFrontEndEulaReceived", "memory:vorsk/none.txt")), "0");
  EXPECT_EQ(frontEnd->GetEulaState(), FrontEndManager_c::kEulaReceived);

  updateFrontEnd();
  EXPECT_EQ(frontEnd->GetEulaState(), FrontEndManager_c::kEulaShown);
  EXPECT_EQ(std::string(Con::executef("frontEndAnswerEula", "0")), "1");
  EXPECT_EQ(frontEnd->GetEulaState(), FrontEndManager_c::kEulaDeclined);
  EXPECT_EQ(callsOf("onEulaDeclined").size(), 1u);
  updateFrontEnd();
  // Declining has taken the player from the menu to the main menu.
  EXPECT_EQ(std::string(Con::executef("frontEndPage")), "5040bcd7");

  frontEnd->OnEulaAnswer(false);
  // A second refusal leaves the state as it was.
  EXPECT_EQ(frontEnd->GetEulaState(), FrontEndManager_c::kEulaDeclined);
  g_calls.clear();
  frontEnd->GotoPage(frontend_page::kInSimulation);
  updateFrontEnd();
  updateFrontEnd();
  // This page would send a due login, as the reconnection test shows, so the empty log comes from
  // the refusal.
  EXPECT_TRUE(callsOf("loginToGS").empty());
  // Entering the menu again starts over.
  Goto(frontend_page::kMultiplayer);
  EXPECT_EQ(callsOf("loginToGS").size(), 1u);
}

TEST_F(FrontEndManagerTest, AcceptingTheEulaKeepsItsHashAndLogsInAgain) {
  Goto(frontend_page::kMultiplayer);
  ASSERT_TRUE(frontEnd->IsLoginSent());
  // The hash to be accepted comes from this console variable as text and is stored in the save
  // game as a number. A negative value shows that the sign survives.
  Con::setVariable("$connectEULAHash", "-123456789");
  frontEnd->OnEulaAnswer(true);
  EXPECT_EQ(QVLHJSaveGame_c::GetInstance()->Prefs().eulaAcceptedHash, -123456789);
  // Accepting clears the sent mark, which is what lets the next update log in a second time.
  EXPECT_FALSE(frontEnd->IsLoginSent());
  g_calls.clear();
  updateFrontEnd();
  ASSERT_EQ(callsOf("loginToGS").size(), 1u);
  EXPECT_EQ(std::string(Con::getVariable("$pref::Net::iNet_EULA_Accepted_Hash")), "-123456789");
}

TEST_F(FrontEndManagerTest, AnOnlinePageWhileLoggedOutGoesToTheMainMenuNextFrame) {
  Goto(frontend_page::kLeaderboards);
  // The page is entered at first; the check that sends the player away takes effect in the
  // following update.
  EXPECT_EQ(std::string(Con::executef("frontEndPage")), "a01114c0");
  updateFrontEnd();
  EXPECT_EQ(std::string(Con::executef("frontEndPage")), "5040bcd7");

  frontEnd->OnServerStatus("LoggedIn", "");
  Goto(frontend_page::kLeaderboards);
  updateFrontEnd();
  EXPECT_EQ(std::string(Con::executef("frontEndPage")), "a01114c0");
}

TEST_F(FrontEndManagerTest, StatusesAndFilesReachTheListAndThePages) {
  Goto(frontend_page::kMain);
  Con::executef("qvlFrontEndServerStatusMessage", "MTOppStatus", "Here");
  EXPECT_EQ(g_page->messages, (std::vector<std::string>{"MTOppStatus|Here"}));

  writeMemory("vorsk/ppActiveGamesRec.txt", activeGamesList(1));
  // The second row has two columns where the first has eight, and it is left out of the friends
  // list without spoiling the row before it.
  writeMemory("vorsk/flist.txt", "FriendsList\n00000000000000bb\t1\t1\t1\t0\t0\t0\t0\nshort\t1\n");
  Con::executef("qvlFrontEndOnFTPFinished", "vorsk/ppActiveGamesRec.txt");
  Con::executef("qvlFrontEndOnFTPFinished", "vorsk/flist.txt");
  ASSERT_EQ(frontEnd->GetGameList()->Count(), 1);
  EXPECT_EQ(frontEnd->GetGameList()->Games()[0].mGameId, 1);
  ASSERT_EQ(frontEnd->GetFriendsFileList().size(), 1u);
  EXPECT_EQ(frontEnd->GetFriendsFileList()[0].name, "00000000000000bb");
  EXPECT_TRUE(frontEnd->GetFriendsFileList()[0].flagB);
  // The page is told of both files in their order of arrival, and the overlay page is told the
  // same.
  EXPECT_EQ(g_page->files,
            (std::vector<std::string>{"vorsk/ppActiveGamesRec.txt", "vorsk/flist.txt"}));
  EXPECT_EQ(g_overlayPage->files, g_page->files);
}

TEST_F(FrontEndManagerTest, TheMultiplayerMenuFollowsTheLoginAndTheGameCount) {
  Goto(frontend_page::kMultiplayer);
  const FrontEndPage_c* page = frontEnd->GetCurrentPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetItems().size(), 8u);
  // Entering the menu asks for the player's games even before the server has reported a login.
  EXPECT_EQ(callsOf("commandToServer")[0],
            (std::vector<std::string>{"commandToServer", "requestPlayerActiveGames", kLocal}));
  // A value of -1 marks an item as unavailable, while 0 on the active games item is a count.
  EXPECT_EQ(page->FindItem(multiplayer_item::kQuickMatch, 0, true)->value, -1.0f);
  EXPECT_EQ(page->FindItem(multiplayer_item::kActiveGames, 0, true)->value, 0.0f);
  // Unavailable items do nothing while logged out.
  Con::executef("frontEndActivate", "0x98E4E0A1", "0", "0");
  updateFrontEnd();
  EXPECT_EQ(frontEnd->GetCurrentPageHash(), frontend_page::kMultiplayer);

  frontEnd->OnServerStatus("LoggedIn", "");
  updateFrontEnd();
  // The page pointer is still the one taken before the login: the menu changes its items without
  // being entered again.
  EXPECT_EQ(page->FindItem(multiplayer_item::kQuickMatch, 0, true)->value, 0.0f);
  EXPECT_EQ(std::string(Con::executef("frontEndItem", "0xFC0C42F8", "0")), "0\t0");

  writeMemory("vorsk/ppActiveGamesRec.txt", activeGamesList(2));
  Con::executef("qvlFrontEndOnFTPFinished", "vorsk/ppActiveGamesRec.txt");
  updateFrontEnd();
  // The first number is the item's value, which went from 0 to 2 with the two games of the new
  // list.
  EXPECT_EQ(std::string(Con::executef("frontEndItem", "0xFC0C42F8", "0")), "2\t0");
  Con::executef("frontEndActivate", "0x98E4E0A1", "0", "0");
  updateFrontEnd();
  EXPECT_EQ(frontEnd->GetCurrentPageHash(), frontend_page::kQuickMatch);
}

TEST_F(FrontEndManagerTest, AnotherLoginOfThePlayerShowsABoxAndGoesToTheMainMenu) {
  // The fixture has no dialog manager, so the test makes one for itself and deletes it at the end.
  DialogManager_c* dialogs = DialogManager_c::Create();
  Goto(frontend_page::kMultiplayer);
  // Any other logout leaves the menu where it is.
  Con::executef("qvlFrontEndServerStatusMessage", "LoggedOut", "connection closed");
  updateFrontEnd();
  EXPECT_EQ(frontEnd->GetCurrentPageHash(), frontend_page::kMultiplayer);
  EXPECT_EQ(dialogs->GetQueuedCount(), 0u);

  // The reason text decides: this one queues a box and leaves the menu, where the other reason did
  // neither.
  Con::executef("qvlFrontEndServerStatusMessage", "LoggedOut", "relog on");
  EXPECT_EQ(dialogs->GetQueuedCount(), 1u);
  updateFrontEnd();
  EXPECT_EQ(frontEnd->GetCurrentPageHash(), frontend_page::kMain);
  delete dialogs;
}

TEST_F(FrontEndManagerTest, TheEulaPageGoesBackToTheMenuOrToTheMainMenu) {
  for (const bool accepted : {true, false}) {
    // Going to the page directly shows the agreement without a text having been received first.
    Con::executef("frontEndGoto", "0xFE05D5B3");
    updateFrontEnd();
    EXPECT_EQ(frontEnd->GetEulaState(), FrontEndManager_c::kEulaShown);
    EXPECT_EQ(std::string(Con::executef("frontEndAnswerEula", accepted ? "1" : "0")), "1");
    updateFrontEnd();
    updateFrontEnd();
    EXPECT_EQ(frontEnd->GetCurrentPageHash(),
              accepted ? frontend_page::kMultiplayer : frontend_page::kMain)
        << accepted;
  }
}

TEST_F(FrontEndManagerTest, ANoticeIsCutToItsBufferOnAWholeCharacter) {
  std::string name;
  // Each character takes two bytes, so the name alone has 400 and cannot fit.
  for (int i = 0; i < 200; ++i) name += "\xC3\xA9";  // é
  frontEnd->NotifyGameAccepted(12, kLocal, name, "Charge");
  ASSERT_EQ(g_overlayPage->messages.size(), 1u);
  // sizeof counts the terminating null, so taking off 1 gives the 15 characters of the prefix.
  const std::string data = g_overlayPage->messages[0].substr(sizeof "MTGameAccepted|" - 1);
  EXPECT_LE(data.size(), 255u);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(data.rfind("12\t" + kLocal + "\t\xC3\xA9", 0), 0u);
  // Whole two-byte characters after the 20 bytes of id and key.
  EXPECT_EQ((data.size() - 20) % 2, 0u);
}

}  // namespace
