/*
 * Runs direct UDP links to other users, with Update as the step that drives them all. Send only
 * numbers and queues a copy; Flush later packs the copies, and SendDatagram seals and sends them.
 * On the way in, Receive matches a datagram to a link by its endpoint, ReadDatagram splits it, and
 * Deliver either calls the handler at once or queues the message for Dispatch. The connection list
 * holds raw pointers, each standing for one reference that Remove gives back. There is no locking,
 * so calls belong on one thread.
 */
#include "engine/online/P2PConnectionManager.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/online/P2PHandlerTable.h"
#include "engine/system/Engine.h"
#include "platform/os/DebugLog.h"

namespace qvl {

namespace {

// Without an engine the steady clock stands in. Either way the value is 32 bits of milliseconds
// and wraps after about 49.7 days, so times are compared by unsigned difference, not by size.
std::uint32_t engineMs() {
  if (Engine_c* engine = Engine_c::GetInstance()) return engine->GetTickCountMs();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

// Highest byte first: the value 12 in 2 bytes is shifted by 8, then by 0, and gives 00 0C.
void putBigEndian(std::uint8_t* at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * (bytes - 1 - i)));
}

// Undoes putBigEndian: 00 0C gives 0, then 0 << 8 | 12 = 12. More than 4 bytes would push the
// first ones out of the result.
std::uint32_t bigEndian(const std::uint8_t* at, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | at[i];
  return value;
}

// Whether s is one of the 32768 numbers after base (modulo 65536).
bool isAfter(std::uint16_t s, std::uint16_t base) {
  // The cast wraps the difference: 2 against base 65534 gives 4, so it is after; 65534 against
  // base 2 gives 65532, so it is not. Equal numbers give 0 and are not after.
  const auto distance = static_cast<std::uint16_t>(s - base);
  return distance >= 1 && distance <= 32768;
}

}  // namespace

P2PConnectionManagerImpl_c::P2PConnectionManagerImpl_c(const NetworkUserId_s& localUser,
                                                       std::int32_t mode,
                                                       const P2PEndpoint_s& endpoint,
                                                       const SignallingFactory_t& signalling)
    : m_port(endpoint.port), m_mode(mode), m_localUser(localUser), m_clock(&engineMs) {
  // The QoS manager only stores this reference now and first calls through it from Update, when
  // the object is complete.
  m_qos = std::make_unique<P2PQosManager_c>(*this);
  if (m_mode & kOpenSocket) OpenSocket(endpoint);
  // Comes after OpenSocket because the factory is told the port peers should reach. Without a
  // bound socket GetPort is 0 and the configured port is passed instead.
  if (signalling)
    m_signalling.reset(signalling(localUser, static_cast<std::uint16_t>(GetPort() ? GetPort()
                                                                                  : m_port)));
}

// Each Remove shortens the list by one, which ends the loop. The signalling system must outlive
// it, as Remove cancels each peer there. Clients that still hold a connection find it closed.
P2PConnectionManagerImpl_c::~P2PConnectionManagerImpl_c() {
  while (!m_connections.empty()) Remove(m_connections.back());
  m_signalling.reset();
}

// A failure is only logged: the manager goes on without a socket, SendDatagram then returns -1 and
// Receive returns at once.
void P2PConnectionManagerImpl_c::OpenSocket(const P2PEndpoint_s& endpoint) {
  const std::string bind = endpoint.bind == "0.0.0.0" ? "" : endpoint.bind;
  if (m_socket.Open(bind, endpoint.port)) {
    m_port = m_socket.GetPort();
  } else {
    os::debugLogLine("p2p: no peer-link socket on %s:%u", bind.c_str(), endpoint.port);
  }
}

// Remove takes closed connections off the list, so asking again for a dropped peer makes a fresh
// connection. A new one only starts connecting; later Updates look up its address.
RefPtr_c<P2PConnection_c> P2PConnectionManagerImpl_c::GetConnection(const NetworkUserId_s& peer) {
  for (P2PConnectionImpl_c* connection : m_connections) {
    if (connection->m_peer == peer) {
      connection->AddRefUnlocked();
      return RefPtr_c<P2PConnection_c>(connection);
    }
  }
  if (!m_signalling) return RefPtr_c<P2PConnection_c>();
  auto* connection = new P2PConnectionImpl_c;
  connection->m_peer = peer;
  connection->m_state = P2PConnection_c::kConnecting;
  // The list holds a plain pointer, so its reference is counted by hand. Update relies on this: a
  // count of 1 means that only the manager is left.
  connection->AddRefUnlocked();  // the manager's
  m_connections.push_back(connection);
  connection->AddRefUnlocked();  // the caller's
  return RefPtr_c<P2PConnection_c>(connection);
}

