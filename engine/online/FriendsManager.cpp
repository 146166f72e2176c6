/*
 * Keeps the friends list in m_friends. SteamFriendsManager_c::Create builds the manager, hooks it
 * to the service-state events and fills the list through Refresh; after that OnOnlineCallback
 * changes single entries as the service reports persona changes. GetFriends copies the list under
 * m_friendsLock, which is also held for the writes. The service listener lasts from constructor to
 * destructor, the state listener until Shutdown or the destructor.
 */
#include "engine/online/FriendsManager.h"

namespace qvl {

namespace {

// The service's persona states 0 (offline), 1 (online) and 2 to 6 (busy,
// away, snoozing, looking to trade or to play) as presence.
void applyPersonaState(int state, std::int32_t& presence) {
  // Other values leave the presence as it was, so a new entry keeps its default, kOffline. State
  // 4, for example, gives kAway.
  if (state == 0) {
    presence = FriendEntry_s::kOffline;
  } else if (state == 1) {
    presence = FriendEntry_s::kOnline;
  } else if (state >= 2 && state <= 6) {
    presence = FriendEntry_s::kAway;
  }
}

}  // namespace

FriendsManager_c::~FriendsManager_c() {
  // Shutdown clears m_listening, so a manager that was shut down is not removed a second time
  // here.
  if (m_listening) {
    if (auto* states = NetworkServiceStateEventManager_c::GetInstance())
      states->RemoveListener(static_cast<const void*>(this));
  }
}

void FriendsManager_c::Shutdown() {
  if (m_listening) {
    if (auto* states = NetworkServiceStateEventManager_c::GetInstance())
      states->RemoveListener(static_cast<const void*>(this));
    m_listening = false;
  }
}

void FriendsManager_c::GetFriends(std::vector<FriendEntry_s>& out) {
  ScopedLock_c hold(&m_friendsLock);
  out.insert(out.end(), m_friends.begin(), m_friends.end());
}

const FriendEntry_s* FriendsManager_c::FindFriend(const NetworkUserId_s* userId) const {
  if (!userId) return nullptr;
  for (const FriendEntry_s& entry : m_friends) {
    // Points into the list itself, unlike the copies from GetFriends: later persona changes show
    // through it, and it holds until Refresh replaces the list.
    if (entry.userId == *userId) return &entry;
  }
  return nullptr;
}

void FriendsManager_c::OnServiceState(NetworkServiceStateEvent_c* event) {
  if (event->GetState() == NetworkManager_c::kStateConnected) OnServiceConnected();
}

SteamFriendsManager_c::SteamFriendsManager_c(::online::Service* service) : m_service(service) {
  if (m_service) m_service->AddListener(this);
}

SteamFriendsManager_c::~SteamFriendsManager_c() {
  if (m_service) m_service->RemoveListener(this);
}

SteamFriendsManager_c* SteamFriendsManager_c::Create() {
  NetworkManager_c* network = NetworkManager_c::GetInstance();
  if (!network) return nullptr;
  auto* friends = new SteamFriendsManager_c(network->GetService());
  // With online disabled the list stays empty and no state listener is added, though the
  // constructor has already attached the manager to the service.
  if (network->IsOnlineDisabled()) {
    friends->Register(false);
    return friends;
  }
  friends->Register(true);
  if (!FriendsListUpdateEvent_c::Manager_t::GetInstance() && EventSystem_c::GetInstance())
    FriendsListUpdateEvent_c::Manager_t::Create();
  if (auto* states = NetworkServiceStateEventManager_c::GetInstance()) {
    // Registered by its FriendsManager_c address, the same one that Shutdown and the base
    // destructor pass for the removal.
    states->AddListener(static_cast<FriendsManager_c*>(friends), &FriendsManager_c::OnServiceState);
    friends->m_listening = true;
  }
  friends->Refresh();
  return friends;
}

std::int32_t SteamFriendsManager_c::GameStateOf(std::uint64_t steamId) {
  std::uint64_t gameId = 0;
  if (!m_service->GetFriendGamePlayed(steamId, &gameId)) return FriendEntry_s::kNoGame;
  // The low 24 bits of a Steam game id hold the app id. A game id of 0x2000001E0 is reduced to
  // 0x1E0, which matches app id 480.
  return (gameId & 0xFFFFFFu) == (m_service->GetAppId() & 0xFFFFFFu) ? FriendEntry_s::kThisGame
                                                                      : FriendEntry_s::kOtherGame;
}

void SteamFriendsManager_c::Refresh() {
  std::vector<FriendEntry_s> friends;
  // Without a service the loop body does not run and the list becomes empty.
  for (int i = 0; m_service && i < m_service->GetFriendCount(); ++i) {
    FriendEntry_s entry;
    const std::uint64_t steamId = m_service->GetFriendByIndex(i);
    entry.userId.SetSteamIdCleared(steamId);
    applyPersonaState(m_service->GetFriendPersonaState(steamId), entry.presence);
    entry.gameState = GameStateOf(steamId);
    entry.fromPlatform = true;
    entry.name = m_service->GetFriendPersonaName(steamId);
    friends.push_back(std::move(entry));
  }
  // The new list is built before the lock is taken, so readers wait for the move alone and not for
  // the service calls.
  ScopedLock_c hold(&m_friendsLock);
  m_friends = std::move(friends);
}

void SteamFriendsManager_c::OnOnlineCallback(const ::online::Callback& callback) {
  if (callback.kind != ::online::CallbackKind::PersonaStateChange) return;
  const std::uint64_t steamId = callback.userId;
  const std::uint32_t flags = callback.flags;
  for (FriendEntry_s& entry : m_friends) {
    if (entry.userId.GetSteamId() != steamId) continue;
    ScopedLock_c hold(&m_friendsLock);
    // Several flags can come together, and their order decides: come-online overrides the status
    // just read, and gone-offline overrides both.
    if (flags & ::online::kPersonaStatus)
      applyPersonaState(m_service->GetFriendPersonaState(steamId), entry.presence);
    if (flags & ::online::kPersonaComeOnline) entry.presence = FriendEntry_s::kOnline;
    if (flags & ::online::kPersonaGoneOffline) entry.presence = FriendEntry_s::kOffline;
    if (flags & ::online::kPersonaGamePlayed) entry.gameState = GameStateOf(steamId);
    if (flags & ::online::kPersonaName) entry.name = m_service->GetFriendPersonaName(steamId);
    return;
  }
  // Reached when the id belongs to no listed friend: a name change of the local user is passed on
  // from here.
  NetworkManager_c* network = NetworkManager_c::GetInstance();
  if (!network || !(flags & ::online::kPersonaName)) return;
  const NetworkUserId_s& local = network->GetLocalUserId();
  if (local.GetSteamId() == steamId) network->NotifyLocalNameChanged(local);
}

}  // namespace qvl
