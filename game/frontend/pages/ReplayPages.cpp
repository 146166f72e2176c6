/*
 * Offers the replay channels, lists the replays of the chosen one and starts a downloaded replay.
 * The channels page passes its choice in a context; the list page keeps its rows in a cache that
 * calls back into it, SendRequest to ask the server for a range and OnRangeReady to deliver one.
 * The server answers with files: the list file is parsed into rows for the cache, and the replay
 * file opens the simulation page. While m_pendingDownload is not -1, changing the filter, the
 * order or a favourite and going back are all blocked.
 */
#include "game/frontend/pages/ReplayPages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/io/Stream.h"
#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/pages/ItemValue.h"
#include "game/frontend/pages/OnlinePageContexts.h"
#include "game/match/GameTypes.h"
#include "game/online/SearchCode.h"
#include "game/online/ServerScript.h"
#include "game/ui/DialogManager.h"
#include "game/ui/dialogs/MessageBoxRequest.h"

namespace {

constexpr const char* kListFile = "vorsk/replays.txt";
constexpr const char* kReplayFile = "vorsk/recMTReplay.enc";
// A row is read up to index 12, so a line with fewer fields cannot be used.
constexpr std::size_t kColumns = 13;
constexpr std::int32_t kSearchChannel = 5;
constexpr std::int32_t kFavouritesChannel = 2;
// Not a place in the table but a request for the channel visited last, resolved in the list page's
// OnEnter.
constexpr std::int32_t kLastChannel = 6;
constexpr std::uint32_t kFavouriteStatus = 0xEAE7790Eu;  // "Favourite"
constexpr std::uint32_t kFavouriteTitle = 0x8EC49D5Bu;
constexpr std::uint32_t kFavouriteMessage = 0x9D6D99F9u;
constexpr std::uint32_t kOk = 0x99847D17u;

struct Channel_s {
  const char* word;
  const char* title;
  std::uint32_t item;
  std::int32_t parameter;
};
// The position in this table is the channel number, so the order must agree with
// kFavouritesChannel (2), kSearchChannel (5) and the fallback to entry 4. For the first five,
// parameter / 10 is the position again.
constexpr Channel_s kChannels[] = {
    {"mine", "STR_RPCHAN_MY_MATCHES", 0x6E7E7EADu, 0},
    {"friends", "STR_RPCHAN_FRIENDS", 0xB36B1C50u, 10},
    {"faves", "STR_RPCHAN_FAVOURITES", 0x2338DE99u, 20},
    {"top", "STR_RPCHAN_TOP_MATCHES", 0xC365B660u, 30},
    {"all", "STR_RPCHAN_ALL_MATCHES", 0x0508F994u, 40},
    {"search", "STR_RPCHAN_SEARCH", 0x96657F75u, 0},
};

// The channel of the list's latest visit entered with a channel.
std::int32_t g_lastChannel = 0;

std::vector<std::string> split(std::string_view text, char separator) {
  // Starting with one piece means the result is never empty: "" gives one empty piece, and "a",
  // two separators and "b" give three pieces with an empty one between, so columns keep their
  // positions.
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

// Turns the server's 1, -1 and 0 into 1, 2 and 3, which leaves 0 free for a value that is none of
// these.
std::int32_t outcome(std::int32_t value) {
  switch (value) {
    case 1: return 1;
    case -1: return 2;
    case 0: return 3;
    default: return 0;
  }
}

}  // namespace

const char* replayChannelWord(std::int32_t channel) {
  // A number outside the table, such as 6 or -1, falls back to "all" rather than reading past its
  // end.
  return channel >= 0 && channel <= 5 ? kChannels[channel].word : "all";
}

const char* replayChannelTitle(std::int32_t channel) {
  return channel >= 0 && channel <= 5 ? kChannels[channel].title : kChannels[4].title;
}

std::vector<ReplayRow> readReplayList(std::string_view text) {
  std::vector<ReplayRow> rows;
  const std::vector<std::string> lines = split(text, '\n');
  // The first line is skipped and never read as a row.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> c = split(lines[i], '\t');
    // This also drops the empty piece that split leaves after a final line break.
    if (c.size() < kColumns) continue;
    ReplayRow row;
    ReplayEntry_s& entry = row.entry;
    row.gameId = std::atoi(c[4].c_str());
    entry.levelA = std::atoi(c[1].c_str());
    entry.levelB = std::atoi(c[3].c_str());
    // The code is made from the game id, and the page decodes it back to that id when a favourite
    // is toggled or a replay is downloaded.
    entry.code = encodeSearchCode(row.gameId);
    const int type = gameTypeIndexFromName(c[5]);
    // The index is kept only if its server name is exactly the text received; any other name ends
    // up as type 0.
    entry.gameType = type >= 0 && c[5] == gameTypeServerName(type) ? type : 0;
    entry.visible = std::atoi(c[6].c_str()) != 0;
    entry.timePlayed = static_cast<std::int32_t>(std::atol(c[7].c_str()));
    entry.winner = outcome(std::atoi(c[8].c_str()));
    entry.favourite = std::atoi(c[9].c_str()) == 1;
    entry.arena = std::atoi(c[10].c_str());
    entry.playerA = c[11];
    entry.playerB = c[12];
    rows.push_back(row);
  }
  return rows;
}

