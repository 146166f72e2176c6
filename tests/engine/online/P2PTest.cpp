// Peer links on real UDP sockets of 127.0.0.1: a manager and a plain socket
// playing its peer, which seals and reads datagrams by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

#include "engine/online/P2PConnectionManager.h"
#include "engine/online/P2PHandlerTable.h"
#include "platform/online/DatagramSocket.h"

namespace {

using qvl::P2PConnection_c;
using qvl::P2PConnectionImpl_c;
using qvl::P2PMessage_s;

constexpr std::uint64_t kLocal = 1;
constexpr std::uint64_t kPeer = 2;
// Four different bytes, so a type written or read in the wrong byte order would miss the handler
// registered for it.
constexpr std::uint32_t kTestType = 0x1234ABCD;

qvl::NetworkUserId_s idOf(std::uint64_t id) {
  qvl::NetworkUserId_s user;
  user.SetSteamIdCleared(id);
  return user;
}

// Knows the peers the test gives it; anyone else cannot be reached.
class TestSignalling : public qvl::SignalingSystem_c {
 public:
  explicit TestSignalling(std::map<std::uint64_t, qvl::P2PPeerAddress_s> peers)
      : m_peers(std::move(peers)) {}
  std::int32_t QueryPeer(const qvl::NetworkUserId_s& peer, qvl::P2PPeerAddress_s* out) override {
    // A peer without a Steam id is looked up as 0, which no test puts in the map, so it counts as
    // unreachable.
    auto it = m_peers.find(peer.GetSteamId().value_or(0));
    if (it == m_peers.end()) return kUnreachable;
    *out = it->second;
    return kKnown;
  }
  void CancelPeer(const qvl::NetworkUserId_s&) override {}

