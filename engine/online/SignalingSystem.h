// qvl::SignalingSystem_c: where a peer's link is. QueryPeer answers 2 with
// the peer's IPv4 endpoint and link key, 3 when the peer cannot be reached,
// anything else while it waits. qvl::QVLSignallingSystem_c reaches nobody;
// qvl::ServiceSignallingSystem_c asks our online service, which knows each
// user's registered port and hands out a link key per pair.
#pragma once

#include <cstdint>

#include "engine/core/string/NetworkUserId.h"
#include "platform/online/Service.h"

namespace qvl {

struct P2PPeerAddress_s {
  std::uint32_t address = 0;
  std::uint16_t port = 0;
  std::uint8_t key[::online::PeerEndpoint::kKeySize] = {};
};

class SignalingSystem_c {
 public:
  static constexpr std::int32_t kKnown = 2;
  static constexpr std::int32_t kUnreachable = 3;

  virtual ~SignalingSystem_c() = default;
  virtual std::int32_t QueryPeer(const NetworkUserId_s& peer, P2PPeerAddress_s* address) = 0;
  virtual void CancelPeer(const NetworkUserId_s& peer) = 0;
};

class QVLSignallingSystem_c : public SignalingSystem_c {
 public:
  QVLSignallingSystem_c(const NetworkUserId_s&, std::int32_t) {}
  std::int32_t QueryPeer(const NetworkUserId_s&, P2PPeerAddress_s*) override {
    return kUnreachable;
  }
  void CancelPeer(const NetworkUserId_s&) override {}
};

class ServiceSignallingSystem_c : public SignalingSystem_c {
 public:
  // Registers the local port with the service.
  ServiceSignallingSystem_c(::online::Service& service, std::uint16_t port);
  std::int32_t QueryPeer(const NetworkUserId_s& peer, P2PPeerAddress_s* address) override;
  void CancelPeer(const NetworkUserId_s& peer) override;

 private:
  ::online::Service& m_service;
};

}  // namespace qvl
