// online::LoopbackService: the client of our online service
// (tools/vorsk-online). Initialise connects (2 s at most), logs in with the
// credential file and learns the local id, the app id, the friends and the
// achievements before start-up goes on; afterwards nothing blocks: requests
// go out, answers and pushed notices are queued and RunCallbacks delivers
// them. A lost connection gives one servers-disconnected callback; the
// client then tries again every 5 s without waiting, and a new connection
// gives a servers-connected callback.
// Leaderboards are the service's "Global" and "Daily".
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/online/ClientService.h"
#include "platform/online/Protocol.h"

namespace online {

class LoopbackService : public ClientService {
 public:
  LoopbackService(std::string host, std::uint16_t port, std::string credentialsPath);
  ~LoopbackService() override;

  bool Initialise() override;
  void RunCallbacks() override;
  void Shutdown() override;

  bool IsOnline() const override { return m_connected; }
  std::uint64_t GetLocalUserId() const override { return m_userId; }
  std::uint32_t GetAppId() const override { return m_appId; }
  CallHandle RequestAppTicket(const void* data, unsigned length) override;
  bool GetAppTicket(std::uint8_t* buffer, unsigned capacity, unsigned* length) override;

  int GetFriendCount() override { return static_cast<int>(m_friends.size()); }
  std::uint64_t GetFriendByIndex(int index) override;
  int GetFriendPersonaState(std::uint64_t userId) override;
  bool GetFriendGamePlayed(std::uint64_t userId, std::uint64_t* gameId) override;
  const char* GetFriendPersonaName(std::uint64_t userId) override;

  bool HasUserStats() const override { return m_connected; }
  bool RequestCurrentStats() override;
  bool GetAchievement(const char* name, bool* achieved) override;
  bool SetAchievement(const char* name) override;
  bool ClearAchievement(const char* name) override;
  bool StoreStats() override;
  unsigned GetNumAchievements() override;
  const char* GetAchievementName(unsigned index) override;

  CallHandle FindLeaderboard(const char* name) override;
  CallHandle UploadLeaderboardScore(std::uint64_t leaderboard, bool keepBest, std::int32_t score,
                                    const std::int32_t* details, int detailCount) override;
  CallHandle DownloadLeaderboardEntries(std::uint64_t leaderboard, LeaderboardRequest request,
                                        int start, int end) override;
  int GetLeaderboardEntryCount(std::uint64_t leaderboard) override;
  bool GetDownloadedLeaderboardEntry(std::uint64_t entries, int index, LeaderboardEntry* entry,
                                     std::int32_t* details, int maxDetails) override;

  CallHandle RequestLobbyList() override;
  CallHandle CreateLobby(int type, int maxMembers) override;
  CallHandle JoinLobby(std::uint64_t lobby) override;
  void LeaveLobby(std::uint64_t lobby) override;
  bool SetLobbyData(std::uint64_t lobby, const char* key, const char* value) override;
  void SetLobbyMemberData(std::uint64_t lobby, const char* key, const char* value) override;
  bool RequestLobbyData(std::uint64_t lobby) override;
  bool SendLobbyChatMsg(std::uint64_t lobby, const void* body, int size) override;

  void RegisterPeerEndpoint(std::uint16_t port) override;
  int QueryPeer(std::uint64_t peer, PeerEndpoint* endpoint) override;
  void CancelPeer(std::uint64_t peer) override;

  const char* GetCurrentGameLanguage() const override { return m_connected ? "english" : ""; }

  // Why the last Initialise failed; never a secret.
  const std::string& GetError() const { return m_error; }

 private:
  struct Downloaded {
    LeaderboardEntry entry;
    std::vector<std::int32_t> details;
  };
  struct Persona {
    int state = 0;
    std::uint64_t game = 0;
    std::string name;
  };

  // Connects, waiting at most 2 s unless told not to wait.
  bool Connect(bool wait = true);
  // Starts a connection without waiting for it; RunCallbacks goes on.
  void StartReconnect();
  // Waits, at most until the deadline (milliseconds of the monotonic clock),
  // until a frame of the type was handled; false when it did not come.
  bool WaitFor(Message type, std::int64_t deadline);
  // Reads and writes what the socket allows within the timeout; false when
  // the connection is gone.
  bool Pump(int timeoutMs);
  // False when the frame breaks the protocol.
  bool Handle(std::uint16_t type, const std::vector<std::uint8_t>& payload);
  bool HandleLogin(std::uint16_t type, PayloadReader& reader);
  bool HandleLobby(Message type, PayloadReader& reader);
  // Keeps what the service said of a lobby; member data it did not send
  // stays as it was.
  void KeepLobby(LobbyRegistry::Lobby lobby);
  const LobbyRegistry::Lobby* VisibleLobby(std::uint64_t lobby) const override;
  void Send(const FrameWriter& frame);
  void Lose();
  void Queue(const Callback& callback) { m_callbacks.Push(callback); }
  // True once for a call of the request's kind that waits for its answer.
  bool Answered(CallHandle call, Message request);

  std::string m_host;
  std::uint16_t m_port;
  std::string m_credentialsPath;
  std::string m_error;
  Secret m_secret;
  int m_fd = -1;
  bool m_connected = false;
  bool m_loggedIn = false;
  bool m_refused = false;
  bool m_everConnected = false;
  bool m_reconnecting = false;
  std::int64_t m_nextTry = 0;
  std::uint64_t m_userId = 0;
  std::uint64_t m_credentialUser = 0;
  std::uint32_t m_appId = 0;
  FrameReader m_in;
  std::vector<std::uint8_t> m_out;
  std::set<std::uint16_t> m_seen;
  std::vector<std::uint64_t> m_friends;
  std::map<std::uint64_t, Persona> m_personas;
  std::set<std::uint64_t> m_asked;
  std::vector<std::string> m_achievementNames;
  std::map<std::string, bool> m_achievements;
  std::map<CallHandle, bool> m_ticketCalls;
  // Calls of each kind still waiting for their answer.
  std::map<CallHandle, Message> m_calls;
  std::map<std::uint64_t, int> m_totals;
  // The entries of a download, by its call (the entries handle); the oldest
  // go when more than eight are kept.
  std::map<CallHandle, std::vector<Downloaded>> m_downloads;
  // What this client knows of lobbies: those it listed, asked about or is in.
  std::map<std::uint64_t, LobbyRegistry::Lobby> m_lobbies;
  // The service's answers about peers' links, by peer; a peer asked about
  // and not answered yet has status kPeerWaiting.
  struct PeerAnswer {
    int status = kPeerWaiting;
    PeerEndpoint endpoint;
  };
  std::map<std::uint64_t, PeerAnswer> m_peers;
  std::uint16_t m_peerPort = 0;
  CallHandle m_nextCall = 1;
  std::string m_ticket;
  std::string m_name;
};

}  // namespace online