 private:
  std::map<std::uint64_t, qvl::P2PPeerAddress_s> m_peers;
};

constexpr std::uint32_t kLoopback = 0x7F000001;

void pause(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Knows one peer whose port is filled in later.
class PortSignalling : public qvl::SignalingSystem_c {
 public:
  // The port is taken by pointer and read at each query, because two managers that need each
  // other's port cannot both know it when they are made. The pointed-to port must outlive this
  // object.
  PortSignalling(std::uint64_t peer, const qvl::P2PPeerAddress_s& link, const std::uint16_t* port)
      : m_peer(peer), m_link(link), m_port(port) {}
  std::int32_t QueryPeer(const qvl::NetworkUserId_s& peer, qvl::P2PPeerAddress_s* out) override {
    if (peer.GetSteamId().value_or(0) != m_peer) return kUnreachable;
    *out = m_link;
    // Replaces whatever port the stored link carries, so a link without one can be passed in.
    out->port = *m_port;
    return kKnown;
  }
  void CancelPeer(const qvl::NetworkUserId_s&) override {}

 private:
  std::uint64_t m_peer;
  qvl::P2PPeerAddress_s m_link;
  const std::uint16_t* m_port;
};

// A plain UDP socket on 127.0.0.1.
struct UdpPeer {
  // Port 0 lets the system pick a free port, so runs side by side do not collide; the port chosen
  // is read back for the tests to hand out.
  UdpPeer() {
    socket.Open("127.0.0.1", 0);
    port = socket.GetPort();
  }
  void SendTo(std::uint16_t to, const std::vector<std::uint8_t>& bytes) {
    socket.SendTo(kLoopback, to, bytes.data(), bytes.size());
  }
  // The next datagram within a second; empty when none came.
  std::vector<std::uint8_t> Receive() {
    if (!socket.Wait(1000)) return {};
    // Larger than the longest message the manager agrees to send, 1099 bytes, so a datagram is not
    // cut short and its size can be compared.
    std::vector<std::uint8_t> bytes(4096);
    const int got = socket.ReceiveFrom(bytes.data(), bytes.size(), nullptr, nullptr);
    // A failed read gives an empty vector, the same result as a timeout.
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
  }
  online::DatagramSocket socket;
  std::uint16_t port = 0;
};

// Builds a message by hand: type in bytes 0 to 3, length in 4 and 5, sequence in 6 and 7, each
// highest byte first, then the mode in byte 8. The length counts the 12 header bytes, and
// everything after the mode stays zero.
std::vector<std::uint8_t> wireMessage(std::uint32_t type, std::uint16_t length,
                                      std::uint16_t sequence, std::uint8_t mode) {
  // A length below 12 still gets a whole header, while the length field keeps the value passed in.
  std::vector<std::uint8_t> bytes(length < 12 ? 12 : length, 0);
  // The shift goes 24, 16, 8, 0, so 0x1234ABCD is laid out as 12 34 AB CD.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(type >> (24 - 8 * i));
  bytes[4] = static_cast<std::uint8_t>(length >> 8);
  bytes[5] = static_cast<std::uint8_t>(length);
  bytes[6] = static_cast<std::uint8_t>(sequence >> 8);
  bytes[7] = static_cast<std::uint8_t>(sequence);
  bytes[8] = mode;
  return bytes;
}

struct Header {
  std::uint32_t type;
  std::uint16_t length;
  std::uint16_t sequence;
};
// The headers of a datagram's messages (its trailer taken off).
std::vector<Header> headersOf(const std::vector<std::uint8_t>& datagram) {
  std::vector<Header> headers;
  const std::size_t end = datagram.size() - P2PConnectionImpl_c::kTrailerSize;
  // Steps from header to header by the length each one states: three messages of 20 bytes are
  // found at 0, 20 and 40. Fewer than 12 bytes left over end the walk.
  for (std::size_t at = 0; at + 12 <= end;) {
    Header h{};
    for (int i = 0; i < 4; ++i) h.type = h.type << 8 | datagram[at + i];
    h.length = static_cast<std::uint16_t>(datagram[at + 4] << 8 | datagram[at + 5]);
    h.sequence = static_cast<std::uint16_t>(datagram[at + 6] << 8 | datagram[at + 7]);
    headers.push_back(h);
    // A length shorter than the header cannot lead to a next message, and a length of 0 would keep
    // the loop in place forever. The odd header itself is still returned.
    if (h.length < 12) break;
    at += h.length;
  }
  return headers;
}

// Notes the sequence and length of each message the handler is given, in order of delivery, so a
// test can compare both what arrived and when.
struct Heard {
  void OnMessage(qvl::P2PMessageRecvData_s* data) {
    sequences.push_back(data->message->sequence);
    lengths.push_back(data->message->length);
  }
  std::vector<std::uint16_t> sequences;
  std::vector<std::uint16_t> lengths;
};

// The manager runs on a hand-moved clock but real sockets: timeouts are tested by changing now,
// while datagrams need a short real pause to arrive. The peer is a bare socket that shares the
// link's key with the manager.
class P2PTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (std::size_t i = 0; i < sizeof key.key; ++i) key.key[i] = static_cast<std::uint8_t>(i * 7);
    key.address = kLoopback;
    // The peer's socket is already open here, being a member, so the signalling can give the
    // manager its real port.
    key.port = peer.port;
    qvl::registerP2PMessageHandler(
        kTestType, new qvl::CallbackClassP1<Heard>(&heard, &Heard::OnMessage));
    Make({{kPeer, key}});
  }
  void TearDown() override {
    connection.Reset(nullptr);
    manager.reset();
    // The handler points at this fixture's heard, so it must be taken out of the table before the
    // fixture is gone.
    qvl::unregisterP2PMessageHandler(kTestType);
  }
  void Make(std::map<std::uint64_t, qvl::P2PPeerAddress_s> peers) {
    // The old connection and manager are let go before a new manager is made, so the two never
    // exist together.
    connection.Reset(nullptr);
    manager.reset();
    qvl::P2PEndpoint_s endpoint;
    endpoint.port = 0;
    endpoint.bind = "127.0.0.1";
    // Mode 3 has bit 0 set, without which the manager opens no socket. The peers are captured by
    // value, since the factory may run after Make has returned.
    manager = std::make_unique<qvl::P2PConnectionManagerImpl_c>(
        idOf(kLocal), 3, endpoint, [peers](const qvl::NetworkUserId_s&, std::uint16_t) {
          return new TestSignalling(peers);
        });
    // The manager reads now through the fixture at each call, so assigning to it is enough to move
    // time.
    manager->SetClock([this] { return now; });
  }
  // Connects to the peer and reads the first ping.
  void Connect() {
    connection = manager->GetConnection(idOf(kPeer));
    ASSERT_TRUE(connection);
    manager->Update();
    ASSERT_EQ(connection->m_state, P2PConnection_c::kConnected);
    // The first update connects the link by the signalling's answer alone; the peer has sent
    // nothing yet. The ping is read after the second. Taking it off the socket matters, because a
    // later Receive would otherwise return it in place of the datagram a test measures.
    manager->Update();
    const std::vector<std::uint8_t> ping = peer.Receive();
    // A ping is a bare header of 12 bytes with the trailer behind it.
    ASSERT_EQ(ping.size(), 12 + P2PConnectionImpl_c::kTrailerSize);
    const std::vector<Header> headers = headersOf(ping);
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].type, P2PMessage_s::kPingType);
    EXPECT_EQ(headers[0].sequence, 0) << "the ping carries sequence 0";
    EXPECT_EQ(ping[8], 0) << "and mode 0";
  }
  // Seals bytes as the peer's next datagram and sends it to the manager.
  void FromPeer(const std::vector<std::uint8_t>& messages) {
    // The counter goes up before each use, so the first datagram carries 1 and none repeats a
    // number; a repeated one would be dropped as a replay.
    peer.SendTo(manager->GetPort(), P2PConnectionImpl_c::SealDatagram(
                                        key.key, kPeer, ++counter, messages.data(), messages.size()));
  }
  // Gives the datagrams 20 ms of real time to cross the loopback, then runs one update to read
  // them. The manager's own clock does not move.
  void Settle() {
    pause(20);
    manager->Update();
  }
  bool Send(std::uint16_t size, std::uint8_t mode = P2PMessage_s::kQueued) {
    // The size counts the header, so it must be at least 12: Send(300) carries 288 bytes of
    // payload.
    std::vector<std::uint8_t> payload(size - 12, 0x5A);
    qvl::P2PMessageBuffer_c message(kTestType, mode, payload.data(),
                                    static_cast<std::uint16_t>(payload.size()));
    return manager->Send(connection, message.Message());
  }

  UdpPeer peer;
  qvl::P2PPeerAddress_s key;
  Heard heard;
  std::unique_ptr<qvl::P2PConnectionManagerImpl_c> manager;
  qvl::RefPtr_c<P2PConnection_c> connection;
  std::uint32_t now = 100000;
  std::uint32_t counter = 0;
};

