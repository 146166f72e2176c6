// qvl::P2PQosManager_c: keeps peer links alive. It answers "NetworkPing"
// messages by noting when the peer was last heard (the time its datagram
// came), pings every connected peer when more than 2 s passed since its
// last ping and marks a peer silent for more than 8 s as timed out. The ping
// handler is shared: the first QoS manager registers it and the last one
// gone removes it, so that several managers can live side by side.
#pragma once

#include <cstdint>

#include "engine/online/P2PHandlerTable.h"

namespace qvl {

class P2PConnectionManager_c;
class P2PConnectionImpl_c;

class P2PQosManager_c {
 public:
  static constexpr std::uint32_t kPingPeriodMs = 2000;
  static constexpr std::uint32_t kSilenceLimitMs = 8000;

  explicit P2PQosManager_c(P2PConnectionManager_c& manager);
  ~P2PQosManager_c();
  P2PQosManager_c(const P2PQosManager_c&) = delete;
  P2PQosManager_c& operator=(const P2PQosManager_c&) = delete;

  void Update(P2PConnectionImpl_c& connection, std::uint32_t now);

 private:
  P2PConnectionManager_c& m_manager;
};

}  // namespace qvl