// The cache decides when a range is needed, and the page knows the channel, filter and order that
// belong in the request.
void ReplayListCache::RequestRange(std::int32_t first, std::int32_t last) {
  m_page->SendRequest(first, last);
}

void ReplayListCache::DeliverRows(std::int32_t first, std::int32_t last, std::int32_t bound,
                                  const std::vector<ReplayRow>& records) {
  m_page->OnRangeReady(first, last, bound, records);
}

ReplayChannelsPage_c::ReplayChannelsPage_c(FrontEndManager_c* owner)
    : MenuPage_c(owner), m_frontEnd(owner) {}

void ReplayChannelsPage_c::OnEnter() {
  PlayTransitionSound();
  for (std::int32_t channel = 0; channel <= kSearchChannel; ++channel) {
    const Channel_s& entry = kChannels[channel];
    // Search has to be picked out by hand, because its parameter is 0 like that of the first
    // channel; a parameter of 30 gives channel 3. The handler captures the number by value, since
    // the loop is long over when the item is chosen.
    const std::int32_t chosen = channel == kSearchChannel ? kSearchChannel : entry.parameter / 10;
    AddItem(entry.item, entry.parameter, entry.title, [this, chosen](std::uint32_t, double) {
      m_frontEnd->GotoPageWithContext(frontend_page::kReplayList,
                                      std::make_unique<ReplayChannelContext_c>(chosen));
    });
  }
}

void ReplayChannelsPage_c::OnBack() { m_frontEnd->ReturnToMultiplayerMenu(); }

ReplayListPage_c::ReplayListPage_c(FrontEndManager_c* owner)
    : MenuPage_c(owner), m_frontEnd(owner), m_list(this) {}

void ReplayListPage_c::OnEnter() {
  if (const auto* context =
          dynamic_cast<const ReplayChannelContext_c*>(m_frontEnd->GetPendingContext())) {
    // Coming back with kLastChannel reopens the channel of the previous visit. The resolved number
    // is stored, so g_lastChannel never becomes kLastChannel itself through this path.
    m_channel = context->channel == kLastChannel ? g_lastChannel : context->channel;
    g_lastChannel = m_channel;
  }
  m_pendingDownload = -1;
  // Until a range has been delivered there is nothing to act on, so toggling a favourite and
  // downloading are refused.
  m_listEmpty = true;
  auto type = [this](std::uint32_t, double value) { StepGameType(itemValueToInt(value, -6, 6)); };
  auto sort = [this](std::uint32_t, double value) { StepSortOrder(itemValueToInt(value, -2, 2)); };
  AddItem(replay_item::kGameTypeDown, -1, "GameType-", type);
  AddItem(replay_item::kGameTypeUp, 1, "GameType+", type);
  AddItem(replay_item::kSortDown, -1, "SortBy-", sort);
  AddItem(replay_item::kSortUp, 1, "SortBy+", sort);
}