TEST_F(P2PTest, QueuedMessagesAreNumberedAndPackedIntoDatagrams) {
  ASSERT_TRUE(manager->HasSocket());
  ASSERT_NE(manager->GetPort(), 0);
  Connect();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Send(20));
  manager->Update();
  std::vector<Header> headers = headersOf(peer.Receive());
  ASSERT_EQ(headers.size(), 3u);
  // Numbering starts at 1 for queued messages; the ping before them carried 0 and used up no
  // number.
  for (std::uint16_t i = 0; i < 3; ++i) EXPECT_EQ(headers[i].sequence, i + 1);

  struct Case {
    std::vector<std::uint16_t> sizes;
    std::vector<std::size_t> datagrams;
  };
  // Three messages of 300 fill 900 bytes; a fourth would make 1200, so it starts a second
  // datagram, which it shares with the fifth for 600. A single message of 1099 is the longest that
  // goes out.
  const Case cases[] = {{{300, 300, 300, 300, 300}, {900, 600}}, {{1099}, {1099}}};
  for (const Case& c : cases) {
    for (std::uint16_t size : c.sizes) ASSERT_TRUE(Send(size));
    manager->Update();
    for (std::size_t expected : c.datagrams)
      EXPECT_EQ(peer.Receive().size(), expected + P2PConnectionImpl_c::kTrailerSize);
  }
  std::vector<std::uint8_t> big(1100 - 12);
  qvl::P2PMessageBuffer_c tooLong(kTestType, 1, big.data(), static_cast<std::uint16_t>(big.size()));
  EXPECT_FALSE(manager->Send(connection, tooLong.Message())) << "1100 bytes are refused";
}

