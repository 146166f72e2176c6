// The online service's smaller managers: friends, messaging, trophies,
// leaderboards and telemetry. Offline they hold only what start-up gives
// them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/thread/EngineSystem.h"

namespace qvl {

class FriendsManager_c : public TEngineSystem_c<FriendsManager_c> {
 public:
  // Offline no one is a confirmed friend.
  bool ConfirmId(const void* /*userId*/) const { return false; }
  void SetFriendsListListener(bool added) { m_listenerAdded = added; }
  bool HasFriendsListListener() const { return m_listenerAdded; }

 protected:
  FriendsManager_c() = default;

 private:
  bool m_listenerAdded = false;
};

class SteamFriendsManager_c : public FriendsManager_c {
 public:
  static SteamFriendsManager_c* Create();

 private:
  SteamFriendsManager_c() = default;
};

class MessagingManager_c : public TEngineSystem_c<MessagingManager_c> {
 protected:
  MessagingManager_c() = default;
};

class SteamMessagingManager_c : public MessagingManager_c {
 public:
  static SteamMessagingManager_c* Create();

 private:
  SteamMessagingManager_c() = default;
};

class TrophyManager_c : public TEngineSystem_c<TrophyManager_c> {
 public:
  void SetTrophyName(std::uint32_t id, const char* name);
  // The name of the trophy id, or the empty text.
  const char* GetTrophyName(std::uint32_t id) const;

 protected:
  TrophyManager_c() = default;

 private:
  std::vector<std::string> m_names;
};

class SteamTrophyManager_c : public TrophyManager_c {
 public:
  static SteamTrophyManager_c* Create();

 private:
  SteamTrophyManager_c() = default;
};

class LeaderboardsManager_c : public TEngineSystem_c<LeaderboardsManager_c> {
 public:
  struct Leaderboard_s {
    std::int32_t id;
    std::string name;
    std::int32_t kind;
  };
  void RegisterLeaderboard(std::int32_t id, const char* name, std::int32_t kind);
  const std::vector<Leaderboard_s>& GetLeaderboards() const { return m_boards; }

 protected:
  LeaderboardsManager_c() = default;

 private:
  std::vector<Leaderboard_s> m_boards;
};

class SteamLeaderboardsManager_c : public LeaderboardsManager_c {
 public:
  static SteamLeaderboardsManager_c* Create();

 private:
  SteamLeaderboardsManager_c() = default;
};

class TelemetrySystem_c : public TEngineSystem_c<TelemetrySystem_c> {
 public:
  static TelemetrySystem_c* Create();

 private:
  TelemetrySystem_c() = default;
};

}  // namespace qvl
