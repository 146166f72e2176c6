// The game server: one single-threaded poll loop over a listening socket on
// 127.0.0.1 and its connections, speaking the line protocol of PROTOCOL.md.
// A connection logs in with an app ticket of the online service; from then
// on it acts only as that user. Everything one pass of the loop changes is
// committed in one transaction before any answer of that pass is sent, so
// an acknowledged change survives any crash.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/online/Ticket.h"
#include "tools/vorsk-gameserver/Store.h"

namespace gameserver {

// The limits of one connection and one player.
constexpr std::size_t kMaxUpload = 1 << 20;
// Uploads of one connection handled in one pass, whose answers wait for the
// pass's commit; the connection's further input waits for the next pass.
constexpr int kMaxUploadsInFlight = 8;
constexpr int kMaxActiveGames = 20;
constexpr int kMaxListRows = 100;
constexpr int kMaxLoginFailures = 4;
constexpr std::size_t kMaxFriends = 500;
constexpr int kMaxStatistics = 256;
constexpr std::size_t kMaxTelemetry = 64 << 10;
constexpr int kKeptTelemetry = 16;

class Server {
 public:
  static constexpr std::uint32_t kAppId = 481330;
  static constexpr const char* kTicketData = "VorskTckt";

  Server(Store& store, const online::TicketKey& ticketKey, std::string eula);
  ~Server();

  bool Listen(std::uint16_t port, std::string& error);
  std::uint16_t GetPort() const { return m_port; }
  void Run(const volatile bool& stop);

 private:
  struct Upload {
    std::string name;
    std::size_t size = 0;
    std::string bytes;
  };
  struct Session {
    int fd = -1;
    std::string in;
    std::string out;
    // Answers of this pass, sent once its changes are committed.
    std::string pending;
    std::string key;
    int failures = 0;
    bool closing = false;
    // Uploads handled in this pass; at the limit the rest of the input is
    // held for the next pass.
    int uploadsInFlight = 0;
    bool held = false;
    std::optional<Upload> upload;
    // A game waiting for its level: the create command's values.
    std::optional<Game> creating;
    // The game the client shows, 0 none.
    std::int64_t inGame = 0;
  };

  void Accept();
  void Read(Session& session);
  // Handles the complete lines and uploads of the session's input.
  void Process(Session& session);
  // False when the line breaks the protocol: the connection closes.
  bool HandleLine(Session& session, const std::string& line);
  bool HandleCommand(Session& session, const std::vector<std::string>& fields);
  bool HandleLogin(Session& session, const std::vector<std::string>& fields);
  void HandleUpload(Session& session, Upload upload);
  void HandleCreate(Session& session, const std::vector<std::string>& fields);
  void HandleLevel(Session& session, const std::string& bytes);
  void HandleTurn(Session& session, const std::string& bytes);
  void HandleAccept(Session& session, std::int64_t id);
  void HandleGiveUp(Session& session, std::int64_t id);
  void HandleResult(Session& session, const std::vector<std::string>& fields);
  // Counts a result both seats agree on: records and ratings.
  void CountResult(const Game& game, int outcomeOfSeat0);
  void HandleInGameStatus(Session& session, const std::vector<std::string>& fields);
  void SendMatch(Session& session, std::int64_t id);
  void SendActiveGames(Session& session);
  void SendOpenGames(Session& session, const std::vector<std::string>& fields);
  void SendStats(Session& session);
  void SendPlayerStats(Session& session, const std::string& key);
  void SendReplays(Session& session, const std::vector<std::string>& fields);
  void SendReplay(Session& session, std::int64_t id);
  void HandleTelemetry(Session& session, const Upload& upload);
  void SendRankings(Session& session);
  void HandleQuickMatch(Session& session, const std::vector<std::string>& fields);
  void HandleFriends(Session& session, const std::string& bytes);
  void SendFriends(Session& session);
  void HandleFavourite(Session& session, std::int64_t id);
  void HandleReportStat(Session& session, const std::string& name, const std::string& value);

  void Status(Session& session, const std::string& name, const std::string& data = "");
  void File(Session& session, const std::string& name, const std::string& bytes);
  // The session of the user, or null while the user is offline.
  Session* SessionOf(const std::string& key);
  void StatusTo(const std::string& key, const std::string& name, const std::string& data);
  void Change();
  // Commits the pass and hands its answers to the connections.
  void EndPass();
  void Flush(Session& session);
  std::string DisplayName(const std::string& key);

  Store& m_store;
  online::TicketKey m_ticketKey;
  std::string m_eula;
  std::uint32_t m_eulaHash;
  int m_listener = -1;
  std::uint16_t m_port = 0;
  std::uint64_t m_nextSerial = 1;
  std::map<std::uint64_t, Session> m_sessions;
  // Players waiting for a quick match, in the order they asked.
  std::vector<std::string> m_quickMatchQueue;
};

}  // namespace gameserver
