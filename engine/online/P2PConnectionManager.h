// qvl::P2PConnectionManager_c: direct links to other users over UDP carrying
// small typed messages. qvl::P2PConnectionManagerImpl_c packs queued
// messages into datagrams of at most 1099 bytes of messages (plus the link's
// authentication), delivers received ones at once, in arrival order or in
// sequence order to the handler of their type, asks the signalling system
// where a connecting peer is, and drops peers that time out or that no
// client holds any more. It reads at most 64 datagrams per update and never
// blocks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/memory/RefCounted.h"
#include "engine/online/P2PConnection.h"
#include "engine/online/P2PQosManager.h"
#include "engine/online/SignalingSystem.h"
#include "platform/online/DatagramSocket.h"

namespace qvl {

class P2PConnectionManager_c {
 public:
  virtual ~P2PConnectionManager_c() = default;
  // The connection to the peer, made (connecting) when there is none and a
  // signalling system exists; null otherwise. The reference is the caller's.
  virtual RefPtr_c<P2PConnection_c> GetConnection(const NetworkUserId_s& peer) = 0;
  // Queues a copy on a connected connection; false for a message that is
  // not connected, shorter than its header or longer than 1099 bytes.
  virtual bool Send(RefPtr_c<P2PConnection_c> connection, const P2PMessage_s& message) = 0;
  virtual void Update() = 0;
  virtual std::int32_t SendDatagram(P2PConnection_c* connection, const std::uint8_t* bytes,
                                    std::int32_t length) = 0;
};

// Where the socket listens: the port (0: any free one) and the IPv4 address
// ("" or "0.0.0.0": every interface).
struct P2PEndpoint_s {
  static constexpr std::uint16_t kDefaultPort = 3658;
  std::uint16_t port = kDefaultPort;
  std::string bind;
};

class P2PConnectionManagerImpl_c : public P2PConnectionManager_c {
 public:
  static constexpr std::int32_t kOpenSocket = 1;
  static constexpr int kDatagramsPerUpdate = 64;

  using Clock_t = std::function<std::uint32_t()>;
  // Makes the signalling system once the socket's port is known.
  using SignallingFactory_t =
      std::function<SignalingSystem_c*(const NetworkUserId_s& local, std::uint16_t port)>;

  // Opens the socket when bit 0 of the mode is set.
  P2PConnectionManagerImpl_c(const NetworkUserId_s& localUser, std::int32_t mode,
                             const P2PEndpoint_s& endpoint, const SignallingFactory_t& signalling);
  ~P2PConnectionManagerImpl_c() override;

  RefPtr_c<P2PConnection_c> GetConnection(const NetworkUserId_s& peer) override;
  bool Send(RefPtr_c<P2PConnection_c> connection, const P2PMessage_s& message) override;
  void Update() override;
  std::int32_t SendDatagram(P2PConnection_c* connection, const std::uint8_t* bytes,
                            std::int32_t length) override;

  // Reads one datagram from the connection's peer: dropped unless its
  // trailer authenticates it; its messages are read up to the first that
  // does not fit. The buffer's headers are turned to host order in place.
  // receivedAt is the update's time, recorded as the datagram's arrival.
  void ReadDatagram(P2PConnectionImpl_c& connection, std::uint8_t* datagram, std::size_t size,
                    std::uint32_t receivedAt);

  // The port the socket is bound to; 0 without one.
  std::uint16_t GetPort() const { return m_socket.GetPort(); }
  bool HasSocket() const { return m_socket.IsOpen(); }
  std::size_t GetConnectionCount() const { return m_connections.size(); }
  // Milliseconds of the engine's tick source unless a test gives its own.
  void SetClock(Clock_t clock) { m_clock = std::move(clock); }

 private:
  void OpenSocket(const P2PEndpoint_s& endpoint);
  void Remove(P2PConnectionImpl_c* connection);
  void Flush(P2PConnectionImpl_c& connection);
  void Receive(std::uint32_t now);
  void Deliver(P2PConnectionImpl_c& connection, const P2PMessage_s& message);
  void Dispatch(P2PConnectionImpl_c& connection);

  std::unique_ptr<SignalingSystem_c> m_signalling;
  std::vector<P2PConnectionImpl_c*> m_connections;
  std::int32_t m_port = P2PEndpoint_s::kDefaultPort;
  ::online::DatagramSocket m_socket;
  std::unique_ptr<P2PQosManager_c> m_qos;
  std::int32_t m_mode = 0;
  NetworkUserId_s m_localUser;
  Clock_t m_clock;
};

}  // namespace qvl
