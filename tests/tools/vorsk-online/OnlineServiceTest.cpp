/*
 * Runs the service program as a child process on loopback and checks it from outside, with
 * LoopbackService clients or with frames built by hand. SetUp creates the befriended users ana and
 * bo, then starts the service over a data folder of the test's own. Answers reach a Recorder while
 * RunCallbacks is pumped, so a test sends a request, pumps until the answer is there and then
 * reads it. Stop and Serve can also be called in mid-test to restart the service over the same
 * data. TearDown stops it and searches its log for secrets, including the tickets the test
 * collected.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/online/KeyFiles.h"
#include "platform/online/LoopbackService.h"
#include "platform/online/Protocol.h"
#include "platform/online/Ticket.h"

namespace fs = std::filesystem;

namespace {

// Hands the command to the shell and returns its standard output without the final newlines, so
// that a printed id can be used as it is. Error output is not captured unless the command
// redirects it, and a pipe that cannot be opened gives an empty string.
std::string run(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) out += line;
    ::pclose(pipe);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// A file that cannot be opened reads as an empty string, so callers check a key's size before they
// use it.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string hex(const std::string& bytes) {
  std::string out;
  char digits[3];
  // The bytes are taken as unsigned: a signed char holding 0xF0 would be widened with its sign to
  // "fffffff0" and cut to "ff" by the three-byte buffer.
  for (unsigned char c : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", c);
    out += digits;
  }
  return out;
}

// Keeps the callbacks in order of arrival, whatever their kind, so got.back() is the wanted answer
// only if nothing else came after it. The tests declare a recorder after its client; it is
// destroyed first and has to be taken off with RemoveListener before that.
struct Recorder : online::CallbackListener {
  void OnOnlineCallback(const online::Callback& callback) override { got.push_back(callback); }
  int Count(online::CallbackKind kind) const {
    int count = 0;
    for (const online::Callback& callback : got) count += callback.kind == kind;
    return count;
  }
  std::vector<online::Callback> got;
};

// The service in a folder of its own, on a free port of 127.0.0.1, with its
// debug log in a file.
class OnlineServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time in separate folders.
    // A folder left behind under the same name is cleared first, so old users or scores cannot
    // leak in.
    folder = fs::temp_directory_path() /
             ("vorsk-online-test-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    data = (folder / "data").string();
    // adduser prints the new user's id as hexadecimal text, which the tests convert with stoull in
    // base 16.
    anaId = tool("adduser ana --persona Ana");
    boId = tool("adduser bo --persona 'Bo B'");
    tool("friends ana bo");
    Serve();
  }
  void TearDown() override {
    // Stop waits for the process to end, so the log is complete when it is read.
    Stop();
    const std::string log = readFile(folder / "serve.log");
    // No secret reaches the log: not the keys, the credentials or a ticket.
    for (const char* file : {"master.key", "ticket.key"}) {
      const std::string key = readFile(fs::path(data) / file);
      // An empty key would be "found" at position 0 of the log, so a missing file has to be caught
      // before the search.
      ASSERT_FALSE(key.empty());
      EXPECT_EQ(log.find(hex(key)), std::string::npos) << file;
    }
    const std::string credentials = readFile(fs::path(data) / "credentials" / "ana");
    // The secret stands in the file as 64 characters after "secret "; the 7 steps over that word
    // and its space.
    const std::string secret = credentials.substr(credentials.find("secret ") + 7, 64);
    EXPECT_EQ(log.find(secret), std::string::npos);
    for (const std::string& ticket : tickets) EXPECT_EQ(log.find(ticket), std::string::npos);
    fs::remove_all(folder);
  }

  // The line goes through the shell, so a name with a space needs quotes of its own, as in 'Bo B'.
  std::string tool(const std::string& arguments) {
    return run(std::string(VORSK_ONLINE_TOOL) + " " + arguments + " --data " + data);
  }
  // With port 0 the system picks a free port, and the real number is read from the service's
  // output. To bring the service back for a client that already exists, pass the old port.
  void Serve(std::uint16_t on = 0) {
    // The shell prints its own process id and exec then replaces it with the service under the
    // same id, so SIGTERM reaches the service and not a shell around it. Error output is appended,
    // which keeps the log of the run before a restart for TearDown to search.
    const std::string command = "echo $$; VORSK_LOG=1 exec " + std::string(VORSK_ONLINE_TOOL) +
                                " serve --port " + std::to_string(on) + " --data " + data +
                                " 2>>" +
                                (folder / "serve.log").string();
    server = ::popen(command.c_str(), "r");
    ASSERT_NE(server, nullptr);
    char line[128];
    ASSERT_NE(std::fgets(line, sizeof line, server), nullptr);
    pid = std::atoi(line);
    // This read blocks until the service announces its port, so the port is known once Serve
    // returns. A service that exits early closes the pipe, and fgets gives null.
    ASSERT_NE(std::fgets(line, sizeof line, server), nullptr) << "the service did not start";
    unsigned parsed = 0;
    ASSERT_EQ(std::sscanf(line, "listening 127.0.0.1:%u", &parsed), 1) << line;
    port = static_cast<std::uint16_t>(parsed);
  }
  // Does nothing when no service runs, so TearDown can follow a test that has stopped it already.
  // The signal has to come before pclose, which waits for the process to exit.
  void Stop() {
    if (!server) return;
    ::kill(pid, SIGTERM);
    ::pclose(server);
    server = nullptr;
  }
  // Takes the port as it is now: after a restart on another port, a test has to make a new client.
  std::unique_ptr<online::LoopbackService> client(const std::string& name) {
    return std::make_unique<online::LoopbackService>(
        "127.0.0.1", port, (fs::path(data) / "credentials" / name).string());
  }
  // Runs the clients' callbacks until done() holds; at most 3 s (or the
  // given hundredths of a second).
  template <typename Done>
  bool pumpUntil(std::vector<online::LoopbackService*> clients, Done done, int steps = 300) {
    // done() is checked after the callbacks and before the sleep, so an answer that is already
    // there costs no wait. done() may itself ask the client something, as the QueryPeer waits do,
    // and then runs once a round.
    for (int i = 0; i < steps; ++i) {
      for (online::LoopbackService* c : clients) c->RunCallbacks();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  int rawConnect() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    ::inet_pton(AF_INET, "127.0.0.1", &at.sin_addr);
    // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function with a
    // result cannot do.
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    return fd;
  }
  // The next frame from the socket, waiting at most 2 s; type 0 when the
  // connection closed or nothing came.
  std::uint16_t rawRead(int fd, online::FrameReader& reader, std::vector<std::uint8_t>& payload) {
    std::uint16_t type = 0;
    for (int i = 0; i < 200; ++i) {
      // The reader is asked before the socket, because one recv can bring several frames, such as
      // a LoginRefused and the Hello after it. A caller must keep the same reader for the whole
      // life of a connection, or bytes already received are lost.
      if (reader.Next(type, payload) == online::FrameReader::Result::Frame) return type;
      pollfd wait{fd, POLLIN, 0};
      if (::poll(&wait, 1, 10) != 1) continue;
      std::uint8_t chunk[4096];
      const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
      // recv gives 0 when the other end has closed and -1 on an error; both count as the end of
      // the connection.
      if (got <= 0) return 0;
      reader.Append(chunk, static_cast<std::size_t>(got));
    }
    return 0;
  }
  // MSG_NOSIGNAL keeps a write to a closed connection from raising SIGPIPE, which would end the
  // whole test program. The result is ignored, since a test may write after the service has hung
  // up.
  void rawSend(int fd, const std::vector<std::uint8_t>& bytes) {
    ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  }
  // Lets a test work out a login answer itself, without a client. The id is read along with the
  // secret and dropped.
  online::Secret secretOf(const std::string& name) {
    std::uint64_t id = 0;
    online::Secret secret;
    std::string error;
    EXPECT_TRUE(online::readCredentials((fs::path(data) / "credentials" / name).string(), id,
                                        secret, error))
        << error;
    return secret;
  }

  fs::path folder;
  std::string data;
  std::string anaId, boId;
  FILE* server = nullptr;
  int pid = 0;
  std::uint16_t port = 0;
  // Tests add the tickets they receive, and TearDown checks that none of them stands in the log.
  std::vector<std::string> tickets;
};

TEST_F(OnlineServiceTest, ACredentialFileSignsIn) {
  auto ana = client("ana");
  ASSERT_TRUE(ana->Initialise()) << ana->GetError();
  EXPECT_EQ(ana->GetLocalUserId(), std::stoull(anaId, nullptr, 16));
  EXPECT_EQ(ana->GetAppId(), 481330u);
  EXPECT_EQ(ana->GetNumAchievements(), 30u);
  // Indexes start at 0, so 29 is the last of the 30.
  EXPECT_STREQ(ana->GetAchievementName(29), "TROPHY_QUORVEL");
  EXPECT_TRUE((fs::status(data).permissions() & (fs::perms::group_all | fs::perms::others_all)) ==
              fs::perms::none);
}

TEST_F(OnlineServiceTest, WrongReadableAndReplayedLoginsAreRefused) {
  const fs::path wrong = folder / "wrong";
  // Ana's real id with a secret that is not the one in her file, so the login is well formed and
  // fails on its answer.
  online::writeCredentials(wrong.string(), std::stoull(anaId, nullptr, 16), online::Secret{});
  online::LoopbackService bad("127.0.0.1", port, wrong.string());
  EXPECT_FALSE(bad.Initialise());
  EXPECT_NE(bad.GetError().find("refused"), std::string::npos) << bad.GetError();

  const fs::path open = folder / "open";
  fs::copy_file(fs::path(data) / "credentials" / "ana", open);
  // The copy holds ana's right credentials, so the added read permissions alone can explain the
  // failure.
  fs::permissions(open, fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
  online::LoopbackService readable("127.0.0.1", port, open.string());
  EXPECT_FALSE(readable.Initialise());
  EXPECT_NE(readable.GetError().find("readable by others"), std::string::npos);

  // A right answer for one connection's nonce is worth nothing on another.
  const online::Secret secret = secretOf("ana");
  online::FrameReader firstIn, secondIn;
  std::vector<std::uint8_t> payload;
  const int first = rawConnect();
  ASSERT_EQ(rawRead(first, firstIn, payload), static_cast<std::uint16_t>(online::Message::Hello));
  std::uint8_t mac[online::kMacSize];
  // The nonce starts after the first two bytes of the Hello's payload. The answer has to be
  // computed before the second connection's Hello is read, because that read overwrites the
  // payload.
  online::loginMac(secret, payload.data() + 2, mac);
  const auto login = online::FrameWriter(online::Message::Login)
                         .U16(online::kProtocolVersion)
                         .U64(std::stoull(anaId, nullptr, 16))
                         .Bytes(mac, sizeof mac)
                         .Finish();
  const int second = rawConnect();
  ASSERT_EQ(rawRead(second, secondIn, payload), static_cast<std::uint16_t>(online::Message::Hello));
  rawSend(second, login);
  EXPECT_EQ(rawRead(second, secondIn, payload),
            static_cast<std::uint16_t>(online::Message::LoginRefused));
  // The same bytes are accepted where their nonce was issued, which shows that the refusal above
  // came from the nonce and not from a badly built frame.
  rawSend(first, login);
  EXPECT_EQ(rawRead(first, firstIn, payload), static_cast<std::uint16_t>(online::Message::Welcome));

  // Two more wrong tries close the second connection; a fourth gets nothing.
  for (int i = 0; i < 2; ++i) {
    // A refusal is followed by another Hello, which has to be read first so that the next frame is
    // the verdict. With the try above, the two rounds make three refusals.
    ASSERT_EQ(rawRead(second, secondIn, payload),
              static_cast<std::uint16_t>(online::Message::Hello));
    rawSend(second, login);
    EXPECT_EQ(rawRead(second, secondIn, payload),
              static_cast<std::uint16_t>(online::Message::LoginRefused));
  }
  rawSend(second, login);
  EXPECT_EQ(rawRead(second, secondIn, payload), 0);
  online::closeDescriptor(first);
  online::closeDescriptor(second);
}

TEST_F(OnlineServiceTest, BrokenFramesCloseTheirConnectionOnly) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"a frame over 64 KiB", {0x71, 0x11, 0x01, 0x00, 0x02, 0x00}},
      {"a login cut short", online::FrameWriter(online::Message::Login).U16(1).U32(7).Finish()},
      {"a message before the login", online::FrameWriter(online::Message::FriendsRequest).Finish()},
      {"a text longer than its bytes",
       online::FrameWriter(online::Message::Login).U16(1).U16(500).Finish()},
  };
  for (const Case& c : cases) {
    online::FrameReader in;
    std::vector<std::uint8_t> payload;
    const int fd = rawConnect();
    // With the Hello out of the way, a further frame could only be an answer to the broken bytes.
    // Each case needs a connection of its own, since the one before has been closed.
    ASSERT_EQ(rawRead(fd, in, payload), static_cast<std::uint16_t>(online::Message::Hello));
    rawSend(fd, c.bytes);
    EXPECT_EQ(rawRead(fd, in, payload), 0) << c.what;
    online::closeDescriptor(fd);
  }
  // A normal sign-in after all the cases shows that the damage stayed within their connections.
  auto ana = client("ana");
  EXPECT_TRUE(ana->Initialise()) << "the service still serves";
}

TEST_F(OnlineServiceTest, ATicketIsMintedAndChecks) {
  auto ana = client("ana");
  ASSERT_TRUE(ana->Initialise());
  Recorder recorder;
  ana->AddListener(&recorder);
  const online::CallHandle call = ana->RequestAppTicket("VorskTckt", 9);
  ASSERT_NE(call, 0u);
  ASSERT_TRUE(pumpUntil({ana.get()},
                        [&] { return recorder.Count(online::CallbackKind::AppTicket) == 1; }));
  EXPECT_EQ(recorder.got.back().call, call);
  EXPECT_EQ(recorder.got.back().result, 1);
  std::uint8_t buffer[1024];
  unsigned length = 0;
  ASSERT_TRUE(ana->GetAppTicket(buffer, sizeof buffer, &length));
  const std::string ticket(reinterpret_cast<char*>(buffer), length);
  // Stored before the checks below, so TearDown searches the log for this ticket even when one of
  // them fails.
  tickets.push_back(ticket);
  online::TicketKey key;
  const std::string keyBytes = readFile(fs::path(data) / "ticket.key");
  // The size has to match before the copy, which writes as many bytes as the file holds into a
  // fixed array.
  ASSERT_EQ(keyBytes.size(), sizeof key.bytes);
  std::copy(keyBytes.begin(), keyBytes.end(), key.bytes);
  online::TicketPayload payload;
  // Checks the ticket with the service's own key, for the app id and the text given in the
  // request; the payload is filled in for the user id below.
  EXPECT_EQ(online::checkTicket(key, ticket, 481330, "VorskTckt", std::time(nullptr), &payload),
            online::TicketCheck::Valid);
  EXPECT_EQ(payload.userId, ana->GetLocalUserId());
  EXPECT_NE(readFile(folder / "serve.log").find(online::ticketLogText(ticket)), std::string::npos)
      << "the log names the ticket only by its length and digest";
  ana->RemoveListener(&recorder);
}

TEST_F(OnlineServiceTest, FriendsComeAndGo) {
  auto ana = client("ana");
  ASSERT_TRUE(ana->Initialise());
  const std::uint64_t bo = std::stoull(boId, nullptr, 16);
  ASSERT_EQ(ana->GetFriendCount(), 1);
  EXPECT_EQ(ana->GetFriendByIndex(0), bo);
  // 0 while bo is signed out, 1 once he is signed in. His name is known in both states.
  EXPECT_EQ(ana->GetFriendPersonaState(bo), 0);
  EXPECT_STREQ(ana->GetFriendPersonaName(bo), "Bo B");
  Recorder recorder;
  ana->AddListener(&recorder);

  auto boClient = client("bo");
  ASSERT_TRUE(boClient->Initialise());
  ASSERT_TRUE(pumpUntil({ana.get(), boClient.get()}, [&] {
    return recorder.Count(online::CallbackKind::PersonaStateChange) == 1;
  }));
  EXPECT_EQ(recorder.got.back().userId, bo);
  EXPECT_EQ(ana->GetFriendPersonaState(bo), 1);
  std::uint64_t game = 0;
  EXPECT_TRUE(ana->GetFriendGamePlayed(bo, &game));
  EXPECT_EQ(game, 481330u);
  // The friendship holds in both directions, although the tool was told of it once, with ana named
  // first.
  EXPECT_EQ(boClient->GetFriendPersonaState(ana->GetLocalUserId()), 1);

  // A stranger's name is asked once and arrives with a persona change.
  EXPECT_STREQ(ana->GetFriendPersonaName(0x0110000100000099ull), "[unknown]");

  boClient->Shutdown();
  ASSERT_TRUE(pumpUntil({ana.get()}, [&] {
    // Three changes are due by now: bo's sign-in, the stranger's name and bo's sign-out. Waiting
    // for two could end before the sign-out has arrived.
    return recorder.Count(online::CallbackKind::PersonaStateChange) >= 3;
  }));
  EXPECT_EQ(ana->GetFriendPersonaState(bo), 0);
  EXPECT_FALSE(ana->GetFriendGamePlayed(bo, &game));
  ana->RemoveListener(&recorder);
}

TEST_F(OnlineServiceTest, AchievementsOutliveARestart) {
  {
    auto ana = client("ana");
    ASSERT_TRUE(ana->Initialise());
    Recorder recorder;
    ana->AddListener(&recorder);
    EXPECT_TRUE(ana->SetAchievement("TROPHY_HERO"));
    EXPECT_FALSE(ana->SetAchievement("TROPHY_NOT_OURS"));
    ASSERT_TRUE(ana->StoreStats());
    // The service has to confirm the store before it is stopped; otherwise the restart could come
    // before the achievement was saved.
    ASSERT_TRUE(pumpUntil({ana.get()}, [&] {
      return recorder.Count(online::CallbackKind::UserStatsStored) == 1;
    }));
    ana->RemoveListener(&recorder);
  }
  Stop();
  // This run may listen on another port, so the client below is made after it.
  Serve();
  auto again = client("ana");
  ASSERT_TRUE(again->Initialise()) << again->GetError();
  bool achieved = false;
  EXPECT_TRUE(again->GetAchievement("TROPHY_HERO", &achieved));
  EXPECT_TRUE(achieved);
  // The call succeeds for a name that exists, earned or not; the answer is in achieved, which
  // still holds true from the check before and so has to be overwritten.
  EXPECT_TRUE(again->GetAchievement("TROPHY_QUORVEL", &achieved));
  EXPECT_FALSE(achieved);
}

// Uploads the score and returns the answer (values: score, changed, rank,
// previous rank).
online::Callback upload(online::LoopbackService& service, Recorder& recorder,
                        std::uint64_t board, std::int32_t score) {
  // The first detail repeats the score, so that download can check that details stay with their
  // entry. Six are sent, of which the board keeps four.
  const std::int32_t details[6] = {score, 2, 3, 4, 5, 6};
  const online::CallHandle call = service.UploadLeaderboardScore(board, true, score, details, 6);
  for (int i = 0; i < 300 && call != 0; ++i) {
    service.RunCallbacks();
    // Searches all recorded callbacks by call handle, since others may arrive before or after the
    // answer. The recorder must therefore be listening to this same service object. A call handle
    // of 0 skips the wait and goes straight to the failure.
    for (const online::Callback& got : recorder.got) {
      if (got.call == call) return got;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ADD_FAILURE() << "no answer to the upload";
  return {};
}

// The downloaded entries as "user-rank-score" texts.
std::vector<std::string> download(online::LoopbackService& service, Recorder& recorder,
                                  std::uint64_t board, online::LeaderboardRequest request,
                                  int start, int end) {
  const online::CallHandle call = service.DownloadLeaderboardEntries(board, request, start, end);
  std::vector<std::string> entries;
  for (int i = 0; i < 300 && call != 0; ++i) {
    service.RunCallbacks();
    for (const online::Callback& got : recorder.got) {
      if (got.call != call) continue;
      // For a finished download, values[0] is the number of entries and handle2 names the set they
      // are fetched from.
      for (int e = 0; e < got.values[0]; ++e) {
        online::LeaderboardEntry entry;
        std::int32_t details[8] = {};
        if (!service.GetDownloadedLeaderboardEntry(got.handle2, e, &entry, details, 8)) continue;
        EXPECT_EQ(entry.detailCount, 4) << "each board keeps 4 details";
        EXPECT_EQ(details[0], entry.score);
        // The low byte of the user id is enough to tell the test's users apart: bo's 700 points in
        // first place become "2-1-700".
        entries.push_back(std::to_string(entry.userId & 0xFF) + "-" +
                          std::to_string(entry.globalRank) + "-" + std::to_string(entry.score));
      }
      return entries;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ADD_FAILURE() << "no answer to the download";
  return entries;
}

TEST_F(OnlineServiceTest, LeaderboardsKeepTheBestAndRankIt) {
  // Added while the service is running, and yet able to sign in below. Cy is nobody's friend,
  // which the Friends list relies on.
  tool("adduser cy --persona Cy");
  auto ana = client("ana");
  auto bo = client("bo");
  auto cy = client("cy");
  ASSERT_TRUE(ana->Initialise() && bo->Initialise() && cy->Initialise());
  Recorder a, b, c;
  ana->AddListener(&a);
  bo->AddListener(&b);
  cy->AddListener(&c);

  std::uint64_t global = 0, daily = 0;
  for (auto [name, out] : {std::pair{"Global", &global}, std::pair{"Daily", &daily}}) {
    const online::CallHandle call = ana->FindLeaderboard(name);
    // back() on an empty vector is undefined, hence the check for the first search. The search for
    // "Weekly" further down can go without it.
    ASSERT_TRUE(pumpUntil({ana.get()}, [&] { return !a.got.empty() && a.got.back().call == call; }));
    EXPECT_EQ(a.got.back().result, 1);
    *out = a.got.back().handle;
  }
  const online::CallHandle none = ana->FindLeaderboard("Weekly");
  ASSERT_TRUE(pumpUntil({ana.get()}, [&] { return a.got.back().call == none; }));
  // An unknown board is still answered with a callback, whose result is 0.
  EXPECT_EQ(a.got.back().result, 0);

  online::Callback first = upload(*ana, a, global, 500);
  EXPECT_EQ(first.result, 1);
  // values[2] is the rank. Ana's 500 is first while alone, bo's 700 then takes rank 1, and cy's
  // 600 enters at rank 2, which leaves ana third.
  EXPECT_EQ(first.values[2], 1);
  online::Callback lower = upload(*ana, a, global, 300);
  EXPECT_EQ(lower.values[1], 0) << "keep best: a lower score changes nothing";
  EXPECT_EQ(lower.values[2], 1);
  EXPECT_EQ(upload(*bo, b, global, 700).values[2], 1);
  EXPECT_EQ(upload(*cy, c, global, 600).values[2], 2);
  EXPECT_EQ(upload(*cy, c, daily, 10).values[2], 1);

  using R = online::LeaderboardRequest;
  EXPECT_EQ(download(*ana, a, global, R::Global, 1, 10),
            (std::vector<std::string>{"2-1-700", "3-2-600", "1-3-500"}));
  // Global ranges are ranks from 1 with both ends included, so 2 to 2 is cy's entry alone.
  EXPECT_EQ(download(*ana, a, global, R::Global, 2, 2), (std::vector<std::string>{"3-2-600"}));
  EXPECT_EQ(ana->GetLeaderboardEntryCount(global), 3);
  // Here the range is relative to the user who asks: -1 to 0 from ana's rank 3 gives ranks 2 and
  // 3.
  EXPECT_EQ(download(*ana, a, global, R::AroundUser, -1, 0),
            (std::vector<std::string>{"3-2-600", "1-3-500"}));
  // Ana and her friend bo are listed, and cy is left out. The ranks stay those of the whole board,
  // 1 and 3, and the range 0 to 0 does not shorten the list.
  EXPECT_EQ(download(*ana, a, global, R::Friends, 0, 0),
            (std::vector<std::string>{"2-1-700", "1-3-500"}));
  EXPECT_EQ(download(*ana, a, daily, R::Global, 1, 10), (std::vector<std::string>{"3-1-10"}));
  ana->RemoveListener(&a);
  bo->RemoveListener(&b);
  cy->RemoveListener(&c);
}

TEST_F(OnlineServiceTest, AClientSignsInAgainAfterTheServiceRestarts) {
  auto ana = client("ana");
  ASSERT_TRUE(ana->Initialise());
  Recorder recorder;
  ana->AddListener(&recorder);
  // The client keeps the port it was made with, so the service has to return on the same one.
  const std::uint16_t first = port;
  Stop();
  ASSERT_TRUE(pumpUntil({ana.get()}, [&] {
    return recorder.Count(online::CallbackKind::ServersDisconnected) == 1;
  }));
  EXPECT_FALSE(ana->IsOnline());
  // Tries while the service is away cost nothing and tell nothing more.
  for (int i = 0; i < 20; ++i) ana->RunCallbacks();
  Serve(first);
  // 1000 rounds of 10 ms allow 10 s, because the client reconnects in its own time and not at the
  // first call after the service is back.
  ASSERT_TRUE(pumpUntil(
      {ana.get()}, [&] { return recorder.Count(online::CallbackKind::ServersConnected) == 1; },
      1000));
  EXPECT_EQ(recorder.Count(online::CallbackKind::ServersDisconnected), 1);
  EXPECT_TRUE(ana->IsOnline());
  // A ticket needs an answer from the service, so this proves that the new session works beyond
  // the connected callback.
  const online::CallHandle call = ana->RequestAppTicket("VorskTckt", 9);
  ASSERT_TRUE(pumpUntil({ana.get()},
                        [&] { return recorder.Count(online::CallbackKind::AppTicket) == 1; }));
  EXPECT_EQ(recorder.got.back().call, call);
  std::uint8_t buffer[1024];
  unsigned length = 0;
  ASSERT_TRUE(ana->GetAppTicket(buffer, sizeof buffer, &length));
  tickets.emplace_back(reinterpret_cast<char*>(buffer), length);
  ana->RemoveListener(&recorder);
}

TEST_F(OnlineServiceTest, AKeyFileOthersCanReadIsRefused) {
  // The key's permissions are checked when the service starts, so the running one has to go and a
  // second start is tried over the same data.
  Stop();
  fs::permissions(fs::path(data) / "ticket.key", fs::perms::others_read, fs::perm_options::add);
  // The complaint goes to the error output, which run would miss without the redirection. run
  // returns once the command exits, so this also relies on the service giving up.
  const std::string out = run(std::string(VORSK_ONLINE_TOOL) + " serve --port 0 --data " + data +
                              " 2>&1");
  EXPECT_NE(out.find("readable by others"), std::string::npos) << out;
  fs::permissions(fs::path(data) / "ticket.key", fs::perms::others_read,
                  fs::perm_options::remove);
}

TEST(OnlineAchievementsTest, TheServiceKnowsTheProgramsTrophies) {
  std::ifstream in(std::string(VORSK_SOURCE_DIR) + "/data/online/achievements.txt");
  std::ifstream table(std::string(VORSK_SOURCE_DIR) + "/app/NameTables.cpp");
  std::string text((std::istreambuf_iterator<char>(table)), std::istreambuf_iterator<char>());
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) names.push_back(line);
  // Also catches a list that could not be opened, which would leave no names and let the loop
  // below pass without a single check.
  ASSERT_EQ(names.size(), 30u);
  std::size_t at = 0;
  for (const std::string& name : names) {
    // Each search starts where the last name was found, so the names must stand in the same order
    // in both files. The quotes keep a name from matching the start of a longer one.
    const std::size_t found = text.find("\"" + name + "\"", at);
    ASSERT_NE(found, std::string::npos) << name << " in the program's order";
    at = found;
  }
}

}  // namespace

namespace {

// A connection signed in by hand, for frames the client would never send.
struct RawSession {
  int fd = -1;
  // Holds bytes received ahead of the frame last read, so it has to stay with its descriptor.
  online::FrameReader in;
};

}  // namespace

TEST_F(OnlineServiceTest, LobbiesBetweenTwoClients) {
  auto ana = client("ana");
  auto bo = client("bo");
  ASSERT_TRUE(ana->Initialise());
  ASSERT_TRUE(bo->Initialise());
  const std::uint64_t anaUser = ana->GetLocalUserId();
  const std::uint64_t boUser = bo->GetLocalUserId();
  Recorder anaHeard, boHeard;
  ana->AddListener(&anaHeard);
  bo->AddListener(&boHeard);
  // Both clients are pumped in each wait, since a client hands out its callbacks in its own
  // RunCallbacks.
  auto both = [&](auto done) { return pumpUntil({ana.get(), bo.get()}, done); };

  ana->CreateLobby(online::kLobbyPublic, 4);
  ASSERT_TRUE(both([&] { return anaHeard.Count(online::CallbackKind::LobbyCreated) == 1; }));
  const std::uint64_t lobby = anaHeard.got.back().handle;
  EXPECT_EQ(anaHeard.got.back().result, 1);
  EXPECT_TRUE(ana->SetLobbyData(lobby, "mode", "duel"));
  EXPECT_TRUE(ana->SetLobbyData(lobby, "level", "5"));
  EXPECT_EQ(ana->GetLobbyOwner(lobby), anaUser);
  // The members hear every change, the one who made it too.
  ASSERT_TRUE(both([&] { return anaHeard.Count(online::CallbackKind::LobbyDataUpdate) == 2; }));

  // Lists with filters.
  struct Case {
    int atLeast;
    int found;
  };
  // The lobby's level is "5": a filter of at least 4 finds it, and one of at least 6 does not.
  for (const Case c : {Case{4, 1}, Case{6, 0}}) {
    // Emptied so that the count of 1 below belongs to this round's list.
    boHeard.got.clear();
    bo->AddLobbyListNumericalFilter("level", c.atLeast, online::kLobbyAtLeast);
    bo->AddLobbyListStringFilter("mode", "duel", online::kLobbyEqual);
    ASSERT_NE(bo->RequestLobbyList(), 0u);
    ASSERT_TRUE(both([&] { return boHeard.Count(online::CallbackKind::LobbyMatchList) == 1; }));
    EXPECT_EQ(boHeard.got.back().values[0], c.found) << c.atLeast;
  }
  // Filters last for one request: this one sets none and finds the lobby that the last filter had
  // excluded. The count is 2 because the recorder still holds the answer of the round before.
  bo->RequestLobbyList();
  ASSERT_TRUE(both([&] { return boHeard.Count(online::CallbackKind::LobbyMatchList) == 2; }));
  ASSERT_EQ(bo->GetLobbyByIndex(0), lobby);
  EXPECT_STREQ(bo->GetLobbyData(lobby, "mode"), "duel");

  // Join: the owner hears of it.
  bo->JoinLobby(lobby);
  ASSERT_TRUE(both([&] {
    return boHeard.Count(online::CallbackKind::LobbyEntered) == 1 &&
           anaHeard.Count(online::CallbackKind::LobbyChatUpdate) == 1;
  }));
  EXPECT_EQ(boHeard.got.back().result, online::kLobbyEntered);
  EXPECT_EQ(bo->GetNumLobbyMembers(lobby), 2);
  // Members are listed in order of joining, so index 1 is bo, behind the owner.
  EXPECT_EQ(bo->GetLobbyMemberByIndex(lobby, 1), boUser);
  EXPECT_EQ(anaHeard.got.back().userId, boUser);
  EXPECT_EQ(anaHeard.got.back().flags, online::kLobbyMemberEntered);
  EXPECT_FALSE(bo->SetLobbyData(lobby, "mode", "mine")) << "only the owner sets lobby data";

  // Member data reaches the other member.
  anaHeard.got.clear();
  bo->SetLobbyMemberData(lobby, "colour", "3");
  ASSERT_TRUE(both([&] { return anaHeard.Count(online::CallbackKind::LobbyDataUpdate) == 1; }));
  // userId tells whose data changed, here the member's and not the lobby's.
  EXPECT_EQ(anaHeard.got.back().userId, boUser);
  EXPECT_STREQ(ana->GetLobbyMemberData(lobby, boUser, "colour"), "3");

  // A third user, by hand: what the client would refuse, the service
  // refuses too.
  tool("adduser cy --persona Cy");
  RawSession cy;
  cy.fd = rawConnect();
  std::vector<std::uint8_t> payload;
  ASSERT_EQ(rawRead(cy.fd, cy.in, payload), static_cast<std::uint16_t>(online::Message::Hello));
  std::uint8_t mac[online::kMacSize];
  std::uint64_t cyUser = 0;
  {
    online::Secret secret;
    std::string error;
    ASSERT_TRUE(online::readCredentials((fs::path(data) / "credentials" / "cy").string(), cyUser,
                                        secret, error));
    online::loginMac(secret, payload.data() + 2, mac);
  }
  rawSend(cy.fd, online::FrameWriter(online::Message::Login)
                     .U16(online::kProtocolVersion)
                     .U64(cyUser)
                     .Bytes(mac, sizeof mac)
                     .Finish());
  ASSERT_EQ(rawRead(cy.fd, cy.in, payload), static_cast<std::uint16_t>(online::Message::Welcome));
  rawSend(cy.fd, online::FrameWriter(online::Message::LobbyJoin).U64(1).U64(lobby).Finish());
  // The service has to turn down this frame and the one after it without the client's help: cy has
  // joined but is not the owner, and the text is too long. Below, the mode is still "duel" and the
  // one chat message heard is ana's.
  rawSend(cy.fd,
          online::FrameWriter(online::Message::LobbySetData).U64(lobby).Text("mode").Text("cy").Finish());
  rawSend(cy.fd, online::FrameWriter(online::Message::LobbyChat)
                     .U64(lobby)
                     .Text(std::string(4097, 'x'))
                     .Finish());
  ASSERT_TRUE(both([&] { return ana->GetNumLobbyMembers(lobby) == 3; }));

  // Chat, after which nothing from cy has come.
  anaHeard.got.clear();
  boHeard.got.clear();
  const std::string hello = "hello";
  EXPECT_TRUE(ana->SendLobbyChatMsg(lobby, hello.data(), static_cast<int>(hello.size())));
  // One byte over the limit, which the client refuses by returning false.
  const std::string big(online::Service::kLobbyChatLimit + 1, 'y');
  EXPECT_FALSE(ana->SendLobbyChatMsg(lobby, big.data(), static_cast<int>(big.size())));
  ASSERT_TRUE(both([&] { return boHeard.Count(online::CallbackKind::LobbyChatMessage) == 1; }));
  char text[64] = {};
  std::uint64_t sender = 0;
  // values[0] is the number of the chat entry to fetch, and the result is its length, 5 for
  // "hello". The buffer starts out zeroed, so the text also ends correctly as a C string.
  EXPECT_EQ(bo->GetLobbyChatEntry(lobby, boHeard.got.back().values[0], &sender, text, sizeof text),
            5);
  EXPECT_EQ(std::string(text), hello);
  EXPECT_EQ(sender, anaUser);
  EXPECT_STREQ(bo->GetLobbyData(lobby, "mode"), "duel");
  EXPECT_EQ(anaHeard.Count(online::CallbackKind::LobbyChatMessage), 1) << "only ana's own";

  // The owner leaves: the next member owns the lobby.
  ana->LeaveLobby(lobby);
  ASSERT_TRUE(both([&] {
    // Searched through and not read from back(), since another callback may follow the one about
    // ana's leaving.
    for (const online::Callback& c : boHeard.got) {
      if (c.kind == online::CallbackKind::LobbyChatUpdate && c.flags == online::kLobbyMemberLeft)
        return true;
    }
    return false;
  }));
  // Bo joined before cy and so comes next.
  EXPECT_EQ(bo->GetLobbyOwner(lobby), boUser);
  EXPECT_TRUE(bo->SetLobbyData(lobby, "mode", "bo's"));
  online::closeDescriptor(cy.fd);
  ana->RemoveListener(&anaHeard);
  bo->RemoveListener(&boHeard);
}

TEST_F(OnlineServiceTest, PeerLinksAreToldToFriendsWithOneKeyPerPair) {
  auto ana = client("ana");
  auto bo = client("bo");
  ASSERT_TRUE(ana->Initialise());
  ASSERT_TRUE(bo->Initialise());
  const std::uint64_t anaUser = ana->GetLocalUserId();
  const std::uint64_t boUser = bo->GetLocalUserId();
  online::PeerEndpoint toBo, toAna;
  // The first query sends the question and returns at once with "waiting"; asking again later
  // picks up the answer.
  EXPECT_EQ(ana->QueryPeer(boUser, &toBo), online::kPeerWaiting);
  ASSERT_TRUE(pumpUntil({ana.get()}, [&] {
    return ana->QueryPeer(boUser, &toBo) != online::kPeerWaiting;
  }));
  EXPECT_EQ(ana->QueryPeer(boUser, &toBo), online::kPeerUnreachable) << "bo has no link yet";

  bo->RegisterPeerEndpoint(41000);
  ana->RegisterPeerEndpoint(42000);
  // Ana already holds the answer "unreachable" from before bo had a link. Unless it is dropped,
  // the wait below could end at once on that old answer.
  ana->CancelPeer(boUser);
  ASSERT_TRUE(pumpUntil({ana.get(), bo.get()}, [&] {
    // The && means that bo's question is first asked once ana's has been answered.
    return ana->QueryPeer(boUser, &toBo) != online::kPeerWaiting &&
           bo->QueryPeer(anaUser, &toAna) != online::kPeerWaiting;
  }));
  ASSERT_EQ(ana->QueryPeer(boUser, &toBo), online::kPeerKnown);
  ASSERT_EQ(bo->QueryPeer(anaUser, &toAna), online::kPeerKnown);
  // The loopback address as a number, with its first part, 127, in the highest byte. Bo registered
  // a port and nothing else, so the address was not taken from his call.
  EXPECT_EQ(toBo.address, 0x7F000001u);
  EXPECT_EQ(toBo.port, 41000);
  EXPECT_EQ(toAna.port, 42000);
  EXPECT_EQ(std::memcmp(toBo.key, toAna.key, sizeof toBo.key), 0) << "both ends share the key";

  // A user who is neither a friend nor in a lobby with ana learns nothing.
  tool("adduser cy --persona Cy");
  auto cy = client("cy");
  ASSERT_TRUE(cy->Initialise());
  online::PeerEndpoint toAnaFromCy;
  ASSERT_TRUE(pumpUntil({cy.get()}, [&] {
    return cy->QueryPeer(anaUser, &toAnaFromCy) != online::kPeerWaiting;
  }));
  // Ana has a link by now, so this is a refusal, yet cy gets the same answer as for a user without
  // one.
  EXPECT_EQ(cy->QueryPeer(anaUser, &toAnaFromCy), online::kPeerUnreachable);

  // A later session of bo's gets another key.
  bo->Shutdown();
  auto boAgain = client("bo");
  ASSERT_TRUE(boAgain->Initialise());
  boAgain->RegisterPeerEndpoint(41001);
  online::PeerEndpoint again;
  ASSERT_TRUE(pumpUntil({boAgain.get()}, [&] {
    return boAgain->QueryPeer(anaUser, &again) != online::kPeerWaiting;
  }));
  ASSERT_EQ(boAgain->QueryPeer(anaUser, &again), online::kPeerKnown);
  // Compared with the key bo received in his first session. Ana has stayed signed in with her old
  // link, so bo's new session alone brought the change.
  EXPECT_NE(std::memcmp(again.key, toAna.key, sizeof again.key), 0);
}