TEST_F(P2PTest, MalformedForgedAndReplayedDatagramsAreDropped) {
  Connect();
  // Two messages in one datagram: both, in order.
  std::vector<std::uint8_t> two = wireMessage(kTestType, 12, 0, 0);
  const std::vector<std::uint8_t> second = wireMessage(kTestType, 16, 0, 0);
  two.insert(two.end(), second.begin(), second.end());
  FromPeer(two);
  Settle();
  EXPECT_EQ(heard.lengths, (std::vector<std::uint16_t>{12, 16}));

  heard.lengths.clear();
  struct Case {
    const char* what;
    std::vector<std::uint8_t> datagram;
  };
  // The forged and wrong-key datagrams get fresh counters, 2 and 3. They are sent after 4 and 5,
  // but that is well inside the window, so it is the seal that must stop them and not their age.
  std::vector<std::uint8_t> forged = P2PConnectionImpl_c::SealDatagram(
      key.key, kPeer, ++counter, wireMessage(kTestType, 12, 0, 0).data(), 12);
  // Flips a bit of the message type after sealing, so the contents no longer agree with the
  // trailer.
  forged[3] ^= 1;
  std::vector<std::uint8_t> otherKey = forged;
  qvl::P2PPeerAddress_s stranger;
  otherKey = P2PConnectionImpl_c::SealDatagram(stranger.key, kPeer, ++counter,
                                               wireMessage(kTestType, 12, 0, 0).data(), 12);
  const std::vector<std::uint8_t> eleven(11, 0);
  // The first two are sealed correctly and fail on their contents: one is a byte short of a
  // header, the other holds 12 bytes but states 2000. The next two fail on the seal, and the last
  // has none.
  const std::vector<Case> cases = {
      {"11 bytes of messages", P2PConnectionImpl_c::SealDatagram(key.key, kPeer, ++counter,
                                                                 eleven.data(), eleven.size())},
      {"a message claiming 2000 bytes",
       P2PConnectionImpl_c::SealDatagram(key.key, kPeer, ++counter,
                                         wireMessage(kTestType, 2000, 0, 0).data(), 12)},
      {"a flipped bit", forged},
      {"another key", otherKey},
      {"no trailer", wireMessage(kTestType, 12, 0, 0)},
  };
  for (const Case& c : cases) {
    peer.SendTo(manager->GetPort(), c.datagram);
    // Settling after each datagram ties a wrong delivery to the case that caused it.
    Settle();
    EXPECT_TRUE(heard.lengths.empty()) << c.what;
  }

  // A datagram replayed, and one from far behind the window, are dropped.
  const std::vector<std::uint8_t> message = wireMessage(kTestType, 12, 0, 0);
  // The counter stands at 5 here, so these three carry 105, 35 and 95.
  const std::vector<std::uint8_t> once =
      P2PConnectionImpl_c::SealDatagram(key.key, kPeer, counter + 100, message.data(), 12);
  const std::vector<std::uint8_t> old =
      P2PConnectionImpl_c::SealDatagram(key.key, kPeer, counter + 30, message.data(), 12);
  const std::vector<std::uint8_t> inWindow =
      P2PConnectionImpl_c::SealDatagram(key.key, kPeer, counter + 90, message.data(), 12);
  // The order matters: 105 goes first and moves the window up. Its copy is then a replay, 35 is 70
  // behind and too old, and 95 is only 10 behind and not yet seen. Sent first, 35 would be newer
  // than 5 and would be accepted.
  peer.SendTo(manager->GetPort(), once);
  peer.SendTo(manager->GetPort(), once);
  peer.SendTo(manager->GetPort(), old);
  peer.SendTo(manager->GetPort(), inWindow);
  Settle();
  EXPECT_EQ(heard.lengths.size(), 2u) << "the first and the one inside the window";
}

TEST_F(P2PTest, AnUpdateReadsAtMostItsShareOfWaitingDatagramsAndTheNextTheRest) {
  Connect();
  const int waiting = qvl::P2PConnectionManagerImpl_c::kDatagramsPerUpdate + 6;
  // No update runs between the sends, so all of them wait in the socket, each under its own
  // counter.
  for (int i = 0; i < waiting; ++i) FromPeer(wireMessage(kTestType, 12, 0, 0));
  Settle();
  EXPECT_EQ(heard.lengths.size(),
            static_cast<std::size_t>(qvl::P2PConnectionManagerImpl_c::kDatagramsPerUpdate));
  manager->Update();
  EXPECT_EQ(heard.lengths.size(), static_cast<std::size_t>(waiting));
  manager->Update();
  EXPECT_EQ(heard.lengths.size(), static_cast<std::size_t>(waiting)) << "none is read twice";
}

