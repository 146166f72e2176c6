// FrontEndManager_c: the menu flow. A page manager that owns the front
// end's page factories, the page renderer (the text renderer with
// "-noscaleform", else the UI kit's screens), the player's multiplayer game
// list and the player's session on the game server: it sends the login when
// the player reaches the multiplayer menu or a match, handles the EULA,
// keeps the player's own record and the friends file, and hands every
// status and file the server sends to the game list and the current page.
// Pages reach it through GetInstance; the lifetime functions below create,
// update, draw and destroy it with the overlay page manager.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/online/GameListNotices.h"
#include "game/ui/PageManager.h"
#include "game/ui/menus/FileListTable.h"
#include "game/ui/menus/ListMenuInterface.h"
#include "game/ui/menus/ProfileRecord.h"

class HJMission;
class MPGameList_c;
class OverlayPageManager_c;

namespace qvl {
class NetworkServiceStateEvent_c;
}

// The page name hashes the manager goes to.
namespace frontend_page {
inline constexpr std::uint32_t kStartUp = 0x7B9794F2u;
inline constexpr std::uint32_t kMain = 0x5040BCD7u;          // "MainPage"
inline constexpr std::uint32_t kInSimulation = 0xBD18F608u;  // "InSimulationPage"
inline constexpr std::uint32_t kInGamePause = 0x3925BF61u;   // "InGamePausePage"
inline constexpr std::uint32_t kMapScreen = 0x57E180F8u;     // "MapScreenPage"
inline constexpr std::uint32_t kReplay = 0x74277FE1u;        // "ReplayPage"
inline constexpr std::uint32_t kCredits = 0xB925A854u;       // "CreditsPage"
inline constexpr std::uint32_t kCustomSpecialSkirmish = 0x897CAA94u;
inline constexpr std::uint32_t kMultiplayer = 0xE3F296EAu;          // "MultiplayerPage"
inline constexpr std::uint32_t kActiveGames = 0xFC0C42F8u;          // "ActiveGames"
inline constexpr std::uint32_t kMultiplayerComplete = 0x99113B3Bu;  // "MultiplayerCompletePage"
inline constexpr std::uint32_t kPlayerProfile = 0x16A42068u;        // "PlayerProfilePage"
inline constexpr std::uint32_t kOpenGames = 0x4E889C7Fu;            // "OpenGamesPage"
inline constexpr std::uint32_t kLeaderboards = 0xA01114C0u;         // "LeaderboardsPage"
inline constexpr std::uint32_t kQuickMatch = 0x37F34488u;           // "QuickMatchPage"
inline constexpr std::uint32_t kCustomMatch = 0xC6E10782u;          // "CustomMatchPage"
inline constexpr std::uint32_t kReplayList = 0xD70A5FF9u;           // "ReplayListPage"
inline constexpr std::uint32_t kReplayChannels = 0xF9CCECB9u;       // "ReplayChannelsPage"
inline constexpr std::uint32_t kReplayComplete = 0xABDF59BCu;       // "ReplayCompletePage"
inline constexpr std::uint32_t kTutorialComplete = 0x0B987B1Fu;     // "TutorialCompletePage"
inline constexpr std::uint32_t kMissionComplete = 0x5836867Du;      // "MissionCompletePage"
inline constexpr std::uint32_t kSkirmishComplete = 0x4B35A405u;     // "SkirmishCompletePage"
inline constexpr std::uint32_t kTurnNotifications = 0x78F3F932u;    // the overlay's page
}  // namespace frontend_page

// The player's own record on the game server, flagged unavailable until
// the first arrives.
using MyStats_s = ProfileRecord;

class FrontEndManager_c : public PageManager_c, public GameListNotices {
 public:
  enum EulaState_e : std::int32_t {
    kEulaNone = 0,
    kEulaReceived = 1,
    kEulaShown = 2,
    kEulaAccepted = 3,
    kEulaDeclined = 4,
  };

  static FrontEndManager_c* GetInstance();

  // Loads the game list, makes the renderer and registers the page groups
  // built so far: the main pages and the multiplayer section.
  FrontEndManager_c();
  ~FrontEndManager_c() override;

  // Once a frame.
  void Update();
  // Whether the game's start-up jobs of the online service have finished;
  // until then no network listener is installed. Finished when unset.
  void SetOnlineStartupQuery(std::function<bool()> query) { m_onlineStartup = std::move(query); }
  // The game's start as the splash page sees it: whether the game has
  // finished initialising (true when unset), and starting the game's
  // deferred start-up work (nothing when unset).
  void SetGameStartHooks(std::function<bool()> initialised, std::function<void()> deferredJobs) {
    m_gameInitialised = std::move(initialised);
    m_startDeferredJobs = std::move(deferredJobs);
  }
  bool IsGameInitialised() const { return !m_gameInitialised || m_gameInitialised(); }
  void StartDeferredJobs() {
    if (m_startDeferredJobs) m_startDeferredJobs();
  }

