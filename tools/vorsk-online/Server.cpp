/*
 * A single poll loop accepts TCP sessions, cuts their bytes into frames, handles each frame and
 * sends the answers. A session gets a Hello with a nonce first and must pass the login before
 * other requests are taken; from then on its userId says for whom it acts. Handlers write through
 * Send, which queues bytes on the session and flushes what the socket takes. Nothing removes a
 * session in the middle of a round: code sets its closing flag, and the loop calls Close and
 * erases it at the end. Lobby changes gather as notices in the registry, which TellLobbies turns
 * into frames.
 */
#include "tools/vorsk-online/Server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <ctime>
#include <iterator>

#include "platform/online/Callback.h"
#include "platform/online/KeyFiles.h"
#include "platform/online/LobbyWire.h"
#include "platform/online/Service.h"
#include "platform/os/DebugLog.h"

namespace {

// The third refused login closes the session; the client is told how many tries are left.
constexpr int kLoginTries = 3;
// The order matters: a board's handle is its index plus one, so "Global" is 1 and "Daily" is 2,
// and 0 means not found. Moving an entry changes the handles clients get.
constexpr const char* kLeaderboards[] = {"Global", "Daily"};
// This many details are stored with a score. An upload may carry up to twice as many, and the
// surplus is read and dropped.
constexpr std::uint8_t kLeaderboardDetails = 4;
// Read takes at most this much from a session per poll round, so a busy sender cannot keep the
// others waiting.
constexpr std::size_t kReadChunk = 16 * 1024;
// A session whose peer does not read is closed rather than buffered forever.
constexpr std::size_t kOutputLimit = 1024 * 1024;

}  // namespace

Server::Server(Store& store, const std::vector<std::uint8_t>& masterKey,
               const online::TicketKey& ticketKey, std::vector<std::string> achievements)
    : m_store(store),
      m_masterKey(masterKey),
      m_ticketKey(ticketKey),
      m_achievements(std::move(achievements)) {}

// Closes the descriptors directly, not through Close, so on shutdown no friend is told and no
// lobby is left.
Server::~Server() {
  for (auto& session : m_sessions) online::closeDescriptor(session->fd);
  if (m_listener >= 0) online::closeDescriptor(m_listener);
}

// Has to succeed before Run, which polls m_listener. On failure the error text holds the reason; a
// descriptor already opened stays in m_listener until the destructor closes it.
bool Server::Listen(const std::string& address, std::uint16_t port, std::string& error) {
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(port);
  if (::inet_pton(AF_INET, address.c_str(), &at.sin_addr) != 1) {
    error = "not an IPv4 address: " + address;
    return false;
  }
  // The listener must not block, because Accept calls accept4 until it fails.
  m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const int yes = 1;
  // The chain stops at the first call that fails, so errno still belongs to that call when the
  // text is made. SO_REUSEADDR has to be set before bind to have an effect on it.
  if (m_listener < 0 ||
      ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0 ||
      ::bind(m_listener, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
      ::listen(m_listener, 16) != 0) {
    error = std::string("cannot listen: ") + std::strerror(errno);
    return false;
  }
  // Port 0 lets the system choose a free port, so the real one is read back from the socket.
  socklen_t size = sizeof at;
  ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&at), &size);
  m_port = ntohs(at.sin_port);
  return true;
}

