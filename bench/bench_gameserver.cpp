// deps: vorsk_tools_gameserver
// Turns submitted to our game server: 100 clients in 50 games each upload
// their turn at once, the server collates every game, and each client takes
// the next turn's match file, with the server's durable commits in a folder
// of the build tree. The baseline, in the same run and folder, commits one
// blob of the turn file's size per transaction with the same SQLite
// settings (goal: at least as many turns a second, a time ratio of at most
// 1). The server's turns per commit are printed beside it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <zlib.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/string/NameHash.h"
#include "platform/online/KeyFiles.h"
#include "platform/online/Ticket.h"
#include "tools/vorsk-gameserver/Server.h"
#include "tools/vorsk-gameserver/Store.h"
#include "tools/vorsk-gameserver/TurnFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr int kClients = 100;

// A folder of the build tree of its own for this run.
fs::path runFolder(const char* name) {
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  return fs::path(VORSK_BINARY_DIR) / (std::string(name) + "-" + std::to_string(stamp));
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string keyOf(int client) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", 0x0110000100000000ull + client + 1);
  return text;
}

std::string inflateRaw(const std::string& packed, std::size_t size) {
  std::string out(size, '\0');
  z_stream stream{};
  inflateInit2(&stream, -15);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  inflate(&stream, Z_FINISH);
  inflateEnd(&stream);
  return out;
}

