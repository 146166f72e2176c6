/*
 * Collects the filters of one lobby-list request and answers lobby queries from whatever
 * VisibleLobby returns. A derived client calls TakeListFilters when it makes the request and fills
 * m_listed with the answer, which GetLobbyByIndex then reads. The other queries look the lobby up
 * afresh on each call, and an unseen lobby, unknown key or bad index gives 0 or an empty string.
 */
#include "platform/online/ClientService.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace online {

void ClientService::AddLobbyListStringFilter(const char* key, const char* value,
                                             int comparison) {
  LobbyFilter filter;
  // A null key or value becomes empty text, so the filter stays in the list instead of being
  // dropped.
  filter.key = key ? key : "";
  filter.text = value ? value : "";
  filter.comparison = comparison;
  m_filters.push_back(std::move(filter));
}

void ClientService::AddLobbyListNumericalFilter(const char* key, int value, int comparison) {
  LobbyFilter filter;
  filter.key = key ? key : "";
  filter.numeric = true;
  filter.value = value;
  filter.comparison = comparison;
  m_filters.push_back(std::move(filter));
}

std::vector<LobbyFilter> ClientService::TakeListFilters(int* count) {
  if (count) *count = m_listCount;
  // The count goes back to -1, its value when no result limit was added, so a limit holds for one
  // request.
  m_listCount = -1;
  std::vector<LobbyFilter> filters;
  filters.swap(m_filters);
  return filters;
}

std::uint64_t ClientService::GetLobbyByIndex(int index) {
  if (index < 0 || index >= static_cast<int>(m_listed.size())) return 0;
  return m_listed[static_cast<std::size_t>(index)];
}

int ClientService::GetNumLobbyMembers(std::uint64_t lobby) {
  const LobbyRegistry::Lobby* found = VisibleLobby(lobby);
  return found ? static_cast<int>(found->members.size()) : 0;
}

std::uint64_t ClientService::GetLobbyMemberByIndex(std::uint64_t lobby, int index) {
  const LobbyRegistry::Lobby* found = VisibleLobby(lobby);
  if (!found || index < 0 || index >= static_cast<int>(found->members.size())) return 0;
  return found->members[static_cast<std::size_t>(index)];
}

int ClientService::GetLobbyMemberLimit(std::uint64_t lobby) {
  const LobbyRegistry::Lobby* found = VisibleLobby(lobby);
  return found ? found->maxMembers : 0;
}

std::uint64_t ClientService::GetLobbyOwner(std::uint64_t lobby) {
  const LobbyRegistry::Lobby* found = VisibleLobby(lobby);
  return found ? found->owner : 0;
}

const char* ClientService::GetLobbyData(std::uint64_t lobby, const char* key) {
  // Both data getters return a pointer into m_lobbyText, so the next call to either overwrites it;
  // a caller must copy text it wants to keep.
  m_lobbyText.clear();
  const LobbyRegistry::Lobby* found = key ? VisibleLobby(lobby) : nullptr;
  if (found) {
    auto it = found->data.find(key);
    if (it != found->data.end()) m_lobbyText = it->second;
  }
  return m_lobbyText.c_str();
}

const char* ClientService::GetLobbyMemberData(std::uint64_t lobby, std::uint64_t member,
                                              const char* key) {
  m_lobbyText.clear();
  const LobbyRegistry::Lobby* found = key ? VisibleLobby(lobby) : nullptr;
  if (!found) return m_lobbyText.c_str();
  auto data = found->memberData.find(member);
  if (data == found->memberData.end()) return m_lobbyText.c_str();
  auto it = data->second.find(key);
  if (it != data->second.end()) m_lobbyText = it->second;
  return m_lobbyText.c_str();
}

int ClientService::GetLobbyChatEntry(std::uint64_t lobby, int chatId, std::uint64_t* sender,
                                     void* buffer, int capacity) {
  // Cleared before any check, so a failed lookup reports sender 0 along with size 0.
  if (sender) *sender = 0;
  const LobbyRegistry::Lobby* found = VisibleLobby(lobby);
  if (!found || !buffer || capacity <= 0) return 0;
  for (const LobbyRegistry::Chat& chat : found->chats) {
    if (chat.id != chatId) continue;
    if (sender) *sender = chat.sender;
    // A longer message is cut to capacity and no terminator is added: a 300-byte body read into
    // 256 bytes returns 256.
    const std::size_t size = std::min(chat.body.size(), static_cast<std::size_t>(capacity));
    std::memcpy(buffer, chat.body.data(), size);
    return static_cast<int>(size);
  }
  return 0;
}

}  // namespace online
