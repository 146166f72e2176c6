#include "engine/online/SteamManagers.h"

namespace qvl {

namespace {

template <typename T>
T* registered(T* system) {
  system->Register(true);
  return system;
}

}  // namespace

SteamFriendsManager_c* SteamFriendsManager_c::Create() {
  return registered(new SteamFriendsManager_c());
}

SteamMessagingManager_c* SteamMessagingManager_c::Create() {
  return registered(new SteamMessagingManager_c());
}

void TrophyManager_c::SetTrophyName(std::uint32_t id, const char* name) {
  if (id >= m_names.size()) m_names.resize(id + 1);
  m_names[id] = name ? name : "";
}

const char* TrophyManager_c::GetTrophyName(std::uint32_t id) const {
  return id < m_names.size() ? m_names[id].c_str() : "";
}

SteamTrophyManager_c* SteamTrophyManager_c::Create() {
  return registered(new SteamTrophyManager_c());
}

void LeaderboardsManager_c::RegisterLeaderboard(std::int32_t id, const char* name,
                                                std::int32_t kind) {
  m_boards.push_back({id, name ? name : "", kind});
}

SteamLeaderboardsManager_c* SteamLeaderboardsManager_c::Create() {
  return registered(new SteamLeaderboardsManager_c());
}

TelemetrySystem_c* TelemetrySystem_c::Create() {
  return registered(new TelemetrySystem_c());
}

}  // namespace qvl
