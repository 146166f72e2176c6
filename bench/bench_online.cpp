// deps: vorsk_engine_online vorsk_platform_online
// Peer links: round trips of a 12-byte message between two peer-link
// managers on 127.0.0.1 against a plain datagram ping-pong between two
// sockets (goal: at least 0.7 times the round trips, a time ratio of at most
// 1.43). Service requests: persona-name round trips through the loopback
// client and our service against a plain TCP echo on loopback (goal: at
// least 0.5 times, a time ratio of at most 2). Ticket checks per second,
// absolute, beside a goal of 200,000.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/online/P2PConnectionManager.h"
#include "engine/online/P2PHandlerTable.h"
#include "platform/online/DatagramSocket.h"
#include "platform/online/KeyFiles.h"
#include "platform/online/LoopbackService.h"
#include "platform/online/Ticket.h"

namespace {

// In host byte order; the plain socket code converts it with htonl.
constexpr std::uint32_t kLoopback = 0x7F000001;
// The two types must differ, since each is registered with its own handler: kRequest leads to
// OnRequest and kReply to OnReply.
constexpr std::uint32_t kRequest = 0x42454E31;
constexpr std::uint32_t kReply = 0x42454E32;

qvl::NetworkUserId_s idOf(std::uint64_t id) {
  qvl::NetworkUserId_s user;
  user.SetSteamIdCleared(id);
  return user;
}

// Answers a peer query at once with the loopback address and the other manager's port. It keeps a
// pointer to the port, not its value, because manager 0 is built while ports[1] is still 0; the
// port is read when the query comes.
class PortSignalling : public qvl::SignalingSystem_c {
 public:
  explicit PortSignalling(const std::uint16_t* port) : m_port(port) {}
  std::int32_t QueryPeer(const qvl::NetworkUserId_s&, qvl::P2PPeerAddress_s* out) override {
    out->address = kLoopback;
    out->port = *m_port;
    // A fixed pattern (0, 1, 2, ...) gives both ends the same key without an exchange.
    for (std::size_t i = 0; i < sizeof out->key; ++i) out->key[i] = static_cast<std::uint8_t>(i);
    return kKnown;
  }
  void CancelPeer(const qvl::NetworkUserId_s&) override {}

