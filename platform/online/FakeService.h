// online::FakeService: one client of a online::FakeServiceHub, signed in as
// one user of its world. Initialise brings the user online playing this
// game; tests can make it unreachable and inject callbacks of their own.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/online/ClientService.h"
#include "platform/online/FakeServiceHub.h"
#include "platform/online/Service.h"

namespace online {

// Lets several clients share one hub, each with its own queue, ticket and downloads. Users,
// scores, lobbies and peer ports live in the hub, so a change made through one client can be seen
// by the others.
class FakeService : public ClientService {
 public:
  FakeService(FakeServiceHub& hub, std::uint64_t userId);
  ~FakeService() override;

  // Initialise fails while the service is unreachable.
  void SetReachable(bool reachable) { m_reachable = reachable; }
  // Queues a callback as if the service had sent it.
  void Inject(const Callback& callback) { m_callbacks.Push(callback); }
  // This count and the two below rise when a request is accepted, including one whose answer then
  // reports failure.
  int GetTicketRequests() const { return m_ticketRequests; }
  int GetStores() const { return m_stores; }
  int GetFinds() const { return m_finds; }

  bool Initialise() override;
  void RunCallbacks() override;
  void Shutdown() override;

  bool IsOnline() const override { return m_started; }
  // The id is hidden while signed out, though m_userId itself never changes.
  std::uint64_t GetLocalUserId() const override { return m_started ? m_userId : 0; }
  std::uint32_t GetAppId() const override { return m_started ? FakeServiceHub::kAppId : 0; }
  CallHandle RequestAppTicket(const void* data, unsigned length) override;
  bool GetAppTicket(std::uint8_t* buffer, unsigned capacity, unsigned* length) override;

  int GetFriendCount() override;
  std::uint64_t GetFriendByIndex(int index) override;
  int GetFriendPersonaState(std::uint64_t userId) override;
  bool GetFriendGamePlayed(std::uint64_t userId, std::uint64_t* gameId) override;
  const char* GetFriendPersonaName(std::uint64_t userId) override;

  // Gates achievements and leaderboards: the client must be signed in and the hub must have stats
  // switched on.
  bool HasUserStats() const override { return m_started && m_hub.m_statsAvailable; }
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
  // Counts the board's scores directly from the hub, not those of a download, and needs no earlier
  // request.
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
  // There is nothing to cancel, because QueryPeer answers at once and keeps no request open.
  void CancelPeer(std::uint64_t) override {}

  // The next lobby creation fails with this result; the next list request
  // or join is refused (handle 0).
  void FailNextLobbyCreation(int result) { m_createFailure = result; }
  // Applies to a creation as well: whichever of list, create or join comes first while signed in
  // uses it up. A forced creation result set at the same time then waits for the next creation.
  void RefuseNextLobbyCall() { m_refuseLobbyCall = true; }

  const char* GetCurrentGameLanguage() const override { return m_hub.m_language.c_str(); }
  // Text input is never offered here, so the listener functions below have nothing to register or
  // report.
  bool ShowGamepadTextInput(bool, const char*, unsigned, const char*) override { return false; }
  bool GetEnteredGamepadTextInput(char*, unsigned) override { return false; }
  void RegisterTextInputListener(TextInputListener*) override {}
  void UnregisterTextInputListener(TextInputListener*) override {}

 private:
  // Membership is not checked: a signed-in client sees every lobby that the registry can find.
  // While signed out it sees none, which makes the inherited lobby queries return 0 or empty text.
  const LobbyRegistry::Lobby* VisibleLobby(std::uint64_t lobby) const override {
    return m_started ? m_hub.m_lobbies.Find(lobby) : nullptr;
  }
  // Looked up on each use instead of being cached; callers handle a null result.
  FakeServiceHub::User* Self() { return m_hub.Find(m_userId); }
  FakeServiceHub::Leaderboard* Board(std::uint64_t handle);

  // Held by reference and used in the destructor, so the hub must outlive this client.
  FakeServiceHub& m_hub;
  std::uint64_t m_userId;
  bool m_reachable = true;
  bool m_started = false;
  // The last ticket minted; Shutdown keeps it, but it cannot be read until the client is signed in
  // again.
  std::string m_ticket;
  // Backs the pointer that GetFriendPersonaName returns for a known name.
  std::string m_name;
  // Results of leaderboard downloads, keyed by the handle that ScoresDownloaded carries in
  // handle2.
  std::map<std::uint64_t, std::vector<FakeServiceHub::Score>> m_downloads;
  // 0 means no failure is pending, so 0 cannot be forced as a creation result.
  int m_createFailure = 0;
  bool m_refuseLobbyCall = false;
  int m_ticketRequests = 0;
  int m_stores = 0;
  int m_finds = 0;
};

}  // namespace online