  bool IsInMatch() const;
  // The engine's millisecond tick count the pages measure their waits on;
  // a test sets its own clock.
  std::uint32_t NowMs() const;
  void SetClock(std::function<std::uint32_t()> clock) { m_clock = std::move(clock); }
  void SetEulaState(std::int32_t state) { mEulaState = state; }
  std::int32_t GetEulaState() const { return mEulaState; }
  bool IsLoginSent() const { return mLoginSent; }
  void SetLoginSent(bool sent) { mLoginSent = sent; }
  bool IsLoggedIn() const { return mLoggedIn; }
  std::uint64_t GetLoginTime() const { return mLoginTime; }
  const MyStats_s& GetMyStats() const { return mMyStats; }
  const std::vector<FileListRecord>& GetFriendsFileList() const { return mFriendsFileList; }
  bool IsFriendsFileLoaded() const { return mFriendsFileLoaded; }
  MPGameList_c* GetGameList() const { return mGameList.get(); }
  PageRenderer_c* GetRenderer() const { return mRenderer.get(); }
  bool IsCreatingGame() const { return mCreatingGame; }
  void SetCreatingGame(bool creating) { mCreatingGame = creating; }
  // A file that arrived while the in-game pause page was up.
  void DeferFile(const char* fileName);
  bool HasDeferredFile() const { return mDeferredFile; }
  const std::string& GetDeferredFileName() const { return mDeferredFileName; }
  void ClearDeferredFile() { mDeferredFile = false; }

  // The worker of the status console function: true when handled.
  bool OnServerStatus(const char* name, const char* data);
  // The worker of the file console function.
  void OnFileReceived(const char* fileName);
  // The display name of the user of the key text (16 hex digits): the text
  // itself for 0, the persona name of a store id.
  std::string GetPlayerName(const char* keyText) const;
  // The player's name, open games and record as the multiplayer menu shows
  // them.
  ListMenuInterface::PlayerInfo_s ListMenuPlayerInfo() const;

  // The notices the overlay shows, handed to its current page.
  void NotifyGameAccepted(std::int32_t gameId, const std::string& playerKey,
                          const std::string& displayName, const std::string& gameType);
  void NotifyGameSurrendered(std::int32_t gameId, const std::string& playerKey,
                             const std::string& gameType, bool atTurnZero,
                             const std::string& displayName);
  void NotifyOppPrimed(std::int32_t gameId);
  void NotifyNewGame(std::int32_t gameId, const std::string& playerKey, const std::string& gameType,
                     const std::string& displayName);
  // Only while the match holds a primed notice back.
  void NotifyPendingOppPrimed();
  TurnNoticeState& GetNoticeState() { return m_noticeState; }

  // The mission manager's hook when a mission becomes current: the match
  // takes the mission's turn limit, and the mission's start is counted.
  static void OnMissionStarted(HJMission& mission);

  // Navigation the pages share.
  void GotoResultsPage();
  void LeaveMatch();
  // After LeaveMatch: to the main menu, or back to a special skirmish's
  // create page.
  void ReturnFromSkirmish();
  void ReturnToMultiplayerMenu();
  void ReturnFromReplay();
  void SetClientStatusBrowser();
  void ExitToMainMenu();
  // In the menus, the main menu; in a match, the match is cleared first.
  void LeaveToMainMenu() override;
  void ShowEula();
  void LeaveResultsPage();
  // After a campaign mission's results: the mission saved in the middle is
  // dropped and the preferences saved; a won mission goes straight on to
  // the next one when the campaign has it (a replay back to the replay
  // list); a lost replay goes back to the replay list; otherwise the match
  // is left for the mission selector.
  void ContinueAfterMission();
  // The mission is given up from its pause page: to the replay list for a
  // replay, else to the mission selector.
  void QuitMission();
  // The credits, reached from the campaign hub; back leads to the main menu.
  void OpenCreditsFromHub();
  void OnEulaAnswer(bool accepted);

  // The network service's state changes and the local name's change.
  void OnNetworkState(qvl::NetworkServiceStateEvent_c* event);
  void OnLocalNameChanged();

 private:
  // GameListNotices: the merge's notices go to the overlay as the server's
  // would.
  void MTGameSurrendered(std::int32_t gameId, const std::string& playerKey,
                         const std::string& gameType, bool atTurnZero,
                         const std::string& displayName) override;
  void MTGameAccepted(std::int32_t gameId, const std::string& playerKey,
                      const std::string& gameType, const std::string& displayName) override;
  void MTOppPrimed(std::int32_t gameId) override;
  void MTNewGame(std::int32_t gameId, const std::string& playerKey, const std::string& gameType,
                 const std::string& displayName) override;

  void RegisterListeners();
  void UpdateLogin();
  void RedirectOfflinePage();
  void OnLoggedOut();
  void OnMyStats(const char* data);
  void OnLoggedIn();
  void NotifyOverlay(const char* name, const char* data);

  bool mLoginSent = false;
  bool mLoggedIn = false;
  bool mCreatingGame = false;
  std::uint64_t mLoginTime = 0;
  std::int32_t mEulaState = kEulaNone;
  MyStats_s mMyStats;
  std::vector<FileListRecord> mFriendsFileList;
  bool mFriendsFileLoaded = false;
  std::unique_ptr<MPGameList_c> mGameList;
  bool mDeferredFile = false;
  std::string mDeferredFileName;
  bool mListenerRegistered = false;
  std::int32_t mLastNetworkState = 0;
  std::unique_ptr<PageRenderer_c> mRenderer;

  TurnNoticeState m_noticeState;
  std::function<std::uint32_t()> m_clock;
  std::function<bool()> m_onlineStartup;
  std::function<bool()> m_gameInitialised;
  std::function<void()> m_startDeferredJobs;
};

// The front end's lifetime, from the game: made once at start-up (the
// manager, then the overlay, the confirm dialog, the overlay's page and, in
// a run of the front end, the start-up page),
// updated every frame, drawn in the 2D pass (the overlay first) and
// destroyed at shutdown.
void createFrontEnd(bool frontEndRun = false);
void updateFrontEnd();
void drawFrontEnd();
void destroyFrontEnd();
OverlayPageManager_c* getOverlayPageManager();
// False without a front end; else whether neither the match nor its pause
// page is up.
bool isFrontEndInMenus();