bool P2PConnectionManagerImpl_c::Send(RefPtr_c<P2PConnection_c> connection,
                                      const P2PMessage_s& message) {
  // These bounds protect later steps: a copy shorter than 12 bytes would have no whole header, and
  // one over 1099 would not fit even an empty datagram in Flush.
  if (!connection || connection->m_state != P2PConnection_c::kConnected ||
      message.length < P2PMessage_s::kHeaderSize || message.length > P2PMessage_s::kMaxLength)
    return false;
  auto* link = static_cast<P2PConnectionImpl_c*>(connection.Get());
  auto* copy = new P2PMessageCopy_c(message);
  copy->AddRefUnlocked();
  // The first message gets 1, which counts as after the receiver's initial 0. Every mode uses up a
  // number, though only sequenced messages are ordered by it.
  copy->Message()->sequence = ++link->m_nextSequence;
  link->m_sendQueue.emplace_back(copy);
  return true;
}

// Takes bytes already in wire form and returns -1 when nothing can be sent. The connection must be
// one this manager made, since it is cast to the UDP form unchecked.
std::int32_t P2PConnectionManagerImpl_c::SendDatagram(P2PConnection_c* connection,
                                                      const std::uint8_t* bytes,
                                                      std::int32_t length) {
  if (!m_socket.IsOpen() || !connection || length <= 0) return -1;
  const auto size = static_cast<std::size_t>(length);
  if (size > P2PMessage_s::kMaxLength) return -1;
  auto* link = static_cast<P2PConnectionImpl_c*>(connection);
  // Room for 1099 + 20 = 1119 bytes; the size check above keeps Seal within it.
  std::uint8_t sealed[P2PMessage_s::kMaxLength + P2PConnectionImpl_c::kTrailerSize];
  const std::size_t sealedSize =
      link->Seal(m_localUser.GetSteamId().value_or(0), bytes, size, sealed);
  return m_socket.SendTo(link->m_address, link->m_port, sealed, sealedSize);
}

// Closes the link and gives up the manager's reference. It reorders the list, so it must not be
// called while looping over m_connections; Update gathers its candidates first for that reason.
void P2PConnectionManagerImpl_c::Remove(P2PConnectionImpl_c* connection) {
  if (m_signalling) m_signalling->CancelPeer(connection->m_peer);
  connection->m_state = P2PConnection_c::kClosed;
  connection->m_sendQueue.clear();
  connection->m_sequencedQueue.clear();
  connection->m_queuedQueue.clear();
  connection->m_address = 0;
  connection->m_port = 0;
  connection->ClearLink();
  auto it = std::find(m_connections.begin(), m_connections.end(), connection);
  // The last entry fills the gap, as the list's order carries no meaning.
  if (it != m_connections.end()) {
    *it = m_connections.back();
    m_connections.pop_back();
  }
  // This may delete the connection, so it has to be the last use of it.
  connection->Release();
}

// The order matters: dead links go first, queued messages are sent, datagrams are read, and the
// waiting messages are handled before the second flush. One clock reading serves the whole pass.
void P2PConnectionManagerImpl_c::Update() {
  const std::uint32_t now = m_clock();
  std::vector<P2PConnectionImpl_c*> gone;
  for (P2PConnectionImpl_c* connection : m_connections) {
    if (connection->RefCount() == 1) {
      gone.push_back(connection);
    } else if (connection->m_state == P2PConnection_c::kConnected) {
      // Runs before the check below because it is what sets m_timedOut.
      m_qos->Update(*connection, now);
      if (connection->m_timedOut) gone.push_back(connection);
    } else if (connection->m_state == P2PConnection_c::kConnecting && m_signalling) {
      P2PPeerAddress_s address;
      // Asked again on each Update while the link is connecting; a status other than known or
      // unreachable just leaves it waiting.
      const std::int32_t status = m_signalling->QueryPeer(connection->m_peer, &address);
      if (status == SignalingSystem_c::kKnown) {
        connection->m_timedOut = 0;
        connection->m_lastPingSent = 0;
        // Starts the silence limit from now. Left at 0 with a clock of 20000, the difference of
        // 20000 would exceed 8000 and drop the link at its next QoS check. The zero ping time
        // above has the opposite aim: the first ping falls due early.
        connection->m_lastHeard = now;
        connection->m_address = address.address;
        connection->m_port = address.port;
        connection->SetKey(address.key);
        connection->m_state = P2PConnection_c::kConnected;
      } else if (status == SignalingSystem_c::kUnreachable) {
        gone.push_back(connection);
      }
      std::memset(address.key, 0, sizeof address.key);
    }
  }
  for (P2PConnectionImpl_c* connection : gone) Remove(connection);
  for (P2PConnectionImpl_c* connection : m_connections) {
    if (connection->m_state == P2PConnection_c::kConnected) Flush(*connection);
  }
  Receive(now);
  // A handler may drop references: each connection is held while it runs.
  // Immediate messages were handed over as they were read, so most updates
  // have nothing left to dispatch.
  const bool waiting =
      std::any_of(m_connections.begin(), m_connections.end(), [](const P2PConnectionImpl_c* c) {
        return !c->m_sequencedQueue.empty() || !c->m_queuedQueue.empty();
      });
  if (waiting) {
    // Loops over a copy because a handler may call GetConnection, which can grow m_connections and
    // invalidate its iterators.
    const std::vector<P2PConnectionImpl_c*> connections = m_connections;
    for (P2PConnectionImpl_c* connection : connections) {
      if (connection->m_state == P2PConnection_c::kConnected) Dispatch(*connection);
    }
  }
  // What the handlers sent (a reply, say) goes out now, not an update later.
  for (P2PConnectionImpl_c* connection : m_connections) {
    if (connection->m_state == P2PConnection_c::kConnected) Flush(*connection);
  }
}

