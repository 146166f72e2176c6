/*
 * Carries the player's session on the game server through the menus. The constructor publishes the
 * manager, loads the game list and registers the pages; Update then steps the current page and the
 * list, moves a logged-out player off online pages and sends the login when one is due. Statuses
 * and files from the server come in through OnServerStatus and OnFileReceived, which update the
 * session state first and then pass them on. mLoginSent, mLoggedIn and mEulaState tie these paths
 * together: the network, the server and the EULA answer change them, and UpdateLogin acts on them
 * in a later frame.
 */
#include "game/frontend/FrontEndManager.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "engine/core/config/ConfigSystem.h"
#include "engine/core/io/Stream.h"
#include "engine/core/string/NameHash.h"
#include "engine/core/string/NetworkUserId.h"
#include "engine/files/MountManager.h"
#include "engine/files/SaveGame.h"
#include "engine/online/LeaderboardsManager.h"
#include "engine/online/SteamNetworkManager.h"
#include "engine/system/Engine.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/campaign/StatisticIds.h"
#include "game/campaign/StatisticsManager.h"
#include "game/frontend/OverlayPageManager.h"
#include "game/frontend/pages/CampaignPages.h"
#include "game/frontend/pages/ExtrasPages.h"
#include "game/frontend/pages/InGamePausePage.h"
#include "game/frontend/pages/MainPages.h"
#include "game/frontend/pages/MultiplayerPages.h"
#include "game/frontend/pages/OptionsPage.h"
#include "game/frontend/pages/SkirmishPages.h"
#include "game/frontend/pages/TeamColoursPage.h"
#include "game/frontend/pages/TutorialPages.h"
#include "game/match/VorskManager.h"
#include "game/online/MPGameList.h"
#include "game/online/ServerScript.h"
#include "game/ui/DialogManager.h"
#include "game/ui/FrontEndScreenRenderer.h"
#include "game/ui/FrontEndTextRenderer.h"
#include "game/ui/HUDManager.h"
#include "game/ui/UISound.h"
#include "game/ui/menus/FrontEndScreens.h"
#include "game/ui/menus/MPEulaInterface.h"
#include "platform/script/ConsoleVariables.h"

