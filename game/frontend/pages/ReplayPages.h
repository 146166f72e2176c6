// The replay browser: the channels page (the player's matches, friends',
// favourites, top, all, or one found by its search code) and the replay
// list of a channel, fetched in ranges from the game server
// ("vorsk/replays.txt", 13 columns a match) as the list screen scrolls,
// filtered by game type and sorted by date or rank. A match is made a
// favourite or downloaded ("vorsk/recMTReplay.enc") and played on the
// in-simulation page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/frontend/pages/PagedListCache.h"
#include "game/ui/MenuPage.h"
#include "game/ui/menus/ReplayListTarget.h"

class FrontEndManager_c;
class ReplayListPage_c;

namespace replay_item {
inline constexpr std::uint32_t kGameTypeDown = 0x36491DF0u;  // "GameType-"
inline constexpr std::uint32_t kGameTypeUp = 0x36491DF6u;    // "GameType+"
inline constexpr std::uint32_t kSortDown = 0xDDA5776Fu;      // "SortBy-"
inline constexpr std::uint32_t kSortUp = 0xDDA57769u;        // "SortBy+"
}  // namespace replay_item

// One watchable match of the list, as the screen shows it, and its game.
struct ReplayRow {
  ReplayEntry_s entry;
  std::int32_t gameId = 0;
};

// The words the server takes for the channels, and their titles.
const char* replayChannelWord(std::int32_t channel);
const char* replayChannelTitle(std::int32_t channel);
// The rows of a replay list file; lines with fewer than 13 columns, and the
// header line, give none.
std::vector<ReplayRow> readReplayList(std::string_view text);

class ReplayListCache : public PagedListCache<ReplayRow> {
 public:
  explicit ReplayListCache(ReplayListPage_c* page) : PagedListCache(1000, 100, 20), m_page(page) {}

 protected:
  void RequestRange(std::int32_t first, std::int32_t last) override;
  void DeliverRows(std::int32_t first, std::int32_t last, std::int32_t bound,
                   const std::vector<ReplayRow>& records) override;

 private:
  ReplayListPage_c* m_page;
};

class ReplayChannelsPage_c : public MenuPage_c {
 public:
  explicit ReplayChannelsPage_c(FrontEndManager_c* owner);
  void OnEnter() override;
  void OnLeave() override {}
  void OnBack() override;

 private:
  FrontEndManager_c* m_frontEnd;
};

class ReplayListPage_c : public MenuPage_c, public ReplayListTarget_c {
 public:
  explicit ReplayListPage_c(FrontEndManager_c* owner);

  void OnEnter() override;
  void OnLeave() override {}
  void Update() override;
  void OnBack() override;
  void OnFileReceived(const char* fileName) override;
  bool OnServerMessage(const char* name, const char* data) override;

  // The list screen's operations.
  void RequestRange(std::int32_t first, std::int32_t end);
  void DownloadReplay(const std::string& code);
  void StepGameType(std::int32_t delta);
  void StepSortOrder(std::int32_t delta);
  // Every cached row goes; the screen's next range is asked for again.
  void ClearList() { m_list.ClearList(); }

  // ReplayListTarget_c.
  std::int32_t GetChannel() const override { return m_channel; }
  std::int32_t GetGameModeFilter() const override { return m_gameType; }
  std::string GetSortText() const override { return m_sortOrder == 1 ? "rank" : "date"; }
  void SetDataCallback(DataCallback_t callback) override { m_rangeListener = std::move(callback); }
  void RequestEntries(std::int32_t first, std::int32_t count) override {
    RequestRange(first, first + count);
  }
  void SetSearchString(const std::string& code) override { m_searchText = code; }
  std::int32_t GetPendingDownload() const override { return m_pendingDownload; }
  void WatchReplay(const std::string& code) override { DownloadReplay(code); }
  void ToggleFavourite(const std::string& code) override;

  const ReplayListCache& GetList() const { return m_list; }

 private:
  friend class ReplayListCache;
  void SendRequest(std::int32_t first, std::int32_t end);
  void OnRangeReady(std::int32_t first, std::int32_t end, std::int32_t count,
                    const std::vector<ReplayRow>& rows);
  void OnFavouriteBoxClosed(bool, std::int32_t, int) {}

  FrontEndManager_c* m_frontEnd;
  DataCallback_t m_rangeListener;
  ReplayListCache m_list;
  std::int32_t m_channel = 0;
  std::int32_t m_gameType = -1;
  std::int32_t m_sortOrder = 0;
  std::int32_t m_pendingDownload = -1;
  std::string m_searchText;
  bool m_listEmpty = true;
  // The range the screen shows, delivered again when a favourite changes.
  std::int32_t m_shownFirst = 0;
  std::int32_t m_shownEnd = 0;
};

void registerReplayPages(FrontEndManager_c& frontEnd);
