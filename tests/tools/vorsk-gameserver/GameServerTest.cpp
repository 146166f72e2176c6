/*
 * Starts the game server program for each test, talks to it over TCP as one or more players and
 * checks its answers, the files it sends and what it keeps on disk. The fixture owns the server
 * process, its folder, the ticket key and the tickets it made, while Client sends commands and
 * cuts the received bytes into messages. Awaiting a message by name drops those before it, so a
 * test has to await the messages of one connection in the order the server sends them. Where a
 * command has no answer, an unknown command sent after it shows that nothing else came.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <json/json.h>
#include <sqlite3.h>
#include <zlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/online/MPGameList.h"
#include "platform/online/KeyFiles.h"
#include "platform/online/Ticket.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kAna = 0x0110000100000001ull;
constexpr std::uint64_t kBo = 0x0110000100000002ull;
constexpr std::uint64_t kCy = 0x0110000100000003ull;

// Sixteen hex digits, padded with zeros on the left, so a key has a fixed length. The tests count
// on it: id.size() + 17 covers an id, a TAB and a key.
std::string key(std::uint64_t id) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(id));
  return text;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Multiplies before the XOR, as FNV-1 does; FNV-1a has the two steps the other way round and gives
// other hashes. The unsigned char keeps bytes above 127 from being sign-extended.
std::uint32_t fnv1(const std::string& bytes) {
  std::uint32_t hash = 0x811C9DC5u;
  for (unsigned char c : bytes) hash = (hash * 16777619u) ^ c;
  return hash;
}

// Unpacks raw deflate data: the window bits of -15 tell zlib to expect no header or checksum
// around it. The size must be that of the unpacked bytes, because the output buffer doesn't grow.
std::string inflate(const std::string& compressed, std::size_t size) {
  std::string out(size, '\0');
  z_stream stream{};
  inflateInit2(&stream, -15);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  inflate(&stream, Z_FINISH);
  inflateEnd(&stream);
  return out;
}

// Next also gives the kind "timeout", with an empty name and empty data, so a test that waits in
// vain fails on its comparison instead of hanging.
struct Message {
  std::string kind;  // "STATUS", "FILE" or "" when the connection closed
  std::string name;
  std::string data;  // a status's data, a file's bytes
};

// A small client of the protocol.
class Client {
 public:
  explicit Client(std::uint16_t port) {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    ::inet_pton(AF_INET, "127.0.0.1", &at.sin_addr);
    connected = ::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
  }
  ~Client() { online::closeDescriptor(fd); }

  // Some tests make the server close the connection; without MSG_NOSIGNAL a write after that could
  // raise SIGPIPE and end the whole test program.
  void Send(const std::string& bytes) { ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  // Joins the fields with TABs and ends the line. Nothing is escaped here, so a field must hold
  // neither a TAB nor a newline.
  void Line(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
    Send(line + "\n");
  }
  // The size in the line tells the server where the upload ends, as the bytes themselves may hold
  // newlines: five bytes go out as the line with 5, then the bytes with nothing after them.
  void Put(const std::string& name, const std::string& bytes) {
    Send("PUT\t" + name + "\t" + std::to_string(bytes.size()) + "\n" + bytes);
  }
  // The next message, waiting at most 5 s.
  Message Next() {
    // 500 rounds of at most 10 ms make up the limit. Each round parses before it reads, so several
    // messages that came in one chunk are handed out one call at a time.
    for (int i = 0; i < 500; ++i) {
      Message message;
      if (Parse(message)) return message;
      // Looked at only after Parse found nothing, so messages that arrived before the close are
      // still delivered.
      if (closed) return Message{};
      pollfd wait{fd, POLLIN, 0};
      if (::poll(&wait, 1, 10) != 1) continue;
      char chunk[65536];
      const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
      if (got <= 0) {
        closed = true;
      } else {
        in.append(chunk, static_cast<std::size_t>(got));
      }
    }
    return Message{"timeout", "", ""};
  }
  // Skips messages until one of the name arrives.
  Message Await(const std::string& name) {
    for (;;) {
      Message message = Next();
      if (message.name == name || message.kind.empty() || message.kind == "timeout") return message;
    }
  }
  // Whether the server closes the connection (after what it still sends).
  bool Closes() {
    for (;;) {
      const Message message = Next();
      if (message.kind.empty()) return true;
      if (message.kind == "timeout") return false;
    }
  }
  // Anything but LoggedIn is skipped, LoginFailed included, so a refused login on a connection
  // that stays open and silent returns false only after the 5 s. Tests that expect a refusal send
  // the line themselves.
  bool Login(std::uint64_t id, const std::string& ticket, const std::string& eulaHash) {
    Line({"LOGIN", key(id), ticket, eulaHash});
    return Await("LoggedIn").name == "LoggedIn";
  }

  int fd = -1;
  bool connected = false;
  bool closed = false;

 private:
  // Takes one whole message off the front of the buffer. When it returns false the buffer is
  // untouched, and the next call starts over with more bytes in it.
  bool Parse(Message& message) {
    const std::size_t end = in.find('\n');
    if (end == std::string::npos) return false;
    const std::string line = in.substr(0, end);
    // Begins with one empty field, so fields[0] exists even for an empty line.
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\t') {
        fields.emplace_back();
      } else if (line[i] == '\\' && i + 1 < line.size()) {
        // After a backslash, t stands for a TAB, n for a newline and any other character for
        // itself. Only a bare TAB splits, so an escaped one stays inside its field: that is how a
        // single data field can hold an id, a TAB and a key.
        const char next = line[++i];
        fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next;
      } else {
        fields.back() += line[i];
      }
    }
    if (fields[0] == "FILE") {
      // A FILE line holds the name, the compressed size and the unpacked size, and the compressed
      // bytes follow right after its newline.
      const std::size_t compressed = std::stoul(fields[2]);
      // The line may be here before all of the file is. Nothing has been removed yet, so the same
      // line is parsed again once more bytes are in.
      if (in.size() < end + 1 + compressed) return false;
      message = {"FILE", fields[1], inflate(in.substr(end + 1, compressed), std::stoul(fields[3]))};
      in.erase(0, end + 1 + compressed);
      return true;
    }
    message = {fields[0], fields.size() > 1 ? fields[1] : "", fields.size() > 2 ? fields[2] : ""};
    in.erase(0, end + 1);
    return true;
  }
  // Bytes received but not yet parsed; they may hold several messages or only part of one.
  std::string in;
};

// The game server on a free port of 127.0.0.1 with a folder of its own and
// a ticket key, its log in a file.
class GameServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time in separate folders,
    // and a folder left by an earlier run is removed first.
    folder = fs::temp_directory_path() /
             ("vorsk-gameserver-test-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::vector<std::uint8_t> bytes;
    std::string error;
    // The key file has to exist before Serve, which passes its path to the server. The same bytes
    // are kept in ticketKey, so the server accepts the tickets minted here.
    ASSERT_TRUE(online::loadOrMakeKey((folder / "ticket.key").string(), online::kTicketKeySize,
                                      bytes, error))
        << error;
    std::copy(bytes.begin(), bytes.end(), ticketKey.bytes);
    eulaHash =
        std::to_string(fnv1(readFile(fs::path(VORSK_SOURCE_DIR) / "data/online/eula_en_GB.txt")));
    level = readFile(fs::path(VORSK_SOURCE_DIR) / "tests/fixtures/encounter/squad.enc");
    ASSERT_FALSE(level.empty());
    Serve();
  }
  void TearDown() override {
    // The server has to end before its log is read, so that the log is complete. A test that
    // stopped it already loses nothing, as Stop then returns at once.
    Stop(SIGTERM);
    const std::string log = readFile(folder / "serve.log");
    // No ticket may show up in the log, whether it was accepted or refused.
    for (const std::string& ticket : tickets) EXPECT_EQ(log.find(ticket), std::string::npos);
    fs::remove_all(folder);
  }

  // May be called again after Stop: it uses the same data folder, key and log, to which it
  // appends, but the port can be a new one.
  void Serve() {
    // The shell prints its process id, and exec then puts the server in its place under the same
    // id. Without exec the signals from Stop would reach the shell and not the server.
    const std::string command = "echo $$; exec " + std::string(VORSK_GAMESERVER_TOOL) +
                                " serve --port 0 --data " + (folder / "data").string() +
                                " --ticket-key " + (folder / "ticket.key").string() + " 2>>" +
                                (folder / "serve.log").string();
    server = ::popen(command.c_str(), "r");
    ASSERT_NE(server, nullptr);
    char line[128];
    ASSERT_NE(std::fgets(line, sizeof line, server), nullptr);
    pid = std::atoi(line);
    // Waits until the server says that it listens, so a client made after Serve finds the port
    // open. With --port 0 the number is known only from this line.
    ASSERT_NE(std::fgets(line, sizeof line, server), nullptr) << "the server did not start";
    unsigned parsed = 0;
    ASSERT_EQ(std::sscanf(line, "listening 127.0.0.1:%u", &parsed), 1) << line;
    port = static_cast<std::uint16_t>(parsed);
  }
  // pclose waits for the process to end, so after this call the server writes no more to its
  // files. Clearing the pointer lets TearDown call it again.
  void Stop(int signal) {
    if (!server) return;
    ::kill(pid, signal);
    ::pclose(server);
    server = nullptr;
  }
  // Mints a ticket for the current time and remembers it for the check of the log in TearDown.
  std::string Ticket(std::uint64_t id) {
    tickets.push_back(online::mintTicket(
        ticketKey, 481330, id, static_cast<std::int64_t>(std::time(nullptr)), "VorskTckt"));
    return tickets.back();
  }
  // Also takes the SetMyStats message that follows a login, so the next message on the connection
  // belongs to what the test does next.
  std::unique_ptr<Client> LoggedIn(std::uint64_t id) {
    auto client = std::make_unique<Client>(port);
    EXPECT_TRUE(client->Login(id, Ticket(id), eulaHash));
    EXPECT_EQ(client->Next().name, "SetMyStats");
    return client;
  }
  // Makes a game of ana's against bo (or open) and returns its id.
  std::string Create(Client& creator, const std::string& opponent) {
    creator.Line({"createGame_Submit", opponent, "Charge", "0", "10", "5000", "252900"});
    creator.Put("level.enc", level);
    const Message created = creator.Await("MTCreated");
    EXPECT_EQ(created.name, "MTCreated");
    return created.data;
  }
  // The match file of the game as the client downloads it.
  Message Download(Client& client, const std::string& id) {
    client.Line({"DownloadMT", id, "0", "1"});
    for (;;) {
      Message message = client.Next();
      if (message.kind != "STATUS" || message.name == "DownloadRefused") return message;
    }
  }
  // The client's turn made from the file it downloaded.
  static std::string TurnOf(const std::string& match, const std::string& id) {
    const std::string tag = "MT_TURN\t" + id;
    return match.substr(0, 4) + static_cast<char>(tag.size()) + tag + match.substr(4);
  }

  fs::path folder;
  online::TicketKey ticketKey;
  std::string eulaHash;
  std::string level;
  FILE* server = nullptr;
  int pid = 0;
  std::uint16_t port = 0;
  std::vector<std::string> tickets;
};

TEST_F(GameServerTest, LoginsWithoutAValidTicketOfTheirOwnUserAreRefused) {
  Client early(port);
  early.Line({"requestPlayerActiveGames", key(kAna)});
  EXPECT_EQ(early.Await("NotLoggedIn").name, "NotLoggedIn");

  online::TicketKey other;
  other.bytes[0] = 1;
  const std::string forged =
      online::mintTicket(other, 481330, kAna, std::time(nullptr), "VorskTckt");
  // Minted without Ticket(), so it is added by hand to be looked for in the log too.
  tickets.push_back(forged);
  Client client(port);
  // A ticket made with another key, a good ticket of another player and a name that is no key.
  // These are three failures, after which the connection must still be open for the fourth below.
  const std::vector<std::vector<std::string>> refused = {
      {"LOGIN", key(kAna), forged, eulaHash},
      {"LOGIN", key(kBo), Ticket(kAna), eulaHash},
      {"LOGIN", "not-a-key", Ticket(kAna), eulaHash},
  };
  for (const auto& line : refused) {
    client.Line(line);
    EXPECT_EQ(client.Await("LoginFailed").name, "LoginFailed") << line[1];
  }
  client.Line({"LOGIN", key(kBo), Ticket(kAna), eulaHash});
  EXPECT_EQ(client.Await("LoginFailed").name, "LoginFailed");
  EXPECT_TRUE(client.Closes()) << "the fourth failure closes the connection";
}

TEST_F(GameServerTest, TheEulaIsSentUntilItsHashComesBackAndASecondLoginEndsTheFirst) {
  Client client(port);
  // Sends "0" in place of the hash. The server answers with the text and then EulaRequired, in
  // this order, and the same connection can log in afterwards with the right hash.
  client.Line({"LOGIN", key(kAna), Ticket(kAna), "0"});
  const Message eula = client.Next();
  EXPECT_EQ(eula.kind, "FILE");
  EXPECT_EQ(eula.name, "vorsk/eula.txt");
  EXPECT_EQ(std::to_string(fnv1(eula.data)), eulaHash);
  EXPECT_EQ(client.Next().name, "EulaRequired");
  ASSERT_TRUE(client.Login(kAna, Ticket(kAna), eulaHash));
  const Message stats = client.Next();
  EXPECT_EQ(stats.name, "SetMyStats");
  EXPECT_EQ(stats.data, "1\t0\t0\t0\t1\t0\t1500.000000\t0.000000");

  // The second connection of the same player takes over: the first is told so and closed.
  auto again = LoggedIn(kAna);
  const Message out = client.Await("LoggedOut");
  EXPECT_EQ(out.data, "relog on");
  EXPECT_TRUE(client.Closes());
}

TEST_F(GameServerTest, OverlongLinesOversizedUploadsAndUnknownCommandsNeverCrashIt) {
  auto ana = LoggedIn(kAna);
  ana->Line({"NoSuchCommand", "x"});
  EXPECT_EQ(ana->Await("UnknownCommand").data, "NoSuchCommand");
  // The game type carries a quote and SQL. The creation has to fail, and the empty list of active
  // games at the end of the test shows that it left no game behind.
  ana->Line(
      {"createGame_Submit", "Open", "Charge'); DROP TABLE games; --", "0", "10", "5000", "1"});
  EXPECT_EQ(ana->Await("MTCreateFailed").name, "MTCreateFailed");
  // Announces 1,048,577 bytes, one more than 1 MiB, and sends none of them: the size in the line
  // is enough for the server to close.
  ana->Send("PUT\tlevel.enc\t" + std::to_string((1 << 20) + 1) + "\n");
  EXPECT_TRUE(ana->Closes()) << "an upload above 1 MiB closes the connection";
  // Each close costs the connection, so the next case needs a new login.
  auto again = LoggedIn(kAna);
  again->Send(std::string(5000, 'x') + "\n");
  EXPECT_TRUE(again->Closes()) << "a line above 4,096 bytes closes the connection";
  auto third = LoggedIn(kAna);
  // A size that is no number leaves no way to tell where the upload ends, so this closes the
  // connection as well.
  third->Line({"PUT", "level.enc", "twelve"});
  EXPECT_TRUE(third->Closes());
  auto fourth = LoggedIn(kAna);
  fourth->Line({"requestPlayerActiveGames", key(kAna)});
  EXPECT_EQ(fourth->Await("vorsk/ppActiveGamesRec.txt").data, "ActiveGames|1|0\n");
}

TEST_F(GameServerTest, TwoSeatsPlayATurnAndEachGetsTheCollatedMatchWithItsOwnHeader) {
  auto ana = LoggedIn(kAna);
  auto bo = LoggedIn(kBo);
  auto cy = LoggedIn(kCy);
  const std::string id = Create(*ana, "Open");
  ana->Line({"AcceptMT", id});
  EXPECT_EQ(ana->Await("MTAcceptRefused").data, id) << "nobody accepts their own game";
  bo->Line({"AcceptMT", id});
  // The acceptor's first turn file comes ahead of the acknowledgement.
  EXPECT_EQ(bo->Await("vorsk/recChooseMT.enc").name, "vorsk/recChooseMT.enc");
  EXPECT_EQ(bo->Await("MTJoinOpenGame").data, id);
  const Message accepted = ana->Await("MTGameAccepted");
  // Compares the id, the TAB and the 16 digits of bo's key; what follows them is left open.
  EXPECT_EQ(accepted.data.substr(0, id.size() + 17), id + "\t" + key(kBo));
  cy->Line({"AcceptMT", id});
  EXPECT_EQ(cy->Await("MTAcceptRefused").data, id) << "the seat is taken";
  EXPECT_EQ(Download(*cy, id).name, "DownloadRefused");

  const Message anaMatch = Download(*ana, id);
  ASSERT_EQ(anaMatch.name, "vorsk/recChooseMT.enc");
  const Message boMatch = Download(*bo, id);
  // Each recipient's header: its own side and its opponent.
  MPGameList_c header;
  // The byte at offset 4 is the length of the header, which starts at offset 5. Read as an
  // unsigned char, a length above 127 doesn't turn negative.
  ASSERT_TRUE(header.ParseGameHeader(
      anaMatch.data.substr(5, static_cast<unsigned char>(anaMatch.data[4]))));
  EXPECT_EQ(header.Games()[0].mGameId, std::stoi(id));
  EXPECT_EQ(header.Games()[0].mPlayers[1].mPlayerKey, key(kBo));
  EXPECT_EQ(header.Games()[0].mGameType, "Charge");
  // Behind the header the match is still the uploaded level, byte for byte. Each side is cut after
  // its own header, as the two headers may differ in length.
  EXPECT_EQ(anaMatch.data.substr(5 + static_cast<unsigned char>(anaMatch.data[4])),
            level.substr(5 + static_cast<unsigned char>(level[4])));

  // The turn is made from a file that bo may use, but it comes from a player without a seat. Next
  // bo sends a turn made from ana's file, which is refused too: a turn belongs to the seat whose
  // download it came from.
  cy->Put("MPMatch" + id + "_" + id + ".enc", TurnOf(boMatch.data, id));
  EXPECT_EQ(cy->Await("MTSubmitRefused").data, id) << "not a seat of the game";
  bo->Put("MPMatch" + id + "_" + id + ".enc", TurnOf(anaMatch.data, id));
  EXPECT_EQ(bo->Await("MTSubmitRefused").data, id) << "the other seat's turn";
  ana->Put("MPMatch" + id + "_" + id + ".enc", TurnOf(anaMatch.data, id));
  EXPECT_EQ(ana->Await("MTSubmitted").data, id);
  // The opponent hears that a turn is in, but the new turn starts only when both seats have
  // submitted.
  EXPECT_EQ(bo->Await("MTOppPrimed").data, id);
  ana->Put("MPMatch" + id + "_" + id + ".enc", TurnOf(anaMatch.data, id));
  EXPECT_EQ(ana->Await("MTSubmittedAlready").data, id);
  // This completes the pair, so both players are told of the new turn.
  bo->Put("MPMatch" + id + "_" + id + ".enc", TurnOf(boMatch.data, id));
  EXPECT_EQ(bo->Await("MTSubmitted").data, id);
  EXPECT_EQ(ana->Await("MTNewTurn").data, id);
  EXPECT_EQ(bo->Await("MTNewTurn").data, id);

  const Message next = Download(*bo, id);
  ASSERT_EQ(next.name, "vorsk/recChooseMT.enc");
  ASSERT_TRUE(
      header.ParseGameHeader(next.data.substr(5, static_cast<unsigned char>(next.data[4]))));
  // The collated match has moved on to turn 1, and its header names ana as the opponent, since bo
  // downloaded it.
  EXPECT_EQ(header.Games()[0].mTurn, 1);
  EXPECT_EQ(header.Games()[0].mPlayers[1].mPlayerKey, key(kAna));
  // A turn of the past is refused.
  ana->Put("MPMatch" + id + "_" + id + ".enc", TurnOf(anaMatch.data, id));
  EXPECT_EQ(ana->Await("MTSubmitRefused").data, id);

  bo->Line({"requestPlayerActiveGames", key(kBo)});
  const Message list = bo->Await("vorsk/ppActiveGamesRec.txt");
  MPGameList_c games;
  ASSERT_TRUE(games.ReadServerList(list.data)) << list.data;
  ASSERT_EQ(games.Count(), 1);
  EXPECT_EQ(games.Games()[0].mTurn, 1);
  // The list keeps the order of the seats: bo accepted the game and comes second, whereas the
  // header of bo's own match file has the opponent in that place.
  EXPECT_EQ(games.Games()[0].mPlayers[1].mPlayerKey, key(kBo));
  EXPECT_TRUE(games.Games()[0].mPlayers[1].mOnline);

  cy->Line({"giveUp", id});
  EXPECT_EQ(cy->Await("GiveUpRefused").data, id);
  bo->Line({"giveUp", id});
  const Message surrendered = ana->Await("MTGameSurrendered");
  // The message to ana names the player who gave up.
  EXPECT_EQ(surrendered.data.substr(0, id.size() + 17), id + "\t" + key(kBo));
}

TEST_F(GameServerTest, WhatWasAcknowledgedSurvivesAKill) {
  std::string id;
  {
    auto ana = LoggedIn(kAna);
    auto bo = LoggedIn(kBo);
    id = Create(*ana, key(kBo));
    EXPECT_EQ(bo->Await("MTNewGame").data.substr(0, id.size()), id);
    const Message match = Download(*ana, id);
    ana->Put("MPMatch" + id + "_" + id + ".enc", TurnOf(match.data, id));
    ASSERT_EQ(ana->Await("MTSubmitted").data, id);
    // SIGKILL leaves the server no chance to write anything more, so whatever it acknowledged has
    // to be on disk already.
    Stop(SIGKILL);
  }
  // Starts on the same data folder. The clients of the first server ended with the block above, so
  // ana logs in anew.
  Serve();
  auto ana = LoggedIn(kAna);
  const Message match = Download(*ana, id);
  ASSERT_EQ(match.name, "vorsk/recChooseMT.enc");
  ana->Put("MPMatch" + id + "_" + id + ".enc", TurnOf(match.data, id));
  // The answer would be MTSubmitted if the turn from before the kill had been lost.
  EXPECT_EQ(ana->Await("MTSubmittedAlready").data, id);
}

TEST_F(GameServerTest, OnlyResultsBothSeatsAgreeOnChangeTheRecords) {
  auto ana = LoggedIn(kAna);
  auto bo = LoggedIn(kBo);
  auto cy = LoggedIn(kCy);
  const std::string agreed = Create(*ana, key(kBo));
  // A second game of the same two players, so that the records checked below show that the agreed
  // result counted and the disputed one did not.
  const std::string disputed = Create(*ana, key(kBo));
  cy->Line({"ReportMTResult", agreed, "3", "1", "hash"});
  EXPECT_EQ(cy->Await("ResultRefused").data, agreed) << "not a seat of the game";
  cy->Line({"setClientInGameStatus", key(kAna), agreed});
  EXPECT_EQ(cy->Await("InGameStatusRefused").data, agreed);
  // Each player names the opponent and hears of that one's presence. When bo asks, ana has not yet
  // sent the command for this game, hence Away; when ana asks, bo has, hence Here.
  bo->Line({"setClientInGameStatus", key(kAna), agreed});
  EXPECT_EQ(bo->Await("MTOppStatus").data, "Away");
  ana->Line({"setClientInGameStatus", key(kBo), agreed});
  EXPECT_EQ(ana->Await("MTOppStatus").data, "Here");

  ana->Line({"ReportMTResult", agreed, "3", "1", "cafe"});
  EXPECT_EQ(ana->Await("ResultReported").data, agreed);
  ana->Line({"ReportMTResult", agreed, "3", "1", "cafe"});
  EXPECT_EQ(ana->Await("ResultRefused").data, agreed) << "one report per seat";
  // Each seat reports from its own side, so 1 from the winner and -1 from the loser agree.
  bo->Line({"ReportMTResult", agreed, "3", "-1", "cafe"});
  EXPECT_EQ(bo->Await("ResultCounted").data, agreed + "\tagreed");
  // Here both claim the win, with different hashes, so the result is disputed.
  ana->Line({"ReportMTResult", disputed, "3", "1", "cafe"});
  bo->Line({"ReportMTResult", disputed, "3", "1", "beef"});
  EXPECT_EQ(bo->Await("ResultCounted").data, disputed + "\tdisputed");

  ana->Line({"GetMyStats"});
  // One win and one counted game: the rating has gone from 1500 to 1516, and the last column holds
  // the change. The loser's rating falls by the same 16, to 1484.
  EXPECT_EQ(ana->Await("SetMyStats").data, "1\t1\t0\t0\t1\t1\t1516.000000\t16.000000");
  ana->Line({"GetRankingsInfo"});
  const std::string rankings = ana->Await("vorsk/rankings.txt").data;
  // The 17 characters are the four head lines with their line ends; the last is 3, as three
  // players have logged in.
  EXPECT_EQ(rankings.substr(0, 17), "global\r\n0\r\n0\r\n3\r\n");
  EXPECT_NE(rankings.find("1\t" + key(kAna) + "\t1516\t1 - 0 - 0\t1\r\n"), std::string::npos)
      << rankings;
  EXPECT_NE(rankings.find("3\t" + key(kBo) + "\t1484\t0 - 1 - 0\t1\r\n"), std::string::npos);
  // Behind ana and cy, who has played nothing.
  bo->Line({"GetMyStats"});
  EXPECT_EQ(bo->Await("SetMyStats").data, "1\t0\t1\t0\t3\t1\t1484.000000\t-16.000000");
}

TEST_F(GameServerTest, TwoPlayersWantingAQuickMatchArePaired) {
  auto ana = LoggedIn(kAna);
  auto bo = LoggedIn(kBo);
  auto cy = LoggedIn(kCy);
  ana->Line({"setCampStatus", "Want", "2"});
  cy->Line({"setCampStatus", "Want", "2"});
  // The first to wait makes the game: ana gets the create message with cy's key, while cy is told
  // to wait for ana.
  EXPECT_EQ(cy->Await("MTQuickWait0AKbNi").data, key(kAna));
  EXPECT_EQ(ana->Await("MTQuickCreate22HMA3").data, key(kCy));
  bo->Line({"setCampStatus", "Want", "2"});
  bo->Line({"setCampStatus", "NotWant", "2"});
  // Neither joining nor leaving the queue is answered when nobody else waits. The unknown command
  // marks the end: if its answer is the very next message, nothing came before it.
  bo->Line({"NoSuchCommand"});
  EXPECT_EQ(bo->Next().name, "UnknownCommand") << "bo waited alone";
  // With bo still in the queue, ana would get a pairing message ahead of the answer to the unknown
  // command.
  ana->Line({"setCampStatus", "Want", "2"});
  ana->Line({"NoSuchCommand"});
  EXPECT_EQ(ana->Next().name, "UnknownCommand") << "bo had left the queue";
}

TEST_F(GameServerTest, NoPlayerHasMoreThanTwentyActiveGames) {
  auto ana = LoggedIn(kAna);
  // Open games count as active although nobody has joined them, so the twenty-first is refused.
  for (int i = 0; i < 20; ++i) ASSERT_FALSE(Create(*ana, "Open").empty());
  ana->Line({"createGame_Submit", "Open", "Charge", "0", "10", "5000", "252900"});
  EXPECT_EQ(ana->Await("MTTooManyGames").name, "MTTooManyGames");
  auto bo = LoggedIn(kBo);
  bo->Line({"GetCustomGamesList", "0", "0", "0", "0", "0", "0", "0", "10", "5"});
  const Message open = bo->Await("vorsk/openGamesRec.txt");
  MPGameList_c games;
  ASSERT_TRUE(games.ReadServerList(open.data)) << open.data.substr(0, 40);
  EXPECT_EQ(games.Count(), 10);
  // One page lists 10 of the 20 open games, and the header line carries both numbers.
  EXPECT_EQ(games.Header(), "OpenGames|1|10|20");
}

TEST_F(GameServerTest, FriendsFavouritesAndReportedStatisticsAreKeptPerPlayer) {
  auto ana = LoggedIn(kAna);
  auto bo = LoggedIn(kBo);
  // The friends' ids go up as a file; the answer lists each with whether it
  // is online, and a line that is no key, or the player itself, is skipped.
  ana->Put("friends.txt",
           "text\nFriendsList\n" + key(kBo) + "\n" + key(kCy) + "\n" + key(kAna) + "\nnot a key\n");
  const Message friends = ana->Await("vorsk/flist.txt");
  // The players come in the order of the upload, with 1 after the key for bo, who is logged in,
  // and 0 for cy.
  EXPECT_EQ(friends.data, "FriendsList\n" + key(kBo) + "\t1\t1\t1\t0\t0\t0\t0\n" + key(kCy) +
                              "\t0\t0\t0\t0\t0\t0\t0\n");
  // The list is kept, so asking again without an upload gives the same answer. It works in one
  // direction only: ana named bo, yet bo's own list stays empty.
  ana->Line({"RequestFriends", "false"});
  EXPECT_EQ(ana->Await("vorsk/flist.txt").data, friends.data);
  bo->Line({"RequestFriends", "false"});
  EXPECT_EQ(bo->Await("vorsk/flist.txt").data, "FriendsList\n");

  const std::string id = Create(*ana, key(kBo));
  ana->Line({"ToggleFavouriteMatch", id});
  EXPECT_EQ(ana->Await("Favourite").data, id + " 1");
  ana->Line({"ToggleFavouriteMatch", id});
  EXPECT_EQ(ana->Await("Favourite").data, id + " 0");
  // A game that does not exist can't be a favourite.
  ana->Line({"ToggleFavouriteMatch", "999"});
  EXPECT_EQ(ana->Await("FavouriteRefused").data, "999");

  // Reported statistics are claims: they change no record.
  const struct {
    const char* name;
    const char* value;
    bool taken;
  } reports[] = {
      {"Wins_0KVwR4", "42", true},
      {"Wins_0KVwR4", "4.5e1", true},
      {"bad name; DROP TABLE players", "1", false},
      {"Losses_2bLE7D", "'1'", false},
  };
  for (const auto& report : reports) {
    // A report that is taken gets no answer. The unknown command sent after it therefore answers
    // first if the report was taken, and second, behind the refusal, if not.
    ana->Line({"ReportStat", report.name, report.value});
    ana->Line({"NoSuchCommand"});
    EXPECT_EQ(ana->Next().name, report.taken ? "UnknownCommand" : "ReportStatRefused")
        << report.name;
    // After a refusal the answer to the unknown command is still to come; it is read here so that
    // the next row doesn't find it.
    if (!report.taken) ana->Next();
  }
  ana->Line({"GetPlayerStats"});
  // Still no win, although 42 were claimed above.
  EXPECT_EQ(ana->Await("SetMyStats").data, "1\t0\t0\t0\t1\t0\t1500.000000\t0.000000");
}

TEST_F(GameServerTest, TheEulaHashIsTakenAsASignedOrAnUnsignedWord) {
  const std::int64_t hash = std::stoll(eulaHash);
  // The same 32 bits read as a signed number: 4000000000 becomes -294967296. A hash below 2^31
  // stays as it is, and then both rounds send the same text.
  const std::string other = std::to_string(hash >= 0x80000000LL ? hash - 0x100000000LL : hash);
  for (const std::string& text : {eulaHash, other}) {
    Client client(port);
    EXPECT_TRUE(client.Login(kAna, Ticket(kAna), text)) << text;
  }
}

}  // namespace

// The rows of a replay list after its header line, each split at TAB.
std::vector<std::vector<std::string>> replayRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    // Begins with one column and opens another at each TAB, so empty columns keep their place and
    // an index such as 4 means the same in every row.
    std::vector<std::string> columns(1);
    for (char c : line) {
      if (c == '\t') {
        columns.emplace_back();
      } else {
        columns.back() += c;
      }
    }
    rows.push_back(columns);
  }
  return rows;
}

TEST_F(GameServerTest, FinishedGamesOfTwoPlayersAreListedAsReplaysThatAnyoneMayWatch) {
  auto ana = LoggedIn(kAna);
  auto bo = LoggedIn(kBo);
  auto cy = LoggedIn(kCy);
  // Four games with different ends: one given up, one won by agreed reports, one still being
  // played and one given up before anybody joined. Only the first two may turn up as replays.
  const std::string surrendered = Create(*ana, key(kBo));
  ana->Line({"giveUp", surrendered});
  EXPECT_EQ(bo->Await("MTGameSurrendered").data.substr(0, surrendered.size()), surrendered);
  const std::string won = Create(*ana, key(kBo));
  ana->Line({"ReportMTResult", won, "3", "1", "cafe"});
  bo->Line({"ReportMTResult", won, "3", "-1", "cafe"});
  EXPECT_EQ(bo->Await("ResultCounted").data, won + "\tagreed");
  const std::string playing = Create(*ana, key(kBo));
  const std::string unanswered = Create(*ana, "Open");
  ana->Line({"giveUp", unanswered});
  ana->Line({"ToggleFavouriteMatch", won});
  EXPECT_EQ(ana->Await("Favourite").data, won + " 1");

  auto replays = [&](Client& client, const std::string& channel, const std::string& type,
                     const std::string& search) {
    // A type or search of "0" filters nothing, as the calls with the channel "all" show.
    client.Line({"GetReplays", channel, type, "date", search, "0", "30"});
    const Message list = client.Await("vorsk/replays.txt");
    EXPECT_EQ(list.data.substr(0, 10), "Replays|1|") << channel;
    return replayRows(list.data);
  };
  // Newest first; only finished games of two players.
  const auto all = replays(*cy, "all", "0", "0");
  // The sizes are asserted first, because the checks below index into the rows.
  ASSERT_EQ(all.size(), 2u);
  ASSERT_EQ(all[0].size(), 13u);
  // Column 4 is the game's id, column 8 the result seen from the first player and column 9 whether
  // the viewer marked the game as a favourite.
  EXPECT_EQ(all[0][4], won);
  EXPECT_EQ(all[0][8], "1") << "the first player won";
  EXPECT_EQ(all[0][9], "0") << "not cy's favourite";
  EXPECT_EQ(all[1][4], surrendered);
  EXPECT_EQ(all[1][8], "-1") << "the first player gave up";
  EXPECT_EQ(all[1][0], key(kAna));
  EXPECT_EQ(all[1][2], key(kBo));
  EXPECT_EQ(all[1][5], "Charge");
  EXPECT_EQ(all[1][1], "1");

  // Each row gives a viewer, the filters and the ids expected, newest first. "mine" goes by seat,
  // so cy gets none; a search by id finds a finished game of others but not the one still being
  // played; a type that no game here has leaves the list empty.
  const struct {
    Client* viewer;
    const char* channel;
    const char* type;
    std::string search;
    std::vector<std::string> ids;
  } lists[] = {
      {cy.get(), "mine", "0", "0", {}},
      {bo.get(), "mine", "0", "0", {won, surrendered}},
      {ana.get(), "faves", "0", "0", {won}},
      {cy.get(), "search", "0", surrendered, {surrendered}},
      {cy.get(), "search", "0", playing, {}},
      {cy.get(), "search", "0", "-1", {}},
      {cy.get(), "all", "Secure2", "0", {}},
      {cy.get(), "all", "Charge", "0", {won, surrendered}},
  };
  for (const auto& list : lists) {
    std::vector<std::string> ids;
    for (const auto& row : replays(*list.viewer, list.channel, list.type, list.search))
      ids.push_back(row[4]);
    EXPECT_EQ(ids, list.ids) << list.channel << " " << list.type << " " << list.search;
  }
  EXPECT_EQ(replays(*ana, "faves", "0", "0")[0][9], "1");

  cy->Line({"GetReplays", "everything", "0", "date", "0", "0", "30"});
  EXPECT_EQ(cy->Await("ReplaysRefused").name, "ReplaysRefused");
  // cy had no seat in this game and still gets the file, whose layout is that of a match download.
  cy->Line({"DownloadMTForReplay", won});
  const Message replay = cy->Await("vorsk/recMTReplay.enc");
  ASSERT_EQ(replay.kind, "FILE");
  MPGameList_c header;
  ASSERT_TRUE(header.ParseGameHeader(
      replay.data.substr(5, static_cast<unsigned char>(replay.data[4]))));
  EXPECT_EQ(header.Games()[0].mGameId, std::stoi(won));
  for (const std::string& id : {playing, unanswered}) {
    cy->Line({"DownloadMTForReplay", id});
    EXPECT_EQ(cy->Await("ReplayRefused").data, id) << "a game still played, or of one player";
  }
}

TEST_F(GameServerTest, APlayersStatisticsComeAsAJsonDocumentOfItsOwnClaims) {
  auto ana = LoggedIn(kAna);
  auto bo = LoggedIn(kBo);
  ana->Line({"ReportStat", "Wins_0KVwR4", "42"});
  ana->Line({"ReportStat", "Kills", "7"});
  ana->Line({"NoSuchCommand"});
  ASSERT_EQ(ana->Await("UnknownCommand").name, "UnknownCommand") << "both reports are in";
  // A player may ask for the claims of another.
  bo->Line({"GetPlayerStats", key(kAna)});
  const Message stats = bo->Await("vorsk/playerStats.txt");
  Json::Value document;
  std::istringstream in(stats.data);
  std::string errors;
  ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &document, &errors)) << errors;
  ASSERT_TRUE(document.isObject());
  EXPECT_EQ(document["Name"].asString(), key(kAna));
  EXPECT_EQ(document["Wins_0KVwR4"].asString(), "42");
  EXPECT_EQ(document["Kills"].asString(), "7");
  // The name and the two claims, and nothing else.
  EXPECT_EQ(document.size(), 3u);
  bo->Line({"GetPlayerStats", "robert'); --"});
  EXPECT_EQ(bo->Await("PlayerStatsRefused").kind, "STATUS");
}

TEST_F(GameServerTest, APlayerKeepsItsSixteenNewestTelemetryFilesOfAtMost64KiB) {
  {
    auto ana = LoggedIn(kAna);
    // Two more than are kept: of the files 0 to 17 the two oldest go, which leaves 2 to 17.
    for (int i = 0; i < 18; ++i)
      ana->Put("vorsk/grandServer/rec/telemTelemetry" + std::to_string(i) + ".txt",
               "telemetry " + std::to_string(i));
    // One byte above 64 KiB, that is 65,537. The wait for its refusal also makes sure that the
    // server has dealt with the uploads sent before it on this connection.
    ana->Put("vorsk/grandServer/rec/telemTelemetryBig.txt", std::string((64 << 10) + 1, 'x'));
    EXPECT_EQ(ana->Await("UploadRefused").data, "vorsk/grandServer/rec/telemTelemetryBig.txt");
  }
  // Ends the server before the database is opened, so nothing is written while the test reads.
  Stop(SIGTERM);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((folder / "data" / "gameserver.db").c_str(), &db, SQLITE_OPEN_READONLY,
                            nullptr),
            SQLITE_OK);
  sqlite3_stmt* names = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM telemetry WHERE owner = ?1 ORDER BY id", -1, &names,
                     nullptr);
  const std::string owner = key(kAna);
  // SQLITE_TRANSIENT makes SQLite take its own copy of the key.
  sqlite3_bind_text(names, 1, owner.c_str(), -1, SQLITE_TRANSIENT);
  std::vector<std::string> kept;
  while (sqlite3_step(names) == SQLITE_ROW)
    kept.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(names, 0)));
  sqlite3_finalize(names);
  sqlite3_close(db);
  ASSERT_EQ(kept.size(), 16u);
  EXPECT_EQ(kept.front(), "vorsk/grandServer/rec/telemTelemetry2.txt");
  EXPECT_EQ(kept.back(), "vorsk/grandServer/rec/telemTelemetry17.txt");
}

TEST_F(GameServerTest, UploadsSentAtOnceAreAllAnsweredInOrderAFewAPass) {
  auto ana = LoggedIn(kAna);
  // All the uploads go out in a single send, so many complete ones can reach the server together.
  // Each size must match its bytes exactly, "upload 7" being 8, or the next line would be read
  // from the wrong place.
  std::string burst;
  for (int i = 0; i < 20; ++i) {
    const std::string bytes = "upload " + std::to_string(i);
    burst += "PUT\tnosuch" + std::to_string(i) + ".txt\t" + std::to_string(bytes.size()) + "\n" +
             bytes;
  }
  ana->Send(burst);
  for (int i = 0; i < 20; ++i) {
    // Uses Next and not Await, so a missing, additional or swapped answer fails at its place in
    // the sequence.
    const Message answer = ana->Next();
    EXPECT_EQ(answer.name, "UploadRefused");
    EXPECT_EQ(answer.data, "nosuch" + std::to_string(i) + ".txt");
  }
  // The connection still takes commands afterwards.
  ana->Line({"GetMyStats"});
  EXPECT_EQ(ana->Next().name, "SetMyStats");
}
