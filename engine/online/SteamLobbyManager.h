// qvl::SteamLobbyManager_c: the lobby manager on the online service's
// matchmaking. Lobby data carries the escaped description ("qvlname5"), its
// plain entries, each member's data ("qvlmemberdata5") and the public member
// list ("qvlmemberdatapublic5"). List, create and join are service calls
// answered by call results, one of each kind at a time: a newer call
// completes the older one with failure. Leave, messages, member lists, names
// and lobby information complete at a later update; a member list or
// information request whose lobby data has not arrived waits for it across
// updates (3 s at most), and the requests after it wait their turn.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/online/LobbyManager.h"
#include "engine/online/SteamNetworkManager.h"
#include "platform/online/Service.h"

namespace qvl {

class SteamLobbyManager_c : public LobbyManager_c, private ::online::CallbackListener {
 public:
  // The call value of the requests that complete without a service call.
  static constexpr std::uint64_t kPlaceholderCall = 0x12345678;
  // How long a member list or lobby information waits for lobby data.
  static constexpr std::uint32_t kDataWaitMs = 3000;
  // Member data is polled and published again every this many updates.
  static constexpr std::int32_t kMemberDataPeriod = 60;

  using Clock_t = std::function<std::uint32_t()>;

  SteamLobbyManager_c(NetworkManager_c& network, ::online::Service& service);
  ~SteamLobbyManager_c() override;

  std::int32_t RequestLobbyList(const LobbySearch_s& search, LobbyDescription_c* prototype,
                                NetworkRequest_s* out) override;
  std::int32_t CreateLobby(LobbyDescription_c* description, LobbyMemberData_c* memberData,
                           NetworkRequest_s* out) override;
  std::int32_t JoinLobby(const NetworkUserId_s& lobby, LobbyDescription_c* prototype,
                         LobbyMemberData_c* memberData, NetworkRequest_s* out) override;
  std::int32_t LeaveLobby(const NetworkUserId_s& lobby, NetworkRequest_s* out) override;
  std::int32_t SendLobbyMessage(const LobbyMessage_s& message, NetworkRequest_s* out) override;
  std::int32_t SetLocalMemberData(LobbyMemberData_c* memberData, NetworkRequest_s* out) override;
  std::int32_t RequestMemberList(const NetworkUserId_s& lobby, NetworkRequest_s* out) override;
  std::int32_t KickMember(const NetworkUserId_s& member, NetworkRequest_s* out) override;
  std::int32_t RequestLobbyName(NetworkRequest_s* out) override;
  std::int32_t RequestLobbyInfo(const LobbyInfoRequest_s& request, NetworkRequest_s* out) override;
  std::int32_t MapPlatformResult(std::int32_t result) override;
  void CloseLobby() override;
  void Update() override;

  std::int32_t GetUpdateCount() const { return m_updateCount; }
  NetworkManager_c& GetNetwork() const { return m_network; }
  ::online::Service& GetService() const { return m_service; }
  // Milliseconds of a monotonic clock; tests give their own.
  void SetClock(Clock_t clock) { m_clock = std::move(clock); }

 private:
  struct Pending {
    NetworkRequest_s request;
    std::uint32_t since = 0;
    // The service refused to ask for the lobby data: it completes failed.
    bool refused = false;
  };
  // A service call of one kind awaited at a time.
  struct CallResult {
    ::online::CallHandle call = 0;
  };

  void OnOnlineCallback(const ::online::Callback& callback) override;
  void OnLobbyList(const ::online::Callback& callback);
  void OnLobbyCreated(const ::online::Callback& callback);
  void OnLobbyEntered(const ::online::Callback& callback);
  // Tracks the call for the kind; a refused call (0) fails at the next
  // update, an older call of the kind fails now.
  void Await(CallResult& binding, ::online::CallHandle call, std::uint32_t kind,
             NetworkRequest_s* out);
  // Tracks a request that completes at a later update.
  void Queue(std::uint32_t kind, NetworkRequest_s* out, bool refused = false);
  // False while the request still waits for lobby data.
  bool Complete(const Pending& pending, std::uint32_t now);
  bool DataArrived(std::uint64_t lobby, const char* key);
  void CompleteMemberList(const NetworkRequest_s& request);
  void CompleteInfo(const NetworkRequest_s& request);
  void PublishMemberData(std::uint64_t lobby, LobbyMemberData_c* data);

  NetworkManager_c& m_network;
  ::online::Service& m_service;
  CallResult m_listCall;
  CallResult m_createCall;
  CallResult m_joinCall;
  std::vector<Pending> m_pendingRequests;
  // Requests whose service call was refused; they fail at the next update.
  std::vector<NetworkRequest_s> m_refusedRequests;
  std::int32_t m_updateCount = 0;
  RefPtr_c<LobbyMemberData_c> m_publishedMemberData;
  Clock_t m_clock;
};

// The 64-bit id of a lobby or member identity (0 for another kind).
std::uint64_t lobbyIdOf(const NetworkUserId_s& id);
NetworkUserId_s lobbyIdentity(std::uint64_t id);

}  // namespace qvl
