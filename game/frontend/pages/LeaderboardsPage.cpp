/*
 * Shows ranked rows from two sources that meet in the page's caches. The screen asks for a range,
 * the current cache gets a chance to send its request on each Update, and the service's answer
 * comes back through a static callback into ReceiveEntries; a rankings file goes through
 * ReadRankingsFile instead. Both store rows with ReceiveRows, and rows a cache delivers reach the
 * screen's callback through the listener. The chosen type and view decide which cache is current,
 * and a downloaded answer for another cache is dropped.
 */
#include "game/frontend/pages/LeaderboardsPage.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/io/Stream.h"
#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "engine/online/LeaderboardsManager.h"
#include "engine/online/SteamNetworkManager.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/pages/ItemValue.h"
#include "game/frontend/pages/OnlinePageContexts.h"
#include "game/online/ServerScript.h"
#include "game/ui/LocalisedText.h"

namespace {

constexpr const char* kRankingsFile = "vorsk/rankings.txt";
constexpr const char* kTypeLabels[2] = {"STR_GLOBAL", "STR_DAILY"};
constexpr const char* kViewLabels[4] = {"STR_ME", "STR_FRIENDS", "STR_TOP", "STR_ALL"};

qvl::LeaderboardsManager_c* leaderboards() { return qvl::LeaderboardsManager_c::GetInstance(); }

bool leaderboardsBusy() {
  const qvl::LeaderboardsManager_c* manager = leaderboards();
  return manager && manager->IsBusy();
}

std::uint64_t localSteamId() {
  const qvl::NetworkManager_c* network = qvl::NetworkManager_c::GetInstance();
  return network ? network->GetLocalUserId().GetSteamId().value_or(0) : 0;
}

std::string label(const char* tag) {
  const std::string text = localisedText(qvl::hashString(tag));
  return text.empty() ? tag : text;
}

std::vector<std::string> split(std::string_view text, char separator) {
  // Starting with one empty piece means the result is never empty, so fields[0] exists even for a
  // blank line. A text that ends in the separator gets an empty last piece: "a" and a line feed
  // give "a" and an empty string.
  std::vector<std::string> pieces(1);
  for (const char c : text) {
    if (c == separator) {
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  return pieces;
}

}  // namespace

void LeaderboardsPageCache::RequestRange(std::int32_t first, std::int32_t last) {
  qvl::LeaderboardsManager_c* manager = leaderboards();
  if (!manager) return;
  // The service numbers the two types the other way round from the page: page type 0 is sent as 1,
  // and type 1 as 0. Type and view are read from the page, not the cache, so a request must be
  // issued only on the cache that is current.
  manager->RequestEntries(m_page->m_type == 0 ? 1 : 0,
                          m_page->m_view == 1 ? qvl::LeaderboardsManager_c::kKindFriends
                                              : qvl::LeaderboardsManager_c::kKindGlobal,
                          first, last);
}

void LeaderboardsPageCache::DeliverRows(std::int32_t first, std::int32_t last, std::int32_t bound,
                                        const std::vector<RankingsEntry>& records) {
  if (m_page->m_entriesListener) m_page->m_entriesListener({first, last, bound, &records});
}

LeaderboardsPage_c::LeaderboardsPage_c(FrontEndManager_c* owner)
    : MenuPage_c(owner), m_frontEnd(owner) {
  for (std::int32_t type = 0; type < 2; ++type) {
    Cache(type, false);
    Cache(type, true);
  }
}

LeaderboardsPage_c::~LeaderboardsPage_c() {
  // No answer may reach the page once it has gone.
  if (qvl::LeaderboardsManager_c* manager = leaderboards())
    manager->SetEntriesCallback(nullptr, nullptr, nullptr);
}

LeaderboardsPageCache& LeaderboardsPage_c::Cache(std::int32_t type, bool friends) {
  auto& caches = friends ? m_friendsCaches : m_caches;
  // Held by pointer and never erased, so the address handed to the leaderboards manager as
  // callback data stays good while the page lives.
  std::unique_ptr<LeaderboardsPageCache>& cache = caches[type];
  if (!cache) cache = std::make_unique<LeaderboardsPageCache>(this);
  return *cache;
}

LeaderboardsPageCache& LeaderboardsPage_c::CurrentCache() { return Cache(m_type, m_view == 1); }

void LeaderboardsPage_c::OnEnter() {
  MenuPage_c::OnEnter();
  callServerScript("commandToServer", "GetRankingsInfo");
  using namespace leaderboards_item;
  // The value is the signed step. Clamping keeps it within one or two turns of the list, and a
  // value that isn't a number becomes 0, which is no step.
  auto type = [this](std::uint32_t, double value) { StepType(itemValueToInt(value, -2, 2)); };
  auto view = [this](std::uint32_t, double value) { StepView(itemValueToInt(value, -4, 4)); };
  AddItem(kType, -1, "LeaderboardType-", type);
  AddItem(kType, 1, "LeaderboardType+", type);
  AddItem(kView, -1, "LeaderboardView-", view);
  AddItem(kView, 1, "LeaderboardView+", view);
  AddItem(kProfile, 0, "ViewProfile",
          [this](std::uint32_t, double value) { ViewProfile(itemValueToInt(value)); });
  SetLabels();
}

void LeaderboardsPage_c::SetEntriesCallback(EntriesCallback_t callback) {
  // An empty callback has to clear the listener: wrapped in the lambda below it would pass the
  // test in DeliverRows and throw when called.
  if (!callback) {
    m_entriesListener = nullptr;
    return;
  }
  m_entriesListener = [callback = std::move(callback)](const RankingsRows_s& rows) {
    std::vector<LeaderboardEntry_s> entries;
    if (rows.rows) {
      for (const RankingsEntry& row : *rows.rows) {
        // The details arrive as level, wins, losses and draws.
        entries.push_back({row.rankText, row.score, row.name, row.values[0], row.values[1], row.values[2],
                           row.values[3], row.flags});
      }
    }
    // The screen takes a count where the cache gives an end: first 100 and end 200 go out as first
    // 100 and count 100.
    callback(rows.first, rows.end - rows.first, rows.total, entries);
  };
}

void LeaderboardsPage_c::SetLabels() {
  SetText(leaderboards_item::kType, label(kTypeLabels[m_type]).c_str());
  SetText(leaderboards_item::kView, label(kViewLabels[m_view]).c_str());
}

void LeaderboardsPage_c::Update() {
  MenuPage_c::Update();
  CurrentCache().IssueRequest(m_frontEnd->NowMs());
}

void LeaderboardsPage_c::OnBack() {
  if (leaderboardsBusy()) return;
  m_frontEnd->GotoPage(frontend_page::kMultiplayer);
}

std::int32_t LeaderboardsPage_c::GetLocalRank(std::int32_t type) const {
  return type == 0 || type == 1 ? m_localRank[static_cast<std::size_t>(type)] : -1;
}

void LeaderboardsPage_c::StepType(std::int32_t delta) {
  // delta % 2 keeps the sum from overflowing, and adding 2 brings a negative remainder back into
  // range: from type 0 a step of -1 gives (-1 + 2) % 2 = 1.
  m_type = ((m_type + delta % 2) % 2 + 2) % 2;
  SetLabels();
}

void LeaderboardsPage_c::StepView(std::int32_t delta) {
  m_view = ((m_view + delta % 4) % 4 + 4) % 4;
  SetLabels();
}

void LeaderboardsPage_c::RequestRange(std::int32_t first, std::int32_t end) {
  LeaderboardsPageCache& cache = CurrentCache();
  if (qvl::LeaderboardsManager_c* manager = leaderboards())
    manager->SetEntriesCallback(this, &LeaderboardsPage_c::OnEntriesDownloaded, &cache);
  cache.RequestRows(first, end, m_frontEnd->NowMs());
}

void LeaderboardsPage_c::OnEntriesDownloaded(bool failed, void* page, void* cache) {
  // The two pointers are the ones RequestRange registered, in that order; the casts hold only
  // while both places agree.
  static_cast<LeaderboardsPage_c*>(page)->ReceiveEntries(
      failed, static_cast<LeaderboardsPageCache*>(cache));
}

void LeaderboardsPage_c::ReceiveEntries(bool failed, LeaderboardsPageCache* cache) {
  // A failed download inserts nothing: the range is asked for again.
  if (cache != &CurrentCache() || failed) {
    if (cache) cache->AbandonRequest();
    return;
  }
  const qvl::LeaderboardsManager_c* manager = leaderboards();
  if (!manager) return;
  const std::uint64_t local = localSteamId();
  std::vector<RankingsEntry> rows;
  for (const qvl::LeaderboardEntry_s& entry : manager->GetEntries()) {
    RankingsEntry row;
    row.rankText = std::to_string(entry.globalRank);
    row.name = entry.name;
    row.score = entry.score;
    row.values[0] = entry.details[0];
    row.values[1] = entry.details[1];
    // The last two details swap places, so that rows from the service have the order that
    // SetEntriesCallback passes on.
    row.values[2] = entry.details[3];
    row.values[3] = entry.details[2];
    row.steamId = entry.steamId;
    // 0 stands for no known local user and must not match an entry without an id.
    if (local != 0 && entry.steamId == local) {
      row.flags |= 1;
      m_localRank[static_cast<std::size_t>(m_type)] = entry.globalRank;
    }
    rows.push_back(row);
  }
  cache->ReceiveRows(cache->GetRequestFirst(), rows);
}

void LeaderboardsPage_c::OnFileReceived(const char* fileName) {
  if (!fileName || std::strcmp(fileName, kRankingsFile) != 0) return;
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  qvl::FileSystem_c* memory = mounts ? mounts->GetMountedFileSystem("memory:") : nullptr;
  std::unique_ptr<qvl::Stream_c> file(memory ? memory->OpenRead(kRankingsFile, qvl::SHARE_READ, 0)
                                             : nullptr);
  if (!file) return;
  std::string text;
  char chunk[4096];
  for (std::int32_t got; (got = file->Read(chunk, sizeof chunk)) > 0;)
    text.append(chunk, static_cast<std::size_t>(got));
  ReadRankingsFile(text);
}

bool LeaderboardsPage_c::ReadRankingsFile(std::string_view text) {
  const std::vector<std::string> lines = split(text, '\n');
  if (lines.size() < 4) return false;
  // The carriage return is part of the comparison because split cuts only at the line feed. Any
  // other first line counts as type 1.
  const std::int32_t type = lines[0] == "global\r" ? 0 : 1;
  const bool friends = !lines[1].empty() && lines[1][0] != '0';
  const long first = std::atol(lines[2].c_str());
  const long count = std::atol(lines[3].c_str());
  // A negative start or an overlong table is no list the server sends.
  if (first < 0 || count > kMaxFileRows) return false;
  const std::string localKey = callServerScript("GetUserName");
  std::vector<RankingsEntry> rows;
  // count is an upper limit: a file with fewer lines ends the loop early, and a negative count
  // gives no rows.
  for (long i = 0; i < count && 4 + static_cast<std::size_t>(i) < lines.size(); ++i) {
    std::string line = lines[4 + static_cast<std::size_t>(i)];
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The text after the last line end is no row.
    if (line.empty() && 5 + static_cast<std::size_t>(i) == lines.size()) break;
    // Fields of 1, key, 1500, "10 - 4 - 2" and 7 give rank text "1", name "key", score 1500 and
    // values {7, 10, 4, 2}. Missing fields keep their zeros or empty text.
    const std::vector<std::string> fields = split(line, '\t');
    RankingsEntry row;
    row.rankText = fields[0];
    if (fields.size() > 1) row.name = fields[1];
    if (fields.size() > 2) row.score = std::atoi(fields[2].c_str());
    if (fields.size() > 3)
      std::sscanf(fields[3].c_str(), "%d - %d - %d", &row.values[1], &row.values[2],
                  &row.values[3]);
    if (fields.size() > 4) row.values[0] = std::atoi(fields[4].c_str());
    if (row.name == localKey) row.flags |= 1;
    for (const FileListRecord& friendRecord : m_frontEnd->GetFriendsFileList())
      if (friendRecord.name == row.name) row.flags |= 2;
    rows.push_back(row);
  }
  // The file names its own type and friends flag, so its rows go to that cache even when another
  // one is on show.
  LeaderboardsPageCache& cache = Cache(type, friends);
  cache.ReceiveRows(static_cast<std::int32_t>(first), rows);
  return true;
}

void LeaderboardsPage_c::ViewProfile(std::int32_t position) {
  if (leaderboardsBusy()) return;
  const RankingsEntry* row = CurrentCache().FindRow(position);
  if (!row) return;
  // A row of the rankings file names its player by key, and has no store id.
  char key[24];
  // Sixteen digits and the terminator fit the 24 bytes; a longer name is cut at 23 characters.
  std::snprintf(key, sizeof key, "%016" PRIx64, row->steamId);
  if (row->steamId == 0) std::snprintf(key, sizeof key, "%s", row->name.c_str());
  m_frontEnd->GotoPageWithContext(
      frontend_page::kPlayerProfile,
      std::make_unique<PlayerProfileContext_c>(row->name, key, frontend_page::kLeaderboards, 0));
}

void registerLeaderboardsPage(FrontEndManager_c& frontEnd) {
  // The factory keeps a reference to the front end, which must outlive the registration.
  frontEnd.RegisterPage(frontend_page::kLeaderboards, [&frontEnd](PageManager_c&) {
    return std::make_unique<LeaderboardsPage_c>(&frontEnd);
  });
}