 private:
  const std::uint16_t* m_port;
};

// The answering side sends the reply back on the link the request came on.
struct Echo {
  // Runs inside the answering manager's Update. A reference is added by hand before the raw link
  // pointer is wrapped in a RefPtr_c, and the request is counted after its reply has been handed
  // to Send.
  void OnRequest(qvl::P2PMessageRecvData_s* data) {
    qvl::P2PConnection_c* link = data->connection;
    link->AddRefUnlocked();
    answerer->Send(qvl::RefPtr_c<qvl::P2PConnection_c>(link), reply.Message());
    ++requests;
  }
  void OnReply(qvl::P2PMessageRecvData_s*) { ++replies; }
  // Must be set before the first request is handled; peerLinkOurs points it at managers[1] before
  // either manager is updated.
  qvl::P2PConnectionManager_c* answerer = nullptr;
  qvl::P2PMessageBuffer_c reply{kReply, 0, nullptr, 0};
  long requests = 0;
  long replies = 0;
};

void peerLinkOurs(benchmark::State& state) {
  Echo echo;
  qvl::registerP2PMessageHandler(kRequest, new qvl::CallbackClassP1<Echo>(&echo, &Echo::OnRequest));
  qvl::registerP2PMessageHandler(kReply, new qvl::CallbackClassP1<Echo>(&echo, &Echo::OnReply));
  qvl::P2PEndpoint_s endpoint;
  // Port 0 lets the system pick a free one, so the real number is known only from GetPort after
  // construction.
  endpoint.port = 0;
  endpoint.bind = "127.0.0.1";
  std::uint16_t ports[2] = {};
  std::unique_ptr<qvl::P2PConnectionManagerImpl_c> managers[2];
  for (int i = 0; i < 2; ++i) {
    managers[i] = std::make_unique<qvl::P2PConnectionManagerImpl_c>(
        idOf(static_cast<std::uint64_t>(i + 1)), 1, endpoint,
        [&ports, i](const qvl::NetworkUserId_s&, std::uint16_t) {
          // Manager i is given the address of the other's slot, ports[1 - i]. The array is
          // captured by reference and is declared before the managers, so it outlives them.
          return new PortSignalling(&ports[1 - i]);
        });
    ports[i] = managers[i]->GetPort();
  }
  echo.answerer = managers[1].get();
  // Manager i has user id i + 1, so manager 0 asks for id 2 and manager 1 for id 1: the two ends
  // of one link.
  qvl::RefPtr_c<qvl::P2PConnection_c> asker = managers[0]->GetConnection(idOf(2));
  qvl::RefPtr_c<qvl::P2PConnection_c> answerer = managers[1]->GetConnection(idOf(1));
  for (auto& manager : managers) manager->Update();
  qvl::P2PMessageBuffer_c request(kRequest, 0, nullptr, 0);
  // As the plain ping-pong reads on the socket a datagram is going to, each
  // side updates its manager until its message has come.
  for (auto _ : state) {
    // Both counts are taken before the send; each wait below ends once its handler has moved the
    // count past this value.
    const long asked = echo.requests;
    const long answered = echo.replies;
    managers[0]->Send(asker, request.Message());
    managers[0]->Update();
    while (echo.requests == asked) managers[1]->Update();
    while (echo.replies == answered) managers[0]->Update();
  }
  // The links are let go before their managers are destroyed. The handlers point at the local
  // echo, so they must be unregistered before this function returns.
  asker.Reset(nullptr);
  answerer.Reset(nullptr);
  for (auto& manager : managers) manager.reset();
  qvl::unregisterP2PMessageHandler(kRequest);
  qvl::unregisterP2PMessageHandler(kReply);
}

void peerLinkBase(benchmark::State& state) {
  online::DatagramSocket a, b;
  a.Open("127.0.0.1", 0);
  b.Open("127.0.0.1", 0);
  std::uint8_t message[12] = {1, 2, 3};
  std::uint8_t buffer[64];
  for (auto _ : state) {
    a.SendTo(kLoopback, b.GetPort(), message, sizeof message);
    // A negative result means nothing was received yet, so this polls without sleeping; one thread
    // plays both ends in turn.
    while (b.ReceiveFrom(buffer, sizeof buffer, nullptr, nullptr) < 0) {
    }
    b.SendTo(kLoopback, a.GetPort(), message, sizeof message);
    while (a.ReceiveFrom(buffer, sizeof buffer, nullptr, nullptr) < 0) {
    }
  }
}

// Our service in a folder of its own on a free port, with one user.
struct ServiceRun {
  // Adds the user, starts the service and reads two lines from it: its process id, then its port.
  // If a line is missing or does not parse, port stays 0, which the caller takes as a failed
  // start.
  ServiceRun() {
    folder = std::filesystem::temp_directory_path() /
             ("vorsk-bench-online-" +
              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string data = (folder / "data").string();
    std::system((tool + " adduser ana --persona Ana --data " + data + " >/dev/null").c_str());
    // The shell prints its own process id and exec then puts the service in its place under that
    // same id, so the signal sent in the destructor reaches the service and not a parent shell.
    pipe = ::popen(("echo $$; exec " + tool + " serve --port 0 --data " + data).c_str(), "r");
    char line[128];
    if (!pipe || !std::fgets(line, sizeof line, pipe)) return;
    pid = std::atoi(line);
    unsigned parsed = 0;
    if (std::fgets(line, sizeof line, pipe) &&
        std::sscanf(line, "listening 127.0.0.1:%u", &parsed) == 1)
      port = static_cast<std::uint16_t>(parsed);
    credentials = data + "/credentials/ana";
  }
  // The order matters: pclose waits for the service to exit, so it is told to stop first, and the
  // folder goes only when the service no longer uses it. The test on pid matters too, as kill with
  // 0 would signal this whole process group.
  ~ServiceRun() {
    if (pid) ::kill(pid, SIGTERM);
    if (pipe) ::pclose(pipe);
    std::filesystem::remove_all(folder);
  }
  std::string tool = std::string(VORSK_BINARY_DIR) + "/tools/vorsk-online/vorsk-online";
  std::filesystem::path folder;
  FILE* pipe = nullptr;
  int pid = 0;
  std::uint16_t port = 0;
  std::string credentials;
};

struct PersonaCount : online::CallbackListener {
  void OnOnlineCallback(const online::Callback& callback) override {
    if (callback.kind == online::CallbackKind::PersonaStateChange) ++changes;
  }
  long changes = 0;
};

void serviceRequestOurs(benchmark::State& state) {
  ServiceRun service;
  // Declared after the service, so it is destroyed first, while the service still runs. With port
  // 0 the test below stops before Initialise is called.
  online::LoopbackService client("127.0.0.1", service.port, service.credentials);
  if (!service.port || !client.Initialise()) {
    state.SkipWithError("the service did not start");
    return;
  }
  PersonaCount count;
  client.AddListener(&count);
  // Each name is asked once: a new user id each time.
  std::uint64_t user = 0x0110000200000000ull;
  for (auto _ : state) {
    const long before = count.changes;
    // Only one request is outstanding at a time, so the next persona change counted is taken as
    // its answer.
    client.GetFriendPersonaName(++user);
    while (count.changes == before) client.RunCallbacks();
  }
  // count is declared after client and so destroyed before it; the client must not keep a pointer
  // to it.
  client.RemoveListener(&count);
}

void serviceRequestBase(benchmark::State& state) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0 from the zero initialisation, so bind picks a free one and getsockname writes
  // it back into this struct for the connect below.
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(kLoopback);
  socklen_t size = sizeof at;
  ::bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at);
  ::listen(listener, 1);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &size);
  // Echoes whatever arrives, in pieces of at most 32 bytes, until recv returns 0 or less, which
  // happens when the other end closes.
  std::thread echo([listener] {
    const int peer = ::accept(listener, nullptr, nullptr);
    char bytes[32];
    for (;;) {
      const ssize_t got = ::recv(peer, bytes, sizeof bytes, 0);
      if (got <= 0) break;
      ::send(peer, bytes, static_cast<std::size_t>(got), 0);
    }
    online::closeDescriptor(peer);
  });
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
  // 21 characters and the closing zero fill the 22 bytes, and all 22 are sent.
  char bytes[22] = "persona 0110000200000";
  for (auto _ : state) {
    ::send(fd, bytes, sizeof bytes, 0);
    std::size_t got = 0;
    // TCP keeps no message borders, so a reply may come in parts, say 10 bytes and then 12. The
    // echo writes the same bytes back over the buffer, which leaves it ready for the next send.
    while (got < sizeof bytes) {
      const ssize_t part = ::recv(fd, bytes + got, sizeof bytes - got, 0);
      if (part <= 0) break;
      got += static_cast<std::size_t>(part);
    }
  }
  // Closing this end makes the echo thread's recv return 0 and the thread finish; joining before
  // the close would wait for ever.
  online::closeDescriptor(fd);
  echo.join();
  online::closeDescriptor(listener);
}

void ticketChecks(benchmark::State& state) {
  online::TicketKey key;
  for (std::size_t i = 0; i < online::kTicketKeySize; ++i) key.bytes[i] = static_cast<std::uint8_t>(i);
  // Minted once, outside the timing. The check is given the same fixed time value, so the outcome
  // does not hang on the clock.
  const std::string ticket = online::mintTicket(key, 481330, 42, 1'800'000'000, "VorskTckt");
  online::TicketPayload payload;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        online::checkTicket(key, ticket, 481330, "VorskTckt", 1'800'000'000, &payload));
  // kIsRate divides the count by the measured time: 1,000,000 checks in 4 seconds show as 250,000.
  state.counters["checks_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel("goal: 200000 checks per second");
}

}  // namespace

BENCHMARK(peerLinkOurs)->Name("peer_link_round_trip/ours");
BENCHMARK(peerLinkBase)->Name("peer_link_round_trip/base");
BENCHMARK(serviceRequestOurs)->Name("service_request_round_trip/ours");
BENCHMARK(serviceRequestBase)->Name("service_request_round_trip/base");
BENCHMARK(ticketChecks)->Name("ticket_checks");
