// ReplayListTarget_c: what the replay list screen asks of the replay page
// behind it. The page holds the channel, the filter and sort settings and
// the server's deliveries; the screen asks for pages of entries and is
// handed each delivery through the callback it gives the page.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One match that can be watched.
struct ReplayEntry_s {
  std::string playerA;
  std::int32_t levelA = 0;
  std::string playerB;
  std::int32_t levelB = 0;
  // 1 player A won, 2 player B, anything else nobody.
  std::int32_t winner = 0;
  std::int32_t gameType = 0;
  // 0 none, else the 1-based entry of the special skirmish list.
  std::int32_t arena = 0;
  bool visible = false;
  std::int64_t timePlayed = 0;
  bool favourite = false;
  std::string code;
};

class ReplayListTarget_c {
 public:
  enum Channel_e : std::int32_t {
    kMyMatches = 0,
    kFriends = 1,
    kFavourites = 2,
    kTopMatches = 3,
    kAllMatches = 4,
    kSearch = 5,
  };
  // (first, total, count, entries) of one delivery.
  using DataCallback_t =
      std::function<void(std::int32_t first, std::int32_t total, std::int32_t count,
                         const std::vector<ReplayEntry_s>& entries)>;

  virtual ~ReplayListTarget_c() = default;
  virtual std::int32_t GetChannel() const = 0;
  // -1 for every game mode.
  virtual std::int32_t GetGameModeFilter() const = 0;
  virtual std::string GetSortText() const = 0;
  // Replaces the callback the deliveries go to (empty: none).
  virtual void SetDataCallback(DataCallback_t callback) = 0;
  // Asks the server for entries first .. first + count - 1 of the channel.
  virtual void RequestEntries(std::int32_t first, std::int32_t count) = 0;
  // The search code the search channel lists; empty for none.
  virtual void SetSearchString(const std::string& code) = 0;
  // -1 while no download is under way.
  virtual std::int32_t GetPendingDownload() const = 0;
  virtual void WatchReplay(const std::string& code) = 0;
  virtual void ToggleFavourite(const std::string& code) = 0;
};
