// online::ClientService: what the in-process fake and the loopback client of
// our service share: the queue of callbacks RunCallbacks delivers, the
// filters of the next lobby-list request, the last list answer, and the
// lobby queries, answered from the lobbies the client can see (its
// VisibleLobby).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/online/CallbackQueue.h"
#include "platform/online/LobbyRegistry.h"
#include "platform/online/OfflineService.h"

namespace online {

class ClientService : public OfflineService {
 public:
  void AddListener(CallbackListener* listener) override { m_callbacks.AddListener(listener); }
  void RemoveListener(CallbackListener* listener) override {
    m_callbacks.RemoveListener(listener);
  }

  void AddLobbyListStringFilter(const char* key, const char* value, int comparison) override;
  void AddLobbyListNumericalFilter(const char* key, int value, int comparison) override;
  void AddLobbyListResultCountFilter(int count) override { m_listCount = count; }
  std::uint64_t GetLobbyByIndex(int index) override;
  int GetNumLobbyMembers(std::uint64_t lobby) override;
  std::uint64_t GetLobbyMemberByIndex(std::uint64_t lobby, int index) override;
  int GetLobbyMemberLimit(std::uint64_t lobby) override;
  std::uint64_t GetLobbyOwner(std::uint64_t lobby) override;
  const char* GetLobbyData(std::uint64_t lobby, const char* key) override;
  const char* GetLobbyMemberData(std::uint64_t lobby, std::uint64_t member,
                                 const char* key) override;
  int GetLobbyChatEntry(std::uint64_t lobby, int chatId, std::uint64_t* sender, void* buffer,
                        int capacity) override;

 protected:
  // The lobby as this client sees it; null when it sees none such.
  virtual const LobbyRegistry::Lobby* VisibleLobby(std::uint64_t lobby) const = 0;
  // The filters and the result count since the last list request, which
  // start afresh.
  std::vector<LobbyFilter> TakeListFilters(int* count);

  CallbackQueue m_callbacks;
  // The lobbies of the last list answer, in order.
  std::vector<std::uint64_t> m_listed;

 private:
  std::vector<LobbyFilter> m_filters;
  int m_listCount = -1;
  std::string m_lobbyText;
};

}  // namespace online
