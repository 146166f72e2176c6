/*
 * Covers the multiplayer game list from end to end: its own file format, merging the server's
 * list, notices to the player, and storing, sending and resending turns. Script functions are
 * replaced by handlers that log each call and give a settable answer, and files live in memory.
 * Most tests fill the list, pass a server list through merge or call a turn method, then inspect
 * the list, the logged calls and the recorded notices. File writes and queued deletes advance
 * through Update, so tests call settle before they look at stored data.
 */
#include "game/online/MPGameList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/Stream.h"
#include "engine/files/MountManager.h"
#include "engine/files/SaveGame.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/encounter/TurnArchive.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleVariables.h"
#include "tests/game/online/frontend/ServerFiles.h"

namespace {

const std::string kLocal = "00000000000000aa";
const std::string kOther = "00000000000000bb";

// Every handled script call in order, with the function name first and its arguments after it.
std::vector<std::vector<std::string>> g_calls;
// The handlers read these through pointers at each call, so a test can change an answer midway.
std::string g_connected = "1";
std::string g_waiting = "0";

// Keeps the pointer, not the text, so the string must outlive the handler. A null pointer makes
// the function answer with an empty string.
void answer(const char* function, std::string* value) {
  Con::addScriptHandler(nullptr, function, [function, value](SimObject*, int argc, const char** argv) {
    std::vector<std::string> call{function};
    call.insert(call.end(), argv + 1, argv + argc);
    g_calls.push_back(call);
    return value ? *value : std::string();
  });
}

std::vector<std::vector<std::string>> callsOf(const std::string& function) {
  std::vector<std::vector<std::string>> calls;
  for (const auto& call : g_calls) {
    if (call[0] == function) calls.push_back(call);
  }
  return calls;
}

using server_files::memory;
using server_files::readMemory;
using server_files::serverList;
using server_files::turnFile;
using server_files::turnHeader;
using server_files::writeMemory;

// The local player is in slot 0 and the opponent in slot 1, with different team values so that
// mixed-up slots show. An opponent of "Open" stands for a game nobody has joined yet.
MPGameRecord game(std::int32_t id, const std::string& opponent, int turn = 1) {
  MPGameRecord record;
  record.mGameId = id;
  record.mGameType = "Charge";
  record.mTurn = turn;
  record.mTurnLimit = 10;
  record.mPlayers[0].mPlayerKey = kLocal;
  record.mPlayers[1].mPlayerKey = opponent;
  record.mPlayers[0].mDisplayName = "me";
  record.mPlayers[1].mDisplayName = "them";
  record.mPlayers[0].mTeamValue = 1;
  record.mPlayers[1].mTeamValue = 2;
  return record;
}

// Only a surrender fills atTurnZero, and a "primed" notice has no key, as the callback passes just
// the id.
struct Notice {
  std::string kind;
  std::int32_t gameId;
  std::string key;
  bool atTurnZero;
};

// Keeps the notices in the order they arrive, which the merge tests rely on.
class RecordedNotices : public GameListNotices {
 public:
  void MTGameSurrendered(std::int32_t id, const std::string& key, const std::string&, bool zero,
                         const std::string&) override {
    notices.push_back({"surrendered", id, key, zero});
  }
  void MTGameAccepted(std::int32_t id, const std::string& key, const std::string&,
                      const std::string&) override {
    notices.push_back({"accepted", id, key, false});
  }
  void MTOppPrimed(std::int32_t id) override { notices.push_back({"primed", id, "", false}); }
  void MTNewGame(std::int32_t id, const std::string& key, const std::string&,
                 const std::string&) override {
    notices.push_back({"new", id, key, false});
  }
  std::vector<Notice> notices;
};

class GameListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    g_connected = "1";
    g_waiting = "0";
    qvl::MountManager_c::Create();
    // The counter gives each test a folder of its own, so no list file from an earlier test can be
    // loaded.
    static int folder = 0;
    store = qvl::SaveGameWin32_c::Create();
    ASSERT_EQ(store->SetFolder(("memory:gamelist" + std::to_string(++folder)).c_str()),
              qvl::SAVEGAME_OK);
    // Merges announce changes only after a first merge has been recorded; set here so that the
    // tests see notices by default.
    QVLHJSaveGame_c::Create()->SetGameListMerged(true);
    Con::setVariable("$pref::cup::currentProfile", kLocal.c_str());
    answer("commandToServer", nullptr);
    answer("sendMTToGSIfOnline", nullptr);
    answer("SetCurrMtOppUserId", nullptr);
    answer("GetIsConnected", &g_connected);
    answer("IsWaitingForOpponentTurn", &g_waiting);
    // Static because the handler keeps its address after SetUp returns.
    static std::string user = kLocal;
    answer("GetUserName", &user);
    list.SetNotices(&notices, &noticeState);
    // As the front end does at start-up: no file yet.
    EXPECT_FALSE(list.LoadGameList());
    // The shared delete queue outlives a test.
    for (int i = 0; i < 64 && !MPGameList_c::QueuedMatchFileDeletes().empty(); ++i) list.Update();
  }
  void TearDown() override {
    // Handlers are global and hold pointers to this file's strings, so plain ones take their place
    // after each test.
    for (const char* function : {"commandToServer", "sendMTToGSIfOnline", "SetCurrMtOppUserId",
                                 "GetIsConnected", "IsWaitingForOpponentTurn", "GetUserName"}) {
      Con::addScriptHandler(nullptr, function,
                            [](SimObject*, int, const char**) { return std::string(); });
    }
  }

  // Goes through the server's text format, then puts the local player in slot 0 before merging. A
  // failed assertion here leaves only this helper, so the test itself goes on with an unmerged
  // list.
  void merge(const std::vector<MPGameRecord>& games) {
    MPGameList_c server;
    ASSERT_TRUE(server.ReadServerList(serverList(games)));
    server.PutLocalPlayerFirst(kLocal);
    list.MergeServerList(server, kLocal);
  }

  // Settles the list's writes (they run at once without job workers).
  void settle() {
    for (int i = 0; i < 3; ++i) list.Update();
  }

  qvl::SaveGame_c* store = nullptr;
  MPGameList_c list;
  RecordedNotices notices;
  TurnNoticeState noticeState;
};

