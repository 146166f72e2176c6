// qvl::SteamLobby_c: the current lobby on the online service. It hears the
// lobby's member changes (rebuilding the member list and publishing the
// public member list), description changes and chat messages (chat for the
// local user or everyone, and kicks, obeyed only from the owner), and polls
// the members' data every 60th update of its manager. A public member list
// that went out with a name not known yet goes out again when a member's
// persona changes, since persona names never wait.
#pragma once

#include "engine/online/LobbyManager.h"
#include "platform/online/Callback.h"

namespace qvl {

class SteamLobbyManager_c;

class SteamLobby_c : public Lobby_c, private ::online::CallbackListener {
 public:
  static constexpr int kChatBufferSize = 4096;
  static constexpr int kChatHeaderSize = 24;

  SteamLobby_c(SteamLobbyManager_c& manager, LobbyDescription_c* description,
               LobbyMemberData_c* memberTemplate);
  ~SteamLobby_c() override;

  void Update() override;
  // Keeps the members sorted by id and, when there are any, publishes the
  // public member list (count, then id and persona name of each).
  void SetMembers(std::vector<LobbyMember_s> members) override;
  std::int32_t GetOwnerIndex() override;

 private:
  void OnOnlineCallback(const ::online::Callback& callback) override;
  void OnMemberChange(const ::online::Callback& callback);
  void PublishMemberList();
  void OnChatMessage(const ::online::Callback& callback);

  SteamLobbyManager_c& m_manager;
  // The list last published holds a name the service did not know yet.
  bool m_namesPending = false;
};

}  // namespace qvl