// The poll list is rebuilt each round: entry 0 is the listener and entry i belongs to session i -
// 1. That pairing holds only because sessions are added at the end and erased after the loop over
// the entries.
void Server::Run(const volatile bool& stop) {
  while (!stop) {
    std::vector<pollfd> fds;
    fds.push_back({m_listener, POLLIN, 0});
    for (auto& session : m_sessions) {
      // POLLOUT is asked for only while output waits. An idle socket is nearly always writable, so
      // asking every time would make poll return at once and spin.
      const short events = static_cast<short>(POLLIN | (session->out.empty() ? 0 : POLLOUT));
      fds.push_back({session->fd, events, 0});
    }
    // Wakes now and then so that a stop request is seen.
    if (::poll(fds.data(), fds.size(), 200) < 0 && errno != EINTR) break;
    // Sessions accepted here have no poll entry yet; the loop below stops at fds.size() and they
    // are first polled in the next round.
    if (fds[0].revents & POLLIN) Accept();
    for (std::size_t i = 1; i < fds.size() && i - 1 < m_sessions.size(); ++i) {
      Session& session = *m_sessions[i - 1];
      // Hang-ups and errors go to Read too, since recv is what reports the end or the error and
      // marks the session.
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) Read(session);
      if (!session.closing && (fds[i].revents & POLLOUT)) Flush(session);
    }
    // The index stays put after an erase, because the next session moves into its place. Close can
    // send to other sessions and so mark them as closing; one that lies before this index is
    // removed in the next round.
    for (std::size_t i = 0; i < m_sessions.size();) {
      if (m_sessions[i]->closing) {
        Close(*m_sessions[i]);
        m_sessions.erase(m_sessions.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
  }
}

// Takes all waiting connections in one go and ends when accept4 fails, normally because none is
// left.
void Server::Accept() {
  for (;;) {
    sockaddr_in from{};
    socklen_t size = sizeof from;
    const int fd = ::accept4(m_listener, reinterpret_cast<sockaddr*>(&from), &size,
                             SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    auto session = std::make_unique<Session>();
    session->fd = fd;
    // Kept in host byte order; AnswerPeer hands it to peers as a plain number.
    session->address = ntohl(from.sin_addr.s_addr);
    // Each session gets its own serial, also when the same user connects again. AnswerPeer mixes
    // it into the link key, so a reconnect changes the key.
    session->serial = m_nextSerial++;
    os::debugLogLine("vorsk-online: session %" PRIu64 " connected", session->serial);
    SendHello(*session);
    m_sessions.push_back(std::move(session));
  }
}

// Draws a new nonce for the login to answer. Without random bytes the session is closed, as a
// guessable nonce would let an old answer pass again.
void Server::SendHello(Session& session) {
  if (!online::randomBytes(session.nonce, sizeof session.nonce)) {
    session.closing = true;
    return;
  }
  Send(session, online::FrameWriter(online::Message::Hello)
                    .U16(online::kProtocolVersion)
                    .Bytes(session.nonce, sizeof session.nonce));
}

// Does one recv and then handles all whole frames gathered so far; a partial frame stays in
// session.in. What is left in the socket makes poll report it again.
void Server::Read(Session& session) {
  std::uint8_t chunk[kReadChunk];
  const ssize_t got = ::recv(session.fd, chunk, sizeof chunk, 0);
  // Zero bytes means the peer has ended its side. EAGAIN, EWOULDBLOCK and EINTR only mean that
  // nothing could be read now, so the session stays.
  if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    session.closing = true;
    return;
  }
  if (got < 0) return;
  session.in.Append(chunk, static_cast<std::size_t>(got));
  std::uint16_t type = 0;
  std::vector<std::uint8_t> payload;
  for (;;) {
    const online::FrameReader::Result result = session.in.Next(type, payload);
    if (result == online::FrameReader::Result::NeedMore) return;
    // A false from Handle means a malformed or misplaced message and costs the session. A request
    // that is merely refused returns true.
    if (result == online::FrameReader::Result::Broken || !Handle(session, type, payload)) {
      os::debugLogLine("vorsk-online: session %" PRIu64 " broke the protocol", session.serial);
      session.closing = true;
      return;
    }
    // Handle can return true and still mark the session, for instance after the last login try or
    // when its output is too large. The frames behind it are then not handled.
    if (session.closing) return;
  }
}

// Sends until the queue is empty or the socket is full; Run calls it again on POLLOUT. A partial
// send removes just the bytes that went out.
void Server::Flush(Session& session) {
  while (!session.out.empty()) {
    // Without MSG_NOSIGNAL, writing to a peer that has gone would raise SIGPIPE, which ends the
    // process by default.
    const ssize_t sent = ::send(session.fd, session.out.data(), session.out.size(), MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) session.closing = true;
      return;
    }
    session.out.erase(session.out.begin(), session.out.begin() + sent);
  }
}

// May mark the session as closing but never erases it, so callers can go on looping over
// m_sessions. The limit is tested before the bytes are added: with 1,048,000 bytes waiting, a
// frame of 1,000 would pass 1,048,576, and the session is closed instead. An empty result from
// Finish closes it as well.
void Server::Send(Session& session, const online::FrameWriter& frame) {
  const std::vector<std::uint8_t> bytes = frame.Finish();
  if (bytes.empty() || session.out.size() + bytes.size() > kOutputLimit) {
    session.closing = true;
    return;
  }
  session.out.insert(session.out.end(), bytes.begin(), bytes.end());
  Flush(session);
}

// A user can have several sessions; one that is not closing is enough to be online.
bool Server::IsOnline(std::uint64_t userId) const {
  return std::any_of(m_sessions.begin(), m_sessions.end(), [userId](const auto& session) {
    return !session->closing && session->userId == userId;
  });
}

// A user the store does not know gets an empty name, not an error. The app id is sent only for a
// user who is online.
online::FrameWriter Server::PersonaFrame(std::uint64_t userId, std::uint32_t flags) {
  const bool online = IsOnline(userId);
  const std::optional<std::string> persona = m_store.Persona(userId);
  online::FrameWriter frame(online::Message::Persona);
  frame.U64(userId)
      .U8(online ? 1 : 0)
      .U64(online ? kAppId : 0)
      .Text(persona ? *persona : "")
      .U32(flags);
  return frame;
}

// Goes by the friends list of the user whose state changed and reaches those friends who have a
// logged-in session now. Offline friends get nothing queued.
void Server::TellFriends(std::uint64_t userId, std::uint32_t flags) {
  const std::vector<std::uint64_t> friends = m_store.Friends(userId);
  for (auto& session : m_sessions) {
    if (session->closing || session->userId == 0) continue;
    if (std::find(friends.begin(), friends.end(), session->userId) == friends.end()) continue;
    Send(*session, PersonaFrame(userId, flags));
  }
}

// Ends what the session stood for, but leaves erasing it to Run. The user's lobbies and friends
// are touched only when no other live session of that user remains: closing one of two connections
// changes nothing for others.
void Server::Close(Session& session) {
  online::closeDescriptor(session.fd);
  session.fd = -1;
  os::debugLogLine("vorsk-online: session %" PRIu64 " closed", session.serial);
  const std::uint64_t userId = session.userId;
  session.userId = 0;
  if (userId != 0 && !IsOnline(userId)) {
    m_lobbies.LeaveAll(userId);
    TellLobbies();
  }
  if (userId != 0 && !IsOnline(userId))
    TellFriends(userId, online::kPersonaStatus | online::kPersonaGoneOffline |
                            online::kPersonaGamePlayed);
}

// Checks a MAC over this session's nonce, made with a secret derived from the master key and the
// user id, so the store is not asked for one. A wrong version, an unknown user and a wrong MAC get
// the same refusal. False is returned only for a malformed payload.
bool Server::HandleLogin(Session& session, online::PayloadReader& reader) {
  std::uint16_t version = 0;
  std::uint64_t userId = 0;
  std::uint8_t mac[online::kMacSize];
  if (!reader.U16(version) || !reader.U64(userId) || !reader.Bytes(mac, sizeof mac) ||
      !reader.Done())
    return false;
  std::uint8_t expected[online::kMacSize];
  const online::Secret secret =
      online::deriveSecret(m_masterKey.data(), m_masterKey.size(), "user", userId);
  online::loginMac(secret, session.nonce, expected);
  const bool known = m_store.Persona(userId).has_value();
  if (version != online::kProtocolVersion || !known || !online::macsEqual(mac, expected)) {
    // The refusal carries the tries left: 2 after the first failure, 1 after the second and 0
    // after the third, which also closes the session.
    ++session.failures;
    os::debugLogLine("vorsk-online: session %" PRIu64 " login refused (%d of %d)",
                     session.serial, session.failures, kLoginTries);
    Send(session, online::FrameWriter(online::Message::LoginRefused)
                      .U8(static_cast<std::uint8_t>(kLoginTries - session.failures)));
    if (session.failures >= kLoginTries) {
      // Send has already tried to write the refusal. Returning true keeps Read from logging this
      // as a broken protocol.
      session.closing = true;
      return true;
    }
    // Each try answers a fresh nonce: an answer seen once is worth nothing.
    SendHello(session);
    return true;
  }
  // The nonce is spent.
  std::memset(session.nonce, 0, sizeof session.nonce);
  // Must be asked before userId is set below, or this very session would count and friends would
  // never hear that the user came online.
  const bool wasOnline = IsOnline(userId);
  session.userId = userId;
  os::debugLogLine("vorsk-online: session %" PRIu64 " is user %016" PRIx64, session.serial, userId);
  Send(session, online::FrameWriter(online::Message::Welcome).U64(userId).U32(kAppId));
  if (!wasOnline)
    TellFriends(userId, online::kPersonaStatus | online::kPersonaComeOnline |
                            online::kPersonaGamePlayed);
  return true;
}

// Returning false closes the session. Before the login only Login is accepted; after it, a second
// Login falls to the default case and is refused. Each request must also pass reader.Done() after
// its last field.
bool Server::Handle(Session& session, std::uint16_t type,
                    const std::vector<std::uint8_t>& payload) {
  online::PayloadReader reader(payload.data(), payload.size());
  const auto message = static_cast<online::Message>(type);
  if (session.userId == 0) return message == online::Message::Login && HandleLogin(session, reader);
  switch (message) {
    case online::Message::FriendsRequest: {
      if (!reader.Done()) return false;
      const std::vector<std::uint64_t> friends = m_store.Friends(session.userId);
      online::FrameWriter frame(online::Message::FriendsList);
      // The count and the loop below share the cap of 1000, because the reader relies on the
      // count: with 1200 friends both give 1000.
      frame.U16(static_cast<std::uint16_t>(std::min<std::size_t>(friends.size(), 1000)));
      for (std::size_t i = 0; i < friends.size() && i < 1000; ++i) {
        const bool online = IsOnline(friends[i]);
        const std::optional<std::string> persona = m_store.Persona(friends[i]);
        frame.U64(friends[i]).U8(online ? 1 : 0).U64(online ? kAppId : 0).Text(persona ? *persona
                                                                                         : "");
      }
      Send(session, frame);
      return true;
    }
    case online::Message::PersonaRequest: {
      std::uint64_t userId = 0;
      if (!reader.U64(userId) || !reader.Done()) return false;
      Send(session, PersonaFrame(userId, online::kPersonaName));
      return true;
    }
    case online::Message::TicketRequest: {
      std::uint64_t call = 0;
      std::string data;
      if (!reader.U64(call) || !reader.Text(data) || !reader.Done()) return false;
      const std::string ticket = online::mintTicket(m_ticketKey, kAppId, session.userId,
                                                    static_cast<std::int64_t>(std::time(nullptr)),
                                                    data);
      // The log gets the text made by ticketLogText, not the ticket itself. An empty ticket means
      // it was refused; the client still gets an answer, with a 0 and the call number it sent.
      os::debugLogLine("vorsk-online: session %" PRIu64 " ticket %s", session.serial,
                       ticket.empty() ? "refused" : online::ticketLogText(ticket).c_str());
      Send(session, online::FrameWriter(online::Message::Ticket)
                        .U64(call)
                        .U8(ticket.empty() ? 0 : 1)
                        .Text(ticket));
      return true;
    }
    case online::Message::StatsRequest: {
      if (!reader.Done()) return false;
      const std::set<std::string> achieved = m_store.Achievements(session.userId);
      online::FrameWriter frame(online::Message::Stats);
      // The list follows the configured achievements, not the stored ones, so each is sent with 0
      // or 1 even if the user has none.
      frame.U16(static_cast<std::uint16_t>(m_achievements.size()));
      for (const std::string& name : m_achievements) frame.Text(name).U8(achieved.count(name));
      Send(session, frame);
      return true;
    }
    case online::Message::SetAchievement: {
      std::string name;
      std::uint8_t achieved = 0;
      if (!reader.Text(name) || !reader.U8(achieved) || !reader.Done()) return false;
      // Only the game's own achievements are kept.
      if (std::find(m_achievements.begin(), m_achievements.end(), name) != m_achievements.end())
        m_store.SetAchievement(session.userId, name, achieved != 0);
      // An unknown name is dropped without an answer, and the session goes on.
      return true;
    }
    // Only an acknowledgement: SetAchievement has already passed each change to the store.
    case online::Message::StoreStats:
      if (!reader.Done()) return false;
      Send(session, online::FrameWriter(online::Message::StatsStored));
      return true;
    case online::Message::FindLeaderboard:
    case online::Message::UploadScore:
    case online::Message::DownloadScores:
      return HandleLeaderboard(session, message, reader);
    case online::Message::LobbyList:
    case online::Message::LobbyCreate:
    case online::Message::LobbyJoin:
    case online::Message::LobbyLeave:
    case online::Message::LobbySetData:
    case online::Message::LobbySetMemberData:
    case online::Message::LobbyDataRequest:
    case online::Message::LobbyChat:
      return HandleLobby(session, message, reader);
    case online::Message::PeerRegister:
      // Writes straight into the session. A port of 0 makes AnswerPeer pass over it, as before any
      // registration.
      if (!reader.U16(session.peerPort) || !reader.Done()) return false;
      return true;
    case online::Message::PeerQuery: {
      std::uint64_t peer = 0;
      if (!reader.U64(peer) || !reader.Done()) return false;
      AnswerPeer(session, peer);
      return true;
    }
    default:
      return false;
  }
}

// Before "Daily" is read, the store is told to expire its scores against the current day, counted
// in whole UTC days since 1970: second 1,700,000,000 lies in day 19675. Score reads here go
// through this method, so no timer is needed.
std::vector<Score> Server::CurrentScores(const std::string& board) {
  if (board == "Daily") m_store.ExpireScores(board, std::time(nullptr) / 86400);
  return m_store.Scores(board);
}

// The payloads start with a call number, which is echoed in the answer. An unknown board is
// answered as such and does not end the session; only a malformed payload does.
bool Server::HandleLeaderboard(Session& session, online::Message message,
                               online::PayloadReader& reader) {
  std::uint64_t call = 0;
  if (!reader.U64(call)) return false;
  if (message == online::Message::FindLeaderboard) {
    std::string name;
    if (!reader.Text(name) || !reader.Done()) return false;
    std::uint64_t handle = 0;
    for (std::size_t i = 0; i < std::size(kLeaderboards); ++i) {
      if (name == kLeaderboards[i]) handle = i + 1;
    }
    Send(session, online::FrameWriter(online::Message::LeaderboardFound).U64(call).U64(handle));
    return true;
  }
  std::uint64_t board = 0;
  if (!reader.U64(board)) return false;
  // Guards the index below. Handles 0 and 3 are both unknown; the name is then empty and no score
  // is read or stored under it.
  const bool known = board >= 1 && board <= std::size(kLeaderboards);
  const std::string name = known ? kLeaderboards[board - 1] : "";
  if (message == online::Message::UploadScore) {
    std::uint8_t keepBest = 0, count = 0;
    std::uint32_t value = 0;
    if (!reader.U8(keepBest) || !reader.U32(value) || !reader.U8(count) ||
        count > kLeaderboardDetails * 2)
      return false;
    Score score;
    score.userId = session.userId;
    score.score = static_cast<std::int32_t>(value);
    score.time = static_cast<std::int64_t>(std::time(nullptr));
    // All details are read even when they are not kept, so that the payload is used up: of 6
    // details the first 4 are stored and 2 are dropped.
    for (std::uint8_t i = 0; i < count; ++i) {
      std::uint32_t detail = 0;
      if (!reader.U32(detail)) return false;
      if (i < kLeaderboardDetails) score.details.push_back(static_cast<std::int32_t>(detail));
    }
    if (!reader.Done()) return false;
    // Gives the user's place in the store's list, counted from 1, or 0 without a score, and fills
    // in that score if asked. As it uses CurrentScores, an expired daily score does not count as
    // the previous one.
    auto rankOf = [this, &name, &session](std::int32_t* best) {
      const std::vector<Score> scores = CurrentScores(name);
      for (std::size_t i = 0; i < scores.size(); ++i) {
        if (scores[i].userId != session.userId) continue;
        if (best) *best = scores[i].score;
        return static_cast<std::int32_t>(i + 1);
      }
      return 0;
    };
    std::int32_t previousScore = 0;
    // The old rank and score have to be read before PutScore changes the board.
    const std::int32_t previous = known ? rankOf(&previousScore) : 0;
    // With keepBest only a strictly higher score replaces the old one: against 500, another 500
    // changes nothing and 501 does. Without it, or without an earlier score, the upload is taken.
    const bool changed = known && (previous == 0 || !keepBest || score.score > previousScore);
    // A score that need not be stored is still a success: ok stays true while changed is 0.
    bool ok = known;
    if (changed) ok = m_store.PutScore(name, score, score.time / 86400);
    const std::int32_t rank = known ? rankOf(nullptr) : 0;
    Send(session, online::FrameWriter(online::Message::ScoreUploaded)
                      .U64(call)
                      .U64(board)
                      .U8(ok ? 1 : 0)
                      .U32(value)
                      .U8(changed ? 1 : 0)
                      .U32(static_cast<std::uint32_t>(rank))
                      .U32(static_cast<std::uint32_t>(previous)));
    return true;
  }
  std::uint8_t request = 0;
  std::uint32_t startWord = 0, endWord = 0;
  if (!reader.U8(request) || !reader.U32(startWord) || !reader.U32(endWord) || !reader.Done())
    return false;
  // The bounds are signed because a range around the user starts below zero, for example -2 to 2.
  const auto start = static_cast<std::int32_t>(startWord);
  const auto end = static_cast<std::int32_t>(endWord);
  const std::vector<Score> scores = known ? CurrentScores(name) : std::vector<Score>();
  const std::vector<std::uint64_t> friends = m_store.Friends(session.userId);
  // Stays -1 when the user has no score on the board; a range around the user then selects
  // nothing.
  int own = -1;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    if (scores[i].userId == session.userId) own = static_cast<int>(i);
  }
  std::vector<std::size_t> chosen;
  for (std::size_t i = 0; i < scores.size() && chosen.size() < online::kDownloadLimit; ++i) {
    const auto rank = static_cast<std::int64_t>(i) + 1;
    // With the user at index 4 (rank 5) and bounds of -2 to 2, indexes 2 to 6 are taken, which are
    // ranks 3 to 7.
    const std::int64_t offset = static_cast<std::int64_t>(i) - own;
    bool take = false;
    switch (request) {
      case 0:  // global ranks start to end
        take = rank >= start && rank <= end;
        break;
      case 1:  // around the user
        take = own >= 0 && offset >= start && offset <= end;
        break;
      // Any request value other than 0 and 1 lands here, and start and end are ignored.
      default:  // the user and their friends
        take = scores[i].userId == session.userId ||
               std::find(friends.begin(), friends.end(), scores[i].userId) != friends.end();
        break;
    }
    if (take) chosen.push_back(i);
  }
  online::FrameWriter frame(online::Message::Scores);
  // This is the size of the whole board; the number of entries in the frame follows it.
  frame.U64(call).U64(board).U32(static_cast<std::uint32_t>(scores.size()));
  frame.U16(static_cast<std::uint16_t>(chosen.size()));
  for (std::size_t i : chosen) {
    const Score& score = scores[i];
    // The rank is the place on the whole board, also when only friends were chosen, so the ranks
    // in an answer can have gaps.
    frame.U64(score.userId)
        .U32(static_cast<std::uint32_t>(i + 1))
        .U32(static_cast<std::uint32_t>(score.score))
        .U8(static_cast<std::uint8_t>(score.details.size()));
    for (std::int32_t detail : score.details) frame.U32(static_cast<std::uint32_t>(detail));
  }
  Send(session, frame);
  return true;
}