TEST_F(GameListTest, TheListFileReadsBackWithAnEmptyPendingTagAndVersionFourReadsAsEmpty) {
  MPGameRecord first = game(7, kOther);
  first.mPlayers[1].mDisplayName = "tab\tin name";
  first.mLastActivity = 1'700'000'000'123ULL;
  first.mPlayers[0].mOnlineId = "identity";
  first.mArena = 3;
  MPGameRecord second = game(8, "Open");
  second.mPendingTurnTag = "MT_TURN";
  ASSERT_TRUE(list.AddGame(first));
  ASSERT_TRUE(list.AddGame(second));
  EXPECT_FALSE(list.AddGame(first)) << "one record per id";
  const std::string text = list.WriteGameList();
  // rfind with position 0 tests the beginning only. The two tabs after turn 1 enclose the empty
  // pending tag, which keeps its column.
  EXPECT_EQ(text.rfind("GameList|5\n7\tCharge\t1\t\t0\t", 0), 0u) << text;

  MPGameList_c loaded;
  ASSERT_TRUE(loaded.ReadGameList(text));
  ASSERT_EQ(loaded.Count(), 2);
  EXPECT_TRUE(loaded.Games()[0].FullyEquals(list.Games()[0]));
  EXPECT_EQ(loaded.Games()[0].mPendingTurnTag, "");
  EXPECT_EQ(loaded.Games()[0].mPlayers[1].mDisplayName, "tab in name")
      << "a separator in a text cannot shift the columns";
  EXPECT_EQ(loaded.Games()[1].mPendingTurnTag, "MT_TURN");

  std::string version4 = text;
  // "GameList|" is nine characters long, so index 9 is the version digit.
  version4[9] = '4';
  EXPECT_FALSE(loaded.ReadGameList(version4));
  // A refused list file also empties the list, which held two games before; a refused server list
  // leaves the old games in place.
  EXPECT_EQ(loaded.Count(), 0);
  // A header without its bar, a last record that is incomplete, and no text at all are each
  // refused.
  for (const std::string& bad : {std::string("GameList5\n"), text + "extra\t", std::string()}) {
    MPGameList_c other;
    EXPECT_FALSE(other.ReadGameList(bad)) << bad;
  }
}