namespace {

constexpr const char* kFontName = "Textures/Arial_11.fnt";
constexpr int kFrontEndInputGroup = 1;
// Played when the EULA is accepted, not when the login status arrives, although it has the same
// value as status::kLoggedIn.
constexpr std::uint32_t kLoggedInSound = 0xC859D4FEu;  // "LoggedIn"

namespace status {
// OnServerStatus compares these with qvl::hashString of the status name, so a new entry has to be
// a value of that same hash.
constexpr std::uint32_t kLoggedIn = 0xC859D4FEu;
constexpr std::uint32_t kLoggedOut = 0x4E793521u;
constexpr std::uint32_t kSetMyStats = 0xADDD6EFAu;
}  // namespace status

// Not an owner: the constructor sets it, and the destructor clears it only if it still points at
// the object being destroyed.
FrontEndManager_c* g_frontEnd = nullptr;

// Tests that the argument exists, whatever its value; without a config system it counts as absent.
bool commandLineHas(const char* name) {
  qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance();
  return config && config->FindVariable(name, qvl::getCommandLineArgsNamespace()) != nullptr;
}

// Called once, from the constructor, so the command line has to be in the config system, and the
// dialog manager made, before the front end is created.
std::unique_ptr<PageRenderer_c> makeRenderer() {
  if (commandLineHas("-noscaleform")) {
    auto text = std::make_unique<FrontEndTextRenderer_c>();
    text->SetFont(kFontName, kFrontEndInputGroup);
    // Without the screens the boxes show as text too.
    if (DialogManager_c* dialogs = DialogManager_c::GetInstance()) dialogs->SetTextBoxes(true);
    return text;
  }
  registerFrontEndScreens();
  return std::make_unique<FrontEndScreenRenderer_c>();
}

// Wall-clock seconds, which can jump backwards; a caller has to compare two times before it
// subtracts them unsigned.
std::uint64_t now() {
  return static_cast<std::uint64_t>(std::time(nullptr));
}

void addStatistic(std::uint32_t id, double delta) {
  if (qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance())
    statistics->AddToStatistic(id, delta);
}

void setStatistic(std::uint32_t id, double value) {
  if (qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance())
    statistics->SetStatistic(id, value);
}

// Without a statistics manager a figure reads 0.0, and the two helpers above drop their writes.
double statistic(std::uint32_t id) {
  qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance();
  return statistics ? statistics->GetStatistic(id) : 0.0;
}

// Returns the whole file from the memory mount, the name given with or without "memory:". A
// missing mount, a missing file and an empty file all give an empty string, so a caller can't tell
// them apart.
std::string readMemoryText(const char* name) {
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  qvl::FileSystem_c* memory = mounts ? mounts->GetMountedFileSystem("memory:") : nullptr;
  if (!memory) return {};
  if (std::strncmp(name, "memory:", 7) == 0) name += 7;
  std::unique_ptr<qvl::Stream_c> file(memory->OpenRead(name, qvl::SHARE_READ, 0));
  std::string text;
  if (!file) return text;
  char chunk[4096];
  // Zero or a negative count ends the loop, so a read that fails midway returns the text gathered
  // up to then.
  for (std::int32_t got; (got = file->Read(chunk, sizeof chunk)) > 0;) text.append(chunk, got);
  return text;
}

// The local user's name as the game server shows it.
std::string localUserName() {
  const qvl::NetworkManager_c* network = qvl::NetworkManager_c::GetInstance();
  if (!network) return "Unknown";
  const qvl::NetworkUserId_s& id = network->GetLocalUserId();
  switch (id.kind) {
    case qvl::NetworkUserId_s::kId16:
    case qvl::NetworkUserId_s::kId32: {
      // The id's text, at most its 16 or 32 bytes.
      const std::size_t limit = id.kind == qvl::NetworkUserId_s::kId16 ? 16 : 32;
      const char* text = reinterpret_cast<const char*>(id.id);
      // An id that fills its bytes has no terminating zero, so the length is bounded: 16 bytes
      // without a zero give a 16-character name.
      return std::string(text, strnlen(text, limit));
    }
    case qvl::NetworkUserId_s::kStoreId64:
      return qvl::getSteamPersonaName(id);
    default:
      return "Unknown";
  }
}

// The id passed in is ignored: OnLocalNameChanged reads the name afresh through localUserName.
void onLocalNameChanged(qvl::NetworkUserId_s) {
  if (FrontEndManager_c* frontEnd = FrontEndManager_c::GetInstance())
    frontEnd->OnLocalNameChanged();
}

// Uses no manager state, so it can stay installed after the manager is gone; the destructor takes
// back only the name callback.
void noAuxiliaryWork() {}

// Keeps no pointer to the manager but looks it up when the answer comes, so an answer after the
// manager's destruction is dropped.
class EulaAnswer_c : public EulaListener_c {
 public:
  void OnEulaAnswered(bool accepted) override {
    if (FrontEndManager_c* frontEnd = FrontEndManager_c::GetInstance())
      frontEnd->OnEulaAnswer(accepted);
  }
};

}  // namespace

FrontEndManager_c* FrontEndManager_c::GetInstance() {
  return g_frontEnd;
}

