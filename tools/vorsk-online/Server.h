// The online service's sessions: one single-threaded poll loop over a
// non-blocking listening socket and its connections. A connection must log
// in (three failed tries close it); then it asks for its friends, persona
// names, app tickets, achievements and leaderboards ("Global" and "Daily",
// 4 details each, "Daily" emptied at 00:00 UTC), and hears its friends come
// and go. Lobbies live in memory: their members hear every change.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/online/LobbyRegistry.h"
#include "platform/online/Protocol.h"
#include "platform/online/Ticket.h"
#include "tools/vorsk-online/Store.h"

class Server {
 public:
  static constexpr std::uint32_t kAppId = 481330;

  Server(Store& store, const std::vector<std::uint8_t>& masterKey,
         const online::TicketKey& ticketKey, std::vector<std::string> achievements);
  ~Server();

  // Listens on the address and port (0: any free port); false with the
  // reason in error.
  bool Listen(const std::string& address, std::uint16_t port, std::string& error);
  std::uint16_t GetPort() const { return m_port; }
  // Serves until stop becomes true.
  void Run(const volatile bool& stop);

 private:
  struct Session {
    int fd = -1;
    std::uint64_t serial = 0;
    online::FrameReader in;
    std::vector<std::uint8_t> out;
    std::uint8_t nonce[online::kLoginNonceSize] = {};
    int failures = 0;
    std::uint64_t userId = 0;
    bool closing = false;
    // The peer's IPv4 address (host order) and its peer-link port, 0 when
    // it registered none.
    std::uint32_t address = 0;
    std::uint16_t peerPort = 0;
  };

  void Accept();
  void Read(Session& session);
  void Flush(Session& session);
  void Send(Session& session, const online::FrameWriter& frame);
  // False when the frame breaks the protocol: the connection closes.
  bool Handle(Session& session, std::uint16_t type, const std::vector<std::uint8_t>& payload);
  bool HandleLogin(Session& session, online::PayloadReader& reader);
  void SendHello(Session& session);
  void Close(Session& session);
  bool IsOnline(std::uint64_t userId) const;
  // Tells every online friend of the user its state changed.
  void TellFriends(std::uint64_t userId, std::uint32_t flags);
  online::FrameWriter PersonaFrame(std::uint64_t userId, std::uint32_t flags);
  bool HandleLeaderboard(Session& session, online::Message message, online::PayloadReader& reader);
  // Answers where the peer's link is, to friends and lobby co-members only.
  void AnswerPeer(Session& session, std::uint64_t peer);
  bool HandleLobby(Session& session, online::Message message, online::PayloadReader& reader);
  // Sends every member what the lobby changes since the last call mean.
  void TellLobbies();
  void SendToUser(std::uint64_t userId, const online::FrameWriter& frame);
  // The board's scores now: "Daily" loses those of earlier days (UTC).
  std::vector<Score> CurrentScores(const std::string& board);

  Store& m_store;
  std::vector<std::uint8_t> m_masterKey;
  online::TicketKey m_ticketKey;
  std::vector<std::string> m_achievements;
  int m_listener = -1;
  std::uint16_t m_port = 0;
  std::uint64_t m_nextSerial = 1;
  std::vector<std::unique_ptr<Session>> m_sessions;
  online::LobbyRegistry m_lobbies;
};