// Reaches all live sessions of the user, not just the one that caused the frame.
void Server::SendToUser(std::uint64_t userId, const online::FrameWriter& frame) {
  for (auto& session : m_sessions) {
    if (!session->closing && session->userId == userId) Send(*session, frame);
  }
}

// Sends the notices that registry changes have left behind, so it is called after such a change. A
// state frame shows the lobby as it is now, and a notice whose lobby is gone is skipped.
void Server::TellLobbies() {
  for (const online::LobbyRegistry::Notice& notice : m_lobbies.TakeNotices()) {
    const online::LobbyRegistry::Lobby* lobby = m_lobbies.Find(notice.lobby);
    if (!lobby) continue;
    online::FrameWriter frame(notice.kind == online::LobbyRegistry::Notice::ChatMessage
                                  ? online::Message::LobbyChatMessage
                                  : online::Message::LobbyState);
    if (notice.kind == online::LobbyRegistry::Notice::ChatMessage) {
      // For a chat message the notice's value is the id of the chat; if the lobby no longer holds
      // that chat, nothing is sent.
      const auto chat = std::find_if(lobby->chats.begin(), lobby->chats.end(),
                                     [&notice](const online::LobbyRegistry::Chat& c) {
                                       return c.id == static_cast<int>(notice.value);
                                     });
      if (chat == lobby->chats.end()) continue;
      frame.U64(lobby->id).U64(chat->sender).U32(notice.value).Text(chat->body);
    } else {
      online::writeLobbyState(frame, *lobby, true);
      // The byte after the state tells why it came: 2 for a member change, 1 for other notices and
      // for a data request, and 0 for the state sent on creating or joining.
      const bool member = notice.kind == online::LobbyRegistry::Notice::MemberChange;
      frame.U8(member ? 2 : 1).U64(notice.user).U32(notice.value);
    }
    for (std::uint64_t userId : notice.to) SendToUser(userId, frame);
  }
}