FrontEndManager_c::FrontEndManager_c() : mGameList(std::make_unique<MPGameList_c>()) {
  // Set first, so GetInstance already returns this object while the list loads and the pages
  // register. GetRenderer still gives null until makeRenderer has returned.
  g_frontEnd = this;
  mGameList->SetNotices(this, &m_noticeState);
  mGameList->LoadGameList();
  mRenderer = makeRenderer();
  registerMainPages(*this);
  registerOptionsPage(*this);
  registerSkirmishPages(*this);
  registerInGamePausePage(*this);
  registerTeamColoursPage(*this);
  registerExtrasPages(*this);
  registerMultiplayerPages(*this);
  registerCampaignPages(*this);
  registerTutorialPages(*this);
  // The lambda holds this object's address, which is why the destructor has to clear the source.
  ListMenuInterface::SetPlayerInfoSource([this] { return ListMenuPlayerInfo(); });
}

FrontEndManager_c::~FrontEndManager_c() {
  if (mListenerRegistered) {
    if (auto* states = qvl::NetworkServiceStateEventManager_c::GetInstance())
      states->RemoveListener(this);
    if (qvl::NetworkManager_c* network = qvl::NetworkManager_c::GetInstance())
      network->SetLocalNameChangedCallback(nullptr);
  }
  ListMenuInterface::SetPlayerInfoSource(nullptr);
  // The pages go before the list and the renderer they may reach.
  ClosePages();
  if (g_frontEnd == this) g_frontEnd = nullptr;
  // Released here rather than left to member order: m_noticeState is declared after mGameList and
  // would be destroyed before it, though the list was given its address.
  mGameList.reset();
  mFriendsFileList.clear();
}

// A clock set by SetClock wins over the engine's. With neither, the time stands at 0 and waits
// measured on it do not elapse.
std::uint32_t FrontEndManager_c::NowMs() const {
  if (m_clock) return m_clock();
  if (qvl::Engine_c* engine = qvl::Engine_c::GetInstance()) return engine->GetTickCountMs();
  return 0;
}

// The order matters: listeners go in first because UpdateLogin does nothing without them, and the
// redirect and the login come last so that they judge the page left current by the page update.
void FrontEndManager_c::Update() {
  if (!mListenerRegistered && (!m_onlineStartup || m_onlineStartup())) RegisterListeners();
  PageManager_c::Update(*mRenderer);
  if (mGameList) {
    const qvl::SaveGame_c* store = qvl::SaveGame_c::GetInstance();
    // Storage gates the list's own update but not the check for a changed profile.
    if (store && store->IsStorageAvailable()) mGameList->Update();
    mGameList->ReloadIfProfileChanged();
  }
  RedirectOfflinePage();
  UpdateLogin();
}

void FrontEndManager_c::RegisterListeners() {
  if (auto* states = qvl::NetworkServiceStateEventManager_c::GetInstance())
    states->AddListener(this, &FrontEndManager_c::OnNetworkState);
  if (qvl::NetworkManager_c* network = qvl::NetworkManager_c::GetInstance()) {
    network->SetAuxCallback(&noAuxiliaryWork);
    network->SetLocalNameChangedCallback(&onLocalNameChanged);
  }
  // Set even if one of the services is absent, so Update does not register again and UpdateLogin
  // may begin.
  mListenerRegistered = true;
}

// The page test needs no match object; the match's own flag covers a match that runs behind some
// other page.
bool FrontEndManager_c::IsInMatch() const {
  const std::uint32_t page = GetCurrentPageHash();
  if (page == frontend_page::kInSimulation || page == frontend_page::kInGamePause) return true;
  const VorskManager* match = VorskManager::getInstance();
  return match && match->inMatch;
}

// Holds a single file: a second call replaces the first name. The flag, not the name, says whether
// one is waiting, since ClearDeferredFile leaves the name in place.
void FrontEndManager_c::DeferFile(const char* fileName) {
  mDeferredFile = true;
  mDeferredFileName = fileName ? fileName : "";
}

