/*
 * Plays the online service for one user by reading and changing the world held in the shared hub.
 * Asynchronous calls do their work at once, take a call number from the hub and push an answer
 * that waits in m_callbacks until RunCallbacks delivers it. A call that is refused outright
 * returns 0 and queues nothing, while one that fails later still returns its number and reports
 * the failure in the answer. Initialise must succeed first, since nearly everything checks
 * m_started, and the achievement and leaderboard calls mostly check HasUserStats as well. One-shot
 * failure switches, some on the hub and some on this client, are cleared as they are used.
 */
#include "platform/online/FakeService.h"

#include "platform/online/Protocol.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace online {

namespace {

constexpr const char* kUnknownName = "[unknown]";

// The result stays 0, so each caller sets its own success value; a call of 0 makes the callback a
// notice.
Callback callResult(CallbackKind kind, CallHandle call) {
  Callback answer;
  answer.kind = kind;
  answer.call = call;
  return answer;
}

}  // namespace

// Attaching does not sign the user in; that waits for Initialise.
FakeService::FakeService(FakeServiceHub& hub, std::uint64_t userId)
    : m_hub(hub), m_userId(userId) {
  m_hub.Attach(this);
}

FakeService::~FakeService() {
  // Signing out comes before Detach, while the hub still knows this client.
  Shutdown();
  m_hub.Detach(this);
}

bool FakeService::Initialise() {
  // A repeated call succeeds without announcing the user again.
  if (m_started) return true;
  // The user must already exist in the hub, or signing in fails just as it does when unreachable.
  if (!m_reachable || !Self()) return false;
  m_started = true;
  m_hub.SetPersonaState(m_userId, 1);
  m_hub.SetGamePlayed(m_userId, FakeServiceHub::kAppId);
  return true;
}

void FakeService::RunCallbacks() { m_callbacks.Deliver(); }

void FakeService::Shutdown() {
  if (!m_started) return;
  m_started = false;
  m_hub.SetGamePlayed(m_userId, 0);
  m_hub.SetPersonaState(m_userId, 0);
  // Cleared last, so answers not yet delivered, and anything the two hub calls above may have
  // queued here, are dropped.
  m_callbacks.Clear();
}

CallHandle FakeService::RequestAppTicket(const void* data, unsigned length) {
  if (!m_started) return 0;
  ++m_ticketRequests;
  const CallHandle call = m_hub.NextCall();
  Callback answer = callResult(CallbackKind::AppTicket, call);
  // The switch is on the hub, so the first client to ask for a ticket uses it up.
  if (m_hub.m_failTicket) {
    m_hub.m_failTicket = false;
    answer.result = 2;
  } else {
    const std::string ticket =
        mintTicket(m_hub.m_ticketKey, FakeServiceHub::kAppId, m_userId, m_hub.m_now,
                   std::string_view(static_cast<const char*>(data), data ? length : 0));
    // An empty ticket means minting failed. Result 2 leaves an earlier ticket in m_ticket, so
    // GetAppTicket can still return that one.
    answer.result = ticket.empty() ? 2 : 1;
    if (!ticket.empty()) m_ticket = ticket;
  }
  m_callbacks.Push(answer);
  return call;
}

bool FakeService::GetAppTicket(std::uint8_t* buffer, unsigned capacity, unsigned* length) {
  if (length) *length = 0;
  // The ticket is copied whole or not at all: 100 bytes do not fit a capacity of 99, and the
  // length then stays 0.
  if (!m_started || m_ticket.empty() || m_ticket.size() > capacity || !buffer) return false;
  std::memcpy(buffer, m_ticket.data(), m_ticket.size());
  if (length) *length = static_cast<unsigned>(m_ticket.size());
  return true;
}

int FakeService::GetFriendCount() {
  const FakeServiceHub::User* self = m_started ? Self() : nullptr;
  return self ? static_cast<int>(self->friends.size()) : 0;
}

std::uint64_t FakeService::GetFriendByIndex(int index) {
  const FakeServiceHub::User* self = m_started ? Self() : nullptr;
  if (!self || index < 0 || index >= static_cast<int>(self->friends.size())) return 0;
  return self->friends[static_cast<std::size_t>(index)];
}

int FakeService::GetFriendPersonaState(std::uint64_t userId) {
  // Any user of the hub can be asked about, friend or not; an unknown one reads as state 0.
  const FakeServiceHub::User* user = m_started ? m_hub.Find(userId) : nullptr;
  return user ? user->personaState : 0;
}

bool FakeService::GetFriendGamePlayed(std::uint64_t userId, std::uint64_t* gameId) {
  const FakeServiceHub::User* user = m_started ? m_hub.Find(userId) : nullptr;
  const std::uint64_t game = user ? user->gamePlayed : 0;
  if (gameId) *gameId = game;
  return game != 0;
}

