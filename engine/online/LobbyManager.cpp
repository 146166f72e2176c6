/*
 * Holds the one current lobby and gives the optional lobby operations a default answer. A new
 * Lobby_c installs itself in its manager, which then owns and updates it until another lobby
 * replaces it or it is closed. The optional requests share one helper that starts nothing.
 */
#include "engine/online/LobbyManager.h"

#include "engine/online/SteamNetworkManager.h"

namespace qvl {

Lobby_c::Lobby_c(LobbyManager_c& manager, LobbyDescription_c* description,
                 LobbyMemberData_c* memberTemplate)
    : m_description(description ? description->Clone() : nullptr),
      m_memberTemplate(memberTemplate ? memberTemplate->Clone() : nullptr) {
  // The clones are made before this delete, so arguments borrowed from the previous lobby are
  // still alive when copied. Since the manager deletes its lobby, a lobby must be created with
  // new.
  delete manager.m_currentLobby;
  manager.m_currentLobby = this;
}

LobbyManager_c::~LobbyManager_c() {
  delete m_currentLobby;
}

std::int32_t LobbyManager_c::Unsupported(NetworkRequest_s* out) {
  // The result is kOk although nothing starts, so a caller has to look at the handle to know
  // whether a completion can follow.
  if (out) *out = NetworkRequest_s{};
  return kOk;
}

std::int32_t LobbyManager_c::RequestLobbyList(const LobbySearch_s&, LobbyDescription_c*,
                                              NetworkRequest_s* out) {
  return Unsupported(out);
}

std::int32_t LobbyManager_c::SetLocalMemberData(LobbyMemberData_c*, NetworkRequest_s* out) {
  return Unsupported(out);
}

std::int32_t LobbyManager_c::RequestMemberList(const NetworkUserId_s&, NetworkRequest_s* out) {
  return Unsupported(out);
}

std::int32_t LobbyManager_c::KickMember(const NetworkUserId_s&, NetworkRequest_s* out) {
  return Unsupported(out);
}

std::int32_t LobbyManager_c::RequestLobbyName(NetworkRequest_s* out) {
  return Unsupported(out);
}

std::int32_t LobbyManager_c::RequestLobbyInfo(const LobbyInfoRequest_s&, NetworkRequest_s* out) {
  return Unsupported(out);
}

void LobbyManager_c::CloseLobby() {
  Lobby_c* lobby = m_currentLobby;
  // Cleared before the delete, so code reached from the lobby's destructor finds no current lobby.
  m_currentLobby = nullptr;
  delete lobby;
  m_description.Reset(nullptr);
  m_searchPrototype.Reset(nullptr);
  m_localMemberData.Reset(nullptr);
}

void LobbyManager_c::Update() {
  if (m_currentLobby) m_currentLobby->Update();
}

}  // namespace qvl