void FrontEndManager_c::OnNetworkState(qvl::NetworkServiceStateEvent_c* event) {
  const std::int32_t state = event->GetState();
  // A repeated state is ignored, so a second "connected" in a row does not cause a second login.
  // The remembered state starts at 0, so a first event carrying 0 is skipped too.
  if (state == mLastNetworkState) return;
  // A new connection needs a login of its own; with the flag still set, UpdateLogin would send
  // none.
  if (state == qvl::NetworkManager_c::kStateConnected) mLoginSent = false;
  if (state == qvl::NetworkManager_c::kStateDisconnected) callServerScript("logOff");
  mLastNetworkState = state;
}

void FrontEndManager_c::OnLocalNameChanged() {
  if (!mLoggedIn) return;
  callServerScript("commandToServer", "ChangeSteamUsername", localUserName());
}

void FrontEndManager_c::UpdateLogin() {
  if (!mListenerRegistered) return;
  const qvl::NetworkManager_c* network = qvl::NetworkManager_c::GetInstance();
  const bool connected =
      network && network->GetServiceState() == qvl::NetworkManager_c::kStateConnected;
  // Declining clears mLoginSent as well, so the test for kEulaDeclined is what holds the login
  // back until SetEulaState changes the state.
  if (connected && !mLoginSent && mEulaState != kEulaDeclined &&
      (GetCurrentPageHash() == frontend_page::kMultiplayer || IsInMatch())) {
    const std::uint64_t steamId = network->GetLocalUserId().GetSteamId().value_or(0);
    char idText[24];
    // Sixteen hex digits with leading zeros, the form GetPlayerName parses: an id of 255 becomes
    // "00000000000000ff", and a missing store id becomes sixteen zeros.
    std::snprintf(idText, sizeof idText, "%016" PRIx64, steamId);
    std::int32_t acceptedHash = 0;
    if (QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance()) {
      prefs->FinishPendingStep();
      prefs->ReadPrefVariables();
      acceptedHash = prefs->Prefs().eulaAcceptedHash;
    }
    // Set before loginToGS is called, so the script can read it during the login; it is 0 without
    // preferences.
    Con::setVariable("$pref::Net::iNet_EULA_Accepted_Hash", std::to_string(acceptedHash));
    callServerScript("loginToGS", idText, "");
    // Means sent, not answered: it stops the next frame from sending again. Success shows in
    // mLoggedIn, once the server's status arrives.
    mLoginSent = true;
  }
  // The received state is set from outside through SetEulaState and waits here until the
  // multiplayer page is current. Moving on to kEulaShown keeps the next frame from opening the
  // prompt again.
  if (mEulaState == kEulaReceived && GetCurrentPageHash() == frontend_page::kMultiplayer) {
    mEulaState = kEulaShown;
    ShowEula();
  }
}

void FrontEndManager_c::ShowEula() {
  // The prompt takes ownership of the listener.
  MPEulaInterface_c::GetInstance()->Open(std::make_unique<EulaAnswer_c>());
}

void FrontEndManager_c::OnEulaAnswer(bool accepted) {
  if (accepted) {
    mEulaState = kEulaAccepted;
    // Lets UpdateLogin log in again, now with the hash stored below.
    mLoginSent = false;
    if (QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance()) {
      prefs->FinishPendingStep();
      prefs->ReadPrefVariables();
      // The hash travels as the text of a 32-bit word, signed or not.
      const std::string hash = Con::getVariable("$connectEULAHash");
      // Parsed as 64 bits and then narrowed, so both spellings give the same word: "4294967295"
      // and "-1" each store -1.
      prefs->Prefs().eulaAcceptedHash =
          static_cast<std::int32_t>(std::strtoll(hash.c_str(), nullptr, 10));
      prefs->SavePrefsFile(false);
    }
    playUIEffect(kLoggedInSound);
    return;
  }
  GotoPage(frontend_page::kMain);
  callServerScript("onEulaDeclined");
  mLoginSent = false;
  mLoggedIn = false;
  mEulaState = kEulaDeclined;
}

