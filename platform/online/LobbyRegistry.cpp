/*
 * Holds lobbies in a map by id and applies the rules for entering, leaving, writing data and
 * chatting. Each operation looks the lobby up, checks the caller's right to act, changes the lobby
 * and then calls Tell, which stores a notice with the members of that moment as recipients. The
 * notices pile up in m_notices until the owner of the registry calls TakeNotices and delivers
 * them. Nothing here locks, so calls must come from one thread or be serialised by the caller.
 */
#include "platform/online/LobbyRegistry.h"

#include <algorithm>
#include <cstdlib>

#include "platform/online/Callback.h"
#include "platform/online/Service.h"

namespace online {

namespace {

// Lobby ids carry a mark of their own in the high bits, so that no lobby id
// is ever a user id.
constexpr std::uint64_t kLobbyIdMark = 0x0186000000000000ull;

// Takes the sign of the lobby's value against the filter's. An unknown comparison falls to the
// default and is treated as equality.
bool compare(int order, int comparison) {
  switch (comparison) {
    case kLobbyAtMost:
      return order <= 0;
    case kLobbyLess:
      return order < 0;
    case kLobbyGreater:
      return order > 0;
    case kLobbyAtLeast:
      return order >= 0;
    case kLobbyNotEqual:
      return order != 0;
    default:
      return order == 0;
  }
}

bool passes(const LobbyRegistry::Lobby& lobby, const LobbyFilter& filter) {
  auto it = lobby.data.find(filter.key);
  // A lobby without the key fails the filter whatever the comparison, even kLobbyNotEqual.
  if (it == lobby.data.end()) return false;
  if (filter.numeric) {
    // Text that does not start with a number reads as 0. A stored "12" against a filter value of
    // 10 gives order 1, which passes kLobbyGreater, kLobbyAtLeast and kLobbyNotEqual.
    const long long value = std::strtoll(it->second.c_str(), nullptr, 10);
    const int order = value < filter.value ? -1 : value > filter.value ? 1 : 0;
    return compare(order, filter.comparison);
  }
  const int order = it->second.compare(filter.text);
  return compare(order < 0 ? -1 : order > 0 ? 1 : 0, filter.comparison);
}

}  // namespace

std::uint64_t LobbyRegistry::Create(std::uint64_t user, int type, int maxMembers) {
  Lobby lobby;
  // The counter fills the low bits under the mark, so the first lobby is 0x0186000000000001 and
  // ids rise in order of creation.
  lobby.id = kLobbyIdMark | m_nextLobby++;
  lobby.owner = user;
  lobby.type = std::clamp(type, 0, 3);
  // The owner takes a place at once, so the limit is at least 1: a request for 0 gives 1, and one
  // for 1000 gives 250.
  lobby.maxMembers = std::clamp(maxMembers, 1, kMemberLimit);
  lobby.members.push_back(user);
  const std::uint64_t id = lobby.id;
  m_lobbies.emplace(id, std::move(lobby));
  return id;
}

int LobbyRegistry::Join(std::uint64_t id, std::uint64_t user) {
  Lobby* lobby = FindLobby(id);
  if (!lobby) return kLobbyMissing;
  // Tested before the limit, so a member who joins again is accepted even in a full lobby, with no
  // second entry and no notice.
  if (IsMember(id, user)) return kLobbyEntered;
  if (static_cast<int>(lobby->members.size()) >= lobby->maxMembers) return kLobbyFull;
  // The members already there hear of it; the new one has its entry answer.
  Tell(Notice::MemberChange, *lobby, user, kLobbyMemberEntered);
  lobby->members.push_back(user);
  return kLobbyEntered;
}

bool LobbyRegistry::Leave(std::uint64_t id, std::uint64_t user) {
  Lobby* lobby = FindLobby(id);
  if (!lobby || !IsMember(id, user)) return false;
  lobby->members.erase(std::find(lobby->members.begin(), lobby->members.end(), user));
  lobby->memberData.erase(user);
  if (lobby->members.empty()) {
    // Erasing frees the object lobby points to, so the function must return here; nobody is left
    // to tell.
    m_lobbies.erase(id);
    return true;
  }
  // Members stand in order of arrival: when owner 7 leaves 7, 9, 12, ownership goes to 9.
  if (lobby->owner == user) lobby->owner = lobby->members.front();
  // Sent after the erase, so the one who left is not among the recipients.
  Tell(Notice::MemberChange, *lobby, user, kLobbyMemberLeft);
  return true;
}

void LobbyRegistry::LeaveAll(std::uint64_t user) {
  // The ids are gathered first because Leave may erase a lobby from m_lobbies, which would
  // invalidate the loop's iterator.
  std::vector<std::uint64_t> joined;
  for (const auto& [id, lobby] : m_lobbies) {
    if (IsMember(id, user)) joined.push_back(id);
  }
  for (std::uint64_t id : joined) Leave(id, user);
}

bool LobbyRegistry::SetData(std::uint64_t id, std::uint64_t user, const std::string& key,
                            const std::string& value) {
  Lobby* lobby = FindLobby(id);
  if (!lobby || lobby->owner != user || key.empty() || key.size() > kKeyLimit ||
      value.size() > kValueLimit)
    return false;
  std::string& slot = lobby->data[key];
  // The total can only be measured with the new value in place, so the old one is kept to be put
  // back when the lobby grows past the limit.
  const std::string old = slot;
  slot = value;
  if (Bytes(*lobby) > kLobbyBytesLimit) {
    slot = old;
    return false;
  }
  // The lobby's own id in the user field marks this as lobby data; SetMemberData puts the member's
  // id there.
  Tell(Notice::DataUpdate, *lobby, id, 0);
  return true;
}

bool LobbyRegistry::SetMemberData(std::uint64_t id, std::uint64_t user, const std::string& key,
                                  const std::string& value) {
  Lobby* lobby = FindLobby(id);
  if (!lobby || !IsMember(id, user) || key.empty() || key.size() > kKeyLimit ||
      value.size() > kValueLimit)
    return false;
  std::string& slot = lobby->memberData[user][key];
  const std::string old = slot;
  slot = value;
  if (Bytes(*lobby) > kLobbyBytesLimit) {
    slot = old;
    return false;
  }
  Tell(Notice::DataUpdate, *lobby, user, 0);
  return true;
}

int LobbyRegistry::AddChat(std::uint64_t id, std::uint64_t user, const std::string& body) {
  Lobby* lobby = FindLobby(id);
  if (!lobby || !IsMember(id, user) || body.size() > kChatLimit) return 0;
  Chat chat;
  // Chat ids count from 1 within each lobby, which leaves 0 free as the answer for a refusal.
  chat.id = lobby->nextChat++;
  chat.sender = user;
  chat.body = body;
  lobby->chats.push_back(std::move(chat));
  while (lobby->chats.size() > kChatsKept) lobby->chats.pop_front();
  // Trimming takes from the front, so the back is still the message just added.
  Tell(Notice::ChatMessage, *lobby, user, static_cast<std::uint32_t>(lobby->chats.back().id));
  return lobby->chats.back().id;
}

std::vector<std::uint64_t> LobbyRegistry::List(std::uint64_t user,
                                               const std::vector<LobbyFilter>& filters, int count,
                                               const FriendTest& isFriend) const {
  std::vector<std::uint64_t> found;
  for (const auto& entry : m_lobbies) {
    // A named reference, not a structured binding: clang refuses to capture those in a lambda.
    const Lobby& lobby = entry.second;
    // A count of 0 ends the search at once with an empty list, while a negative one lifts the
    // limit.
    if (count >= 0 && static_cast<int>(found.size()) >= count) break;
    if (lobby.type == kLobbyPrivate) continue;
    // The owner sees its own friends-only lobby without the friend test. With an empty isFriend,
    // everyone else is shut out.
    if (lobby.type == kLobbyFriendsOnly && lobby.owner != user &&
        !(isFriend && isFriend(lobby.owner, user)))
      continue;
    if (std::all_of(filters.begin(), filters.end(),
                    [&lobby](const LobbyFilter& filter) { return passes(lobby, filter); }))
      found.push_back(entry.first);
  }
  return found;
}

const LobbyRegistry::Lobby* LobbyRegistry::Find(std::uint64_t lobby) const {
  auto it = m_lobbies.find(lobby);
  return it == m_lobbies.end() ? nullptr : &it->second;
}

bool LobbyRegistry::IsMember(std::uint64_t id, std::uint64_t user) const {
  const Lobby* lobby = Find(id);
  return lobby && std::find(lobby->members.begin(), lobby->members.end(), user) !=
                      lobby->members.end();
}

bool LobbyRegistry::ShareLobby(std::uint64_t a, std::uint64_t b) const {
  // Both must be in the same lobby; for a equal to b this asks whether the user is in any lobby.
  return std::any_of(m_lobbies.begin(), m_lobbies.end(), [this, a, b](const auto& entry) {
    return IsMember(entry.first, a) && IsMember(entry.first, b);
  });
}

std::vector<LobbyRegistry::Notice> LobbyRegistry::TakeNotices() {
  std::vector<Notice> notices;
  notices.swap(m_notices);
  return notices;
}

LobbyRegistry::Lobby* LobbyRegistry::FindLobby(std::uint64_t lobby) {
  auto it = m_lobbies.find(lobby);
  return it == m_lobbies.end() ? nullptr : &it->second;
}

std::size_t LobbyRegistry::Bytes(const Lobby& lobby) const {
  std::size_t bytes = 0;
  // Each entry also costs the two lengths it travels with.
  for (const auto& [key, value] : lobby.data) bytes += key.size() + value.size() + 4;
  for (const auto& [member, data] : lobby.memberData) {
    for (const auto& [key, value] : data) bytes += key.size() + value.size() + 4;
  }
  return bytes;
}

void LobbyRegistry::Tell(Notice::Kind kind, const Lobby& lobby, std::uint64_t user,
                         std::uint32_t value) {
  Notice notice;
  notice.kind = kind;
  notice.lobby = lobby.id;
  notice.user = user;
  notice.value = value;
  // A copy of the list, so members who come or go before the notice is taken do not change who
  // hears of it.
  notice.to = lobby.members;
  m_notices.push_back(std::move(notice));
}

}  // namespace online