void ReplayListPage_c::RequestRange(std::int32_t first, std::int32_t end) {
  // Search results are not kept between requests; the cached rows are dropped each time.
  if (m_channel == kSearchChannel) m_list.ClearList();
  // The range is remembered so that OnServerMessage can deliver the same rows again after a
  // change.
  m_shownFirst = first;
  m_shownEnd = end;
  m_list.RequestRows(first, end, m_frontEnd->NowMs());
}

// Sends a half-open range as start and count: first 20 and end 30 become "20" and "10". A "0"
// stands in for the game type when none is chosen, and for the search when its text is empty.
void ReplayListPage_c::SendRequest(std::int32_t first, std::int32_t end) {
  const char* type = m_gameType == -1 ? "0" : gameTypeServerName(m_gameType);
  const std::string search =
      m_searchText.empty() ? "0" : std::to_string(decodeSearchCode(m_searchText.c_str()));
  const std::string from = std::to_string(first);
  const std::string count = std::to_string(end - first);
  callServerScript("commandToServer", "GetReplays", replayChannelWord(m_channel), type ? type : "0",
                   m_sortOrder == 1 ? "rank" : "date", search.c_str(), from.c_str(),
                   count.c_str());
}

void ReplayListPage_c::OnRangeReady(std::int32_t first, std::int32_t end, std::int32_t count,
                                    const std::vector<ReplayRow>& rows) {
  if (m_rangeListener) {
    std::vector<ReplayEntry_s> entries;
    entries.reserve(rows.size());
    for (const ReplayRow& row : rows) entries.push_back(row.entry);
    // The listener receives the number of rows in the range, end - first, and not the end itself.
    // The entries are copies without the game id, so callers refer to a match by its code.
    m_rangeListener(first, count, end - first, entries);
  }
  // Only the range 0 to 0 marks the list as empty; any other delivery enables favourites and
  // downloads.
  m_listEmpty = first == 0 && end == 0;
}

void ReplayListPage_c::Update() {
  // An unanswered range is asked again every second by the list itself.
  m_list.IssueRequest(m_frontEnd->NowMs());
}

void ReplayListPage_c::StepGameType(std::int32_t delta) {
  if (m_pendingDownload != -1) return;
  m_gameType += std::clamp(delta, -6, 6);
  // The values run from -1, no filter, to 4 and wrap at both ends: 4 + 1 goes to -1, and -1 - 1
  // goes to 4. A larger step past the end also lands on the first value and does not count on from
  // there.
  if (m_gameType < -1) m_gameType = 4;
  if (m_gameType > 4) m_gameType = -1;
  // The cached rows were fetched with the old filter and would otherwise be mixed with the new
  // ones.
  m_list.ClearList();
}

void ReplayListPage_c::StepSortOrder(std::int32_t delta) {
  if (m_pendingDownload != -1) return;
  m_sortOrder += std::clamp(delta, -2, 2);
  // With two orders, either button switches between them: 0 - 1 wraps to 1 and 1 + 1 wraps to 0.
  if (m_sortOrder < 0) m_sortOrder = 1;
  if (m_sortOrder > 1) m_sortOrder = 0;
  m_list.ClearList();
}

void ReplayListPage_c::ToggleFavourite(const std::string& code) {
  if (code.empty() || m_listEmpty || m_pendingDownload != -1) return;
  const std::string id = std::to_string(decodeSearchCode(code.c_str()));
  callServerScript("commandToServer", "ToggleFavouriteMatch", id.c_str());
  // Toggling can change which rows belong to this channel, so the whole list is dropped. Elsewhere
  // the row stays, and its mark changes when the server's status arrives.
  if (m_channel == kFavouritesChannel) m_list.ClearList();
}

void ReplayListPage_c::DownloadReplay(const std::string& code) {
  if (code.empty() || m_listEmpty) return;
  // The id is kept to recognise the replay file when it arrives and to find the match's row.
  m_pendingDownload = decodeSearchCode(code.c_str());
  const std::string id = std::to_string(m_pendingDownload);
  callServerScript("commandToServer", "DownloadMTForReplay", id.c_str());
}

void ReplayListPage_c::OnBack() {
  if (m_pendingDownload == -1) m_frontEnd->GotoPage(frontend_page::kReplayChannels);
}