// The result tells whether the game list or the page took the status; the session's own handling
// in the switch does not count. A null name is refused, and null data is passed on as empty text.
bool FrontEndManager_c::OnServerStatus(const char* name, const char* data) {
  if (!name) return false;
  if (!data) data = "";
  switch (qvl::hashString(name)) {
    case status::kLoggedOut:
      OnLoggedOut();
      break;
    case status::kSetMyStats:
      OnMyStats(data);
      break;
    case status::kLoggedIn:
      OnLoggedIn();
      break;
    default:
      break;
  }
  // The list is asked first, and a status it takes does not reach the page.
  if (mGameList && mGameList->OnServerStatus(name, data)) return true;
  FrontEndPage_c* page = GetCurrentPage();
  return page && page->OnServerMessage(name, data);
}

void FrontEndManager_c::OnLoggedOut() {
  // Only a session that was logged in has a time online; a clock that went
  // back records nothing.
  const std::uint64_t time = now();
  // For example, a login at 1000 and a logout at 1600 add 600 seconds; with 300 from one earlier
  // session, the average becomes 900 / 2 = 450. A repeated logout status adds nothing, as
  // mLoggedIn is already false.
  if (mLoggedIn && time > mLoginTime) {
    addStatistic(statid::kOnlineSessions, 1.0);
    addStatistic(statid::kTimeOnline, static_cast<double>(time - mLoginTime));
    const double sessions = statistic(statid::kOnlineSessions);
    if (sessions > 0)
      setStatistic(statid::kAverageTimeOnline, statistic(statid::kTimeOnline) / sessions);
  }
  HUDManager_c* hud = getHUDManager();
  hud->SetMPIndicatorType(1);
  hud->SetOpponentStatus(2);
  // Cleared outside the test above, so a login that was sent but not confirmed can be sent again
  // too.
  mLoginSent = false;
  mLoggedIn = false;
}

void FrontEndManager_c::OnMyStats(const char* data) {
  const ProfileRecord record(data ? data : "");
  const std::int32_t* v = record.values;
  mMyStats = record;
  qvl::LeaderboardsManager_c* leaderboards = qvl::LeaderboardsManager_c::GetInstance();
  // A record whose values 1 to 3 are all zero uploads no score, but the statistics below are still
  // set from it.
  if (leaderboards && (v[1] > 0 || v[2] > 0 || v[3] > 0)) {
    qvl::LeaderboardScore_s score;
    // The cast drops any fraction, so 1512.7 would go up as 1512; the statistic below gets the
    // rating without this cast.
    score.score = static_cast<std::int32_t>(record.rating);
    score.detailCount = 4;
    score.details[0] = v[0];
    score.details[1] = v[1];
    // The last two details swap the record's order: values 7, 10, 4, 2 go up as 7, 10, 2, 4.
    score.details[2] = v[3];
    score.details[3] = v[2];
    leaderboards->UploadScore(1, score);
  }
  setStatistic(statid::kOnlineLevel, v[0]);
  setStatistic(statid::kOnlineRating, record.rating);
  setStatistic(statid::kOnlineRatingChange, record.ratingChange);
  setStatistic(statid::kOnlineRank, v[4]);
  setStatistic(statid::kOnlineGamesPlayed, v[5]);
}

void FrontEndManager_c::OnLoggedIn() {
  callServerScript("commandToServer", "RequestFriends", "false");
  addStatistic(statid::kLogins, 1.0);
  // Starts the time that OnLoggedOut measures; a second login status without a logout between them
  // restarts it.
  mLoginTime = now();
  mLoggedIn = true;
  getHUDManager()->SetMPIndicatorType(0);
}