TEST_F(GameListTest, TheListIsSavedInTheStoreUnderItsProfileAndLoadedAgain) {
  // A profile is text a preferences file can set: it names no other folder.
  Con::setVariable("$pref::cup::currentProfile", "../../elsewhere");
  // Makes the list take up the changed profile; the result is not checked, since no file exists
  // for it yet.
  list.LoadGameList();
  ASSERT_TRUE(list.AddGame(game(7, kOther)));
  settle();
  EXPECT_FALSE(list.IsDirty());
  MPGameList_c again;
  ASSERT_TRUE(again.LoadGameList());
  ASSERT_EQ(again.Count(), 1);
  EXPECT_TRUE(again.Games()[0].FullyEquals(list.Games()[0]));
  EXPECT_FALSE(memory()->Exists("elsewhere_MPGameList_elsewhere.txt"));

  Con::setVariable("$pref::cup::currentProfile", "second");
  // Nothing was saved for "second", so the game loaded above has to disappear rather than carry
  // over.
  again.ReloadIfProfileChanged();
  EXPECT_EQ(again.Count(), 0) << "another profile has its own list";
}

TEST_F(GameListTest, ServerListsAreTakenOnlyWholeAndCounted) {
  MPGameList_c server;
  EXPECT_TRUE(server.ReadServerList(serverList({game(1, kOther), game(2, kOther)})));
  EXPECT_EQ(server.Count(), 2);
  EXPECT_EQ(server.Games()[1].mPlayers[1].mDisplayName, "them");
  EXPECT_EQ(server.Games()[1].mPlayers[1].mTeamValue, 2);
  // Cut after one whole game, or within one: the list stays as it was.
  EXPECT_FALSE(server.ReadServerList(serverList({game(1, kOther)}, 2)));
  const std::string whole = serverList({game(1, kOther), game(2, kOther)});
  EXPECT_FALSE(server.ReadServerList(whole.substr(0, whole.size() - 10)));
  EXPECT_FALSE(server.ReadServerList("ActiveGames\n"));
  EXPECT_EQ(server.Count(), 2);
  // A stated count of zero is a complete list and does empty the games, unlike the header without
  // counts above.
  EXPECT_TRUE(server.ReadServerList("ActiveGames|1|0\n"));
  EXPECT_EQ(server.Count(), 0);
}

TEST_F(GameListTest, AMergeThatOnlyRemovesNeitherDirtiesNorReorders) {
  MPGameRecord flipped = game(3, kOther);
  // Puts the local player in slot 1, the layout that a reordering pass would change.
  std::swap(flipped.mPlayers[0], flipped.mPlayers[1]);
  for (const MPGameRecord& g : {game(1, kOther), game(2, kOther), flipped}) list.AddGame(g);
  settle();
  merge({game(1, kOther)});
  EXPECT_FALSE(list.IsDirty());
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Games()[0].mGameId, 1);
  // The match files of dropped games are only queued during the merge; Update deletes them later.
  // The order 3, 2 shows that games are taken out from the back.
  EXPECT_EQ(MPGameList_c::QueuedMatchFileDeletes(), (std::vector<std::int32_t>{3, 2}));
  EXPECT_TRUE(notices.notices.empty());
}

TEST_F(GameListTest, AMergeTakesTenNewGamesAtATimeAndAsksForTheirTurns) {
  std::vector<MPGameRecord> games;
  // Thirteen games at turn 0, three more than one merge takes in.
  for (int id = 1; id <= 13; ++id) games.push_back(game(id, kOther, 0));
  merge(games);
  EXPECT_EQ(list.Count(), 10);
  // One download request for each game added, so the three left out are not asked for yet.
  EXPECT_EQ(callsOf("commandToServer").size(), 10u);
  EXPECT_EQ(callsOf("commandToServer")[0],
            (std::vector<std::string>{"commandToServer", "DownloadMT", "1", "0", "1"}));
  EXPECT_TRUE(list.IsDirty());
  // The ten known games do not count towards the limit, so the remaining three now fit.
  merge(games);
  EXPECT_EQ(list.Count(), 13);
}

