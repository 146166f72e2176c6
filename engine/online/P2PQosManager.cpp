/*
 * Pings connected peers and marks silent ones. Pings leave through the manager's SendDatagram;
 * those received reach one shared listener through the handler table, which stamps the connection
 * that Update later checks.
 */
#include "engine/online/P2PQosManager.h"

#include "engine/online/P2PConnectionManager.h"

namespace qvl {

namespace {

// Notes that the ping's sender was heard when its datagram came.
struct PingListener {
  void OnPing(P2PMessageRecvData_s* data) {
    if (auto* connection = static_cast<P2PConnectionImpl_c*>(data->connection)) {
      connection->m_lastHeard = connection->m_receivedAt;
      ++connection->m_pingsHeard;
    }
  }
};
PingListener g_pingListener;
int g_qosManagers = 0;

}  // namespace

P2PQosManager_c::P2PQosManager_c(P2PConnectionManager_c& manager) : m_manager(manager) {
  if (g_qosManagers++ == 0)
    registerP2PMessageHandler(P2PMessage_s::kPingType,
                              new CallbackClassP1<PingListener>(&g_pingListener,
                                                                &PingListener::OnPing));
}

P2PQosManager_c::~P2PQosManager_c() {
  if (--g_qosManagers == 0) unregisterP2PMessageHandler(P2PMessage_s::kPingType);
}

void P2PQosManager_c::Update(P2PConnectionImpl_c& connection, std::uint32_t now) {
  // Unsigned subtraction survives the clock's wrap: 500 after 4294966296 gives 1500, so no ping is
  // due yet.
  if (now - connection.m_lastPingSent > kPingPeriodMs) {
    connection.m_lastPingSent = now;
    P2PMessage_s ping;
    ping.type = P2PMessage_s::kPingType;
    ping.length = P2PMessage_s::kHeaderSize;
    std::uint8_t bytes[P2PMessage_s::kHeaderSize] = {};
    // Big-endian type and length; sequence and mode 0.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(ping.type >> (24 - 8 * i));
    // The length 12 fits the low byte, so byte 4 stays 0.
    bytes[5] = P2PMessage_s::kHeaderSize;
    m_manager.SendDatagram(&connection, bytes, sizeof bytes);
  }
  // Only marks the link; the connection manager removes it in the same Update.
  if (now - connection.m_lastHeard > kSilenceLimitMs) connection.m_timedOut = 1;
}

}  // namespace qvl
