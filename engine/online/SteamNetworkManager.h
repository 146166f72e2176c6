// qvl::NetworkManager_c and qvl::SteamNetworkManager_c: the network manager
// of the online service the program chose at start-up. On the offline
// service starting fails, the manager stays offline and offers no voice.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/thread/EngineSystem.h"
#include "engine/online/Talker.h"
#include "platform/online/Service.h"

namespace qvl {

class NetworkManager_c : public TEngineSystem_c<NetworkManager_c> {
 public:
  // Connects to the service; false (and offline) when it cannot.
  virtual bool Start() = 0;
  bool IsOffline() const { return m_offline; }
  bool OffersVoice() const { return m_voice != nullptr; }
  // The voice service, or null when the manager offers no voice.
  VoiceService_c* GetVoiceService() const { return m_voice; }
  // The store's current game language, empty when the store is unavailable.
  virtual const char* GetStoreLanguage() const = 0;
  // The online service the manager runs on, null when it has none.
  virtual ::online::Service* GetService() const { return nullptr; }

  // Ticket-request settings given at start-up.
  void SetTicketRequest(std::int32_t mode, const char* guard);

 protected:
  NetworkManager_c() = default;
  bool m_offline = true;
  VoiceService_c* m_voice = nullptr;
  std::int32_t m_ticketMode = 0;
  char m_ticketGuard[10] = {};
};

class SteamNetworkManager_c : public NetworkManager_c {
 public:
  // Creates and registers the manager (per frame) over the service, which it
  // takes (not null).
  static SteamNetworkManager_c* Create(::online::Service* service);

  bool Start() override;
  const char* GetStoreLanguage() const override;
  ::online::Service* GetService() const override { return m_service.get(); }

 private:
  explicit SteamNetworkManager_c(::online::Service* service) : m_service(service) {}
  std::unique_ptr<::online::Service> m_service;
};

}  // namespace qvl