TEST_F(GameListTest, TheFirstMergeAnnouncesNothingAndIsRemembered) {
  QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance();
  prefs->SetGameListMerged(false);
  // Removes any saved preferences, so that the file found below must come from this merge.
  store->Remove(prefs->PrefsDescriptor());
  merge({game(1, kOther, 0)});
  EXPECT_TRUE(notices.notices.empty());
  EXPECT_TRUE(prefs->GetGameListMerged());
  EXPECT_TRUE(store->Exists(prefs->PrefsDescriptor())) << "the preferences were saved";
  // Game 1 is known by now, so only game 2 is announced.
  merge({game(1, kOther, 0), game(2, kOther, 0)});
  ASSERT_EQ(notices.notices.size(), 1u);
  EXPECT_EQ(notices.notices[0].kind, "new");
  EXPECT_EQ(notices.notices[0].key, kOther);
}

TEST_F(GameListTest, ASurrenderIsAnnouncedTheWinRecordedOnceAndTurnZeroKeepsTheRecord) {
  list.AddGame(game(1, kOther, 0));
  list.AddGame(game(2, kOther, 4));
  // Both opponents gave up, one at turn 0 and one at turn 4; the turn decides whether the record
  // stays.
  MPGameRecord atZero = game(1, kOther, 0);
  atZero.mPlayers[1].mGaveUp = true;
  MPGameRecord later = game(2, kOther, 4);
  later.mPlayers[1].mGaveUp = true;
  merge({atZero, later});
  ASSERT_EQ(notices.notices.size(), 2u);
  // Game 2 comes first because the merge walks the list from the back.
  EXPECT_EQ(notices.notices[0].gameId, 2);
  EXPECT_FALSE(notices.notices[0].atTurnZero);
  EXPECT_EQ(notices.notices[1].gameId, 1);
  EXPECT_TRUE(notices.notices[1].atTurnZero);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Games()[0].mGameId, 1) << "a surrender at turn 0 keeps its record";
  EXPECT_TRUE(list.HasRecordedResult(1));
  EXPECT_TRUE(list.HasRecordedResult(2));
  // The merge has already recorded this win, so a second attempt is refused and the result counts
  // once.
  EXPECT_FALSE(list.RecordWin(atZero)) << "the overlay finds the same surrender";
  merge({atZero});
  EXPECT_EQ(list.Count(), 1);
}

TEST_F(GameListTest, AnUnacknowledgedTurnKeepsItsGameWhenTheListLacksIt) {
  MPGameRecord pending = game(5, kOther);
  pending.mPendingTurnTag = "MT_TURN";
  list.AddGame(pending);
  list.AddGame(game(6, kOther));
  // An empty but complete server list drops game 6. Game 5 stays because its tag marks a turn the
  // server has not acknowledged, which would otherwise be lost.
  merge({});
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Games()[0].mGameId, 5);
  // A truncated list is no list: the merge is not reached.
  MPGameList_c server;
  EXPECT_FALSE(server.ReadServerList(serverList({game(5, kOther)}, 3)));
}

TEST_F(GameListTest, ChangedGamesAreCopiedWithTheirTagAndAnnounced) {
  MPGameRecord open = game(1, "Open", 0);
  MPGameRecord waiting = game(2, kOther, 3);
  waiting.mPendingTurnTag = "MT_TURN";
  list.AddGame(open);
  list.AddGame(waiting);
  // The opponent's key changes from "Open" to a real player, which is how an accepted game is
  // recognised.
  MPGameRecord accepted = game(1, kOther, 0);
  MPGameRecord primed = game(2, kOther, 3);
  // The opponent's submitted flag goes from false to true with the turn unchanged, which gives the
  // "primed" notice.
  primed.mPlayers[1].mTurnSubmitted = true;
  merge({accepted, primed});
  ASSERT_EQ(notices.notices.size(), 2u);
  EXPECT_EQ(notices.notices[0].kind, "primed");
  EXPECT_EQ(notices.notices[1].kind, "accepted");
  EXPECT_EQ(notices.notices[1].key, kOther);
  // The server's record carries no tag, so copying it whole would have wiped the local one and
  // stopped the resending.
  EXPECT_EQ(list.FindGame(2)->mPendingTurnTag, "MT_TURN");
  EXPECT_TRUE(list.FindGame(2)->mPlayers[1].mTurnSubmitted);
  EXPECT_EQ(list.FindGame(1)->mPlayers[1].mPlayerKey, kOther);
  EXPECT_EQ(noticeState.surrenderNoticeGameId, -1);
}

