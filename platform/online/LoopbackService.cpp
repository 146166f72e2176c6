/*
 * Talks to the online service over one non-blocking TCP connection and keeps local copies of what
 * it says. Initialise blocks until login and the first lists are in; after that RunCallbacks must
 * be called regularly, since it alone moves bytes, notices a lost connection, retries and delivers
 * callbacks. Requests append a frame through Send and return a call number; the answer travels
 * from Pump to Handle, which updates the copies and queues a callback bearing that number. The
 * getters read only the copies and never wait for the network.
 */
#include "platform/online/LoopbackService.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "platform/online/KeyFiles.h"
#include "platform/online/LobbyWire.h"
#include "platform/os/DebugLog.h"

namespace online {

namespace {

// Limits the wait for the connection and also, as one deadline, the whole of Initialise.
constexpr int kConnectLimitMs = 2000;
constexpr std::int64_t kReconnectMs = 5000;
constexpr const char* kUnknownName = "[unknown]";

// The steady clock does not jump when the system time is set, so deadlines and retry times hold.
std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

LoopbackService::LoopbackService(std::string host, std::uint16_t port, std::string credentialsPath)
    : m_host(std::move(host)), m_port(port), m_credentialsPath(std::move(credentialsPath)) {}

// The secret outlives Shutdown because a later login has to answer a new nonce with it; only
// destruction clears it.
LoopbackService::~LoopbackService() {
  Shutdown();
  std::memset(m_secret.bytes, 0, sizeof m_secret.bytes);
}

// Returns at once when already connected. Otherwise one deadline covers login and both lists: if
// login takes 1500 ms, about 500 ms remain for the lists.
bool LoopbackService::Initialise() {
  if (m_connected) return true;
  if (!readCredentials(m_credentialsPath, m_credentialUser, m_secret, m_error)) {
    os::debugLogLine("online: %s", m_error.c_str());
    return false;
  }
  const std::int64_t deadline = nowMs() + kConnectLimitMs;
  if (!Connect() || !WaitFor(Message::Welcome, deadline)) {
    // Connect, Pump or HandleLogin may have left a more exact reason, which is kept.
    if (m_error.empty()) m_error = "the service did not answer in time";
    os::debugLogLine("online: no service at %s:%u: %s", m_host.c_str(), m_port, m_error.c_str());
    Shutdown();
    return false;
  }
  Send(FrameWriter(Message::FriendsRequest));
  Send(FrameWriter(Message::StatsRequest));
  // Waiting for both lists means friends and achievements can be read as soon as Initialise
  // returns true.
  if (!WaitFor(Message::FriendsList, deadline) || !WaitFor(Message::Stats, deadline)) {
    m_error = "the service did not answer in time";
    Shutdown();
    return false;
  }
  m_connected = true;
  // Allows RunCallbacks to reconnect later. A client whose first Initialise failed does not retry
  // by itself.
  m_everConnected = true;
  os::debugLogLine("online: signed in as %016llx", static_cast<unsigned long long>(m_userId));
  return true;
}

// Begins a new attempt without blocking. The connection and login are then completed by the Pump
// calls in RunCallbacks, and Handle finishes the job when Welcome arrives.
void LoopbackService::StartReconnect() {
  // Set before the attempt, so an immediate failure also waits the full interval before the next.
  m_nextTry = nowMs() + kReconnectMs;
  m_loggedIn = m_refused = false;
  m_seen.clear();
  if (Connect(false)) {
    m_reconnecting = true;
    return;
  }
  // An address that refused at once: the next try comes in 5 s.
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

// May return false with m_fd open; both callers close it, Initialise through Shutdown and
// StartReconnect directly.
bool LoopbackService::Connect(bool wait) {
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(m_port);
  if (::inet_pton(AF_INET, m_host.c_str(), &at.sin_addr) != 1) {
    m_error = "not an IPv4 address: " + m_host;
    return false;
  }
  m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (m_fd < 0) return false;
  // On a non-blocking socket EINPROGRESS is the normal answer and means the connection is still
  // being made.
  if (::connect(m_fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 && errno != EINPROGRESS) {
    m_error = std::strerror(errno);
    return false;
  }
  // The outcome is not known yet. If the connection fails, a later Pump sees POLLERR and
  // RunCallbacks calls Lose.
  if (!wait) return true;
  pollfd writable{m_fd, POLLOUT, 0};
  int error = 0;
  socklen_t size = sizeof error;
  // A socket also turns writable when connecting has failed, so SO_ERROR has to be read to tell
  // the two apart.
  if (::poll(&writable, 1, kConnectLimitMs) != 1 ||
      ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
    m_error = error ? std::strerror(error) : "the connection timed out";
    return false;
  }
  return true;
}

// Pumps until a message of the type has been recorded by Handle, then removes the record so that a
// later wait needs a new message. One that arrived before the call counts, which matters when
// several frames come in one read.
bool LoopbackService::WaitFor(Message type, std::int64_t deadline) {
  const auto wanted = static_cast<std::uint16_t>(type);
  while (!m_seen.count(wanted)) {
    // Worked out anew on each round, so a stream of other messages cannot stretch the deadline.
    const std::int64_t left = deadline - nowMs();
    if (left <= 0 || m_refused || !Pump(static_cast<int>(left))) return false;
  }
  m_seen.erase(wanted);
  return true;
}

// Does one round of work: waits up to timeoutMs, sends what is pending, reads at most one chunk
// and handles every complete frame in it. False means the connection can no longer be used and the
// caller must drop it; a timeout is not a failure.
bool LoopbackService::Pump(int timeoutMs) {
  if (m_fd < 0) return false;
  // POLLOUT is asked for only with bytes pending, because an idle socket is nearly always writable
  // and poll would then return at once instead of waiting.
  pollfd wait{m_fd, static_cast<short>(POLLIN | (m_out.empty() ? 0 : POLLOUT)), 0};
  if (::poll(&wait, 1, timeoutMs) < 0) return errno == EINTR;
  if (wait.revents & POLLOUT) {
    const ssize_t sent = ::send(m_fd, m_out.data(), m_out.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
    // A send may take only part of the buffer: of 1000 bytes with 600 taken, the last 400 stay in
    // front for the next round.
    if (sent > 0) m_out.erase(m_out.begin(), m_out.begin() + sent);
  }
  if (wait.revents & (POLLERR | POLLNVAL)) return false;
  // A hang-up still goes on to recv, since the last bytes of the service may be waiting; recv
  // returning 0 then reports the end.
  if (!(wait.revents & (POLLIN | POLLHUP))) return true;
  std::uint8_t chunk[16 * 1024];
  const ssize_t got = ::recv(m_fd, chunk, sizeof chunk, 0);
  if (got == 0) return false;
  if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
  m_in.Append(chunk, static_cast<std::size_t>(got));
  std::uint16_t type = 0;
  std::vector<std::uint8_t> payload;
  // A chunk may hold several frames or end in the middle of one. The unfinished part stays in m_in
  // until the next read completes it.
  for (;;) {
    const FrameReader::Result result = m_in.Next(type, payload);
    if (result == FrameReader::Result::NeedMore) return true;
    if (result == FrameReader::Result::Broken || !Handle(type, payload)) {
      m_error = "the service broke the protocol";
      return false;
    }
  }
}

// Queues the frame behind any unsent bytes, which keeps frames whole and in order, then tries to
// send at once. Errors are not reported here: the bytes stay in m_out and the next Pump finds out.
void LoopbackService::Send(const FrameWriter& frame) {
  const std::vector<std::uint8_t> bytes = frame.Finish();
  m_out.insert(m_out.end(), bytes.begin(), bytes.end());
  if (m_fd < 0 || m_out.empty()) return;
  // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
  // would end the process.
  const ssize_t sent = ::send(m_fd, m_out.data(), m_out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (sent > 0) m_out.erase(m_out.begin(), m_out.begin() + sent);
}

// Accepts only the three messages that may come before sign-in; anything else returns false and
// ends the connection.
bool LoopbackService::HandleLogin(std::uint16_t type, PayloadReader& reader) {
  switch (static_cast<Message>(type)) {
    case Message::Hello: {
      std::uint16_t version = 0;
      std::uint8_t nonce[kLoginNonceSize];
      if (!reader.U16(version) || !reader.Bytes(nonce, sizeof nonce) || !reader.Done())
        return false;
      // The login carries a MAC computed from the secret and the service's nonce, so the secret
      // itself is not sent.
      std::uint8_t mac[kMacSize];
      loginMac(m_secret, nonce, mac);
      Send(FrameWriter(Message::Login).U16(kProtocolVersion).U64(m_credentialUser).Bytes(mac,
                                                                                        kMacSize));
      return true;
    }
    case Message::LoginRefused: {
      std::uint8_t left = 0;
      if (!reader.U8(left) || !reader.Done()) return false;
      // One answer per nonce: the credentials are wrong, trying again is no use.
      m_error = "the service refused the credentials";
      // Ends WaitFor early during Initialise and makes Handle give up the current attempt during a
      // reconnection.
      m_refused = true;
      return true;
    }
    case Message::Welcome:
      if (!reader.U64(m_userId) || !reader.U32(m_appId) || !reader.Done()) return false;
      m_loggedIn = true;
      return true;
    default:
      return false;
  }
}

// Parses one message, brings the local copies up to date and queues the callback. False stands for
// a broken protocol, which Pump turns into a lost connection; an answer nobody waits for is well
// formed and returns true.
bool LoopbackService::Handle(std::uint16_t type, const std::vector<std::uint8_t>& payload) {
  PayloadReader reader(payload.data(), payload.size());
  // Recorded before parsing, which does no harm to WaitFor: a message that fails to parse makes
  // Pump return false first.
  m_seen.insert(type);
  if (!m_loggedIn) {
    if (!HandleLogin(type, reader)) return false;
    if (m_loggedIn && m_reconnecting) {
      // Signed in again: the lists come as answers and the callback tells.
      m_reconnecting = false;
      m_connected = true;
      Send(FrameWriter(Message::FriendsRequest));
      Send(FrameWriter(Message::StatsRequest));
      // The new connection has to be told the port again; 0 means none was registered.
      if (m_peerPort != 0) Send(FrameWriter(Message::PeerRegister).U16(m_peerPort));
      // A query sent on the old connection may never be answered. Forgetting it lets the next
      // QueryPeer ask again.
      m_peers.clear();
      os::debugLogLine("online: signed in again");
      Callback connected;
      connected.kind = CallbackKind::ServersConnected;
      Queue(connected);
    }
    // A refused reconnection ends this try; the next comes in 5 s.
    return !(m_reconnecting && m_refused);
  }
  switch (static_cast<Message>(type)) {
    case Message::FriendsList: {
      std::uint16_t count = 0;
      if (!reader.U16(count)) return false;
      // Built aside and moved in after Done, so a truncated list leaves m_friends as it was.
      std::vector<std::uint64_t> friends;
      for (std::uint16_t i = 0; i < count; ++i) {
        std::uint64_t id = 0;
        std::uint8_t state = 0;
        Persona persona;
        if (!reader.U64(id) || !reader.U8(state) || !reader.U64(persona.game) ||
            !reader.Text(persona.name))
          return false;
        persona.state = state;
        friends.push_back(id);
        m_personas[id] = persona;
      }
      if (!reader.Done()) return false;
      m_friends = std::move(friends);
      return true;
    }
    case Message::Persona: {
      std::uint64_t id = 0;
      std::uint8_t state = 0;
      std::uint32_t flags = 0;
      Persona persona;
      if (!reader.U64(id) || !reader.U8(state) || !reader.U64(persona.game) ||
          !reader.Text(persona.name) || !reader.U32(flags) || !reader.Done())
        return false;
      persona.state = state;
      // Stored before the callback is queued, so a handler that asks for the name or state gets
      // the new one.
      m_personas[id] = persona;
      Callback change;
      change.kind = CallbackKind::PersonaStateChange;
      change.userId = id;
      change.flags = flags;
      Queue(change);
      return true;
    }
    case Message::Ticket: {
      std::uint64_t call = 0;
      std::uint8_t ok = 0;
      std::string ticket;
      if (!reader.U64(call) || !reader.U8(ok) || !reader.Text(ticket) || !reader.Done())
        return false;
      // An answer to a call that is not outstanding is dropped without being treated as an error.
      if (!m_ticketCalls.erase(call)) return true;
      // A refusal leaves the previous ticket in place, so the callback's result, 1 for success and
      // 2 for refusal, must be checked before GetAppTicket.
      if (ok) m_ticket = std::move(ticket);
      Callback answer;
      answer.kind = CallbackKind::AppTicket;
      answer.call = call;
      answer.result = ok ? 1 : 2;
      Queue(answer);
      return true;
    }
    case Message::Stats: {
      std::uint16_t count = 0;
      if (!reader.U16(count)) return false;
      // The service's list replaces the local one, including values that SetAchievement had
      // changed here. The vector keeps the order for access by index, the map serves lookup by
      // name.
      m_achievementNames.clear();
      m_achievements.clear();
      for (std::uint16_t i = 0; i < count; ++i) {
        std::string name;
        std::uint8_t achieved = 0;
        if (!reader.Text(name) || !reader.U8(achieved)) return false;
        m_achievementNames.push_back(name);
        m_achievements[name] = achieved != 0;
      }
      if (!reader.Done()) return false;
      Callback received;
      received.kind = CallbackKind::UserStatsReceived;
      Queue(received);
      return true;
    }
    case Message::LeaderboardFound: {
      std::uint64_t call = 0, handle = 0;
      if (!reader.U64(call) || !reader.U64(handle) || !reader.Done()) return false;
      if (!Answered(call, Message::FindLeaderboard)) return true;
      Callback answer;
      answer.kind = CallbackKind::LeaderboardFound;
      answer.call = call;
      answer.handle = handle;
      // Handle 0 is the service's way of saying there is no such board, and the callback then has
      // result 0.
      answer.result = handle != 0 ? 1 : 0;
      Queue(answer);
      return true;
    }
    case Message::ScoreUploaded: {
      std::uint64_t call = 0, board = 0;
      std::uint8_t ok = 0, changed = 0;
      std::uint32_t score = 0, rank = 0, previous = 0;
      if (!reader.U64(call) || !reader.U64(board) || !reader.U8(ok) || !reader.U32(score) ||
          !reader.U8(changed) || !reader.U32(rank) || !reader.U32(previous) || !reader.Done())
        return false;
      if (!Answered(call, Message::UploadScore)) return true;
      Callback answer;
      answer.kind = CallbackKind::ScoreUploaded;
      answer.call = call;
      answer.handle = board;
      answer.result = ok ? 1 : 0;
      // Scores travel as unsigned 32-bit values and the cast restores the sign: 0xFFFFFFFF becomes
      // -1.
      answer.values[0] = static_cast<std::int32_t>(score);
      answer.values[1] = changed;
      answer.values[2] = static_cast<std::int32_t>(rank);
      answer.values[3] = static_cast<std::int32_t>(previous);
      Queue(answer);
      return true;
    }
    case Message::Scores: {
      std::uint64_t call = 0, board = 0;
      std::uint32_t total = 0;
      std::uint16_t count = 0;
      if (!reader.U64(call) || !reader.U64(board) || !reader.U32(total) || !reader.U16(count))
        return false;
      std::vector<Downloaded> entries;
      for (std::uint16_t i = 0; i < count; ++i) {
        Downloaded entry;
        std::uint32_t rank = 0, score = 0;
        std::uint8_t details = 0;
        // The detail count is checked before the details are read, so an entry never holds more
        // than kMaxLeaderboardDetails.
        if (!reader.U64(entry.entry.userId) || !reader.U32(rank) || !reader.U32(score) ||
            !reader.U8(details) || details > kMaxLeaderboardDetails)
          return false;
        entry.entry.globalRank = static_cast<std::int32_t>(rank);
        entry.entry.score = static_cast<std::int32_t>(score);
        entry.entry.detailCount = details;
        for (std::uint8_t d = 0; d < details; ++d) {
          std::uint32_t detail = 0;
          if (!reader.U32(detail)) return false;
          entry.details.push_back(static_cast<std::int32_t>(detail));
        }
        entries.push_back(std::move(entry));
      }
      if (!reader.Done()) return false;
      // Tested after the whole payload was read, so a malformed answer ends the connection even
      // when its call is unknown.
      if (!Answered(call, Message::DownloadScores)) return true;
      // The total is unsigned on the wire but returned as an int, so it is capped at the largest
      // int.
      m_totals[board] = static_cast<int>(std::min<std::uint32_t>(total, 0x7FFFFFFF));
      // Kept under the call number, which goes out as handle2 and is what
      // GetDownloadedLeaderboardEntry expects as entries. No more than eight downloads are held,
      // so results should be read before many more are requested.
      m_downloads[call] = std::move(entries);
      while (m_downloads.size() > 8) m_downloads.erase(m_downloads.begin());
      Callback answer;
      answer.kind = CallbackKind::ScoresDownloaded;
      answer.call = call;
      answer.handle = board;
      answer.handle2 = call;
      answer.values[0] = count;
      Queue(answer);
      return true;
    }
    case Message::LobbyListed:
    case Message::LobbyCreated:
    case Message::LobbyEntered:
    case Message::LobbyState:
    case Message::LobbyChatMessage:
      return HandleLobby(static_cast<Message>(type), reader);
    case Message::PeerAnswer: {
      std::uint64_t peer = 0;
      std::uint8_t status = 0;
      PeerAnswer answer;
      if (!reader.U64(peer) || !reader.U8(status) || !reader.U32(answer.endpoint.address) ||
          !reader.U16(answer.endpoint.port) ||
          !reader.Bytes(answer.endpoint.key, sizeof answer.endpoint.key) || !reader.Done())
        return false;
      auto it = m_peers.find(peer);
      // CancelPeer has removed the entry, or a reconnection has; a late answer must not bring it
      // back.
      if (it == m_peers.end()) return true;
      // Any status other than kPeerKnown is stored as kPeerUnreachable, so an answered query
      // cannot go on looking as if it were waiting.
      answer.status = status == kPeerKnown ? kPeerKnown : kPeerUnreachable;
      it->second = answer;
      return true;
    }
    case Message::StatsStored: {
      if (!reader.Done()) return false;
      Callback stored;
      stored.kind = CallbackKind::UserStatsStored;
      Queue(stored);
      return true;
    }
    default:
      return false;
  }
}

// Drops the connection and sets the time of the next attempt. The disconnect callback is queued
// only if the client was signed in, so reconnections that fail one after another stay silent.
void LoopbackService::Lose() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_reconnecting = false;
  m_nextTry = nowMs() + kReconnectMs;
  // Half a frame left from the old connection would otherwise be joined to the first bytes of the
  // new one; m_out is emptied for the same reason.
  m_in = FrameReader();
  m_out.clear();
  if (m_connected) {
    m_connected = false;
    os::debugLogLine("online: the connection to the service was lost");
    Callback lost;
    lost.kind = CallbackKind::ServersDisconnected;
    Queue(lost);
  }
}

// Drives everything after Initialise and never waits, as Pump gets a timeout of 0. Network work
// comes before delivery, so callbacks queued by this round, a disconnect included, go out in the
// same call.
void LoopbackService::RunCallbacks() {
  if ((m_connected || m_reconnecting) && !Pump(0)) {
    Lose();
  } else if (!m_connected && !m_reconnecting && m_everConnected && nowMs() >= m_nextTry) {
    StartReconnect();
  }
  m_callbacks.Deliver();
}

// May be called in any state and more than once. Clearing m_everConnected is what stops
// RunCallbacks from reconnecting afterwards. The cached friends and personas remain, and their
// getters go on answering from them.
void LoopbackService::Shutdown() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_connected = m_loggedIn = m_refused = m_everConnected = m_reconnecting = false;
  m_in = FrameReader();
  m_out.clear();
  m_seen.clear();
}

// Returns 0 when not connected. Ticket calls are tracked in m_ticketCalls rather than m_calls, but
// take their numbers from the same counter, so no two requests share one.
CallHandle LoopbackService::RequestAppTicket(const void* data, unsigned length) {
  if (!m_connected) return 0;
  const CallHandle call = m_nextCall++;
  m_ticketCalls[call] = true;
  // A null data pointer sends an empty text whatever the length says.
  Send(FrameWriter(Message::TicketRequest)
           .U64(call)
           .Text(std::string_view(static_cast<const char*>(data), data ? length : 0)));
  return call;
}

bool LoopbackService::GetAppTicket(std::uint8_t* buffer, unsigned capacity, unsigned* length) {
  if (length) *length = 0;
  // Nothing is copied in part: a buffer smaller than the ticket fails with length 0, the same as
  // having no ticket.
  if (m_ticket.empty() || m_ticket.size() > capacity || !buffer) return false;
  std::memcpy(buffer, m_ticket.data(), m_ticket.size());
  if (length) *length = static_cast<unsigned>(m_ticket.size());
  return true;
}

std::uint64_t LoopbackService::GetFriendByIndex(int index) {
  if (index < 0 || index >= static_cast<int>(m_friends.size())) return 0;
  return m_friends[static_cast<std::size_t>(index)];
}

int LoopbackService::GetFriendPersonaState(std::uint64_t userId) {
  auto it = m_personas.find(userId);
  return it == m_personas.end() ? 0 : it->second.state;
}

bool LoopbackService::GetFriendGamePlayed(std::uint64_t userId, std::uint64_t* gameId) {
  auto it = m_personas.find(userId);
  const std::uint64_t game = it == m_personas.end() ? 0 : it->second.game;
  if (gameId) *gameId = game;
  return game != 0;
}

const char* LoopbackService::GetFriendPersonaName(std::uint64_t userId) {
  auto it = m_personas.find(userId);
  if (it != m_personas.end() && !it->second.name.empty()) {
    // The pointer returned refers to m_name, which the next successful call overwrites, so a
    // caller who needs two names must copy the first.
    m_name = it->second.name;
    return m_name.c_str();
  }
  // Asked once; the answer comes as a persona-state change with the name.
  if (m_connected && m_asked.insert(userId).second)
    Send(FrameWriter(Message::PersonaRequest).U64(userId));
  return kUnknownName;
}

bool LoopbackService::RequestCurrentStats() {
  if (!m_connected) return false;
  Send(FrameWriter(Message::StatsRequest));
  return true;
}

bool LoopbackService::GetAchievement(const char* name, bool* achieved) {
  // Cleared up front, so a caller who ignores the return value reads false for an unknown name or
  // a missing connection.
  if (achieved) *achieved = false;
  auto it = name && m_connected ? m_achievements.find(name) : m_achievements.end();
  if (it == m_achievements.end()) return false;
  if (achieved) *achieved = it->second;
  return true;
}

// Changes the local copy at once, so GetAchievement agrees before the service has answered. Names
// missing from the last Stats message are refused.
bool LoopbackService::SetAchievement(const char* name) {
  auto it = name && m_connected ? m_achievements.find(name) : m_achievements.end();
  if (it == m_achievements.end()) return false;
  it->second = true;
  Send(FrameWriter(Message::SetAchievement).Text(name).U8(1));
  return true;
}

bool LoopbackService::ClearAchievement(const char* name) {
  auto it = name && m_connected ? m_achievements.find(name) : m_achievements.end();
  if (it == m_achievements.end()) return false;
  it->second = false;
  Send(FrameWriter(Message::SetAchievement).Text(name).U8(0));
  return true;
}

bool LoopbackService::StoreStats() {
  if (!m_connected) return false;
  Send(FrameWriter(Message::StoreStats));
  return true;
}

unsigned LoopbackService::GetNumAchievements() {
  return m_connected ? static_cast<unsigned>(m_achievementNames.size()) : 0;
}

const char* LoopbackService::GetAchievementName(unsigned index) {
  if (!m_connected || index >= m_achievementNames.size()) return "";
  // The pointer lasts until the next Stats message, which clears the list.
  return m_achievementNames[index].c_str();
}

}  // namespace online

namespace online {

// Closes an outstanding call when both its number and the kind of request fit. A second answer
// finds nothing and is ignored, and an answer of the wrong kind leaves the call open.
bool LoopbackService::Answered(CallHandle call, Message request) {
  auto it = m_calls.find(call);
  if (it == m_calls.end() || it->second != request) return false;
  m_calls.erase(it);
  return true;
}

CallHandle LoopbackService::FindLeaderboard(const char* name) {
  if (!m_connected || !name) return 0;
  const CallHandle call = m_nextCall++;
  m_calls[call] = Message::FindLeaderboard;
  Send(FrameWriter(Message::FindLeaderboard).U64(call).Text(name));
  return call;
}

CallHandle LoopbackService::UploadLeaderboardScore(std::uint64_t leaderboard, bool keepBest,
                                                   std::int32_t score,
                                                   const std::int32_t* details, int detailCount) {
  if (!m_connected) return 0;
  // A null details pointer counts as none, and a count out of range is clamped, so the loop below
  // reads no more than the limit.
  const int count = details ? std::clamp(detailCount, 0, kMaxLeaderboardDetails) : 0;
  const CallHandle call = m_nextCall++;
  m_calls[call] = Message::UploadScore;
  FrameWriter frame(Message::UploadScore);
  frame.U64(call)
      .U64(leaderboard)
      .U8(keepBest ? 1 : 0)
      .U32(static_cast<std::uint32_t>(score))
      .U8(static_cast<std::uint8_t>(count));
  for (int i = 0; i < count; ++i) frame.U32(static_cast<std::uint32_t>(details[i]));
  Send(frame);
  return call;
}

// The range may be negative: start -3 travels as 0xFFFFFFFD, the same 32 bits. The answer arrives
// in Handle as Scores, which also sets the total for GetLeaderboardEntryCount.
CallHandle LoopbackService::DownloadLeaderboardEntries(std::uint64_t leaderboard,
                                                       LeaderboardRequest request, int start,
                                                       int end) {
  if (!m_connected) return 0;
  const CallHandle call = m_nextCall++;
  m_calls[call] = Message::DownloadScores;
  Send(FrameWriter(Message::DownloadScores)
           .U64(call)
           .U64(leaderboard)
           .U8(static_cast<std::uint8_t>(request))
           .U32(static_cast<std::uint32_t>(start))
           .U32(static_cast<std::uint32_t>(end)));
  return call;
}

int LoopbackService::GetLeaderboardEntryCount(std::uint64_t leaderboard) {
  auto it = m_totals.find(leaderboard);
  return it == m_totals.end() ? 0 : it->second;
}

bool LoopbackService::GetDownloadedLeaderboardEntry(std::uint64_t entries, int index,
                                                    LeaderboardEntry* entry,
                                                    std::int32_t* details, int maxDetails) {
  auto it = m_downloads.find(entries);
  if (it == m_downloads.end() || !entry || index < 0 ||
      index >= static_cast<int>(it->second.size()))
    return false;
  const Downloaded& found = it->second[static_cast<std::size_t>(index)];
  *entry = found.entry;
  // With five stored details and room for three, three are copied and detailCount says 3; a
  // negative maxDetails counts as 0.
  const int count = std::min(static_cast<int>(found.details.size()), std::max(maxDetails, 0));
  entry->detailCount = count;
  if (details) std::copy(found.details.begin(), found.details.begin() + count, details);
  return true;
}

}  // namespace online

namespace online {

// Hides the cached lobbies while there is no connection, without discarding them.
const LobbyRegistry::Lobby* LoopbackService::VisibleLobby(std::uint64_t lobby) const {
  auto it = m_connected ? m_lobbies.find(lobby) : m_lobbies.end();
  return it == m_lobbies.end() ? nullptr : &it->second;
}

// Replaces the cached lobby with the newer state but carries over what that state lacks. List
// answers omit member data, so the old data is kept when none came, and chats are kept always
// because no lobby state contains them.
void LoopbackService::KeepLobby(LobbyRegistry::Lobby lobby) {
  auto it = m_lobbies.find(lobby.id);
  if (it != m_lobbies.end()) {
    if (lobby.memberData.empty()) lobby.memberData = it->second.memberData;
    lobby.chats = std::move(it->second.chats);
  }
  const std::uint64_t id = lobby.id;
  m_lobbies[id] = std::move(lobby);
}

bool LoopbackService::HandleLobby(Message type, PayloadReader& reader) {
  switch (type) {
    case Message::LobbyListed: {
      std::uint64_t call = 0;
      std::uint16_t count = 0;
      if (!reader.U64(call) || !reader.U16(count)) return false;
      std::vector<std::uint64_t> listed;
      for (std::uint16_t i = 0; i < count; ++i) {
        LobbyRegistry::Lobby lobby;
        if (!readLobbyState(reader, lobby)) return false;
        listed.push_back(lobby.id);
        // Listed lobbies enter the same cache as joined ones, so their data can be read before
        // joining.
        KeepLobby(std::move(lobby));
      }
      if (!reader.Done()) return false;
      if (!Answered(call, Message::LobbyList)) return true;
      m_listed = std::move(listed);
      Callback answer;
      answer.kind = CallbackKind::LobbyMatchList;
      answer.call = call;
      answer.values[0] = count;
      Queue(answer);
      return true;
    }
    case Message::LobbyCreated: {
      std::uint64_t call = 0, lobby = 0;
      std::uint8_t ok = 0;
      if (!reader.U64(call) || !reader.U8(ok) || !reader.U64(lobby) || !reader.Done())
        return false;
      if (!Answered(call, Message::LobbyCreate)) return true;
      Callback answer;
      answer.kind = CallbackKind::LobbyCreated;
      answer.call = call;
      answer.result = ok ? 1 : 2;
      answer.handle = lobby;
      Queue(answer);
      return true;
    }
    case Message::LobbyEntered: {
      std::uint64_t call = 0, lobby = 0;
      std::uint8_t response = 0;
      if (!reader.U64(call) || !reader.U64(lobby) || !reader.U8(response) || !reader.Done())
        return false;
      if (!Answered(call, Message::LobbyJoin)) return true;
      Callback answer;
      answer.kind = CallbackKind::LobbyEntered;
      answer.call = call;
      answer.handle = lobby;
      // Passes on the service's response code unchanged; the lobby itself comes separately in a
      // LobbyState message.
      answer.result = response;
      Queue(answer);
      return true;
    }
    case Message::LobbyState: {
      LobbyRegistry::Lobby lobby;
      std::uint8_t reason = 0;
      std::uint64_t user = 0;
      std::uint32_t value = 0;
      if (!readLobbyState(reader, lobby) || !reader.U8(reason) || !reader.U64(user) ||
          !reader.U32(value) || !reader.Done())
        return false;
      Callback told;
      // The id is taken here because KeepLobby moves the lobby away. The cache is up to date
      // before the callback is queued.
      told.handle = lobby.id;
      told.userId = user;
      KeepLobby(std::move(lobby));
      // Reason 1 reports changed data and 2 a member coming or going, with the kind of change in
      // value; for any other reason only the cache is refreshed.
      if (reason == 1) {
        told.kind = CallbackKind::LobbyDataUpdate;
        Queue(told);
      } else if (reason == 2) {
        told.kind = CallbackKind::LobbyChatUpdate;
        told.flags = value;
        Queue(told);
      }
      return true;
    }
    case Message::LobbyChatMessage: {
      std::uint64_t lobby = 0;
      LobbyRegistry::Chat chat;
      std::uint32_t id = 0;
      if (!reader.U64(lobby) || !reader.U64(chat.sender) || !reader.U32(id) ||
          !reader.Text(chat.body) || !reader.Done())
        return false;
      chat.id = static_cast<int>(id);
      auto it = m_lobbies.find(lobby);
      // Chat for a lobby that is not cached, such as one just left, is dropped without an error.
      if (it == m_lobbies.end()) return true;
      const std::uint64_t sender = chat.sender;
      it->second.chats.push_back(std::move(chat));
      while (it->second.chats.size() > LobbyRegistry::kChatsKept) it->second.chats.pop_front();
      Callback told;
      told.kind = CallbackKind::LobbyChatMessage;
      told.handle = lobby;
      told.userId = sender;
      told.values[0] = static_cast<std::int32_t>(id);
      Queue(told);
      return true;
    }
    default:
      return false;
  }
}

CallHandle LoopbackService::RequestLobbyList() {
  int count = -1;
  const std::vector<LobbyFilter> filters = TakeListFilters(&count);
  // The number of filters travels in a single byte, so 255 is the most a request can carry.
  if (!m_connected || filters.size() > 255) return 0;
  const CallHandle call = m_nextCall++;
  m_calls[call] = Message::LobbyList;
  FrameWriter frame(Message::LobbyList);
  // A count of -1, meaning no limit, goes out as 0xFFFFFFFF.
  frame.U64(call).U32(static_cast<std::uint32_t>(count)).U8(static_cast<std::uint8_t>(filters.size()));
  for (const LobbyFilter& filter : filters) {
    frame.Text(filter.key)
        .U8(filter.numeric ? 1 : 0)
        .Text(filter.text)
        .U32(static_cast<std::uint32_t>(filter.value))
        .U8(static_cast<std::uint8_t>(static_cast<std::int8_t>(filter.comparison)));
  }
  Send(frame);
  return call;
}

CallHandle LoopbackService::CreateLobby(int type, int maxMembers) {
  if (!m_connected) return 0;
  const CallHandle call = m_nextCall++;
  m_calls[call] = Message::LobbyCreate;
  // Both values are clamped so that they fit their one- and two-byte fields. A limit of 0 passes
  // here, and LobbyRegistry::Create raises it to 1.
  Send(FrameWriter(Message::LobbyCreate)
           .U64(call)
           .U8(static_cast<std::uint8_t>(std::clamp(type, 0, 3)))
           .U16(static_cast<std::uint16_t>(std::clamp(maxMembers, 0, LobbyRegistry::kMemberLimit))));
  return call;
}

CallHandle LoopbackService::JoinLobby(std::uint64_t lobby) {
  if (!m_connected) return 0;
  const CallHandle call = m_nextCall++;
  m_calls[call] = Message::LobbyJoin;
  Send(FrameWriter(Message::LobbyJoin).U64(call).U64(lobby));
  return call;
}

void LoopbackService::LeaveLobby(std::uint64_t lobby) {
  if (!m_connected) return;
  Send(FrameWriter(Message::LobbyLeave).U64(lobby));
  // The local copy goes at once, without waiting for the service to confirm.
  m_lobbies.erase(lobby);
}

bool LoopbackService::SetLobbyData(std::uint64_t lobby, const char* key, const char* value) {
  auto it = m_connected && key && value ? m_lobbies.find(lobby) : m_lobbies.end();
  // Only the owner sets lobby data; the service refuses anyone else too.
  if (it == m_lobbies.end() || it->second.owner != m_userId) return false;
  // Written to the local copy ahead of the service, so the owner reads its own value back
  // immediately; no call number is kept for an answer.
  it->second.data[key] = value;
  Send(FrameWriter(Message::LobbySetData).U64(lobby).Text(key).Text(value));
  return true;
}

void LoopbackService::SetLobbyMemberData(std::uint64_t lobby, const char* key,
                                         const char* value) {
  auto it = m_connected && key && value ? m_lobbies.find(lobby) : m_lobbies.end();
  if (it == m_lobbies.end()) return;
  // Filed under the signed-in user's id, so a client can change only its own member data.
  it->second.memberData[m_userId][key] = value;
  Send(FrameWriter(Message::LobbySetMemberData).U64(lobby).Text(key).Text(value));
}

bool LoopbackService::RequestLobbyData(std::uint64_t lobby) {
  if (!m_connected || lobby == 0) return false;
  Send(FrameWriter(Message::LobbyDataRequest).U64(lobby));
  return true;
}

bool LoopbackService::SendLobbyChatMsg(std::uint64_t lobby, const void* body, int size) {
  // An empty body is allowed. Any cached lobby passes this check, so membership is left for the
  // service to judge.
  if (!VisibleLobby(lobby) || !body || size < 0 || size > kLobbyChatLimit) return false;
  Send(FrameWriter(Message::LobbyChat)
           .U64(lobby)
           .Text(std::string_view(static_cast<const char*>(body), static_cast<std::size_t>(size))));
  return true;
}

}  // namespace online

namespace online {

void LoopbackService::RegisterPeerEndpoint(std::uint16_t port) {
  // Remembered even without a connection, because Handle sends it again after a reconnection.
  m_peerPort = port;
  if (m_connected) Send(FrameWriter(Message::PeerRegister).U16(port));
}

// Meant to be polled. The first call for a peer sends the question and returns kPeerWaiting; later
// calls return the stored status, and endpoint is filled in only for kPeerKnown. Without a
// connection the answer is kPeerUnreachable.
int LoopbackService::QueryPeer(std::uint64_t peer, PeerEndpoint* endpoint) {
  if (!m_connected) return kPeerUnreachable;
  auto it = m_peers.find(peer);
  if (it == m_peers.end()) {
    // The entry marks the question as asked, so further polls do not send it again, and gives
    // Handle a place for the answer.
    m_peers[peer] = PeerAnswer();
    Send(FrameWriter(Message::PeerQuery).U64(peer));
    return kPeerWaiting;
  }
  if (it->second.status == kPeerKnown && endpoint) *endpoint = it->second.endpoint;
  return it->second.status;
}

void LoopbackService::CancelPeer(std::uint64_t peer) {
  // An answer still on its way then finds no entry and is ignored, and the next QueryPeer asks
  // afresh.
  m_peers.erase(peer);
}

}  // namespace online