// The acting user is taken from the session, not from the payload. A refusal by the registry does
// not end the session; only a malformed payload does.
bool Server::HandleLobby(Session& session, online::Message message,
                         online::PayloadReader& reader) {
  const std::uint64_t user = session.userId;
  auto state = [](const online::LobbyRegistry::Lobby& lobby) {
    online::FrameWriter frame(online::Message::LobbyState);
    online::writeLobbyState(frame, lobby, true);
    frame.U8(0).U64(0).U32(0);
    return frame;
  };
  switch (message) {
    case online::Message::LobbyList: {
      std::uint64_t call = 0;
      std::uint32_t countWord = 0;
      std::uint8_t filters = 0;
      if (!reader.U64(call) || !reader.U32(countWord) || !reader.U8(filters)) return false;
      std::vector<online::LobbyFilter> chosen;
      for (std::uint8_t i = 0; i < filters; ++i) {
        online::LobbyFilter filter;
        std::uint8_t numeric = 0, comparison = 0;
        std::uint32_t value = 0;
        if (!reader.Text(filter.key) || !reader.U8(numeric) || !reader.Text(filter.text) ||
            !reader.U32(value) || !reader.U8(comparison))
          return false;
        filter.numeric = numeric != 0;
        filter.value = static_cast<std::int32_t>(value);
        // The byte carries a signed value: 0xFF becomes -1.
        filter.comparison = static_cast<std::int8_t>(comparison);
        chosen.push_back(std::move(filter));
      }
      if (!reader.Done()) return false;
      const std::vector<std::uint64_t> found =
          m_lobbies.List(user, chosen, static_cast<std::int32_t>(countWord),
                         [this](std::uint64_t owner, std::uint64_t other) {
                           const std::vector<std::uint64_t> friends = m_store.Friends(owner);
                           return std::find(friends.begin(), friends.end(), other) !=
                                  friends.end();
                         });
      // As many lobbies as one frame holds.
      std::vector<online::FrameWriter> states;
      std::size_t bytes = 0;
      for (std::uint64_t id : found) {
        online::FrameWriter one(online::Message::LobbyListed);
        // Find is not tested for null here: the ids have just come from List and the registry has
        // not changed since.
        online::writeLobbyState(one, *m_lobbies.Find(id), false);
        bytes += one.Size() - online::kFrameHeaderSize;
        // The 16 bytes leave room for the call number and the count, 10 bytes together. The first
        // lobby that does not fit ends the list, even if a later one is smaller.
        if (bytes + 16 > online::kFrameLimit) break;
        states.push_back(one);
      }
      online::FrameWriter frame(online::Message::LobbyListed);
      frame.U64(call).U16(static_cast<std::uint16_t>(states.size()));
      for (const online::FrameWriter& one : states) {
        const std::vector<std::uint8_t> whole = one.Finish();
        // Each entry was built as a frame of its own, so its header is cut off before it joins the
        // shared payload.
        frame.Bytes(whole.data() + online::kFrameHeaderSize,
                    whole.size() - online::kFrameHeaderSize);
      }
      Send(session, frame);
      return true;
    }
    case online::Message::LobbyCreate: {
      std::uint64_t call = 0;
      std::uint8_t type = 0;
      std::uint16_t limit = 0;
      if (!reader.U64(call) || !reader.U8(type) || !reader.U16(limit) || !reader.Done())
        return false;
      const std::uint64_t lobby = m_lobbies.Create(user, type, limit);
      os::debugLogLine("vorsk-online: session %" PRIu64 " made lobby %016" PRIx64, session.serial,
                       lobby);
      // The state goes out before LobbyCreated, so the client has the lobby's data when it learns
      // that the call succeeded.
      Send(session, state(*m_lobbies.Find(lobby)));
      Send(session, online::FrameWriter(online::Message::LobbyCreated).U64(call).U8(1).U64(lobby));
      return true;
    }
    case online::Message::LobbyJoin: {
      std::uint64_t call = 0, lobby = 0;
      if (!reader.U64(call) || !reader.U64(lobby) || !reader.Done()) return false;
      // The order is the joining user's state, then the answer with the response code, then the
      // notices. A failed join gets the answer without a state.
      const int response = m_lobbies.Join(lobby, user);
      if (const online::LobbyRegistry::Lobby* joined = m_lobbies.Find(lobby);
          joined && response == online::kLobbyEntered)
        Send(session, state(*joined));
      Send(session, online::FrameWriter(online::Message::LobbyEntered)
                        .U64(call)
                        .U64(lobby)
                        .U8(static_cast<std::uint8_t>(response)));
      TellLobbies();
      return true;
    }
    // Both messages carry just a lobby id. A data request for an unknown lobby, or for a private
    // one by an outsider, gets no answer.
    case online::Message::LobbyLeave:
    case online::Message::LobbyDataRequest: {
      std::uint64_t lobby = 0;
      if (!reader.U64(lobby) || !reader.Done()) return false;
      if (message == online::Message::LobbyLeave) {
        m_lobbies.Leave(lobby, user);
        TellLobbies();
      } else if (const online::LobbyRegistry::Lobby* found = m_lobbies.Find(lobby);
                 found &&
                 (found->type != online::kLobbyPrivate || m_lobbies.IsMember(lobby, user))) {
        // Private lobbies show their data to their members only.
        online::FrameWriter frame(online::Message::LobbyState);
        online::writeLobbyState(frame, *found, true);
        frame.U8(1).U64(lobby).U32(0);
        Send(session, frame);
      }
      return true;
    }
    case online::Message::LobbySetData:
    case online::Message::LobbySetMemberData: {
      std::uint64_t lobby = 0;
      std::string key, value;
      if (!reader.U64(lobby) || !reader.Text(key) || !reader.Text(value) || !reader.Done())
        return false;
      // The registry refuses a member that is not the owner, and another's data.
      const bool set = message == online::Message::LobbySetData
                           ? m_lobbies.SetData(lobby, user, key, value)
                           : m_lobbies.SetMemberData(lobby, user, key, value);
      // A refused change is only logged; the client gets no answer to it.
      if (!set)
        os::debugLogLine("vorsk-online: session %" PRIu64 " may not set that lobby data",
                         session.serial);
      TellLobbies();
      return true;
    }
    case online::Message::LobbyChat: {
      std::uint64_t lobby = 0;
      std::string body;
      if (!reader.U64(lobby) || !reader.Text(body) || !reader.Done()) return false;
      // A result of 0 means the chat was not taken. An accepted one reaches its receivers through
      // the notices.
      if (m_lobbies.AddChat(lobby, user, body) == 0)
        os::debugLogLine("vorsk-online: session %" PRIu64 " chat refused", session.serial);
      TellLobbies();
      return true;
    }
    default:
      return false;
  }
}

