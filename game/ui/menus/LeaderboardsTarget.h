// LeaderboardsTarget_c: what the leaderboards screen asks of the rankings
// page behind it. The page holds the leaderboard type and view and the
// local player's rank per type; the screen asks for ranges of entries and
// is handed each delivery through the callback it gives the page.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One ranked player.
struct LeaderboardEntry_s {
  std::string rank;
  std::int32_t score = 0;
  std::string name;
  std::int32_t level = 0;
  std::int32_t wins = 0;
  std::int32_t losses = 0;
  std::int32_t draws = 0;
  // Bit 0 the local player, bit 1 a friend.
  std::int32_t flags = 0;
};

class LeaderboardsTarget_c {
 public:
  // Entries [first, first + count) of total.
  using EntriesCallback_t = std::function<void(std::int32_t first, std::int32_t count, std::int32_t total,
                                               const std::vector<LeaderboardEntry_s>& entries)>;

  virtual ~LeaderboardsTarget_c() = default;
  virtual void SetEntriesCallback(EntriesCallback_t callback) = 0;
  // Entries [first, end) of the current leaderboard.
  virtual void RequestRange(std::int32_t first, std::int32_t end) = 0;
  // 0 or 1.
  virtual std::int32_t GetLeaderboardType() const = 0;
  // 0 to 3.
  virtual std::int32_t GetView() const = 0;
  // The local player's position in the type, -1 while not known.
  virtual std::int32_t GetLocalRank(std::int32_t type) const = 0;
};
