/*
 * Keeps an in-memory world of users, leaderboards and lobbies and turns changes to it into
 * callbacks on the attached clients. A change to a user goes through Find, is stored first, and is
 * then passed to TellFriends, which chooses the online clients by the changed user's friend list.
 * Lobby changes take a slower path: the registry collects notices, and clients hear nothing until
 * TellLobbies drains them.
 */
#include "platform/online/FakeServiceHub.h"

#include <algorithm>

#include "platform/online/FakeService.h"

namespace online {

FakeServiceHub::FakeServiceHub() {
  // A fixed key: the fake's world is the same on every run.
  for (std::size_t i = 0; i < kTicketKeySize; ++i)
    m_ticketKey.bytes[i] = static_cast<std::uint8_t>(0xA5 ^ i);
}

// Adding a known id again renames the user and sets the current achievements back to false, but
// keeps its friends, state and game.
void FakeServiceHub::AddUser(std::uint64_t id, const std::string& name) {
  User& user = m_users[id];
  user.name = name;
  for (const std::string& achievement : m_achievementNames) user.achievements[achievement] = false;
}

void FakeServiceHub::MakeFriends(std::uint64_t a, std::uint64_t b) {
  User* first = Find(a);
  User* second = Find(b);
  // Both users must exist before either list is touched, so a friendship is always entered on both
  // sides or on neither.
  if (!first || !second || a == b) return;
  if (std::find(first->friends.begin(), first->friends.end(), b) == first->friends.end())
    first->friends.push_back(b);
  if (std::find(second->friends.begin(), second->friends.end(), a) == second->friends.end())
    second->friends.push_back(a);
}

void FakeServiceHub::SetPersonaState(std::uint64_t id, int state) {
  User* user = Find(id);
  if (!user || user->personaState == state) return;
  // Read before the state is overwritten. State 0 counts as offline, so 0 to 1 adds
  // kPersonaComeOnline, 2 to 0 adds kPersonaGoneOffline, and 1 to 3 sends kPersonaStatus alone.
  const bool cameOnline = user->personaState == 0;
  user->personaState = state;
  std::uint32_t flags = kPersonaStatus;
  if (state == 0) flags |= kPersonaGoneOffline;
  if (cameOnline) flags |= kPersonaComeOnline;
  TellFriends(id, flags, false);
}

void FakeServiceHub::SetGamePlayed(std::uint64_t id, std::uint64_t gameId) {
  User* user = Find(id);
  if (!user || user->gamePlayed == gameId) return;
  user->gamePlayed = gameId;
  TellFriends(id, kPersonaGamePlayed, false);
}

void FakeServiceHub::SetPersonaName(std::uint64_t id, const std::string& name) {
  User* user = Find(id);
  if (!user) return;
  user->name = name;
  TellFriends(id, kPersonaName, true);
}

void FakeServiceHub::AnswerUnknown(std::uint64_t id, int times) {
  if (User* user = Find(id)) user->unknownAnswers = times;
}

void FakeServiceHub::SetAchievementNames(const std::vector<std::string>& names) {
  m_achievementNames = names;
  for (auto& [id, user] : m_users) {
    // emplace leaves an existing entry alone, so an achievement already earned survives a new list
    // of names.
    for (const std::string& name : names) user.achievements.emplace(name, false);
  }
}

void FakeServiceHub::AddLeaderboard(const std::string& name) {
  for (const Leaderboard& board : m_leaderboards) {
    // A second board of the same name would be hidden behind the first in GetScores, which stops
    // at the first match.
    if (board.name == name) return;
  }
  m_leaderboards.push_back({name, {}});
}

std::vector<FakeServiceHub::Score> FakeServiceHub::GetScores(const std::string& name) const {
  for (const Leaderboard& board : m_leaderboards) {
    if (board.name == name) return board.scores;
  }
  return {};
}

FakeServiceHub::User* FakeServiceHub::Find(std::uint64_t id) {
  auto it = m_users.find(id);
  return it == m_users.end() ? nullptr : &it->second;
}

void FakeServiceHub::Detach(FakeService* client) {
  m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), client), m_clients.end());
}

void FakeServiceHub::TellFriends(std::uint64_t id, std::uint32_t flags, bool alsoSelf) {
  const User* user = Find(id);
  if (!user) return;
  Callback change;
  change.kind = CallbackKind::PersonaStateChange;
  change.userId = id;
  change.flags = flags;
  // Inject runs while m_clients is being walked, so nothing it triggers may attach or detach a
  // client.
  for (FakeService* client : m_clients) {
    if (!client->IsOnline()) continue;
    const std::uint64_t self = client->GetLocalUserId();
    const bool isFriend =
        std::find(user->friends.begin(), user->friends.end(), self) != user->friends.end();
    if (isFriend || (alsoSelf && self == id)) client->Inject(change);
  }
}

bool FakeServiceHub::AreFriends(std::uint64_t a, std::uint64_t b) {
  const User* user = Find(a);
  return user && std::find(user->friends.begin(), user->friends.end(), b) != user->friends.end();
}

void FakeServiceHub::TellLobbies() {
  // TakeNotices empties the registry's list, so a notice is handled once; a recipient that is
  // offline now does not get it later.
  for (const LobbyRegistry::Notice& notice : m_lobbies.TakeNotices()) {
    Callback told;
    told.handle = notice.lobby;
    told.userId = notice.user;
    switch (notice.kind) {
      case LobbyRegistry::Notice::DataUpdate:
        told.kind = CallbackKind::LobbyDataUpdate;
        break;
      case LobbyRegistry::Notice::MemberChange:
        told.kind = CallbackKind::LobbyChatUpdate;
        told.flags = notice.value;
        break;
      case LobbyRegistry::Notice::ChatMessage:
        told.kind = CallbackKind::LobbyChatMessage;
        told.values[0] = static_cast<std::int32_t>(notice.value);
        break;
    }
    for (FakeService* client : m_clients) {
      if (client->IsOnline() && std::find(notice.to.begin(), notice.to.end(),
                                          client->GetLocalUserId()) != notice.to.end())
        client->Inject(told);
    }
  }
}

void FakeServiceHub::Sort(Leaderboard& board) {
  // Scores 50, 70 and 50 with orders 1, 2 and 3 end up ranked 2, 1 and 3. Equal scores get
  // different ranks, since order decides between them.
  std::stable_sort(board.scores.begin(), board.scores.end(), [](const Score& a, const Score& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.order < b.order;
  });
  std::int32_t rank = 1;
  for (Score& score : board.scores) score.rank = rank++;
}

}  // namespace online
