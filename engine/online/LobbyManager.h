// qvl::LobbyManager_c and qvl::Lobby_c: platform-neutral matchmaking lobbies.
// A client searches for lobbies, creates or joins one (the current lobby),
// chats with its members, kicks one, publishes its own member data and
// reads the public member list and descriptions of lobbies it is not in.
// Every operation that starts something writes a request handle and returns
// a result code; the completion comes through the network manager.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/memory/RefCounted.h"
#include "engine/online/LobbyData.h"

namespace qvl {

struct NetworkRequest_s;
class LobbyManager_c;

class Lobby_c {
 public:
  // The new lobby becomes the manager's current lobby (the previous one is
  // deleted); it keeps clones of the description and the member data.
  Lobby_c(LobbyManager_c& manager, LobbyDescription_c* description,
          LobbyMemberData_c* memberTemplate);
  virtual ~Lobby_c() = default;
  Lobby_c(const Lobby_c&) = delete;
  Lobby_c& operator=(const Lobby_c&) = delete;

  virtual void Update() {}
  virtual void SetMembers(std::vector<LobbyMember_s> members) { m_members = std::move(members); }
  // The owner's index in the members, -1 when not known.
  virtual std::int32_t GetOwnerIndex() { return -1; }

  const NetworkUserId_s& GetId() const { return m_lobbyId; }
  void SetId(const NetworkUserId_s& id) { m_lobbyId = id; }
  const std::vector<LobbyMember_s>& GetMembers() const { return m_members; }
  LobbyDescription_c* GetDescription() const { return m_description.Get(); }

 protected:
  NetworkUserId_s m_lobbyId;
  std::vector<LobbyMember_s> m_members;
  RefPtr_c<LobbyDescription_c> m_description;
  RefPtr_c<LobbyMemberData_c> m_memberTemplate;
};

class LobbyManager_c {
 public:
  static constexpr std::int32_t kOk = 0;
  static constexpr std::int32_t kFailed = static_cast<std::int32_t>(0x80043000u);
  static constexpr std::int32_t kLobbyFull = static_cast<std::int32_t>(0x8004304Du);

  // Request kinds.
  static constexpr std::uint32_t kEmptyRequest = 0x6000;
  static constexpr std::uint32_t kListRequest = 0x6001;
  static constexpr std::uint32_t kCreateRequest = 0x6002;
  static constexpr std::uint32_t kJoinRequest = 0x6003;
  static constexpr std::uint32_t kLeaveRequest = 0x6004;
  static constexpr std::uint32_t kMessageRequest = 0x6005;
  static constexpr std::uint32_t kKickRequest = 0x6006;
  static constexpr std::uint32_t kMemberListRequest = 0x6007;
  static constexpr std::uint32_t kNameRequest = 0x6008;
  static constexpr std::uint32_t kInfoRequest = 0x6009;

  // Lobby events.
  static constexpr std::int32_t kMemberEntered = 0x7001;
  static constexpr std::int32_t kMemberLeft = 0x7002;
  static constexpr std::int32_t kKicked = 0x7003;
  static constexpr std::int32_t kMemberDataChanged = 0x7007;

  LobbyManager_c() = default;
  virtual ~LobbyManager_c();
  LobbyManager_c(const LobbyManager_c&) = delete;
  LobbyManager_c& operator=(const LobbyManager_c&) = delete;

  virtual std::int32_t RequestLobbyList(const LobbySearch_s& search,
                                        LobbyDescription_c* prototype, NetworkRequest_s* out);
  virtual std::int32_t CreateLobby(LobbyDescription_c* description,
                                   LobbyMemberData_c* memberData, NetworkRequest_s* out) = 0;
  virtual std::int32_t JoinLobby(const NetworkUserId_s& lobby, LobbyDescription_c* prototype,
                                 LobbyMemberData_c* memberData, NetworkRequest_s* out) = 0;
  virtual std::int32_t LeaveLobby(const NetworkUserId_s& lobby, NetworkRequest_s* out) = 0;
  virtual std::int32_t SendLobbyMessage(const LobbyMessage_s& message, NetworkRequest_s* out) = 0;
  virtual std::int32_t SetLocalMemberData(LobbyMemberData_c* memberData, NetworkRequest_s* out);
  virtual std::int32_t RequestMemberList(const NetworkUserId_s& lobby, NetworkRequest_s* out);
  virtual std::int32_t KickMember(const NetworkUserId_s& member, NetworkRequest_s* out);
  virtual std::int32_t RequestLobbyName(NetworkRequest_s* out);
  virtual std::int32_t RequestLobbyInfo(const LobbyInfoRequest_s& request, NetworkRequest_s* out);
  // A platform result (1 is success) as a lobby result code.
  virtual std::int32_t MapPlatformResult(std::int32_t result) = 0;
  // Deletes the current lobby and drops the kept copies; no platform call.
  virtual void CloseLobby();
  virtual void Update();

  Lobby_c* GetCurrentLobby() const { return m_currentLobby; }

 protected:
  friend class Lobby_c;
  // Writes the empty handle.
  static std::int32_t Unsupported(NetworkRequest_s* out);

  Lobby_c* m_currentLobby = nullptr;
  NetworkUserId_s m_memberListLobby;
  std::vector<NetworkUserId_s> m_infoLobbies;
  RefPtr_c<LobbyDescription_c> m_infoPrototype;
  RefPtr_c<LobbyDescription_c> m_description;
  RefPtr_c<LobbyDescription_c> m_searchPrototype;
  RefPtr_c<LobbyMemberData_c> m_localMemberData;
};

}  // namespace qvl