// Tells where a peer can be reached, and with which key, only if the two are friends or share a
// lobby and the peer has a live session with a registered port. If several sessions qualify, the
// last one in the list, the newest connection, is used.
void Server::AnswerPeer(Session& session, std::uint64_t peer) {
  const Session* other = nullptr;
  for (const auto& candidate : m_sessions) {
    if (!candidate->closing && candidate->userId == peer && candidate->peerPort != 0)
      other = candidate.get();
  }
  const std::vector<std::uint64_t> friends = m_store.Friends(session.userId);
  const bool related = std::find(friends.begin(), friends.end(), peer) != friends.end() ||
                       m_lobbies.ShareLobby(session.userId, peer);
  online::FrameWriter frame(online::Message::PeerAnswer);
  frame.U64(peer);
  // All refusals look the same and have the same fields as a full answer, with zeros, so the
  // reason is not told.
  if (!other || !related || peer == session.userId) {
    const std::uint8_t none[online::kSecretSize] = {};
    frame.U8(online::kPeerUnreachable).U32(0).U16(0).Bytes(none, sizeof none);
    Send(session, frame);
    return;
  }
  // One key per pair of sessions: both ends derive the same, a new session
  // gets a new one.
  const bool low = session.userId < peer;
  // Sorting by user id gives the same input whoever asks: for user 5 with serial 12 and user 9
  // with serial 7, both queries yield 5, 12, 9, 7.
  const std::uint64_t lowId = low ? session.userId : peer;
  const std::uint64_t lowSerial = low ? session.serial : other->serial;
  const std::uint64_t highId = low ? peer : session.userId;
  const std::uint64_t highSerial = low ? other->serial : session.serial;
  std::string label = "link";
  // Appends three numbers of 8 bytes, lowest byte first, making a label of 28 bytes; the low id
  // goes to deriveSecret as its own argument. Changing the order or width changes the derived
  // keys.
  for (std::uint64_t word : {highId, lowSerial, highSerial}) {
    for (int i = 0; i < 8; ++i) label.push_back(static_cast<char>(word >> (8 * i)));
  }
  online::Secret key = online::deriveSecret(m_masterKey.data(), m_masterKey.size(), label, lowId);
  frame.U8(online::kPeerKnown).U32(other->address).U16(other->peerPort).Bytes(key.bytes,
                                                                               sizeof key.bytes);
  std::memset(key.bytes, 0, sizeof key.bytes);
  os::debugLogLine("vorsk-online: session %" PRIu64 " learns where %016" PRIx64 " links",
                   session.serial, peer);
  Send(session, frame);
}
