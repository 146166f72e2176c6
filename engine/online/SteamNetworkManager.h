// qvl::NetworkManager_c and qvl::SteamNetworkManager_c: the network manager
// of the online service the program chose at start-up. It starts and pumps
// the service, keeps the service state (0 started, 3 connected, 4
// disconnected) and announces every change with a delayed
// qvl::NetworkServiceStateEvent_c, knows the local user, fetches the app
// ticket on every connection and tracks the lobby code's asynchronous
// requests. On the offline service starting fails: the state stays 0 and the
// manager offers no voice.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/string/NetworkUserId.h"
#include "engine/core/thread/CriticalSection.h"
#include "engine/core/thread/EngineSystem.h"
#include "engine/core/thread/EventManager.h"
#include "engine/online/P2PConnectionManager.h"
#include "engine/online/Talker.h"
#include "platform/online/Service.h"

namespace qvl {

class LobbyManager_c;

// The handle of a tracked request; kind 0x6000 with serial 0 is the empty
// handle.
struct NetworkRequest_s {
  std::uint16_t serial = 0;
  std::uint32_t kind = 0x6000;
};

class NetworkServiceStateEvent_c
    : public TBaseEvent_c<NetworkServiceStateEvent_c, 0xFFE09D55u> {
 public:
  explicit NetworkServiceStateEvent_c(std::int32_t state) : m_state(state) {}
  std::int32_t GetState() const { return m_state; }

 private:
  std::int32_t m_state;
};
using NetworkServiceStateEventManager_c = NetworkServiceStateEvent_c::Manager_t;

class NetworkManager_c : public TEngineSystem_c<NetworkManager_c> {
 public:
  static constexpr std::int32_t kStateStarted = 0;
  static constexpr std::int32_t kStateConnected = 3;
  static constexpr std::int32_t kStateDisconnected = 4;

  using RequestCompleted_t = void (*)(std::uint32_t serial, std::uint32_t kind,
                                      std::int32_t result, const void* payload);
  // The current lobby, the event code and its data.
  using LobbyEvent_t = void (*)(const NetworkUserId_s& lobby, std::int32_t code,
                                const void* data);
  // The current lobby, the sender, the message kind and its payload.
  using LobbyMessage_t = void (*)(const NetworkUserId_s& lobby, const NetworkUserId_s& sender,
                                  std::int32_t kind, const void* payload, std::int32_t length);
  using LocalNameChanged_t = void (*)(NetworkUserId_s localUser);
  using AuxCallback_t = void (*)();

  // Peer-link upkeep: while connected with a known local user the peer-link
  // manager exists and runs; in any other state it is deleted.
  void Update(float dt) override;
  void Shutdown() override;

  // Connects when the service is up and the user signed in: state 3 and a
  // ticket request. Harmless when called again or offline.
  virtual void OnServersConnected() = 0;
  virtual bool HandleOnlineEntry() { return false; }
  virtual bool OnOnlineEntry() { return false; }
  virtual bool IsOnlineDisabled() const { return false; }
  virtual bool FetchLocalUserId() { return true; }
  // Calls the request-completed callback with the handle's words.
  virtual void DeliverMessage(const NetworkRequest_s& request, std::int32_t result,
                              const void* payload);
  // The last app ticket; false while none has arrived.
  virtual bool CopyAppTicket(std::vector<std::uint8_t>& out);
  virtual bool SkipConnectedHook() { return false; }
  // Runs once, at the first connection.
  virtual bool OnFirstConnected() { return false; }
  // The store's current game language, empty when the store is unavailable.
  virtual const char* GetStoreLanguage() const = 0;
  // The online service the manager runs on, null when it has none.
  virtual ::online::Service* GetService() const { return nullptr; }

  // Stores the state and posts an event with it, also when it did not change.
  void SetServiceState(std::int32_t state);
  std::int32_t GetServiceState() const { return m_serviceState; }
  // Offline while the service state is not 3.
  bool IsOffline() const { return m_serviceState != kStateConnected; }
  bool OffersVoice() const { return m_voice != nullptr; }
  // The voice service, or null when the manager offers no voice.
  VoiceService_c* GetVoiceService() const { return m_voice; }
  const NetworkUserId_s& GetLocalUserId() const { return m_localUserId; }

  // Mode 2: no peer links (what start-up sets); 3: peer links with a socket
  // and signalling over the online service.
  static constexpr std::int32_t kPeerLinksOverService = 3;
  void SetP2PMode(std::int32_t mode) { m_p2pMode = mode; }
  std::int32_t GetP2PMode() const { return m_p2pMode; }
  // Where the peer-link socket listens.
  void SetP2PEndpoint(const P2PEndpoint_s& endpoint) { m_p2pEndpoint = endpoint; }
  P2PConnectionManager_c* GetP2PConnectionManager() const { return m_p2pConnectionManager.get(); }
  // The text the service embeds in every app ticket.
  void SetTicketData(const char* data) { m_ticketData = data ? data : ""; }
  const std::string& GetTicketData() const { return m_ticketData; }
  // CopyAppTicket under the ticket lock.
  bool GetAppTicket(std::vector<std::uint8_t>& out);
  std::int32_t GetTicketCount() const { return m_ticketCount.load(); }

