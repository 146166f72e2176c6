/*
 * Holds the link to the online service and what depends on it: service state, local user id, app
 * ticket, lobby manager and peer links. Init starts the service, and each Update runs its
 * callbacks, then the lobby manager, then the peer links if the mode calls for them. Connection
 * callbacks go through SetServiceState, which stores the state and posts an event for listeners. A
 * request is entered by TrackRequest and ends in DeliverMessage, which calls the listener and then
 * removes the request from both maps.
 */
#include "engine/online/SteamNetworkManager.h"

#include "engine/core/thread/EventSystem.h"
#include "engine/online/SteamLobbyManager.h"
#include "engine/system/Location.h"

namespace qvl {

namespace {

// Listeners run during a later event-system update, never inside
// SetServiceState.
constexpr float kStateEventDelay = 0.001f;

void ignoreCompletion(std::uint32_t, std::uint32_t, std::int32_t, const void*) {}

}  // namespace

NetworkManager_c::NetworkManager_c() = default;

NetworkManager_c::~NetworkManager_c() = default;

void NetworkManager_c::Update(float) {
  if ((m_serviceState == 2 || m_serviceState == kStateConnected) && !m_localUserId.HoldsId())
    FetchLocalUserId();
  // Peer links live only while connected: a drop destroys them here, and the next connected update
  // builds them anew.
  if (m_serviceState != kStateConnected) {
    m_p2pConnectionManager.reset();
    return;
  }
  if (!m_p2pConnectionManager && m_localUserId.HoldsId()) {
    // The lambda captures this, so the connection manager must not outlive this object. It goes
    // through MakeSignalling so that a derived class can choose the signalling.
    m_p2pConnectionManager = std::make_unique<P2PConnectionManagerImpl_c>(
        m_localUserId, m_p2pMode, m_p2pEndpoint,
        [this](const NetworkUserId_s& local, std::uint16_t port) {
          return MakeSignalling(local, port);
        });
  }
  if (m_p2pConnectionManager) m_p2pConnectionManager->Update();
}

SignalingSystem_c* NetworkManager_c::MakeSignalling(const NetworkUserId_s& local,
                                                    std::uint16_t port) {
  return new QVLSignallingSystem_c(local, port);
}

void NetworkManager_c::Shutdown() {
  m_p2pConnectionManager.reset();
  m_lobbyManager.reset();
  m_initialised = false;
}

// What data points to depends on code: SteamLobby_c passes a NetworkUserId_s for member events and
// two 32-bit integers for a kick. Without a current lobby the listener gets an empty id.
void NetworkManager_c::NotifyLobbyEvent(std::int32_t code, const void* data) {
  if (!m_lobbyEventCallback) return;
  Lobby_c* lobby = m_lobbyManager ? m_lobbyManager->GetCurrentLobby() : nullptr;
  m_lobbyEventCallback(lobby ? lobby->GetId() : NetworkUserId_s{}, code, data);
}

// The payload from SteamLobby_c::OnChatMessage lies in a buffer on its stack, so a listener must
// copy what it wants to keep.
void NetworkManager_c::NotifyLobbyChatMessage(const NetworkUserId_s& sender, std::int32_t kind,
                                              const void* payload, std::int32_t length) {
  if (!m_lobbyMessageCallback) return;
  Lobby_c* lobby = m_lobbyManager ? m_lobbyManager->GetCurrentLobby() : nullptr;
  m_lobbyMessageCallback(lobby ? lobby->GetId() : NetworkUserId_s{}, sender, kind, payload,
                         length);
}

void NetworkManager_c::DeliverMessage(const NetworkRequest_s& request, std::int32_t result,
                                      const void* payload) {
  if (m_requestCompletedCallback)
    m_requestCompletedCallback(request.serial, request.kind, result, payload);
}

bool NetworkManager_c::CopyAppTicket(std::vector<std::uint8_t>&) {
  return false;
}

void NetworkManager_c::SetServiceState(std::int32_t state) {
  m_serviceState = state;
  if (state == kStateConnected) {
    if (Location_c* location = Location_c::GetInstance()) location->ResetDefaults();
  }
  // The remembered state lets the hook run on the first connection only; after a reconnect it
  // already equals kStateConnected. A hook skipped here is not made up for later.
  if (state == kStateConnected && m_serviceState != m_connectedHookState) {
    m_connectedHookState = m_serviceState;
    if (!SkipConnectedHook()) OnFirstConnected();
  }
  EventSystem_c* events = EventSystem_c::GetInstance();
  if (!events || !NetworkServiceStateEventManager_c::GetInstance()) return;
  events->PostDelayed(new NetworkServiceStateEvent_c(state), kStateEventDelay);
}

bool NetworkManager_c::GetAppTicket(std::vector<std::uint8_t>& out) {
  // The ticket callback writes under this lock too, so a copy cannot mix two tickets.
  // CopyAppTicket relies on the lock being held.
  ScopedLock_c hold(&m_ticketLock);
  return CopyAppTicket(out);
}

NetworkRequest_s NetworkManager_c::TrackRequest(NetworkRequest_s* out, std::uint32_t kind,
                                                std::uint64_t call) {
  NetworkRequest_s request;
  // Serials wrap at 16 bits: a counter of 65537 gives serial 1 again.
  request.serial = static_cast<std::uint16_t>(m_nextRequestSerial & 0xFFFF);
  request.kind = kind;
  ++m_nextRequestSerial;
  if (out) *out = request;
  // For real calls the two maps mirror each other. Queued lobby requests share one placeholder
  // call, so that entry holds just the newest of them; they are completed by the request, not by
  // the call.
  m_requestsByCall[call] = request;
  m_callsByRequest[RequestKey(request)] = call;
  return request;
}

void NetworkManager_c::CompleteRequestForCall(std::uint64_t call, std::int32_t result,
                                              const void* payload) {
  auto it = m_requestsByCall.find(call);
  if (it == m_requestsByCall.end()) return;
  // Copied because the DeliverMessage override erases the map entry that the iterator points to.
  const NetworkRequest_s request = it->second;
  DeliverMessage(request, result, payload);
}

void NetworkManager_c::SetRequestCompletedCallback(RequestCompleted_t callback) {
  m_requestCompletedCallback = callback ? callback : &ignoreCompletion;
}

void NetworkManager_c::NotifyLocalNameChanged(NetworkUserId_s localUser) {
  if (m_localNameChangedCallback) m_localNameChangedCallback(localUser);
}

SteamNetworkManager_c::SteamNetworkManager_c(::online::Service* service) : m_service(service) {
  m_service->AddListener(this);
}

SteamNetworkManager_c::~SteamNetworkManager_c() {
  // The lobby manager and the peer links use the service too: they go first.
  m_p2pConnectionManager.reset();
  m_lobbyManager.reset();
  m_service->RemoveListener(this);
}

SteamNetworkManager_c* SteamNetworkManager_c::Create(::online::Service* service) {
  SteamNetworkManager_c* manager = new SteamNetworkManager_c(service);
  if (!manager->Init()) {
    delete manager;
    return nullptr;
  }
  return manager;
}

bool SteamNetworkManager_c::Init() {
  if (m_initialised) return true;
  if (IsOnlineDisabled()) return false;
  m_requestCompletedCallback = &ignoreCompletion;
  Register(true);
  if (!NetworkServiceStateEventManager_c::GetInstance() && EventSystem_c::GetInstance())
    NetworkServiceStateEventManager_c::Create();
  if (!m_lobbyManager) m_lobbyManager = std::make_unique<SteamLobbyManager_c>(*this, *m_service);
  m_initialised = true;
  if (!m_service->Initialise()) {
    // The manager stays alive without the service: Update does nothing while m_steamInitialised is
    // false, and a later Init can try again because this flag is down.
    m_initialised = false;
    return true;
  }
  SetServiceState(kStateStarted);
  m_steamInitialised = true;
  return true;
}

void SteamNetworkManager_c::Update(float dt) {
  if (!m_steamInitialised) return;
  // Callbacks run first, so the list, create and join results they bring are delivered before the
  // queued lobby requests.
  m_service->RunCallbacks();
  if (m_lobbyManager) m_lobbyManager->Update();
  // Peer links are ours only in mode 3: the base upkeep runs them.
  if (m_p2pMode == kPeerLinksOverService) NetworkManager_c::Update(dt);
}

SignalingSystem_c* SteamNetworkManager_c::MakeSignalling(const NetworkUserId_s& local,
                                                         std::uint16_t port) {
  if (m_p2pMode == kPeerLinksOverService) return new ServiceSignallingSystem_c(*m_service, port);
  return NetworkManager_c::MakeSignalling(local, port);
}

void SteamNetworkManager_c::Shutdown() {
  if (m_steamInitialised) {
    m_service->Shutdown();
    m_steamInitialised = false;
  }
  NetworkManager_c::Shutdown();
}

void SteamNetworkManager_c::OnServersConnected() {
  if (!m_localUserId.HoldsId()) FetchLocalUserId();
  if (!m_steamInitialised || !m_service->IsOnline()) return;
  SetServiceState(kStateConnected);
  RequestTicket();
}

bool SteamNetworkManager_c::FetchLocalUserId() {
  if (!m_initialised) return false;
  const std::uint64_t id = m_service->GetLocalUserId();
  // 0 means no user yet; the id stays unset and a later call tries again.
  if (id == 0) return false;
  m_localUserId.SetSteamIdCleared(id);
  return true;
}

void SteamNetworkManager_c::DeliverMessage(const NetworkRequest_s& request, std::int32_t result,
                                           const void* payload) {
  NetworkManager_c::DeliverMessage(request, result, payload);
  // Looked up after the callback, which may itself track requests and change the maps. Once the
  // entries are gone, a second completion for the same call finds nothing.
  auto it = m_callsByRequest.find(RequestKey(request));
  if (it == m_callsByRequest.end()) return;
  m_requestsByCall.erase(it->second);
  m_callsByRequest.erase(it);
}

bool SteamNetworkManager_c::CopyAppTicket(std::vector<std::uint8_t>& out) {
  if (m_ticketCount.load() == 0) return false;
  out.assign(m_ticket, m_ticket + m_ticketLength);
  return true;
}

const char* SteamNetworkManager_c::GetStoreLanguage() const {
  return m_service->GetCurrentGameLanguage();
}

void SteamNetworkManager_c::RequestTicket() {
  // The newest handle replaces the last one, so the result of an earlier request is ignored when
  // it arrives.
  m_ticketCall = m_service->RequestAppTicket(m_ticketData.data(),
                                             static_cast<unsigned>(m_ticketData.size()));
}

void SteamNetworkManager_c::OnOnlineCallback(const ::online::Callback& callback) {
  switch (callback.kind) {
    case ::online::CallbackKind::ServersConnected:
      SetServiceState(kStateConnected);
      RequestTicket();
      break;
    case ::online::CallbackKind::ServersDisconnected:
      SetServiceState(kStateDisconnected);
      break;
    case ::online::CallbackKind::AppTicket: {
      if (callback.call == 0 || callback.call != m_ticketCall) break;
      m_ticketCall = 0;
      // Any failure keeps the previous ticket; the next connection asks again.
      if (callback.ioFailure || callback.result != 1) break;
      ScopedLock_c hold(&m_ticketLock);
      unsigned length = 0;
      if (m_service->GetAppTicket(m_ticket, sizeof m_ticket, &length)) {
        m_ticketLength = length;
        // A count above 0 tells CopyAppTicket that a ticket is held, so it is raised only after
        // buffer and length are set.
        m_ticketCount.fetch_add(1);
      }
      break;
    }
    default:
      break;
  }
}

std::string getSteamPersonaName(const NetworkUserId_s& userId) {
  const std::optional<std::uint64_t> steamId = userId.GetSteamId();
  NetworkManager_c* network = NetworkManager_c::GetInstance();
  ::online::Service* service = network ? network->GetService() : nullptr;
  // The same constant covers a missing Steam id, service or name, and
  // SteamLobby_c::PublishMemberList compares against it to decide whether its list must go out
  // again.
  if (!steamId || !service) return kUnknownPersonaName;
  const char* name = service->GetFriendPersonaName(*steamId);
  return name ? name : kUnknownPersonaName;
}

std::string getPlatformGameLanguage() {
  NetworkManager_c* network = NetworkManager_c::GetInstance();
  const char* language = network ? network->GetStoreLanguage() : nullptr;
  // A std::string must not be built from null, so a missing manager or language gives an empty
  // string.
  return language ? language : "";
}

}  // namespace qvl
