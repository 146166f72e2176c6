/*
 * Passes the link manager's peer lookups to the online service, by Steam id. Construction
 * announces the local port, so it must already be known.
 */
#include "engine/online/SignalingSystem.h"

#include <cstring>

namespace qvl {

ServiceSignallingSystem_c::ServiceSignallingSystem_c(::online::Service& service,
                                                     std::uint16_t port)
    : m_service(service) {
  m_service.RegisterPeerEndpoint(port);
}

std::int32_t ServiceSignallingSystem_c::QueryPeer(const NetworkUserId_s& peer,
                                                  P2PPeerAddress_s* address) {
  const std::optional<std::uint64_t> id = peer.GetSteamId();
  // Without a Steam id there is nothing to ask for, and this answer makes the manager drop the
  // link.
  if (!id) return kUnreachable;
  ::online::PeerEndpoint endpoint;
  const int status = m_service.QueryPeer(*id, &endpoint);
  if (status == ::online::kPeerKnown && address) {
    address->address = endpoint.address;
    address->port = endpoint.port;
    std::memcpy(address->key, endpoint.key, sizeof address->key);
  }
  std::memset(endpoint.key, 0, sizeof endpoint.key);
  // Returned unchanged, so the service's status codes must agree with kKnown and kUnreachable.
  return status;
}

void ServiceSignallingSystem_c::CancelPeer(const NetworkUserId_s& peer) {
  if (const std::optional<std::uint64_t> id = peer.GetSteamId()) m_service.CancelPeer(*id);
}

}  // namespace qvl