TEST_F(GameListTest, ATurnHeaderReadsItsSevenColumns) {
  MPGameList_c header;
  ASSERT_TRUE(header.ParseGameHeader(turnHeader(9, 4)));
  ASSERT_EQ(header.Count(), 1);
  const MPGameRecord& g = header.Games()[0];
  EXPECT_EQ(g.mGameId, 9);
  EXPECT_EQ(g.mTurn, 4);
  EXPECT_EQ(g.mGameType, "Charge");
  EXPECT_EQ(g.mPlayers[1].mPlayerKey, kOther);
  EXPECT_EQ(g.mPlayers[1].mOnlineId, "opp-identity");
  // The header describes the opponent only; slot 0 is left empty.
  EXPECT_EQ(g.mPlayers[0].mPlayerKey, "");
  EXPECT_FALSE(header.ParseGameHeader(""));
  EXPECT_FALSE(header.ParseGameHeader("1\t2\t3"));
  // The 22 tabs add empty columns after the eighth, and the values sit in columns 0, 5 and 7,
  // counted from zero.
  const TurnArchiveHeader archive = parseTurnArchiveHeader("12\tx\tx\tx\tx\t3\tx\tSecure2" +
                                                           std::string(22, '\t'));
  EXPECT_EQ(archive.gameId, 12);
  EXPECT_EQ(archive.field5, 3);
  EXPECT_EQ(archive.field7, "Secure2");
}

TEST_F(GameListTest, ATurnOfAGameNotInTheListIsNeitherStoredNorSent) {
  // The file is for game 44 and the list is empty, so both calls refuse it and no game becomes the
  // cached one.
  writeMemory("turn.enc", turnFile(44, 1));
  EXPECT_FALSE(list.SubmitTurn("turn.enc"));
  EXPECT_FALSE(list.StoreMatchFile("turn.enc"));
  EXPECT_TRUE(callsOf("sendMTToGSIfOnline").empty());
  EXPECT_EQ(list.CachedGameId(), -1);
}

TEST_F(GameListTest, ASubmittedTurnIsSentAgainUntilTheServerAcknowledgesIt) {
  // The list is at turn 2 and the file at turn 3, so the record must take its turn from the file.
  list.AddGame(game(7, kOther, 2));
  writeMemory("turn.enc", turnFile(7, 3));
  ASSERT_TRUE(list.SubmitTurn("turn.enc"));
  const MPGameRecord& g = *list.FindGame(7);
  EXPECT_EQ(g.mPendingTurnTag, "MT_TURN");
  EXPECT_EQ(g.mTurn, 3);
  EXPECT_TRUE(g.mPlayers[0].mTurnSubmitted);
  ASSERT_EQ(callsOf("sendMTToGSIfOnline").size(), 1u);
  EXPECT_EQ(callsOf("sendMTToGSIfOnline")[0][1], "MPMatch7_7.enc");
  const std::string sent = readMemory("MPMatch7_7.enc");
  const std::string source = turnFile(7, 3);
  // The sent copy is the source with a tag inserted after its first four bytes. The byte 0x09
  // matches the tag's length: "MT_TURN", a tab and "7" make nine characters.
  EXPECT_EQ(sent, source.substr(0, 4) + "\x09" "MT_TURN\t7" + source.substr(4));
  EXPECT_EQ(list.ResendCountdown(), MPGameList_c::kResendFrames);

  // Not waiting: the countdown runs out without a sending.
  for (int i = 0; i < MPGameList_c::kResendFrames; ++i) list.Update();
  EXPECT_EQ(callsOf("sendMTToGSIfOnline").size(), 1u);
  g_waiting = "1";
  // One frame short of the full countdown, to show that the sending comes on the last frame and
  // not before.
  for (int i = 0; i < MPGameList_c::kResendFrames - 1; ++i) list.Update();
  EXPECT_EQ(callsOf("sendMTToGSIfOnline").size(), 1u);
  list.Update();
  EXPECT_EQ(callsOf("sendMTToGSIfOnline").size(), 2u) << "sent again after 1,800 frames";
  EXPECT_EQ(readMemory("MPMatch7_7.enc"), sent);

  list.OnServerStatus("MTSubmitted", "7");
  EXPECT_EQ(list.FindGame(7)->mPendingTurnTag, "");
  // The script still answers that it is waiting, so it is the cleared tag alone that stops the
  // resending.
  for (int i = 0; i < MPGameList_c::kResendFrames; ++i) list.Update();
  EXPECT_EQ(callsOf("sendMTToGSIfOnline").size(), 2u);

  // The match record is in the store: a fresh list loads it.
  settle();
  MPGameList_c fresh;
  ASSERT_TRUE(fresh.LoadGameList());
  ASSERT_TRUE(fresh.LoadMatchFile(7, "again.enc"));
  // The stored match comes back as the original bytes, without the tag that was inserted for
  // sending.
  EXPECT_EQ(readMemory("again.enc"), source);

  // The server's word that the game is gone deletes it and its record.
  list.OnServerStatus("MTGameGone2AYs3P", "7");
  EXPECT_EQ(list.FindGame(7), nullptr);
  MPGameList_c after;
  // Adds the game by hand so that the load fails for want of a stored match, not because the game
  // is unknown.
  after.AddGame(game(7, kOther));
  EXPECT_FALSE(after.LoadMatchFile(7, "gone.enc"));
}

