// The callbacks of the online service: its notices (servers connected or
// lost, a persona's state changed) and the answers to its asynchronous calls,
// each carrying the handle of the call it answers.
#pragma once

#include <cstdint>

namespace online {

enum class CallbackKind : std::uint16_t {
  ServersConnected,
  ServersDisconnected,
  // userId: whose persona changed; flags: what changed (PersonaChange).
  PersonaStateChange,
  // result: 1 when a ticket is ready.
  AppTicket,
  UserStatsReceived,
  UserStatsStored,
  AchievementStored,
  // handle: the leaderboard; result: 1 when found.
  LeaderboardFound,
  // handle: the leaderboard; result: 1 on success; values: score, changed,
  // new global rank, previous rank.
  ScoreUploaded,
  // handle: the leaderboard; handle2: the entries; values[0]: entry count.
  ScoresDownloaded,
  // Matchmaking (Service says what each carries).
  LobbyMatchList,
  LobbyCreated,
  LobbyEntered,
  LobbyDataUpdate,
  LobbyChatUpdate,
  LobbyChatMessage,
};

// Member changes of a LobbyChatUpdate.
enum LobbyMemberChange : std::uint32_t {
  kLobbyMemberEntered = 1,
  kLobbyMemberLeft = 2,
};

// Flags of a persona-state change.
enum PersonaChange : std::uint32_t {
  kPersonaName = 1,
  kPersonaStatus = 2,
  kPersonaComeOnline = 4,
  kPersonaGoneOffline = 8,
  kPersonaGamePlayed = 16,
};

struct Callback {
  CallbackKind kind = CallbackKind::ServersConnected;
  // The call a call result answers; 0 for a notice.
  std::uint64_t call = 0;
  // The service could not complete the call.
  bool ioFailure = false;
  std::int32_t result = 0;
  std::uint64_t userId = 0;
  std::uint32_t flags = 0;
  std::uint64_t handle = 0;
  std::uint64_t handle2 = 0;
  std::int32_t values[4] = {};
};

class CallbackListener {
 public:
  virtual void OnOnlineCallback(const Callback& callback) = 0;

 protected:
  ~CallbackListener() = default;
};

}  // namespace online