  // Numbers a request (serials from 1, wrapping after 65535), writes its
  // handle to out and remembers it for the call.
  NetworkRequest_s TrackRequest(NetworkRequest_s* out, std::uint32_t kind, std::uint64_t call);
  // Delivers the request tracked for the call; nothing when there is none.
  void CompleteRequestForCall(std::uint64_t call, std::int32_t result, const void* payload);
  std::size_t GetTrackedCallCount() const { return m_requestsByCall.size(); }
  std::size_t GetTrackedRequestCount() const { return m_callsByRequest.size(); }

  void SetRequestCompletedCallback(RequestCompleted_t callback);
  void SetAuxCallback(AuxCallback_t callback) { m_auxCallback = callback; }
  void SetLocalNameChangedCallback(LocalNameChanged_t callback) {
    m_localNameChangedCallback = callback;
  }
  void NotifyLocalNameChanged(NetworkUserId_s localUser);

  // The lobby manager, made by the initialisation; null before.
  LobbyManager_c* GetLobbyManager() const { return m_lobbyManager.get(); }
  void SetLobbyEventCallback(LobbyEvent_t callback) { m_lobbyEventCallback = callback; }
  void SetLobbyMessageCallback(LobbyMessage_t callback) { m_lobbyMessageCallback = callback; }
  // Passes a lobby event or chat message of the current lobby to its
  // callback, when one is set.
  void NotifyLobbyEvent(std::int32_t code, const void* data);
  void NotifyLobbyChatMessage(const NetworkUserId_s& sender, std::int32_t kind,
                              const void* payload, std::int32_t length);

  bool InterceptsOnlineEntry() const { return m_interceptOnlineEntry; }
  bool NotifiesOnlineEntry() const { return m_notifyOnlineEntry; }

 protected:
  NetworkManager_c();
  ~NetworkManager_c() override;
  // The key of a handle: serial and the low 16 bits of the kind.
  static std::uint32_t RequestKey(const NetworkRequest_s& request) {
    return (request.kind & 0xFFFFu) << 16 | request.serial;
  }
  // The signalling of new peer-link managers.
  virtual SignalingSystem_c* MakeSignalling(const NetworkUserId_s& local, std::uint16_t port);

  bool m_initialised = false;
  std::int32_t m_serviceState = kStateStarted;
  std::int32_t m_connectedHookState = 0;
  NetworkUserId_s m_localUserId;
  std::unique_ptr<P2PConnectionManager_c> m_p2pConnectionManager;
  std::int32_t m_p2pMode = 3;
  P2PEndpoint_s m_p2pEndpoint;
  CriticalSection_c m_ticketLock;
  std::atomic<std::int32_t> m_ticketCount{0};
  bool m_interceptOnlineEntry = false;
  bool m_notifyOnlineEntry = false;
  RequestCompleted_t m_requestCompletedCallback = nullptr;
  AuxCallback_t m_auxCallback = nullptr;
  LobbyEvent_t m_lobbyEventCallback = nullptr;
  LobbyMessage_t m_lobbyMessageCallback = nullptr;
  std::unique_ptr<LobbyManager_c> m_lobbyManager;
  LocalNameChanged_t m_localNameChangedCallback = nullptr;
  std::int32_t m_nextRequestSerial = 1;
  std::string m_ticketData;
  std::map<std::uint64_t, NetworkRequest_s> m_requestsByCall;
  std::map<std::uint32_t, std::uint64_t> m_callsByRequest;
  VoiceService_c* m_voice = nullptr;
};

class SteamNetworkManager_c : public NetworkManager_c, private ::online::CallbackListener {
 public:
  // Creates the manager over the service, which it takes (not null), and
  // runs Init; null when Init refuses.
  static SteamNetworkManager_c* Create(::online::Service* service);
  ~SteamNetworkManager_c() override;

  // Registers the manager for per-frame update and starts the service;
  // false only when online play is disabled. A service that does not start
  // leaves the manager registered and offline.
  bool Init();
  // Delivers the service's callbacks.
  void Update(float dt) override;
  void Shutdown() override;

  void OnServersConnected() override;
  bool FetchLocalUserId() override;
  void DeliverMessage(const NetworkRequest_s& request, std::int32_t result,
                      const void* payload) override;
  bool CopyAppTicket(std::vector<std::uint8_t>& out) override;
  const char* GetStoreLanguage() const override;
  ::online::Service* GetService() const override { return m_service.get(); }
  bool IsServiceStarted() const { return m_steamInitialised; }

 protected:
  SignalingSystem_c* MakeSignalling(const NetworkUserId_s& local, std::uint16_t port) override;

 private:
  explicit SteamNetworkManager_c(::online::Service* service);
  void OnOnlineCallback(const ::online::Callback& callback) override;
  void RequestTicket();

  std::unique_ptr<::online::Service> m_service;
  bool m_steamInitialised = false;
  ::online::CallHandle m_ticketCall = 0;
  std::uint8_t m_ticket[::online::Service::kTicketCapacity] = {};
  std::uint32_t m_ticketLength = 0;
};

inline constexpr const char* kUnknownPersonaName = "[unknown]";

// The persona name of a store user: "[unknown]" while the service does not
// know it (it sends a persona-state change once it does) or for another
// kind of id. It never waits.
std::string getSteamPersonaName(const NetworkUserId_s& userId);
// The game language the service reports, empty without one.
std::string getPlatformGameLanguage();

}  // namespace qvl