// Packs as many whole messages as fit into each datagram. With lengths 500, 500 and 200, the third
// would make 1200, over 1099, so 1000 bytes go out and the 200 start the next datagram.
void P2PConnectionManagerImpl_c::Flush(P2PConnectionImpl_c& connection) {
  if (connection.m_sendQueue.empty()) return;
  // Sending runs no handler, so the queue is read in place and keeps its room.
  std::uint8_t datagram[P2PMessage_s::kMaxLength];
  std::size_t packed = 0;
  for (const RefPtr_c<P2PMessageCopy_c>& copy : connection.m_sendQueue) {
    const P2PMessage_s& message = *copy->Message();
    if (packed + message.length > P2PMessage_s::kMaxLength) {
      SendDatagram(&connection, datagram, static_cast<std::int32_t>(packed));
      packed = 0;
    }
    std::uint8_t* at = datagram + packed;
    std::memcpy(at, &message, message.length);
    // Rewrites the copied type, length and sequence in network order; the mode at byte 8 and the
    // payload stay as copied.
    putBigEndian(at, message.type, 4);
    putBigEndian(at + 4, message.length, 2);
    putBigEndian(at + 6, message.sequence, 2);
    packed += message.length;
  }
  if (packed > 0) SendDatagram(&connection, datagram, static_cast<std::int32_t>(packed));
  // Cleared whatever SendDatagram returned: a message that could not be sent is not tried again.
  connection.m_sendQueue.clear();
}

void P2PConnectionManagerImpl_c::Receive(std::uint32_t now) {
  // Datagrams come a batch per call; room for a whole datagram and more in
  // each, so that an oversized one shows.
  constexpr int kBatch = 8;
  // 1099 + 20 + 1 = 1120: a datagram that fills all of it is over the limit of 1119 and is skipped
  // below.
  constexpr std::size_t kRoom = P2PMessage_s::kMaxLength + P2PConnectionImpl_c::kTrailerSize + 1;
  std::uint8_t datagrams[kBatch][kRoom];
  ::online::ReceivedDatagram received[kBatch];
  for (int taken = 0; taken < kDatagramsPerUpdate;) {
    if (!m_socket.IsOpen()) return;
    const int asked = std::min(kBatch, kDatagramsPerUpdate - taken);
    // A result of zero or less skips the loop and ends the read, since it is below the number
    // asked for.
    const int got = m_socket.ReceiveMany(&datagrams[0][0], kRoom, received, asked);
    for (int i = 0; i < got && m_socket.IsOpen(); ++i) {
      const std::size_t length = received[i].size;
      if (length < P2PMessage_s::kHeaderSize + P2PConnectionImpl_c::kTrailerSize ||
          length > kRoom - 1)
        continue;
      const std::uint32_t address = received[i].address;
      const std::uint16_t port = received[i].port;
      // Searched afresh for each datagram, as handlers run by the previous one may have changed
      // the list. Datagrams from an endpoint with no connected link are ignored.
      auto it = std::find_if(m_connections.begin(), m_connections.end(),
                             [address, port](const P2PConnectionImpl_c* c) {
                               return c->m_state == P2PConnection_c::kConnected &&
                                      c->m_address == address && c->m_port == port;
                             });
      if (it == m_connections.end()) continue;
      ReadDatagram(**it, datagrams[i], length, now);
    }
    // A batch not filled means no more datagrams waited.
    if (got < asked) return;
    taken += got;
  }
}