void ReplayListPage_c::OnFileReceived(const char* fileName) {
  if (!fileName) return;
  if (std::strcmp(fileName, kListFile) == 0) {
    qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
    qvl::FileSystem_c* memory = mounts ? mounts->GetMountedFileSystem("memory:") : nullptr;
    std::unique_ptr<qvl::Stream_c> file(memory ? memory->OpenRead(kListFile, qvl::SHARE_READ, 0)
                                               : nullptr);
    // A list that does not open is no answer: the range is asked again.
    if (!file) return;
    std::string text;
    char chunk[4096];
    for (std::int32_t got; (got = file->Read(chunk, sizeof chunk)) > 0;)
      text.append(chunk, static_cast<std::size_t>(got));
    // The rows do not say where they belong, so they are placed from the start of the range last
    // requested.
    m_list.ReceiveRows(m_list.GetRequestFirst(), readReplayList(text));
    SetDirty(true);
  } else if (std::strcmp(fileName, kReplayFile) == 0 && m_pendingDownload != -1) {
    // The opponent is the second player of the downloaded match's row.
    std::string opponent;
    // The cache can have gaps, for which FindRow gives null. If the match is not among the rows
    // held, the opponent stays empty and the replay opens all the same.
    for (std::int32_t index = 0; index < m_list.RowBound(); ++index) {
      const ReplayRow* row = m_list.FindRow(index);
      if (row && row->gameId == m_pendingDownload) opponent = row->entry.playerB;
    }
    m_frontEnd->GotoPageWithContext(
        frontend_page::kInSimulation,
        std::make_unique<ReplayContext_c>(kReplayFile, opponent, m_pendingDownload));
  }
}

bool ReplayListPage_c::OnServerMessage(const char* name, const char* data) {
  if (MenuPage_c::OnServerMessage(name, data)) return true;
  if (!name || !data || qvl::hashString(name) != kFavouriteStatus) return false;
  const std::vector<std::string> parts = split(data, ' ');
  if (parts.size() < 2) return false;
  // The data is the match id and its state, parted by a space: "812 1" marks match 812 as a
  // favourite, and "812 0" clears the mark without showing a box.
  const std::int32_t state = std::atoi(parts[1].c_str());
  if (state != 0) {
    if (DialogManager_c* dialogs = DialogManager_c::GetInstance()) {
      MessageBoxRequest request;
      request.title.id = kFavouriteTitle;
      request.message.id = kFavouriteMessage;
      request.addButton(static_cast<std::int32_t>(kOk), kOk);
      request.defaultResult = static_cast<std::int32_t>(kOk);
      dialogs->QueueRequestFor(this, &ReplayListPage_c::OnFavouriteBoxClosed, 0, request);
    }
  }
  // The match's own row changes where it is, and the rows shown are
  // delivered again; the list's total stays.
  const std::int32_t id = std::atoi(parts[0].c_str());
  bool changed = false;
  for (std::int32_t index = 0; index < m_list.RowBound(); ++index) {
    const ReplayRow* row = m_list.FindRow(index);
    if (!row || row->gameId != id) continue;
    // FindRow gives read access only, so the change is made on a copy and written back with
    // UpdateRow.
    ReplayRow copy = *row;
    copy.entry.favourite = state == 1;
    // UpdateRow stands first so that it runs for each matching row; with the operands swapped, the
    // first success would skip the later ones.
    changed = m_list.UpdateRow(index, copy) || changed;
  }
  // The cache is asked directly because RequestRange would clear the list in the search channel.
  // The range check skips this when no rows have been requested yet.
  if (changed && m_shownEnd > m_shownFirst) m_list.RequestRows(m_shownFirst, m_shownEnd, m_frontEnd->NowMs());
  // The message is reported as not consumed even though it has been acted on.
  return false;
}

// Both factories keep a reference to the front end, so it must outlive the pages they make.
void registerReplayPages(FrontEndManager_c& frontEnd) {
  frontEnd.RegisterPage(frontend_page::kReplayChannels, [&frontEnd](PageManager_c&) {
    return std::make_unique<ReplayChannelsPage_c>(&frontEnd);
  });
  frontEnd.RegisterPage(frontend_page::kReplayList, [&frontEnd](PageManager_c&) {
    return std::make_unique<ReplayListPage_c>(&frontEnd);
  });
}
