// The leaderboards page: two leaderboard types and four views of ranked
// players, filled from two sources, the service's leaderboards and the
// rankings file the game server sends ("vorsk/rankings.txt"). Each type has
// a cache of rows per source of views (friends, or everyone), so scrolling
// back asks nothing again; the local player's rank is kept per type; a
// row's player can be looked at on the profile page.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/frontend/pages/PagedListCache.h"
#include "game/ui/MenuPage.h"
#include "game/ui/menus/LeaderboardsTarget.h"

class FrontEndManager_c;
class LeaderboardsPage_c;

namespace leaderboards_item {
inline constexpr std::uint32_t kType = 0x1094B07Eu;     // "LeaderboardType"
inline constexpr std::uint32_t kView = 0x3E662701u;     // "LeaderboardView"
inline constexpr std::uint32_t kProfile = 0x825AEFDDu;  // "ViewProfile"
}  // namespace leaderboards_item

struct RankingsEntry {
  std::string rankText;
  std::int32_t score = 0;
  // A persona name, or a user id as 16 hexadecimal digits.
  std::string name;
  std::int32_t values[4] = {};
  // Bit 0 the local player, bit 1 a friend.
  std::int32_t flags = 0;
  std::uint64_t steamId = 0;
};

struct RankingsRows_s {
  std::int32_t first;
  std::int32_t end;
  std::int32_t total;
  const std::vector<RankingsEntry>* rows;
};

class LeaderboardsPageCache : public PagedListCache<RankingsEntry> {
 public:
  explicit LeaderboardsPageCache(LeaderboardsPage_c* page)
      : PagedListCache(1000, 100, 100), m_page(page) {}

 protected:
  void RequestRange(std::int32_t first, std::int32_t last) override;
  void DeliverRows(std::int32_t first, std::int32_t last, std::int32_t bound,
                   const std::vector<RankingsEntry>& records) override;

 private:
  LeaderboardsPage_c* m_page;
};

class LeaderboardsPage_c : public MenuPage_c, public LeaderboardsTarget_c {
 public:
  using EntriesListener_t = std::function<void(const RankingsRows_s&)>;
  // A rankings file with more rows is refused.
  static constexpr std::int32_t kMaxFileRows = 1000;

  explicit LeaderboardsPage_c(FrontEndManager_c* owner);
  ~LeaderboardsPage_c() override;

  void OnEnter() override;
  void OnLeave() override {}
  void Update() override;
  void OnBack() override;
  void OnFileReceived(const char* fileName) override;

  // What the leaderboards screen calls.
  std::int32_t GetLeaderboardType() const override { return m_type; }
  std::int32_t GetView() const override { return m_view; }
  std::int32_t GetLocalRank(std::int32_t type) const override;
  void RequestRange(std::int32_t first, std::int32_t end) override;
  void SetEntriesListener(EntriesListener_t listener) { m_entriesListener = std::move(listener); }
  // The screen's callback, handed the rows as the screen reads them.
  void SetEntriesCallback(EntriesCallback_t callback) override;
  void StepType(std::int32_t delta);
  void StepView(std::int32_t delta);
  void ViewProfile(std::int32_t position);

  // The rankings file's text; false (nothing stored) when it is refused.
  bool ReadRankingsFile(std::string_view text);
  LeaderboardsPageCache& CurrentCache();
  LeaderboardsPageCache& Cache(std::int32_t type, bool friends);

 private:
  friend class LeaderboardsPageCache;
  static void OnEntriesDownloaded(bool failed, void* page, void* cache);
  void ReceiveEntries(bool failed, LeaderboardsPageCache* cache);
  void SetLabels();

  FrontEndManager_c* m_frontEnd;
  EntriesListener_t m_entriesListener;
  std::map<std::int32_t, std::unique_ptr<LeaderboardsPageCache>> m_caches;
  std::map<std::int32_t, std::unique_ptr<LeaderboardsPageCache>> m_friendsCaches;
  std::int32_t m_type = 0;
  std::int32_t m_view = 0;
  std::array<std::int32_t, 2> m_localRank = {-1, -1};
};

void registerLeaderboardsPage(FrontEndManager_c& frontEnd);