void P2PConnectionManagerImpl_c::ReadDatagram(P2PConnectionImpl_c& connection,
                                              std::uint8_t* datagram, std::size_t length,
                                              std::uint32_t receivedAt) {
  if (length < P2PMessage_s::kHeaderSize + P2PConnectionImpl_c::kTrailerSize ||
      length > P2PMessage_s::kMaxLength + P2PConnectionImpl_c::kTrailerSize)
    return;
  // Forged, replayed or cut datagrams go before any message is read.
  const std::size_t messages = connection.Open(datagram, length);
  if (messages < P2PMessage_s::kHeaderSize) return;
  // Must be set before Deliver, because the ping handler copies it into m_lastHeard.
  connection.m_receivedAt = receivedAt;
  // Messages follow each other at any byte, so each is copied to an aligned
  // buffer before it is read as a header and its payload.
  alignas(P2PMessage_s) std::uint8_t aligned[P2PMessage_s::kMaxLength];
  std::size_t at = 0;
  while (at + P2PMessage_s::kHeaderSize <= messages) {
    const std::uint8_t* bytes = datagram + at;
    const auto length = static_cast<std::uint16_t>(bigEndian(bytes + 4, 2));
    // A length below 12 could stall the loop (0 would never advance it), and one beyond the
    // remaining bytes would read past the messages. Either ends the datagram, but messages already
    // delivered stand.
    if (length < P2PMessage_s::kHeaderSize || length > messages - at || length > sizeof aligned)
      break;
    std::memcpy(aligned, bytes, length);
    P2PMessage_s* message = reinterpret_cast<P2PMessage_s*>(aligned);
    message->type = bigEndian(bytes, 4);
    message->length = length;
    message->sequence = static_cast<std::uint16_t>(bigEndian(bytes + 6, 2));
    Deliver(connection, *message);
    // A handler run at once may have closed the connection.
    if (connection.m_state != P2PConnection_c::kConnected) break;
    at += length;
  }
}

void P2PConnectionManagerImpl_c::Deliver(P2PConnectionImpl_c& connection,
                                         const P2PMessage_s& message) {
  // The handler gets a pointer into ReadDatagram's buffer, which the next message overwrites, so
  // it must copy what it wants to keep.
  if (message.mode == P2PMessage_s::kImmediate) {
    P2PMessageRecvData_s data{&connection, &message};
    dispatchP2PMessage(&data);
    return;
  }
  auto* copy = new P2PMessageCopy_c(message);
  copy->AddRefUnlocked();
  RefPtr_c<P2PMessageCopy_c> held(copy);
  if (message.mode == P2PMessage_s::kQueued) {
    connection.m_queuedQueue.push_back(held);
    return;
  }
  const std::uint16_t s = message.sequence;
  P2PConnectionImpl_c::Queue_t& queue = connection.m_sequencedQueue;
  // Any mode other than immediate or queued lands here. With highest 7 and last delivered 5, a 6
  // is not after 7 but is after 5, so it is queued unless already there; a second 5 is dropped.
  if (isAfter(s, connection.m_highestSequence)) {
    connection.m_highestSequence = s;
  } else if (!isAfter(s, connection.m_lastDelivered) ||
             std::any_of(queue.begin(), queue.end(), [s](const RefPtr_c<P2PMessageCopy_c>& c) {
               return c->Message()->sequence == s;
             })) {
    return;
  }
  auto place = std::find_if(queue.begin(), queue.end(), [s](const RefPtr_c<P2PMessageCopy_c>& c) {
    return c->Message()->sequence >= s;
  });
  queue.insert(place, held);
}

// Hands over sequenced messages first, then queued ones. Gaps are not waited for: if 7 is
// delivered while 6 is missing, a later 6 is dropped by Deliver.
void P2PConnectionManagerImpl_c::Dispatch(P2PConnectionImpl_c& connection) {
  connection.AddRefUnlocked();
  RefPtr_c<P2PConnectionImpl_c> hold(&connection);
  while (!connection.m_sequencedQueue.empty() && connection.m_state == P2PConnection_c::kConnected) {
    // The local reference keeps the message alive for the handler, whatever happens to the queue
    // meanwhile.
    RefPtr_c<P2PMessageCopy_c> copy = connection.m_sequencedQueue.front();
    connection.m_sequencedQueue.erase(connection.m_sequencedQueue.begin());
    connection.m_lastDelivered = copy->Message()->sequence;
    P2PMessageRecvData_s data{&connection, copy->Message()};
    dispatchP2PMessage(&data);
  }
  while (!connection.m_queuedQueue.empty() && connection.m_state == P2PConnection_c::kConnected) {
    RefPtr_c<P2PMessageCopy_c> copy = connection.m_queuedQueue.front();
    connection.m_queuedQueue.erase(connection.m_queuedQueue.begin());
    P2PMessageRecvData_s data{&connection, copy->Message()};
    dispatchP2PMessage(&data);
  }
}

}  // namespace qvl
