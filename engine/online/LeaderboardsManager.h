// qvl::LeaderboardsManager_c and qvl::SteamLeaderboardsManager_c: score
// uploads to the service's leaderboards and downloads of their entries for
// the rankings page. Callers name a leaderboard by a small index registered
// with its service name; the manager finds the service's handle when it
// needs it, queues uploads (always first) and downloads and runs one service
// operation at a time, telling the requester of a download through its
// callback.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/thread/EngineSystem.h"
#include "platform/online/Service.h"

namespace qvl {

struct LeaderboardScore_s {
  std::int32_t score = 0;
  std::int32_t detailCount = 0;
  std::int32_t details[8] = {};
};

struct LeaderboardEntry_s {
  std::int32_t globalRank = 0;
  // At most 16 characters.
  std::string name;
  std::int32_t score = 0;
  std::int32_t details[8] = {};
  bool isLocalUser = false;
  std::uint64_t steamId = 0;
};

class LeaderboardsManager_c : public TEngineSystem_c<LeaderboardsManager_c> {
 public:
  static constexpr std::int32_t kKindGlobal = 0;
  static constexpr std::int32_t kKindFriends = 1;
  static constexpr std::int32_t kKindAroundUser = 2;
  static constexpr std::int32_t kMaxDetails = 8;
  static constexpr std::size_t kNameLimit = 16;

  using EntriesCallback_t = void (*)(bool failed, void* context, void* user);

  virtual void RegisterLeaderboard(std::int32_t, const char*, std::int32_t) {}
  virtual void UploadScore(std::int32_t, const LeaderboardScore_s&) {}
  // The global rank the service gave the last upload; -1 while one is
  // pending or none succeeded.
  virtual std::int32_t GetLastRank(std::int32_t) const { return -1; }
  virtual bool IsBusy() const { return false; }
  // The user's persona name, cut to 16 characters.
  virtual bool GetUserName(std::uint64_t, std::string&) { return false; }
  std::int32_t GetTotalEntries() const { return m_totalEntries; }
  // The callback the next RequestEntries carries.
  void SetEntriesCallback(void* context, EntriesCallback_t callback, void* user);
  // Queues a download: kind 0 global (first rank, count), 1 friends, 2
  // around the user (offsets first to second).
  virtual void RequestEntries(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}

  const std::vector<LeaderboardEntry_s>& GetEntries() const { return m_entries; }
  bool AreEntriesValid() const { return m_entriesValid; }
  std::int32_t GetRequestIndex() const { return m_requestIndex; }
  std::int32_t GetRequestKind() const { return m_requestKind; }
  std::int32_t GetRangeStart() const { return m_rangeStart; }
  std::int32_t GetRangeCount() const { return m_rangeCount; }

 protected:
  LeaderboardsManager_c() = default;

  std::int32_t m_requestIndex = 0;
  std::int32_t m_requestKind = 0;
  bool m_entriesValid = false;
  std::int32_t m_rangeStart = 0;
  std::int32_t m_rangeCount = 0;
  std::vector<LeaderboardEntry_s> m_entries;
  std::int32_t m_totalEntries = 0;
  void* m_entriesContext = nullptr;
  EntriesCallback_t m_entriesCallback = nullptr;
  void* m_entriesUser = nullptr;
};

class SteamLeaderboardsManager_c : public LeaderboardsManager_c,
                                   private ::online::CallbackListener {
 public:
  // Creates the manager over the running network manager's service and
  // registers it for per-frame update.
  static SteamLeaderboardsManager_c* Create();
  ~SteamLeaderboardsManager_c() override;

  // Starts the next queued operation when none runs.
  void Update(float dt) override;
  // Keeps the first registration of an index; at most 8 details.
  void RegisterLeaderboard(std::int32_t index, const char* name,
                           std::int32_t detailCount) override;
  void UploadScore(std::int32_t index, const LeaderboardScore_s& score) override;
  std::int32_t GetLastRank(std::int32_t index) const override;
  bool IsBusy() const override { return m_busy; }
  bool GetUserName(std::uint64_t steamId, std::string& out) override;
  void RequestEntries(std::int32_t index, std::int32_t kind, std::int32_t first,
                      std::int32_t second) override;

 private:
  struct Upload_s {
    bool started = false;
    std::int32_t index = 0;
    LeaderboardScore_s score;
  };
  struct Download_s {
    bool started = false;
    std::int32_t index = 0;
    std::int32_t kind = 0;
    std::int32_t first = 0;
    std::int32_t second = 0;
    void* context = nullptr;
    EntriesCallback_t callback = nullptr;
    void* user = nullptr;
  };
  struct Leaderboard_s {
    std::string name;
    std::int32_t detailCount = 0;
  };
  enum Pending_e : std::int32_t { kPendingNone = 0, kPendingUpload = 1, kPendingDownload = 2 };

  explicit SteamLeaderboardsManager_c(::online::Service* service);
  void StartUpload(std::int32_t index, const LeaderboardScore_s& score);
  void StartDownload(std::int32_t index, std::int32_t kind, std::int32_t first,
                     std::int32_t second);
  // True when the operation may run now on the current handle; otherwise a
  // find was started (or failed) for it.
  bool Begin(std::int32_t index, Pending_e operation);
  void Find(std::int32_t index);
  void FailPending();
  void FinishUpload(bool success, std::uint64_t leaderboard, std::int32_t rank);
  void FinishDownload(bool failed);
  void OnOnlineCallback(const ::online::Callback& callback) override;
  std::int32_t DetailCountOf(std::int32_t index) const;

  ::online::Service* m_service;
  std::deque<Upload_s> m_uploads;
  std::deque<Download_s> m_downloads;
  std::vector<std::int32_t> m_lastRanks;
  std::vector<std::uint64_t> m_handles;
  std::map<std::int32_t, Leaderboard_s> m_leaderboards;
  ::online::CallHandle m_findCall = 0;
  ::online::CallHandle m_uploadCall = 0;
  ::online::CallHandle m_downloadCall = 0;
  bool m_busy = false;
  bool m_resuming = false;
  std::int32_t m_currentIndex = -1;
  std::uint64_t m_currentHandle = 0;
  Pending_e m_pendingAfterFind = kPendingNone;
  LeaderboardScore_s m_pendingScore;
  std::int32_t m_pendingKind = 0;
  std::int32_t m_pendingFirst = 0;
  std::int32_t m_pendingSecond = 0;
};

}  // namespace qvl