const char* FakeService::GetFriendPersonaName(std::uint64_t userId) {
  FakeServiceHub::User* user = m_started ? m_hub.Find(userId) : nullptr;
  if (!user) return kUnknownName;
  // Imitates a name that has not arrived yet: with unknownAnswers at 2, two calls give the
  // placeholder and the third gives the name. The count belongs to the hub's user, so all clients
  // asking about that user share it.
  if (user->unknownAnswers > 0) {
    --user->unknownAnswers;
    return kUnknownName;
  }
  // The copy keeps the returned pointer independent of the hub's user; the next name found through
  // this client replaces it.
  m_name = user->name;
  return m_name.c_str();
}

bool FakeService::RequestCurrentStats() {
  if (!HasUserStats()) return false;
  m_callbacks.Push(callResult(CallbackKind::UserStatsReceived, 0));
  return true;
}

bool FakeService::GetAchievement(const char* name, bool* achieved) {
  if (achieved) *achieved = false;
  FakeServiceHub::User* self = HasUserStats() ? Self() : nullptr;
  if (!self || !name) return false;
  auto it = self->achievements.find(name);
  if (it == self->achievements.end()) return false;
  if (achieved) *achieved = it->second;
  return true;
}

bool FakeService::SetAchievement(const char* name) {
  FakeServiceHub::User* self = HasUserStats() ? Self() : nullptr;
  if (!self || !name) return false;
  auto it = self->achievements.find(name);
  // The name must already be in the user's achievements; an unknown one is refused, not added. The
  // change reaches the hub's user right away, before any StoreStats.
  if (it == self->achievements.end()) return false;
  it->second = true;
  return true;
}

bool FakeService::ClearAchievement(const char* name) {
  FakeServiceHub::User* self = HasUserStats() ? Self() : nullptr;
  if (!self || !name) return false;
  auto it = self->achievements.find(name);
  if (it == self->achievements.end()) return false;
  it->second = false;
  return true;
}

bool FakeService::StoreStats() {
  if (!HasUserStats()) return false;
  // Nothing is written here, because the setters have already changed the hub's user; the call is
  // counted and answered.
  ++m_stores;
  m_callbacks.Push(callResult(CallbackKind::UserStatsStored, 0));
  return true;
}

unsigned FakeService::GetNumAchievements() {
  return HasUserStats() ? static_cast<unsigned>(m_hub.m_achievementNames.size()) : 0;
}

const char* FakeService::GetAchievementName(unsigned index) {
  if (!HasUserStats() || index >= m_hub.m_achievementNames.size()) return "";
  return m_hub.m_achievementNames[index].c_str();
}

FakeServiceHub::Leaderboard* FakeService::Board(std::uint64_t handle) {
  // Handles are positions plus one, so 0 can mean no leaderboard: handle 3 is index 2.
  if (handle == 0 || handle > m_hub.m_leaderboards.size()) return nullptr;
  return &m_hub.m_leaderboards[handle - 1];
}

CallHandle FakeService::FindLeaderboard(const char* name) {
  if (!HasUserStats() || !name) return 0;
  ++m_finds;
  const CallHandle call = m_hub.NextCall();
  // A name that matches nothing still gets an answer, with handle and result left at 0.
  Callback answer = callResult(CallbackKind::LeaderboardFound, call);
  for (std::size_t i = 0; i < m_hub.m_leaderboards.size(); ++i) {
    if (m_hub.m_leaderboards[i].name == name) {
      answer.handle = i + 1;
      answer.result = 1;
    }
  }
  m_callbacks.Push(answer);
  return call;
}

CallHandle FakeService::UploadLeaderboardScore(std::uint64_t leaderboard, bool keepBest,
                                               std::int32_t score, const std::int32_t* details,
                                               int detailCount) {
  FakeServiceHub::Leaderboard* board = HasUserStats() ? Board(leaderboard) : nullptr;
  if (!board) return 0;
  const CallHandle call = m_hub.NextCall();
  Callback answer = callResult(CallbackKind::ScoreUploaded, call);
  answer.handle = leaderboard;
  answer.values[0] = score;
  // A forced failure answers with result 0 and leaves the board untouched.
  if (m_hub.m_failUpload) {
    m_hub.m_failUpload = false;
    m_callbacks.Push(answer);
    return call;
  }
  auto it = std::find_if(board->scores.begin(), board->scores.end(),
                         [this](const FakeServiceHub::Score& s) { return s.userId == m_userId; });
  // Read before the entry is changed and sorted again; 0 says the user had no score here.
  const std::int32_t previousRank = it == board->scores.end() ? 0 : it->rank;
  // With keepBest the new score must be strictly higher: against a stored 500, uploading 400 or
  // 500 changes nothing, while 600 replaces it. Without keepBest any upload replaces it. An
  // unchanged score still answers with result 1.
  const bool changed = it == board->scores.end() || !keepBest || score > it->score;
  if (changed) {
    if (it == board->scores.end()) it = board->scores.emplace(board->scores.end());
    it->userId = m_userId;
    it->score = score;
    const int count = std::clamp(detailCount, 0, kMaxLeaderboardDetails);
    // Null details give an empty range whatever the count, so old details are cleared.
    it->details.assign(details, details ? details + count : details);
    it->order = m_hub.m_nextOrder++;
    m_hub.Sort(*board);
  }
  // The rank is looked up again by user, since sorting may have moved the entry that the iterator
  // pointed to.
  std::int32_t rank = 0;
  for (const FakeServiceHub::Score& s : board->scores) {
    if (s.userId == m_userId) rank = s.rank;
  }
  answer.result = 1;
  answer.values[1] = changed ? 1 : 0;
  answer.values[2] = rank;
  answer.values[3] = previousRank;
  m_callbacks.Push(answer);
  return call;
}

