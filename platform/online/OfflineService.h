// The online service when no service is reachable: initialisation fails and
// every query answers as an offline client would; the store overlay never
// shows.
#pragma once

#include "platform/online/Service.h"

namespace online {

// Stands in for a reachable service with fixed answers and no state, so calls may come in any
// order and from any thread. Requests that would start an asynchronous operation return the handle
// 0, counts are 0 and texts are literals. Since nothing is ever started, nothing is queued and no
// listener is ever called. The three methods defined below the class also clear their optional
// out-parameter, so a caller that reads it without looking at the result finds an empty value.
class OfflineService : public Service {
 public:
  // Always false: there is no service to connect to.
  bool Initialise() override { return false; }
  // There is nothing to deliver: the requests below all return 0 and queue no answer.
  void RunCallbacks() override {}
  void Shutdown() override {}
  // The pointer is not kept, so RemoveListener has nothing to undo.
  void AddListener(CallbackListener*) override {}
  void RemoveListener(CallbackListener*) override {}

  bool IsOnline() const override { return false; }
  std::uint64_t GetLocalUserId() const override { return 0; }
  std::uint32_t GetAppId() const override { return 0; }
  // 0 is the CallHandle for an operation that did not start, so the caller must not wait for an
  // AppTicket callback.
  CallHandle RequestAppTicket(const void*, unsigned) override { return 0; }
  bool GetAppTicket(std::uint8_t*, unsigned, unsigned* length) override;

  int GetFriendCount() override { return 0; }
  std::uint64_t GetFriendByIndex(int) override { return 0; }
  int GetFriendPersonaState(std::uint64_t) override { return 0; }
  bool GetFriendGamePlayed(std::uint64_t, std::uint64_t* gameId) override;
  // The same text the interface gives for a name not yet known; as a literal it stays valid beyond
  // the next call.
  const char* GetFriendPersonaName(std::uint64_t) override { return "[unknown]"; }

  bool HasUserStats() const override { return false; }
  bool RequestCurrentStats() override { return false; }
  bool GetAchievement(const char*, bool* achieved) override;
  bool SetAchievement(const char*) override { return false; }
  bool ClearAchievement(const char*) override { return false; }
  bool StoreStats() override { return false; }
  unsigned GetNumAchievements() override { return 0; }
  // With a count of 0 every index is past the end, for which the interface promises an empty name.
  const char* GetAchievementName(unsigned) override { return ""; }

  CallHandle FindLeaderboard(const char*) override { return 0; }
  CallHandle UploadLeaderboardScore(std::uint64_t, bool, std::int32_t, const std::int32_t*,
                                    int) override {
    return 0;
  }
  CallHandle DownloadLeaderboardEntries(std::uint64_t, LeaderboardRequest, int, int) override {
    return 0;
  }
  int GetLeaderboardEntryCount(std::uint64_t) override { return 0; }
  // The entry and the details are left untouched; only the result tells that nothing was read.
  bool GetDownloadedLeaderboardEntry(std::uint64_t, int, LeaderboardEntry*, std::int32_t*,
                                     int) override {
    return false;
  }

  void AddLobbyListStringFilter(const char*, const char*, int) override {}
  void AddLobbyListNumericalFilter(const char*, int, int) override {}
  void AddLobbyListResultCountFilter(int) override {}
  CallHandle RequestLobbyList() override { return 0; }
  std::uint64_t GetLobbyByIndex(int) override { return 0; }
  CallHandle CreateLobby(int, int) override { return 0; }
  CallHandle JoinLobby(std::uint64_t) override { return 0; }
  void LeaveLobby(std::uint64_t) override {}
  int GetNumLobbyMembers(std::uint64_t) override { return 0; }
  std::uint64_t GetLobbyMemberByIndex(std::uint64_t, int) override { return 0; }
  int GetLobbyMemberLimit(std::uint64_t) override { return 0; }
  std::uint64_t GetLobbyOwner(std::uint64_t) override { return 0; }
  const char* GetLobbyData(std::uint64_t, const char*) override { return ""; }
  bool SetLobbyData(std::uint64_t, const char*, const char*) override { return false; }
  const char* GetLobbyMemberData(std::uint64_t, std::uint64_t, const char*) override {
    return "";
  }
  void SetLobbyMemberData(std::uint64_t, const char*, const char*) override {}
  bool RequestLobbyData(std::uint64_t) override { return false; }
  bool SendLobbyChatMsg(std::uint64_t, const void*, int) override { return false; }
  // 0 bytes copied is the interface's answer for an unknown entry. The buffer is not written, not
  // even with a terminator.
  int GetLobbyChatEntry(std::uint64_t, int, std::uint64_t* sender, void*, int) override {
    if (sender) *sender = 0;
    return 0;
  }

  void RegisterPeerEndpoint(std::uint16_t) override {}
  // Unreachable is a final answer. With kPeerWaiting, a caller that polls until the service has
  // answered would never stop. The endpoint is not filled in.
  int QueryPeer(std::uint64_t, PeerEndpoint*) override { return kPeerUnreachable; }
  void CancelPeer(std::uint64_t) override {}

  const char* GetCurrentGameLanguage() const override { return ""; }
  // False means that no overlay opened, so no dismissal follows and the text-input listeners can
  // be ignored.
  bool ShowGamepadTextInput(bool, const char*, unsigned, const char*) override { return false; }
  bool GetEnteredGamepadTextInput(char*, unsigned) override { return false; }
  void RegisterTextInputListener(TextInputListener*) override {}
  void UnregisterTextInputListener(TextInputListener*) override {}
};

// The ticket buffer stays untouched; a length of 0 says that none of it is valid.
inline bool OfflineService::GetAppTicket(std::uint8_t*, unsigned, unsigned* length) {
  if (length) *length = 0;
  return false;
}

inline bool OfflineService::GetFriendGamePlayed(std::uint64_t, std::uint64_t* gameId) {
  if (gameId) *gameId = 0;
  return false;
}

// The false result means that the statistics are unavailable, which differs from a true result
// with achieved set to false.
inline bool OfflineService::GetAchievement(const char*, bool* achieved) {
  if (achieved) *achieved = false;
  return false;
}

}  // namespace online