TEST_F(P2PTest, AMessageThatStartsAtAnOddByteOfItsDatagramIsRead) {
  Connect();
  // With 13 bytes in front, the second message starts at byte 13 and the third at 13 + 12 = 25,
  // both odd.
  std::vector<std::uint8_t> burst = wireMessage(kTestType, 13, 0, P2PMessage_s::kImmediate);
  for (std::uint16_t length : {12, 17}) {
    const std::vector<std::uint8_t> m = wireMessage(kTestType, length, 0, P2PMessage_s::kImmediate);
    burst.insert(burst.end(), m.begin(), m.end());
  }
  FromPeer(burst);
  Settle();
  EXPECT_EQ(heard.lengths, (std::vector<std::uint16_t>{13, 12, 17}));
}

TEST_F(P2PTest, SequencedMessagesArriveInOrderOnce) {
  Connect();
  std::vector<std::uint8_t> burst;
  // All four travel in one datagram and are seen by the same update: 5 comes first but is
  // delivered last, and the second 4 is dropped.
  for (std::uint16_t s : {5, 3, 4, 4}) {
    const std::vector<std::uint8_t> m = wireMessage(kTestType, 12, s, P2PMessage_s::kSequenced);
    burst.insert(burst.end(), m.begin(), m.end());
  }
  FromPeer(burst);
  Settle();
  EXPECT_EQ(heard.sequences, (std::vector<std::uint16_t>{3, 4, 5}));
  // Comes in a new datagram with a fresh counter, so it is dropped for its sequence and not as a
  // replay.
  FromPeer(wireMessage(kTestType, 12, 2, P2PMessage_s::kSequenced));
  Settle();
  EXPECT_EQ(heard.sequences.size(), 3u) << "a late 2 is dropped";
}

TEST_F(P2PTest, SilentAndUnheldConnectionsAreRemoved) {
  Connect();
  // The clock has not moved since Connect, and the peer has sent nothing, so the silence is
  // counted from here.
  const std::uint32_t heardAt = now;
  now = heardAt + 8000;
  manager->Update();
  EXPECT_EQ(connection->m_state, P2PConnection_c::kConnected) << "8000 ms is kept";
  now = heardAt + 8001;
  manager->Update();
  EXPECT_EQ(connection->m_state, P2PConnection_c::kClosed) << "8001 ms is not";
  // The manager has forgotten the link, yet the test's reference keeps the object alive, which is
  // why its state can still be read.
  EXPECT_EQ(manager->GetConnectionCount(), 0u);

  // A ping from the peer keeps it.
  connection = manager->GetConnection(idOf(kPeer));
  manager->Update();
  ASSERT_EQ(connection->m_state, P2PConnection_c::kConnected);
  counter = 0;
  now += 7000;
  FromPeer(wireMessage(P2PMessage_s::kPingType, 12, 0, 0));
  Settle();
  // This is 14000 ms after connecting but only 7000 after the ping, so the link lives only because
  // the ping restarted the count.
  now += 7000;
  manager->Update();
  EXPECT_EQ(connection->m_state, P2PConnection_c::kConnected);

  // The last client reference dropped: gone at the next update.
  connection.Reset(nullptr);
  // Dropping the reference removes nothing by itself; the manager lets go during its update.
  EXPECT_EQ(manager->GetConnectionCount(), 1u);
  manager->Update();
  EXPECT_EQ(manager->GetConnectionCount(), 0u);

  // A peer the signalling cannot reach goes at the first update.
  connection = manager->GetConnection(idOf(99));
  manager->Update();
  EXPECT_EQ(connection->m_state, P2PConnection_c::kClosed);
}