CallHandle FakeService::DownloadLeaderboardEntries(std::uint64_t leaderboard,
                                                   LeaderboardRequest request, int start,
                                                   int end) {
  FakeServiceHub::Leaderboard* board = HasUserStats() ? Board(leaderboard) : nullptr;
  if (!board) return 0;
  std::vector<FakeServiceHub::Score> chosen;
  const FakeServiceHub::User* self = Self();
  // Stays -1 when the user has no score, in which case AroundUser selects nothing.
  int own = -1;
  for (std::size_t i = 0; i < board->scores.size(); ++i) {
    if (board->scores[i].userId == m_userId) own = static_cast<int>(i);
  }
  for (std::size_t i = 0; i < board->scores.size(); ++i) {
    const FakeServiceHub::Score& score = board->scores[i];
    const int rank = score.rank;
    bool take = false;
    switch (request) {
      case LeaderboardRequest::Global:
        // Both bounds are inclusive ranks, so 1 to 10 takes ranks 1 through 10.
        take = rank >= start && rank <= end;
        break;
      case LeaderboardRequest::AroundUser:
        // The bounds are offsets from the user's own position: at position 5, -2 to 2 takes
        // positions 3 to 7. Positions off either end of the board simply match nothing.
        take = own >= 0 && static_cast<int>(i) - own >= start && static_cast<int>(i) - own <= end;
        break;
      case LeaderboardRequest::Friends:
        // The user's own score is included, and start and end are ignored.
        take = score.userId == m_userId ||
               (self && std::find(self->friends.begin(), self->friends.end(), score.userId) !=
                            self->friends.end());
        break;
    }
    if (take) chosen.push_back(score);
  }
  const CallHandle call = m_hub.NextCall();
  Callback answer = callResult(CallbackKind::ScoresDownloaded, call);
  answer.handle = leaderboard;
  // The call number doubles as the entries handle and is the key into m_downloads.
  answer.handle2 = call;
  // The count must be taken before the move below empties the vector. The stored entries are
  // copies, so later uploads do not alter a finished download.
  answer.values[0] = static_cast<std::int32_t>(chosen.size());
  m_downloads[call] = std::move(chosen);
  m_callbacks.Push(answer);
  return call;
}

int FakeService::GetLeaderboardEntryCount(std::uint64_t leaderboard) {
  const FakeServiceHub::Leaderboard* board = Board(leaderboard);
  return board ? static_cast<int>(board->scores.size()) : 0;
}

bool FakeService::GetDownloadedLeaderboardEntry(std::uint64_t entries, int index,
                                                LeaderboardEntry* entry, std::int32_t* details,
                                                int maxDetails) {
  auto it = m_downloads.find(entries);
  if (it == m_downloads.end() || index < 0 || index >= static_cast<int>(it->second.size()) ||
      !entry)
    return false;
  const FakeServiceHub::Score& score = it->second[static_cast<std::size_t>(index)];
  entry->userId = score.userId;
  entry->globalRank = score.rank;
  entry->score = score.score;
  // The caller's limit caps the count, and a negative limit counts as 0: five stored details with
  // a limit of 3 report 3. The count is set even when no details buffer is given.
  const int count = std::min(static_cast<int>(score.details.size()), std::max(maxDetails, 0));
  entry->detailCount = count;
  if (details) std::copy(score.details.begin(), score.details.begin() + count, details);
  return true;
}

}  // namespace online