TEST_F(GameListTest, NoTurnFileIsMadeWithoutAConnectionOrFromAnOldFile) {
  list.AddGame(game(7, kOther, 2));
  g_connected = "0";
  writeMemory("turn.enc", turnFile(7, 3));
  // Submitting succeeds while offline, but nothing is sent.
  ASSERT_TRUE(list.SubmitTurn("turn.enc"));
  EXPECT_TRUE(callsOf("sendMTToGSIfOnline").empty());
  std::string old = turnFile(7, 3);
  // A first byte of 4 is enough for the file to be refused, although the rest is unchanged.
  old[0] = 4;
  writeMemory("old.enc", old);
  EXPECT_FALSE(MPGameList_c::MakeTurnFile("old.enc", "MT_TURN\t7", "out.enc"));
  EXPECT_FALSE(MPGameList_c::MakeTurnFile("missing.enc", "MT_TURN\t7", "out.enc"));
}

TEST_F(GameListTest, FiltersAndOrders) {
  MPGameList_c games;
  // One game for each filter: a has no opponent, b is submitted, c was given up by the opponent,
  // and d has an opponent who is online.
  MPGameRecord a = game(1, "Open");
  MPGameRecord b = game(2, kOther);
  b.mPlayers[0].mTurnSubmitted = true;
  MPGameRecord c = game(3, kOther);
  c.mPlayers[1].mGaveUp = true;
  MPGameRecord d = game(4, kOther);
  d.mNoAlerts = true;
  d.mPlayers[1].mOnline = true;
  for (const MPGameRecord& g : {a, b, c, d}) games.AddGame(g);
  EXPECT_EQ(games.CountGamesAwaitingLocalTurn(), 2);
  games.SortOpenGamesLast();
  EXPECT_EQ(games.Games().back().mGameId, 1);
  games.RemoveGivenUpGames();
  games.RemoveSubmittedGames();
  // Games 3 and 2 are gone, leaving 4 and the open game 1.
  EXPECT_EQ(games.Count(), 2);
  // Takes out game 1, whose slot 1 is "Open" and not online; d's mNoAlerts flag does not affect
  // any of the filters.
  games.RemoveOfflineOpenGames();
  ASSERT_EQ(games.Count(), 1);
  EXPECT_EQ(games.Games()[0].mGameId, 4);
  // The local key is in slot 0 of the last game, so the list ends up empty.
  games.RemoveGamesOfPlayer(kLocal);
  EXPECT_EQ(games.Count(), 0);
}

}  // namespace