void FrontEndManager_c::OnFileReceived(const char* fileName) {
  if (!fileName) return;
  // Only the comparisons use the name without its prefix; the loaders and the page get the name as
  // it came.
  const char* name = std::strncmp(fileName, "memory:", 7) == 0 ? fileName + 7 : fileName;
  if (std::strcmp(name, "vorsk/ppActiveGamesRec.txt") == 0) {
    // Loaded into a temporary list, so a file that fails to load leaves the player's own list as
    // it was.
    MPGameList_c serverList;
    if (serverList.LoadActiveGamesFile(fileName) && mGameList) {
      const std::string localKey = callServerScript("GetUserName");
      // Done before the merge, which is given the same key; the sort comes last so that it covers
      // the merged list.
      serverList.PutLocalPlayerFirst(localKey);
      mGameList->MergeServerList(serverList, localKey);
      mGameList->SortOpenGamesLast();
    }
  } else if (std::strcmp(name, "vorsk/recChooseMT.enc") == 0) {
    if (mGameList) mGameList->StoreMatchFile(fileName);
  } else if (std::strcmp(name, "vorsk/flist.txt") == 0) {
    mFriendsFileList = readFileListTable(readMemoryText(fileName));
    // Set even if the text was empty, so an empty list with this flag means that the file has
    // arrived.
    mFriendsFileLoaded = true;
  }
  // Told last, so the page finds the lists already updated; it also hears of files not handled
  // above.
  if (FrontEndPage_c* page = GetCurrentPage()) page->OnFileReceived(fileName);
}

ListMenuInterface::PlayerInfo_s FrontEndManager_c::ListMenuPlayerInfo() const {
  ListMenuInterface::PlayerInfo_s info;
  qvl::NetworkManager_c* network = qvl::NetworkManager_c::GetInstance();
  // Means that a network manager exists, not that the game server has accepted the login.
  info.validLogin = network != nullptr;
  if (network) info.playerName = qvl::getSteamPersonaName(network->GetLocalUserId());
  if (mGameList) {
    // Adds one for a game with an open seat: three games of which one has a seat free give 1.
    for (const MPGameRecord& game : mGameList->Games()) info.openGames += game.HasOpenSeat();
  }
  info.profileAvailable = !mMyStats.unavailable;
  for (int i = 0; i < 5; ++i) info.profile[i] = mMyStats.values[i];
  return info;
}

std::string FrontEndManager_c::GetPlayerName(const char* keyText) const {
  if (!keyText) return "Unknown";
  const std::uint64_t key = std::strtoull(keyText, nullptr, 16);
  // Text that does not start with a hex number also parses to 0, so a name such as "Player" comes
  // back unchanged.
  if (key == 0) return keyText;
  qvl::NetworkUserId_s id;
  id.SetSteamIdCleared(key);
  const std::string name = qvl::getSteamPersonaName(id);
  return name.empty() ? "Unknown" : name;
}

// Runs each frame while logged out, so losing the session moves the player off an online page at
// the next update.
void FrontEndManager_c::RedirectOfflinePage() {
  if (mLoggedIn) return;
  const std::uint32_t page = GetCurrentPageHash();
  if (page == frontend_page::kPlayerProfile) {
    const std::uint32_t previous = GetPreviousPageHash();
    // The active games may be shown while logged out, so the profile returns there; the open games
    // and leaderboards would themselves be redirected, so those go straight to the main menu. A
    // profile reached from another page stays up.
    if (previous == frontend_page::kActiveGames) {
      GotoPage(frontend_page::kActiveGames);
    } else if (previous == frontend_page::kOpenGames || previous == frontend_page::kLeaderboards) {
      GotoPage(frontend_page::kMain);
    }
    return;
  }
  // The multiplayer page must stay out of this list: outside a match, UpdateLogin sends the login
  // only from there, so redirecting it would keep the player from logging in.
  switch (page) {
    case frontend_page::kQuickMatch:
    case frontend_page::kOpenGames:
    case frontend_page::kLeaderboards:
    case frontend_page::kCustomMatch:
    case frontend_page::kReplayList:
    case frontend_page::kReplayChannels:
      GotoPage(frontend_page::kMain);
      break;
    default:
      break;
  }
}
