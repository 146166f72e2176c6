#include "engine/online/SteamNetworkManager.h"

#include <cstring>

namespace qvl {

void NetworkManager_c::SetTicketRequest(std::int32_t mode, const char* guard) {
  m_ticketMode = mode;
  std::strncpy(m_ticketGuard, guard ? guard : "", sizeof m_ticketGuard - 1);
}

SteamNetworkManager_c* SteamNetworkManager_c::Create(::online::Service* service) {
  SteamNetworkManager_c* manager = new SteamNetworkManager_c(service);
  manager->Register(true);
  return manager;
}

bool SteamNetworkManager_c::Start() {
  m_offline = !m_service->Initialise();
  return !m_offline;
}

const char* SteamNetworkManager_c::GetStoreLanguage() const {
  return m_service->GetCurrentGameLanguage();
}

}  // namespace qvl