TEST(P2PManagerTest, TwoManagersPingEachOtherAndTheDefaultSignallingReachesNobody) {
  const std::uint64_t ids[2] = {11, 12};
  qvl::P2PPeerAddress_s link;
  for (std::size_t i = 0; i < sizeof link.key; ++i) link.key[i] = static_cast<std::uint8_t>(i);
  link.address = kLoopback;
  std::uint32_t now = 5000;
  qvl::P2PEndpoint_s endpoint;
  endpoint.port = 0;
  endpoint.bind = "127.0.0.1";
  std::uint16_t ports[2] = {};
  std::unique_ptr<qvl::P2PConnectionManagerImpl_c> managers[2];
  for (int i = 0; i < 2; ++i) {
    managers[i] = std::make_unique<qvl::P2PConnectionManagerImpl_c>(
        idOf(ids[i]), 1, endpoint, [&ports, &link, i](const qvl::NetworkUserId_s&, std::uint16_t) {
          // Each manager is told the other's port: manager 0 looks for user 12 at ports[1]. That
          // is still 0 when manager 0 is made, so the array is captured by reference, and i by
          // value because the loop changes it.
          return new PortSignalling(i == 0 ? 12u : 11u, link, &ports[1 - i]);
        });
    managers[i]->SetClock([&now] { return now; });
    ports[i] = managers[i]->GetPort();
  }
  qvl::RefPtr_c<P2PConnection_c> links[2] = {managers[0]->GetConnection(idOf(12)),
                                             managers[1]->GetConnection(idOf(11))};
  for (int step = 0; step < 10; ++step) {
    // Each step is shorter than the 8000 ms limit, but ten make 20010 ms, so the links last only
    // if pings get through both ways.
    now += 2001;
    for (auto& manager : managers) manager->Update();
    // Lets the pings arrive before the next step's update reads them.
    pause(5);
  }
  for (auto& l : links) EXPECT_EQ(l->m_state, P2PConnection_c::kConnected) << "pings keep them";

  qvl::P2PConnectionManagerImpl_c lonely(idOf(1), 0, endpoint,
                                         [](const qvl::NetworkUserId_s& local, std::uint16_t port) {
                                           return new qvl::QVLSignallingSystem_c(local, port);
                                         });
  EXPECT_FALSE(lonely.HasSocket()) << "mode bit 0 clear: no socket";
  // A link is handed out even without a socket; the update then closes it.
  qvl::RefPtr_c<P2PConnection_c> none = lonely.GetConnection(idOf(2));
  lonely.Update();
  EXPECT_EQ(none->m_state, P2PConnection_c::kClosed);
}

}  // namespace

#include "OnlineWorld.h"

namespace {

TEST(P2PNetworkTest, ModeThreeRunsPeerLinksOverTheServiceWhileConnected) {
  OnlineWorld world;
  world.hub.AddUser(2002, "Friend");
  // The service gives a peer's endpoint to friends only, so both the friend's query and the link
  // to 2002 depend on this.
  world.hub.MakeFriends(OnlineWorld::kLocal, 2002);
  online::FakeService friendClient(world.hub, 2002);
  ASSERT_TRUE(friendClient.Initialise());
  // Nothing in this test listens on port 40000: the link becomes connected as soon as the service
  // can name an endpoint.
  friendClient.RegisterPeerEndpoint(40000);
  world.Start();
  qvl::P2PEndpoint_s endpoint;
  endpoint.port = 0;
  endpoint.bind = "127.0.0.1";
  world.network->SetP2PEndpoint(endpoint);

  // Mode 2, as start-up sets it: never a peer-link manager.
  world.network->SetP2PMode(2);
  world.network->OnServersConnected();
  world.Frame();
  EXPECT_EQ(world.network->GetP2PConnectionManager(), nullptr);

  // The mode is changed while connected, and the next frame makes the manager.
  world.network->SetP2PMode(qvl::NetworkManager_c::kPeerLinksOverService);
  world.Frame();
  auto* links =
      static_cast<qvl::P2PConnectionManagerImpl_c*>(world.network->GetP2PConnectionManager());
  ASSERT_NE(links, nullptr);
  ASSERT_TRUE(links->HasSocket());
  online::PeerEndpoint seen;
  ASSERT_EQ(friendClient.QueryPeer(OnlineWorld::kLocal, &seen), online::kPeerKnown);
  EXPECT_EQ(seen.port, links->GetPort()) << "the socket's port went to the service";

  qvl::RefPtr_c<P2PConnection_c> link = links->GetConnection(idOf(2002));
  world.Frame();
  EXPECT_EQ(link->m_state, P2PConnection_c::kConnected);
  // User 3003 is neither in the hub nor a friend, so the service has no endpoint to give.
  qvl::RefPtr_c<P2PConnection_c> stranger = links->GetConnection(idOf(3003));
  world.Frame();
  EXPECT_EQ(stranger->m_state, P2PConnection_c::kClosed) << "only friends are told";

  world.service->Inject(online::Callback{online::CallbackKind::ServersDisconnected});
  world.Frame();
  EXPECT_EQ(world.network->GetP2PConnectionManager(), nullptr);
  // The manager is gone, so links must not be used any more; link holds its own reference and can
  // still show that it was closed.
  EXPECT_EQ(link->m_state, P2PConnection_c::kClosed);
}

}  // namespace