// One connection speaking the protocol, blocking.
class Client {
 public:
  explicit Client(std::uint16_t port) {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(m_fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
  }
  ~Client() { online::closeDescriptor(m_fd); }
  void Send(const std::string& bytes) { ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  void Put(const std::string& name, const std::string& bytes) {
    Send("PUT\t" + name + "\t" + std::to_string(bytes.size()) + "\n" + bytes);
  }
  // The data of the next status of the name, or the bytes of the next file
  // of the name; "" when the connection closed.
  std::string Await(const std::string& name) {
    for (;;) {
      const std::size_t end = m_in.find('\n');
      if (end != std::string::npos) {
        const std::string line = m_in.substr(0, end);
        const std::size_t a = line.find('\t');
        const std::size_t b = line.find('\t', a + 1);
        const std::string kind = line.substr(0, a);
        const std::string field = line.substr(a + 1, b == std::string::npos ? b : b - a - 1);
        if (kind == "FILE") {
          const std::size_t c = line.find('\t', b + 1);
          const std::size_t packed = std::stoul(line.substr(b + 1, c - b - 1));
          if (m_in.size() >= end + 1 + packed) {
            const std::string bytes = m_in.substr(end + 1, packed);
            m_in.erase(0, end + 1 + packed);
            if (field == name) return inflateRaw(bytes, std::stoul(line.substr(c + 1)));
            continue;
          }
        } else {
          m_in.erase(0, end + 1);
          if (field == name) return b == std::string::npos ? std::string(" ") : line.substr(b + 1);
          continue;
        }
      }
      char chunk[65536];
      const ssize_t got = ::recv(m_fd, chunk, sizeof chunk, 0);
      if (got <= 0) return "";
      m_in.append(chunk, static_cast<std::size_t>(got));
    }
  }

 private:
  int m_fd = -1;
  std::string m_in;
};

// The server on a free port of 127.0.0.1 in a folder of the build tree, run
// on a thread of its own.
class ServerRun {
 public:
  ServerRun() : m_folder(runFolder("bench-gameserver")) {
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
    for (auto& byte : key.bytes) byte = static_cast<std::uint8_t>(std::rand());
    const std::string eula = readFile(fs::path(VORSK_SOURCE_DIR) / "data/online/eula_en_GB.txt");
    eulaHash = std::to_string(
        qvl::hashFnv1(eula.data(), static_cast<std::uint32_t>(eula.size()), qvl::kFnv1OffsetBasis));
    std::string error;
    m_store.Open((m_folder / "gameserver.db").string(), error);
    gameserver::initialiseSimulation();
    m_server = std::make_unique<gameserver::Server>(m_store, key, eula);
    m_server->Listen(0, error);
    m_thread = std::thread([this] { m_server->Run(m_stop); });
  }
  ~ServerRun() {
    m_stop = true;
    m_thread.join();
    m_server.reset();
    fs::remove_all(m_folder);
  }
  std::uint16_t Port() const { return m_server->GetPort(); }
  std::int64_t Commits() const { return m_store.CommitCount(); }
  const fs::path& Folder() const { return m_folder; }

  online::TicketKey key;
  std::string eulaHash;

 private:
  fs::path m_folder;
  gameserver::Store m_store;
  std::unique_ptr<gameserver::Server> m_server;
  volatile bool m_stop = false;
  std::thread m_thread;
};

// The client's turn made from the match file it downloaded.
std::string turnOf(const std::string& match, const std::string& id) {
  const std::string tag = "MT_TURN\t" + id;
  return match.substr(0, 4) + static_cast<char>(tag.size()) + tag + match.substr(4);
}

std::size_t g_turnBytes = 0;

void TurnsOurs(benchmark::State& state) {
  ServerRun run;
  const std::string level =
      readFile(fs::path(VORSK_SOURCE_DIR) / "tests/fixtures/encounter/squad.enc");
  std::vector<std::unique_ptr<Client>> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.push_back(std::make_unique<Client>(run.Port()));
    const std::string ticket = online::mintTicket(run.key, 481330, 0x0110000100000000ull + i + 1,
                                                  std::time(nullptr), "VorskTckt");
    clients.back()->Send("LOGIN\t" + keyOf(i) + "\t" + ticket + "\t" + run.eulaHash + "\n");
    clients.back()->Await("SetMyStats");
  }
  // Clients 2k and 2k + 1 play game k; each holds its current match file.
  std::vector<std::string> ids(kClients / 2);
  std::vector<std::string> matches(kClients);
  for (int game = 0; game < kClients / 2; ++game) {
    Client& creator = *clients[2 * game];
    creator.Send("createGame_Submit\t" + keyOf(2 * game + 1) + "\tCharge\t0\t1000\t5000\t252900\n");
    creator.Put("level.enc", level);
    ids[game] = creator.Await("MTCreated");
  }
  for (int i = 0; i < kClients; ++i) {
    clients[i]->Send("DownloadMT\t" + ids[i / 2] + "\t0\t1\n");
    matches[i] = clients[i]->Await("vorsk/recChooseMT.enc");
  }
  g_turnBytes = turnOf(matches[0], ids[0]).size();
  const std::int64_t commitsBefore = run.Commits();
  std::int64_t turns = 0;
  for (auto _ : state) {
    for (int i = 0; i < kClients; ++i) {
      const std::string& id = ids[i / 2];
      clients[i]->Put("MPMatch" + id + "_" + id + ".enc", turnOf(matches[i], id));
    }
    for (int i = 0; i < kClients; ++i) {
      clients[i]->Await("MTNewTurn");
      clients[i]->Send("DownloadMT\t" + ids[i / 2] + "\t0\t1\n");
    }
    for (int i = 0; i < kClients; ++i) matches[i] = clients[i]->Await("vorsk/recChooseMT.enc");
    turns += kClients;
  }
  state.counters["turns_per_commit"] =
      static_cast<double>(turns) / static_cast<double>(run.Commits() - commitsBefore);
  state.counters["turns_per_s"] =
      benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
}

// One blob of the turn's size per transaction, as many as the clients'
// turns of one round, in the same folder and with the server's settings.
void TurnsBase(benchmark::State& state) {
  const fs::path folder = runFolder("bench-gameserver-base");
  fs::remove_all(folder);
  fs::create_directories(folder);
  sqlite3* db = nullptr;
  sqlite3_open_v2((folder / "base.db").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                  nullptr);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "CREATE TABLE turns (id INTEGER PRIMARY KEY, bytes BLOB)", nullptr, nullptr,
               nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO turns (bytes) VALUES (?1)", -1, &insert, nullptr);
  const std::string blob(g_turnBytes ? g_turnBytes : 4096, 'x');
  std::int64_t turns = 0;
  for (auto _ : state) {
    for (int i = 0; i < kClients; ++i) {
      sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      sqlite3_bind_blob(insert, 1, blob.data(), static_cast<int>(blob.size()), SQLITE_STATIC);
      sqlite3_step(insert);
      sqlite3_reset(insert);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    turns += kClients;
  }
  state.counters["turns_per_s"] =
      benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
  sqlite3_finalize(insert);
  sqlite3_close(db);
  fs::remove_all(folder);
}

}  // namespace

BENCHMARK(TurnsOurs)
    ->Name("gameserver_turns_100_clients/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(TurnsBase)
    ->Name("gameserver_turns_100_clients/base")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