namespace online {

namespace {

}  // namespace

CallHandle FakeService::RequestLobbyList() {
  int count = -1;
  // Taken before the refusal check, so a refused request uses up its filters too and they do not
  // carry over to the next one.
  const std::vector<LobbyFilter> filters = TakeListFilters(&count);
  // Because of the short circuit, a call made while signed out leaves a pending refusal in place.
  if (!m_started || std::exchange(m_refuseLobbyCall, false)) return 0;
  // The list can be read by index at once, before the answer is delivered.
  m_listed = m_hub.Lobbies().List(m_userId, filters, count, [this](std::uint64_t a,
                                                                   std::uint64_t b) {
    return m_hub.AreFriends(a, b);
  });
  const CallHandle call = m_hub.NextCall();
  Callback answer = callResult(CallbackKind::LobbyMatchList, call);
  answer.values[0] = static_cast<std::int32_t>(m_listed.size());
  m_callbacks.Push(answer);
  return call;
}

CallHandle FakeService::CreateLobby(int type, int maxMembers) {
  if (!m_started || std::exchange(m_refuseLobbyCall, false)) return 0;
  const CallHandle call = m_hub.NextCall();
  Callback answer = callResult(CallbackKind::LobbyCreated, call);
  // The forced result is used once, and the handle stays 0 because no lobby is made.
  if (m_createFailure != 0) {
    answer.result = std::exchange(m_createFailure, 0);
  } else {
    answer.result = 1;
    answer.handle = m_hub.Lobbies().Create(m_userId, type, maxMembers);
  }
  m_callbacks.Push(answer);
  return call;
}

CallHandle FakeService::JoinLobby(std::uint64_t lobby) {
  if (!m_started || std::exchange(m_refuseLobbyCall, false)) return 0;
  const CallHandle call = m_hub.NextCall();
  Callback answer = callResult(CallbackKind::LobbyEntered, call);
  answer.handle = lobby;
  answer.result = m_hub.Lobbies().Join(lobby, m_userId);
  // Pushed before TellLobbies, so the answer to the join stays ahead of anything that call queues
  // for this client.
  m_callbacks.Push(answer);
  m_hub.TellLobbies();
  return call;
}

void FakeService::LeaveLobby(std::uint64_t lobby) {
  if (!m_started) return;
  m_hub.Lobbies().Leave(lobby, m_userId);
  m_hub.TellLobbies();
}

bool FakeService::SetLobbyData(std::uint64_t lobby, const char* key, const char* value) {
  if (!m_started || !key || !value) return false;
  const bool set = m_hub.Lobbies().SetData(lobby, m_userId, key, value);
  m_hub.TellLobbies();
  return set;
}

void FakeService::SetLobbyMemberData(std::uint64_t lobby, const char* key, const char* value) {
  if (!m_started || !key || !value) return;
  m_hub.Lobbies().SetMemberData(lobby, m_userId, key, value);
  m_hub.TellLobbies();
}

bool FakeService::RequestLobbyData(std::uint64_t lobby) {
  if (!VisibleLobby(lobby)) return false;
  Callback answer;
  answer.kind = CallbackKind::LobbyDataUpdate;
  // The lobby's id goes into both handle and userId, and call stays 0 because this is a notice.
  answer.handle = lobby;
  answer.userId = lobby;
  m_callbacks.Push(answer);
  return true;
}

bool FakeService::SendLobbyChatMsg(std::uint64_t lobby, const void* body, int size) {
  // An empty message is allowed, and the body is taken by size, so zero bytes inside it are kept.
  if (!m_started || !body || size < 0) return false;
  const int chat = m_hub.Lobbies().AddChat(
      lobby, m_userId, std::string(static_cast<const char*>(body), static_cast<std::size_t>(size)));
  m_hub.TellLobbies();
  return chat != 0;
}

}  // namespace online

namespace online {

void FakeService::RegisterPeerEndpoint(std::uint16_t port) {
  if (m_started) m_hub.m_peerPorts[m_userId] = port;
}

int FakeService::QueryPeer(std::uint64_t peer, PeerEndpoint* endpoint) {
  auto it = m_hub.m_peerPorts.find(peer);
  // Both conditions must hold: the peer has registered a port and is a friend of this user.
  if (!m_started || it == m_hub.m_peerPorts.end() || !m_hub.AreFriends(m_userId, peer))
    return kPeerUnreachable;
  if (endpoint) {
    // The loopback address in host order, since the fake's peers share one machine.
    endpoint->address = 0x7F000001;
    endpoint->port = it->second;
    // The same key for both ends of the pair.
    const std::uint64_t low = std::min(peer, m_userId), high = std::max(peer, m_userId);
    // Sorting the ids makes the inputs the same from either side: for users 3 and 7 both ends use
    // the label "link 7" with the number 3. Putting the caller's own id first would give each end
    // a different key.
    const Secret key = deriveSecret(m_hub.GetTicketKey().bytes, kTicketKeySize,
                                    "link " + std::to_string(high), low);
    std::memcpy(endpoint->key, key.bytes, sizeof endpoint->key);
  }
  return kPeerKnown;
}

}  // namespace online
