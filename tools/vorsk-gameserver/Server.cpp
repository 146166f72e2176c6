/*
 * Runs the whole server as one poll loop: a pass accepts connections, reads their bytes, handles
 * complete lines and uploads, and ends in EndPass with one commit. Handlers do not write to the
 * socket; they add answers to the session's pending text, which is released only when the commit
 * succeeded, so a client is not told of a change that was not stored. Handlers that alter the
 * store call Change first. Sessions are found by serial in the loop and by player key when one
 * player's action concerns another.
 */
#include "tools/vorsk-gameserver/Server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <json/json.h>

#include "engine/core/string/NameHash.h"
#include "platform/online/KeyFiles.h"
#include "tools/vorsk-gameserver/LineCodec.h"
#include "tools/vorsk-gameserver/TurnFiles.h"

namespace gameserver {

namespace {

// The client's EULA hash is the decimal text of the 32-bit word, read as
// signed or unsigned (the preferences keep it signed).
bool isEulaHash(const std::string& text, std::uint32_t hash) {
  // Eleven characters are the length of "-2147483648", so strtoll cannot overflow. A hash of
  // 0xFFFFFFFF matches both "-1" and "4294967295", as both give the same word after the cast.
  if (text.empty() || text.size() > 11) return false;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (*end != '\0' || value < INT32_MIN || value > UINT32_MAX) return false;
  return static_cast<std::uint32_t>(value) == hash;
}

// The status a client hears when a game has left the server (its hash is
// what the game looks for).
constexpr const char* kGameGone = "MTGameGone2AYs3P";
// Quick match: "create a game against this key" and "wait for a game from
// this key" (the names are ours, their hashes the game's).
constexpr const char* kQuickCreate = "MTQuickCreate22HMA3";
constexpr const char* kQuickWait = "MTQuickWait0AKbNi";
// The simulation's tick: a turn lasts whole ticks.
constexpr int kTickMs = 32;
constexpr const char* kGameTypes[] = {"Extermination", "Secure2", "Disputed", "HostageCamp",
                                      "Charge"};
// The replay lists' channels.
constexpr const char* kReplayChannels[] = {"mine", "friends", "faves", "top", "all", "search"};
// The server path the game's telemetry files go up under.
constexpr const char* kTelemetryPrefix = "vorsk/grandServer/rec/telem";

// The format may use up to two "%s". Text that comes from a client goes in as an argument and must
// not become the format itself.
void log(const char* format, const std::string& a = "", const std::string& b = "") {
  std::fprintf(stderr, "vorsk-gameserver: ");
  std::fprintf(stderr, format, a.c_str(), b.c_str());
  std::fputc('\n', stderr);
}

std::int64_t now() {
  return static_cast<std::int64_t>(std::time(nullptr));
}

// The form hex64 writes: sixteen lower-case hex digits. Keys are compared as text everywhere, so
// upper case is refused here, and the word "Open" in a seat can never be taken for a key.
bool isKey(const std::string& text) {
  return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A whole decimal number of at most nine digits.
bool readNumber(const std::string& text, std::int64_t& value) {
  // Nine digits keep the value below 1,000,000,000, so callers can cast it to int. No sign is
  // accepted, so the value is never negative. An empty or too long text leaves value as it was,
  // while "12x" fails with 12 already in it.
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

bool isGameType(const std::string& type) {
  for (const char* known : kGameTypes) {
    if (type == known) return true;
  }
  return false;
}

std::string hex64(std::uint64_t id) {
  // Sixteen digits and the terminator. The zero padding matters: without it a small id would not
  // have the length isKey asks for.
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, id);
  return text;
}

}  // namespace

// The hash is taken from the member, as the parameter has been moved from by then. This needs
// m_eula to be declared before m_eulaHash, since members are initialised in the order of their
// declaration.
Server::Server(Store& store, const online::TicketKey& ticketKey, std::string eula)
    : m_store(store),
      m_ticketKey(ticketKey),
      m_eula(std::move(eula)),
      m_eulaHash(qvl::hashFnv1(m_eula.data(), static_cast<std::uint32_t>(m_eula.size()),
                               qvl::kFnv1OffsetBasis)) {}

Server::~Server() {
  // Output still queued in a session is dropped here, not sent.
  for (auto& entry : m_sessions) online::closeDescriptor(entry.second.fd);
  if (m_listener >= 0) online::closeDescriptor(m_listener);
}

// Binds to the loopback address, so only programs on the same machine can connect. On failure the
// error text comes from errno of the first call that failed, and a socket already opened stays in
// m_listener for the destructor to close.
bool Server::Listen(std::uint16_t port, std::string& error) {
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(port);
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const int yes = 1;
  if (m_listener < 0 || ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0 ||
      ::bind(m_listener, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
      ::listen(m_listener, 64) != 0) {
    error = std::string("cannot listen: ") + std::strerror(errno);
    return false;
  }
  // With port 0 the system picks a free port, so the real number has to be read back from the
  // socket.
  socklen_t size = sizeof at;
  ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&at), &size);
  m_port = ntohs(at.sin_port);
  return true;
}

// Needs a successful Listen first. The stop flag is looked at once a pass, and an idle poll waits
// at most 200 ms, so a stop takes effect soon even without traffic.
void Server::Run(const volatile bool& stop) {
  while (!stop) {
    std::vector<pollfd> fds;
    // Runs beside fds, one place behind because the listener is first: fds[i] belongs to serials[i
    // - 1]. A session accepted during this pass is in neither list and is first polled in the next
    // one.
    std::vector<std::uint64_t> serials;
    fds.push_back({m_listener, POLLIN, 0});
    for (auto& [serial, session] : m_sessions) {
      // POLLOUT is asked for only while output waits. A socket can nearly always be written, so
      // asking for it always would make poll return at once and the loop spin.
      fds.push_back(
          {session.fd, static_cast<short>(POLLIN | (session.out.empty() ? 0 : POLLOUT)), 0});
      serials.push_back(serial);
    }
    // Input held back by the upload limit goes on at once.
    bool held = false;
    for (const auto& entry : m_sessions) held = held || entry.second.held;
    // A signal that interrupts the wait is not an error: the pass goes on and the loop then looks
    // at stop again. Other poll errors end the loop.
    if (::poll(fds.data(), fds.size(), held ? 0 : 200) < 0 && errno != EINTR) break;
    if (fds[0].revents & POLLIN) Accept();
    for (std::size_t i = 1; i < fds.size(); ++i) {
      auto it = m_sessions.find(serials[i - 1]);
      if (it == m_sessions.end()) continue;
      // A hang-up or an error also goes to Read, where recv reports it and marks the session as
      // closing.
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
        Read(it->second);
      } else if (it->second.held) {
        // A held session may have its next upload complete in memory with no new bytes on the
        // socket, so it has to go on without a poll event.
        Process(it->second);
      }
    }
    EndPass();
  }
}

// Takes every waiting connection until accept4 fails, which on this non-blocking listener is the
// normal end. The serial only counts up, whereas the system reuses descriptor numbers, so it names
// one connection for good.
void Server::Accept() {
  for (;;) {
    const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    Session session;
    session.fd = fd;
    m_sessions.emplace(m_nextSerial++, std::move(session));
  }
}

void Server::Read(Session& session) {
  char buffer[65536];
  // Stops once the buffer holds more than a full upload and a few lines. The rest stays in the
  // socket, which slows the sender down instead of letting memory grow. One recv may pass the mark
  // by up to 65536 bytes.
  while (session.in.size() <= kMaxUpload + kMaxLine * 4) {
    const ssize_t got = ::recv(session.fd, buffer, sizeof buffer, 0);
    // Zero bytes mean the peer has closed. The errors left out here only mean that nothing can be
    // read now; poll reports the socket again when that changes.
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      session.closing = true;
      break;
    }
    if (got < 0) break;
    session.in.append(buffer, static_cast<std::size_t>(got));
  }
  Process(session);
}

// Works through the buffered input in two modes: while session.upload is set the next bytes are
// raw file contents, otherwise they are lines. It ends when input runs out, the upload limit is
// reached or the session is closing, and can be called again at any time to go on from there.
void Server::Process(Session& session) {
  session.held = false;
  while (!session.closing) {
    if (session.upload) {
      Upload& upload = *session.upload;
      // Takes no more than the upload lacks. With a size of 100, 60 bytes held and 70 in the
      // buffer, 40 are taken and the other 30 are read as the next lines.
      const std::size_t take = std::min(upload.size - upload.bytes.size(), session.in.size());
      upload.bytes.append(session.in, 0, take);
      session.in.erase(0, take);
      if (upload.bytes.size() < upload.size) break;
      // The count is per pass and EndPass clears it. The complete upload stays in place, so when
      // Process is called again it takes zero more bytes and goes on to this test. The held flag
      // keeps poll from waiting in between.
      if (session.uploadsInFlight == kMaxUploadsInFlight) {
        session.held = true;
        break;
      }
      ++session.uploadsInFlight;
      // Moved out and reset before it is handled, so the session is back in line mode whatever the
      // handler does.
      Upload done = std::move(upload);
      session.upload.reset();
      HandleUpload(session, std::move(done));
      continue;
    }
    const std::size_t end = session.in.find('\n');
    if (end == std::string::npos) {
      // With kMaxLine bytes and no newline among them, the line would be over the limit even if
      // the next byte ended it.
      if (session.in.size() >= kMaxLine) {
        log("a line longer than the limit: the connection closes");
        session.closing = true;
      }
      break;
    }
    if (end + 1 > kMaxLine) {
      log("a line longer than the limit: the connection closes");
      session.closing = true;
      break;
    }
    const std::string line = session.in.substr(0, end);
    session.in.erase(0, end + 1);
    // Closing only stops further input. EndPass still tries to send the answers made so far, such
    // as the last login refusal, before it closes the descriptor.
    if (!HandleLine(session, line)) session.closing = true;
  }
}

// Returning false closes the connection and is kept for input after which the stream cannot be
// followed, and for too many failed logins. Other refusals answer with a status and return true.
// LOGIN is tested first because it is the one command that needs no key.
bool Server::HandleLine(Session& session, const std::string& line) {
  std::vector<std::string> fields;
  if (!splitLine(line, fields) || fields[0].empty()) return false;
  if (fields[0] == "LOGIN") return HandleLogin(session, fields);
  if (session.key.empty()) {
    Status(session, "NotLoggedIn", fields[0]);
    return true;
  }
  if (fields[0] == "PUT") {
    std::int64_t size = 0;
    // A wrong PUT line costs the connection: the file's bytes follow it directly, and without a
    // usable size they could not be told from lines.
    if (fields.size() != 3 || fields[1].empty() || fields[1].size() > 64 ||
        !readNumber(fields[2], size) || static_cast<std::size_t>(size) > kMaxUpload) {
      log("an upload above the limit or without a size: the connection closes");
      return false;
    }
    session.upload = Upload{fields[1], static_cast<std::size_t>(size), std::string()};
    return true;
  }
  return HandleCommand(session, fields);
}

// The line is LOGIN, the key, the ticket and the EULA hash. Checks come before any change to the
// session, so a refused login leaves an earlier one as it was.
bool Server::HandleLogin(Session& session, const std::vector<std::string>& fields) {
  // Gives the value to return: true while failures stay below kMaxLoginFailures, then false, which
  // closes the connection.
  auto refuse = [&](const char* why) {
    log("login refused: %s", why);
    Status(session, "LoginFailed", why);
    return ++session.failures < kMaxLoginFailures;
  };
  if (fields.size() != 4 || !isKey(fields[1])) return refuse("bad login line");
  online::TicketPayload payload;
  const online::TicketCheck check =
      online::checkTicket(m_ticketKey, fields[2], kAppId, kTicketData, now(), &payload);
  if (check != online::TicketCheck::Valid) {
    log("a ticket (%s) failed its check", online::ticketLogText(fields[2]));
    return refuse("ticket");
  }
  // The key on the line is only a claim. It has to be the one made from the ticket's user id, or a
  // valid ticket of one user would open another user's account.
  if (hex64(payload.userId) != fields[1]) return refuse("not the ticket's user");
  // A session may log in again under its own key but not switch to another one.
  if (!session.key.empty() && session.key != fields[1]) return refuse("already logged in");
  // The login stays unfinished: the text is sent, no key is set and no failure is counted. The
  // client can send LOGIN again with the right hash.
  if (!isEulaHash(fields[3], m_eulaHash)) {
    File(session, "vorsk/eula.txt", m_eula);
    Status(session, "EulaRequired");
    return true;
  }
  const std::string key = fields[1];
  // Keeps at most one live session per key. The older one gets its status, which EndPass sends
  // before closing it, and loses its key at once, so lines it still has buffered cannot act for
  // the player.
  if (Session* older = SessionOf(key); older && older != &session) {
    Status(*older, "LoggedOut", "relog on");
    older->closing = true;
    older->key.clear();
  }
  session.key = key;
  session.failures = 0;
  Change();
  // Has to come before SendStats, which sends nothing for a player the store does not know.
  m_store.EnsurePlayer(key);
  log("%s logged in", key);
  Status(session, "LoggedIn");
  SendStats(session);
  return true;
}

// Always returns true, so no command here costs the connection. A known name with the wrong number
// of fields, or an id that does not parse, falls through to the last branch: "AcceptMT" with "12x"
// is answered with UnknownCommand.
bool Server::HandleCommand(Session& session, const std::vector<std::string>& fields) {
  const std::string& name = fields[0];
  std::int64_t id = 0;
  const bool hasId = fields.size() >= 2 && readNumber(fields[1], id);
  if (name == "createGame_Submit") {
    HandleCreate(session, fields);
  } else if (name == "AcceptMT" && hasId) {
    HandleAccept(session, id);
  } else if (name == "DownloadMT" && hasId) {
    SendMatch(session, id);
  } else if (name == "giveUp" && hasId) {
    HandleGiveUp(session, id);
  } else if (name == "ReportMTResult") {
    HandleResult(session, fields);
  } else if (name == "setClientInGameStatus" && fields.size() == 3) {
    HandleInGameStatus(session, fields);
  } else if (name == "GetRankingsInfo") {
    SendRankings(session);
  } else if (name == "setCampStatus" && fields.size() >= 2) {
    HandleQuickMatch(session, fields);
  } else if (name == "requestPlayerActiveGames") {
    SendActiveGames(session);
  } else if (name == "GetCustomGamesList") {
    SendOpenGames(session, fields);
  } else if (name == "ChangeSteamUsername" && fields.size() == 2) {
    Change();
    m_store.SetName(session.key, fields[1].substr(0, 64));
  } else if (name == "GetPlayerStats" && fields.size() >= 2) {
    SendPlayerStats(session, fields[1]);
  } else if (name == "GetPlayerStats" || name == "GetMyStats") {
    // GetPlayerStats gets here only without a key, as the branch above takes it with one; it then
    // means the player's own figures.
    SendStats(session);
  } else if (name == "GetReplays") {
    SendReplays(session, fields);
  } else if (name == "DownloadMTForReplay" && hasId) {
    SendReplay(session, id);
  } else if (name == "RequestFriends") {
    SendFriends(session);
  } else if (name == "ToggleFavouriteMatch" && hasId) {
    HandleFavourite(session, id);
  } else if (name == "ReportStat" && fields.size() == 3) {
    HandleReportStat(session, fields[1], fields[2]);
  } else {
    Status(session, "UnknownCommand", name);
  }
  return true;
}

void Server::HandleCreate(Session& session, const std::vector<std::string>& fields) {
  std::int64_t dark = 0, turns = 0, turnMs = 0, seatSeconds = 0;
  if (fields.size() != 7 || !(fields[1] == "Open" || isKey(fields[1])) ||
      fields[1] == session.key || !isGameType(fields[2]) || !readNumber(fields[3], dark) ||
      !readNumber(fields[4], turns) || turns < 1 || turns > 1000 ||
      !readNumber(fields[5], turnMs) || turnMs < kTickMs || !readNumber(fields[6], seatSeconds)) {
    Status(session, "MTCreateFailed", "arguments");
    return;
  }
  if (m_store.CountActiveGames(session.key) >= kMaxActiveGames) {
    Status(session, "MTTooManyGames");
    return;
  }
  Game game;
  game.type = fields[2];
  game.dark = dark != 0;
  game.turnLimit = static_cast<int>(turns);
  // Rounds down to whole ticks: 5000 ms is 156 ticks, so 4992 ms. The check above asks for at
  // least one tick, so this cannot become 0.
  game.turnMs = static_cast<int>(turnMs / kTickMs * kTickMs);
  game.seatSeconds = static_cast<int>(seatSeconds);
  game.seats[0] = session.key;
  game.seats[1] = fields[1];
  // A game against a named key is active at once, with no accept step; only an open one goes
  // through HandleAccept.
  game.state = fields[1] == "Open" ? "open" : "active";
  // The game is made when its level arrives.
  session.creating = game;
}

// Chooses the handler by the name given in the PUT line. "level.enc" and "friends.txt" must match
// in full, while turns and telemetry are known by how their names begin.
void Server::HandleUpload(Session& session, Upload upload) {
  if (upload.name == "level.enc") {
    HandleLevel(session, upload.bytes);
  } else if (upload.name.rfind("MPMatch", 0) == 0) {
    HandleTurn(session, upload.bytes);
  } else if (upload.name == "friends.txt") {
    HandleFriends(session, upload.bytes);
  } else if (upload.name.rfind(kTelemetryPrefix, 0) == 0) {
    HandleTelemetry(session, upload);
  } else {
    Status(session, "UploadRefused", upload.name);
  }
}

void Server::HandleLevel(Session& session, const std::string& bytes) {
  std::string name;
  // A level counts only after createGame_Submit. The waiting game is used up whether this succeeds
  // or not, so after a failure the client has to send the request again.
  if (!session.creating || !encounterName(bytes, name)) {
    Status(session, "MTCreateFailed", "level");
    session.creating.reset();
    return;
  }
  Game game = *session.creating;
  session.creating.reset();
  game.lastActivity = now();
  Change();
  const std::int64_t id = m_store.CreateGame(game, bytes);
  // The store gives 0 when it could not make the game, so 0 is never a game's id.
  // HandleInGameStatus uses it for "in no game".
  if (id == 0) {
    Status(session, "MTCreateFailed", "store");
    return;
  }
  Status(session, "MTCreated", std::to_string(id));
  if (game.seats[1] != "Open") {
    StatusTo(game.seats[1], "MTNewGame",
             std::to_string(id) + "\t" + session.key + "\t" + game.type + "\t" +
                 DisplayName(session.key));
  }
}

// Stores one seat's turn and, when the other seat's turn is already there, merges the two into the
// match file of the next turn. Whichever player submits second causes the merge, within that same
// request.
void Server::HandleTurn(Session& session, const std::string& bytes) {
  std::int64_t id = 0;
  std::string encounter, header;
  if (!splitTurnUpload(bytes, id, encounter) || !encounterName(encounter, header)) {
    Status(session, "MTSubmitRefused", "not a turn file");
    return;
  }
  std::optional<Game> game = m_store.FindGame(id);
  // -1 stands both for an unknown game and for a player without a seat in it, so the two get the
  // same refusal.
  const int seat = game ? game->SeatOf(session.key) : -1;
  if (seat < 0) {
    Status(session, "MTSubmitRefused", std::to_string(id));
    return;
  }
  // The turn's own header says which turn and side it was played from.
  std::vector<std::string> fields;
  splitLine(header, fields);
  // In the header, field 0 is the game id, field 1 the side counted from 1, and field 5 the turn.
  // For seat 1 of game 7 at turn 3 they must read "7", "2" and "3". A turn file for an earlier
  // turn is refused by this.
  if (game->state != "active" || fields.size() < 29 || fields[0] != std::to_string(id) ||
      fields[1] != std::to_string(seat + 1) || fields[5] != std::to_string(game->turn)) {
    Status(session, "MTSubmitRefused", std::to_string(id));
    return;
  }
  // A turn sent twice gets an answer of its own, and the stored one is not replaced.
  if (m_store.HasTurn(id, game->turn, seat)) {
    Status(session, "MTSubmittedAlready", std::to_string(id));
    return;
  }
  Change();
  m_store.PutTurn(id, game->turn, seat, encounter);
  game->lastActivity = now();
  Status(session, "MTSubmitted", std::to_string(id));
  const std::string& opponent = game->seats[1 - seat];
  StatusTo(opponent, "MTOppPrimed", std::to_string(id));
  const std::optional<std::string> other = m_store.FindTurn(id, game->turn, 1 - seat);
  if (other) {
    // Seat 0 is side 1 whoever submitted last, so the merge gets its inputs in the same order each
    // time.
    const std::string& side1 = seat == 0 ? encounter : *other;
    const std::string& side2 = seat == 0 ? *other : encounter;
    std::string merged, error;
    if (!collateTurns(side1, side2, std::to_string(id), merged, error)) {
      log("game %s: the turns do not merge: %s", std::to_string(id), error);
      m_store.SaveGame(*game);
      return;
    }
    // The number goes up before the match is stored, because SendMatch looks for the match under
    // the game's current turn. The two separate turns stay under the old number, one lower.
    ++game->turn;
    m_store.PutMatch(id, game->turn, merged);
    StatusTo(game->seats[0], "MTNewTurn", std::to_string(id));
    StatusTo(game->seats[1], "MTNewTurn", std::to_string(id));
  }
  m_store.SaveGame(*game);
}

void Server::HandleAccept(Session& session, std::int64_t id) {
  std::optional<Game> game = m_store.FindGame(id);
  // Once someone has taken the free seat the state is no longer "open", so a second player who
  // accepts the same game is refused.
  if (!game || game->state != "open" || game->seats[0] == session.key || game->seats[1] != "Open") {
    Status(session, "MTAcceptRefused", std::to_string(id));
    return;
  }
  if (m_store.CountActiveGames(session.key) >= kMaxActiveGames) {
    Status(session, "MTTooManyGames");
    return;
  }
  Change();
  game->seats[1] = session.key;
  game->state = "active";
  game->lastActivity = now();
  // Has to be saved before SendMatch, which loads the game again and would find no seat for this
  // player in the old record.
  m_store.SaveGame(*game);
  // The acceptor's first turn file goes ahead of the acknowledgement, so the
  // game can be opened when the acknowledgement arrives.
  SendMatch(session, id);
  Status(session, "MTJoinOpenGame", std::to_string(id));
  StatusTo(game->seats[0], "MTGameAccepted",
           std::to_string(id) + "\t" + session.key + "\t" + DisplayName(session.key) + "\t" +
               game->type);
}

// Ends a game by one player's wish, also one that is still open, where the creator withdraws it.
// Ratings stay as they are, since only HandleResult calls CountResult.
void Server::HandleGiveUp(Session& session, std::int64_t id) {
  std::optional<Game> game = m_store.FindGame(id);
  const int seat = game ? game->SeatOf(session.key) : -1;
  if (seat < 0 || game->state == "over") {
    Status(session, "GiveUpRefused", std::to_string(id));
    return;
  }
  Change();
  // The flag is kept beside the state because SendReplays reads the winner from it: the seat that
  // did not give up.
  game->gaveUp[seat] = true;
  game->state = "over";
  game->lastActivity = now();
  m_store.SaveGame(*game);
  const std::string& opponent = game->seats[1 - seat];
  if (opponent != "Open") {
    // The "1" or "0" tells whether the game was still at turn 0, before any two turns were merged.
    StatusTo(opponent, "MTGameSurrendered",
             std::to_string(id) + "\t" + session.key + "\t" + game->type + "\t" +
                 (game->turn == 0 ? "1" : "0") + "\t" + DisplayName(session.key));
  } else {
    Status(session, kGameGone, std::to_string(id));
  }
}

// Takes one seat's report of the end: game id, turn, outcome from that seat's view (1, 0 or -1)
// and a hash. The first report only waits; the second one ends the game, and ratings change only
// if both agree.
void Server::HandleResult(Session& session, const std::vector<std::string>& fields) {
  std::int64_t id = 0, turn = 0;
  const bool parsed = fields.size() == 5 && readNumber(fields[1], id) &&
                      readNumber(fields[2], turn) &&
                      (fields[3] == "1" || fields[3] == "0" || fields[3] == "-1") &&
                      !fields[4].empty() && fields[4].size() <= 64;
  std::optional<Game> game = parsed ? m_store.FindGame(id) : std::nullopt;
  const int seat = game ? game->SeatOf(session.key) : -1;
  // A negative seat also means that there is no game, so this test has to come before the game is
  // looked into.
  if (seat < 0 || game->seats[1 - seat] == "Open") {
    Status(session, "ResultRefused", parsed ? std::to_string(id) : "arguments");
    return;
  }
  Change();
  const Result mine{static_cast<int>(turn), std::stoi(fields[3]), fields[4]};
  if (!m_store.PutResult(id, seat, mine)) {
    Status(session, "ResultRefused", std::to_string(id));
    return;
  }
  const std::optional<Result> theirs = m_store.FindResult(id, 1 - seat);
  if (!theirs) {
    Status(session, "ResultReported", std::to_string(id));
    return;
  }
  // Only what both seats agree on counts: the same end and mirrored outcomes.
  const bool agreed =
      theirs->turn == mine.turn && theirs->hash == mine.hash && theirs->outcome == -mine.outcome;
  game->state = "over";
  m_store.SaveGame(*game);
  // CountResult wants the outcome as seat 0 saw it. That is this report when seat 0 sent it and
  // the stored one otherwise.
  if (agreed) CountResult(*game, seat == 0 ? mine.outcome : theirs->outcome);
  const std::string data = std::to_string(id) + "\t" + (agreed ? "agreed" : "disputed");
  StatusTo(game->seats[0], "ResultCounted", data);
  StatusTo(game->seats[1], "ResultCounted", data);
}

// Updates both players' totals and ratings after one agreed game. If either is missing from the
// store, neither is changed.
void Server::CountResult(const Game& game, int outcomeOfSeat0) {
  std::optional<Player> players[2] = {m_store.FindPlayer(game.seats[0]),
                                      m_store.FindPlayer(game.seats[1])};
  if (!players[0] || !players[1]) return;
  // Elo with K = 32.
  const double expected0 =
      1.0 / (1.0 + std::pow(10.0, (players[1]->rating - players[0]->rating) / 400.0));
  // For ratings of 1600 and 1400, seat 0 is expected to score about 0.76. A win gives it about 7.7
  // points and a loss takes about 24.3; between equal ratings a win is worth 16.
  const double score0 = outcomeOfSeat0 > 0 ? 1.0 : outcomeOfSeat0 == 0 ? 0.5 : 0.0;
  const double change = 32.0 * (score0 - expected0);
  // The change was worked out from both old ratings before this loop alters either. One player
  // gains what the other loses, so the sum of the ratings stays the same.
  for (int seat = 0; seat < 2; ++seat) {
    Player& player = *players[seat];
    const int outcome = seat == 0 ? outcomeOfSeat0 : -outcomeOfSeat0;
    // Each comparison adds 0 or 1, so exactly one of the three totals goes up.
    player.wins += outcome > 0;
    player.losses += outcome < 0;
    player.draws += outcome == 0;
    ++player.played;
    player.lastChange = seat == 0 ? change : -change;
    player.rating += player.lastChange;
    m_store.SavePlayer(player);
  }
}

void Server::HandleInGameStatus(Session& session, const std::vector<std::string>& fields) {
  std::int64_t id = 0;
  // The player has left the game view. The opponent is not told of it.
  if (fields[1] == "Browser" && fields[2] == "-1") {
    session.inGame = 0;
    return;
  }
  std::optional<Game> game = readNumber(fields[2], id) ? m_store.FindGame(id) : std::nullopt;
  const int seat = game ? game->SeatOf(session.key) : -1;
  if (seat < 0) {
    Status(session, "InGameStatusRefused", fields[2]);
    return;
  }
  session.inGame = id;
  Session* opponent = SessionOf(game->seats[1 - seat]);
  // "Here" needs the opponent to be in this very game; a connected opponent in another game, or in
  // none, is "Away".
  const std::string word = !opponent ? "Offline" : opponent->inGame == id ? "Here" : "Away";
  Status(session, "MTOppStatus", word);
  // An opponent already in the game learns that this player has come in. One who is elsewhere is
  // told nothing now and gets the state as the answer to its own command.
  if (opponent && opponent->inGame == id) Status(*opponent, "MTOppStatus", "Here");
}

void Server::HandleFriends(Session& session, const std::string& bytes) {
  // One key per line after the header lines; anything else is skipped.
  std::vector<std::string> friends;
  std::size_t start = 0;
  // Header lines need no special treatment, as they fail isKey. The loop ends at kMaxFriends
  // accepted keys, and further lines are ignored.
  while (start < bytes.size() && friends.size() < kMaxFriends) {
    std::size_t end = bytes.find('\n', start);
    // The last line may lack its newline. The start then moves past the end of the text and the
    // loop stops.
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (isKey(line) && line != session.key) friends.push_back(line);
    start = end + 1;
  }
  Change();
  m_store.SetFriends(session.key, friends);
  SendFriends(session);
}

void Server::SendFriends(Session& session) {
  // A header line, then per friend: key, online, in this game, persona
  // state (1 online, 0 offline) and four zeros.
  std::string text = "FriendsList\n";
  for (const std::string& key : m_store.Friends(session.key)) {
    // All three columns follow one fact: whether the friend has a live session on this server.
    const char* online = SessionOf(key) ? "1" : "0";
    text += key + "\t" + online + "\t" + online + "\t" + online + "\t0\t0\t0\t0\n";
  }
  File(session, "vorsk/flist.txt", text);
}

// Any existing game can be marked, with or without a seat in it. The answer holds the id and the
// new mark separated by a space, not a TAB.
void Server::HandleFavourite(Session& session, std::int64_t id) {
  if (!m_store.FindGame(id)) {
    Status(session, "FavouriteRefused", std::to_string(id));
    return;
  }
  Change();
  const bool favourite = m_store.ToggleFavourite(session.key, id);
  Status(session, "Favourite", std::to_string(id) + (favourite ? " 1" : " 0"));
}

void Server::HandleReportStat(Session& session, const std::string& name, const std::string& value) {
  // The player's own claim: kept for its profile, never used for ranking.
  const bool number = !value.empty() && value.size() <= 32 &&
                      value.find_first_not_of("0123456789.-+eE") == std::string::npos;
  const bool named = !name.empty() && name.size() <= 64 &&
                     name.find_first_not_of(
                         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                         "0123456789_") == std::string::npos;
  Change();
  if (!named || !number || !m_store.PutStatistic(session.key, name, value, kMaxStatistics))
    Status(session, "ReportStatRefused", name.substr(0, 64));
}

void Server::SendRankings(Session& session) {
  const std::vector<Player> players = m_store.Rankings(0, kMaxListRows);
  // Four lines come before the rows, the last of them the row count. Lines of this file end in CR
  // and LF, unlike the other lists.
  std::string text = "global\r\n0\r\n0\r\n" + std::to_string(players.size()) + "\r\n";
  for (std::size_t i = 0; i < players.size(); ++i) {
    const Player& player = players[i];
    // Position, key, rating cut to a whole number, wins - losses - draws, and the level. The level
    // goes up every five games: 0 to 4 played is level 1, and 12 played is level 3.
    text += std::to_string(i + 1) + "\t" + player.key + "\t" +
            std::to_string(static_cast<int>(player.rating)) + "\t" + std::to_string(player.wins) +
            " - " + std::to_string(player.losses) + " - " + std::to_string(player.draws) + "\t" +
            std::to_string(1 + player.played / 5) + "\r\n";
  }
  File(session, "vorsk/rankings.txt", text);
}

void Server::HandleQuickMatch(Session& session, const std::vector<std::string>& fields) {
  auto& queue = m_quickMatchQueue;
  // Removing the player first serves both cases: it is all that leaving the queue takes, and for
  // "Want" it keeps the player from waiting twice or being paired with itself.
  queue.erase(std::remove(queue.begin(), queue.end(), session.key), queue.end());
  if (fields[1] != "Want") return;
  // The first waiting player still online is paired with this one.
  while (!queue.empty() && !SessionOf(queue.front())) queue.erase(queue.begin());
  if (queue.empty()) {
    queue.push_back(session.key);
    return;
  }
  // Copied, because a reference to the front would no longer be valid after the erase below.
  const std::string other = queue.front();
  queue.erase(queue.begin());
  // The one who waited creates the game and the newcomer waits for it. Each is told the other's
  // key, and no game exists until the creator's own request and level arrive.
  StatusTo(other, kQuickCreate, session.key);
  Status(session, kQuickWait, other);
}

// Sends the match file of the game's current turn to a player with a seat in it. The stored match
// is the same for both seats; the header put on it names the receiver's side and opponent.
void Server::SendMatch(Session& session, std::int64_t id) {
  std::optional<Game> game = m_store.FindGame(id);
  const int seat = game ? game->SeatOf(session.key) : -1;
  std::optional<std::string> match = seat >= 0 ? m_store.FindMatch(id, game->turn) : std::nullopt;
  if (!match) {
    Status(session, "DownloadRefused", std::to_string(id));
    return;
  }
  const std::string header =
      matchHeader(id, seat + 1, game->seats[1 - seat], game->turn, game->type);
  if (header.size() <= kMaxNameBytes) {
    File(session, "vorsk/recChooseMT.enc", withName(*match, header));
    return;
  }
  // Too long for the match file's name: the last turn's two turns go as a
  // turn archive with the header beside them. Before the first turn there
  // is nothing to collate, and the download is refused.
  std::optional<std::string> side1, side2;
  // The uploads behind the current match were stored before the turn number went up: for a game at
  // turn 3 they are under 2.
  if (game->turn > 0) {
    side1 = m_store.FindTurn(id, game->turn - 1, 0);
    side2 = m_store.FindTurn(id, game->turn - 1, 1);
  }
  if (!side1 || !side2) {
    log("game %s: a header of %s bytes has no turns to travel with", std::to_string(id),
        std::to_string(header.size()));
    Status(session, "DownloadRefused", std::to_string(id));
    return;
  }
  File(session, "vorsk/recChooseMT.enc", turnArchive(*side1, *side2, header));
}

void Server::SendReplay(Session& session, std::int64_t id) {
  // Every finished game of two players can be watched by anyone; its last
  // match file holds the whole match. A viewer outside the game sees it as
  // side 1 does.
  std::optional<Game> game = m_store.FindGame(id);
  std::optional<std::string> match = game && game->state == "over" && game->seats[1] != "Open"
                                         ? m_store.FindMatch(id, game->turn)
                                         : std::nullopt;
  if (!match) {
    Status(session, "ReplayRefused", std::to_string(id));
    return;
  }
  // SeatOf gives -1 for a viewer outside the game, and the maximum turns that into seat 0.
  const int seat = std::max(game->SeatOf(session.key), 0);
  const std::string header =
      matchHeader(id, seat + 1, game->seats[1 - seat], game->turn, game->type);
  File(session, "vorsk/recMTReplay.enc", withName(*match, header));
}

// Everything goes on one line: a header with the game count, then 34 columns per game, each with a
// TAB in front. No mark separates the games, so the reader can only count, and a missing or extra
// column would shift every game after it.
void Server::SendActiveGames(Session& session) {
  const std::vector<Game> games = m_store.GamesOf(session.key);
  std::string text = "ActiveGames|1|" + std::to_string(games.size());
  for (const Game& game : games) {
    std::vector<std::string> columns(34);
    std::string names[2];
    bool online[2];
    bool submitted[2];
    for (int seat = 0; seat < 2; ++seat) {
      names[seat] = game.seats[seat] == "Open" ? "" : DisplayName(game.seats[seat]);
      // For a seat that still holds "Open", SessionOf finds nothing, so it shows as offline.
      online[seat] = SessionOf(game.seats[seat]) != nullptr;
      // Asked for the current turn only, so both flags fall back to 0 as soon as the two turns are
      // merged and the number goes up.
      submitted[seat] = m_store.HasTurn(game.id, game.turn, seat);
    }
    const std::string activity = std::to_string(game.lastActivity);
    columns = {std::to_string(game.id),
               game.seats[0],
               game.seats[1],
               activity,
               "0",
               "",
               "",
               game.type,
               "",
               std::to_string(game.turn),
               "",
               game.gaveUp[0] ? "1" : "0",
               game.gaveUp[1] ? "1" : "0",
               game.dark ? "1" : "0",
               std::to_string(game.turnLimit),
               "0",
               "0",
               "0",
               "0",
               "1",
               "2",
               online[0] ? "1" : "0",
               online[1] ? "1" : "0",
               "0",
               "0",
               activity,
               activity,
               submitted[0] ? "1" : "0",
               submitted[1] ? "1" : "0",
               "0",
               "0",
               "0",
               names[0],
               names[1]};
    for (std::string& column : columns) {
      // A name cannot shift the columns.
      for (char& c : column) {
        if (c == '\t' || c == '\n') c = ' ';
      }
      text += "\t" + column;
    }
  }
  File(session, "vorsk/ppActiveGamesRec.txt", text + "\n");
}

void Server::SendOpenGames(Session& session, const std::vector<std::string>& fields) {
  // Used when the line does not have its ten fields: the first ten games.
  std::int64_t count = 10, first = 0;
  if (fields.size() == 10) {
    readNumber(fields[8], count);
    readNumber(fields[9], first);
  }
  if (count > kMaxListRows) count = kMaxListRows;
  int total = 0;
  const std::vector<Game> games =
      m_store.OpenGames(session.key, static_cast<int>(first), static_cast<int>(count), total);
  // The header has both the number of rows sent and the total the store reports, as the rows may
  // be only a part of the list.
  std::string text = "OpenGames|1|" + std::to_string(games.size()) + "|" + std::to_string(total);
  for (const Game& game : games) {
    std::string name = DisplayName(game.seats[0]);
    for (char& c : name) {
      if (c == '\t' || c == '\n') c = ' ';
    }
    const std::string activity = std::to_string(game.lastActivity);
    // The same 34 columns as in SendActiveGames, with fixed values for what an open game lacks: a
    // second player, a turn above 0 and submitted turns. A change to the order has to be made in
    // both.
    const std::vector<std::string> columns = {std::to_string(game.id),
                                              game.seats[0],
                                              "Open",
                                              activity,
                                              "0",
                                              "",
                                              "",
                                              game.type,
                                              "",
                                              "0",
                                              "",
                                              "0",
                                              "0",
                                              game.dark ? "1" : "0",
                                              std::to_string(game.turnLimit),
                                              "0",
                                              "0",
                                              "0",
                                              "0",
                                              "1",
                                              "2",
                                              SessionOf(game.seats[0]) ? "1" : "0",
                                              "0",
                                              "0",
                                              "0",
                                              activity,
                                              "0",
                                              "0",
                                              "0",
                                              "0",
                                              "0",
                                              "0",
                                              name,
                                              ""};
    for (const std::string& column : columns) text += "\t" + column;
  }
  File(session, "vorsk/openGamesRec.txt", text + "\n");
}

void Server::SendStats(Session& session) {
  const std::optional<Player> player = m_store.FindPlayer(session.key);
  if (!player) return;
  char data[256];
  // The order is level, wins, losses, draws, rank, games played, rating and last change. snprintf
  // cuts the text at the buffer's size, so very long numbers cannot write past it.
  std::snprintf(data, sizeof data, "%d\t%d\t%d\t%d\t%d\t%d\t%f\t%f", 1 + player->played / 5,
                player->wins, player->losses, player->draws, m_store.RankOf(*player),
                player->played, player->rating, player->lastChange);
  Status(session, "SetMyStats", data);
}

void Server::SendPlayerStats(Session& session, const std::string& key) {
  if (!isKey(key)) {
    Status(session, "PlayerStatsRefused", key.substr(0, 16));
    return;
  }
  // The player's own claims, each as a string member under its name, and
  // the player's key as "Name".
  Json::Value document(Json::objectValue);
  for (const auto& [name, value] : m_store.Statistics(key)) document[name] = value;
  // Set after the loop on purpose of order: a player may have reported a statistic called "Name",
  // and the key has to replace it.
  document["Name"] = key;
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  File(session, "vorsk/playerStats.txt", Json::writeString(writer, document));
}

void Server::SendReplays(Session& session, const std::vector<std::string>& fields) {
  // channel, game type ("0" for all), "date" or "rank", search id, first
  // row, row count.
  std::int64_t first = 0, count = 0;
  // The end of the list stands for both a wrong field count and an unknown channel. It is the
  // first thing tested below, so the other fields are read only when all seven are there.
  const char* const* channel =
      fields.size() == 7 ? std::find(std::begin(kReplayChannels), std::end(kReplayChannels),
                                     fields[1])
                         : std::end(kReplayChannels);
  if (channel == std::end(kReplayChannels) || (fields[2] != "0" && !isGameType(fields[2])) ||
      (fields[3] != "date" && fields[3] != "rank") || !readNumber(fields[5], first) ||
      !readNumber(fields[6], count)) {
    Status(session, "ReplaysRefused", "arguments");
    return;
  }
  ReplayQuery query;
  query.channel = *channel;
  query.type = fields[2] == "0" ? "" : fields[2];
  query.byRank = fields[3] == "rank";
  // A code that is no game's reads as -1 and finds nothing.
  if (!readNumber(fields[4], query.searchId)) query.searchId = -1;
  query.first = static_cast<int>(first);
  query.count = static_cast<int>(std::min<std::int64_t>(count, kMaxListRows));
  const auto replays = m_store.Replays(session.key, query);
  // A header line, then per game: the two players' keys and levels, the
  // id, type, visibility, date, outcome (1 the first won, -1 the second, 0
  // a draw, 2 none agreed), favourite, arena, and the two names.
  std::string text = "Replays|1|" + std::to_string(replays.size()) + "\n";
  for (const auto& [game, favourite] : replays) {
    std::string outcome = "2";
    // When just one player gave up, the other has won, whatever was reported. Otherwise the two
    // reports decide, by the same rule of agreement as in HandleResult, and "2" remains if one is
    // missing or they differ.
    if (game.gaveUp[0] != game.gaveUp[1]) {
      outcome = game.gaveUp[0] ? "-1" : "1";
    } else {
      const std::optional<Result> side1 = m_store.FindResult(game.id, 0);
      const std::optional<Result> side2 = m_store.FindResult(game.id, 1);
      if (side1 && side2 && side1->turn == side2->turn && side1->hash == side2->hash &&
          side1->outcome == -side2->outcome)
        outcome = std::to_string(side1->outcome);
    }
    std::vector<std::string> columns;
    for (int seat = 0; seat < 2; ++seat) {
      const std::optional<Player> player = m_store.FindPlayer(game.seats[seat]);
      columns.push_back(game.seats[seat]);
      // A player the store does not know counts as having played no games, which gives level 1.
      columns.push_back(std::to_string(1 + (player ? player->played : 0) / 5));
    }
    columns.insert(columns.end(),
                   {std::to_string(game.id), game.type, "1",
                    std::to_string(static_cast<std::int32_t>(game.lastActivity)), outcome,
                    favourite ? "1" : "0", "0", DisplayName(game.seats[0]),
                    DisplayName(game.seats[1])});
    for (std::size_t i = 0; i < columns.size(); ++i) {
      // A name cannot shift the columns.
      for (char& c : columns[i]) {
        if (c == '\t' || c == '\n') c = ' ';
      }
      // Here the TAB stands only between columns, as each game has a line of its own.
      text += (i ? "\t" : "") + columns[i];
    }
    text += "\n";
  }
  File(session, "vorsk/replays.txt", text);
}

void Server::HandleTelemetry(Session& session, const Upload& upload) {
  // Telemetry has a size limit of its own beside the one for uploads in general. A file that is
  // kept gets no answer.
  if (upload.bytes.size() > kMaxTelemetry) {
    Status(session, "UploadRefused", upload.name);
    return;
  }
  Change();
  m_store.PutTelemetry(session.key, upload.name, upload.bytes, kKeptTelemetry);
}

void Server::Status(Session& session, const std::string& name, const std::string& data) {
  // The data is one field of the line. TABs inside it are escaped by joinLine, so "7" TAB "Charge"
  // arrives as a single argument that the client splits after unescaping.
  session.pending += joinLine({"STATUS", name, data});
}

// Writes a line with both sizes and then the compressed bytes directly after it. The first size
// tells the client how many bytes to take before the next line, the second what they inflate to,
// so nothing may come between the two appends.
void Server::File(Session& session, const std::string& name, const std::string& bytes) {
  const std::string compressed = deflateRaw(bytes);
  session.pending +=
      joinLine({"FILE", name, std::to_string(compressed.size()), std::to_string(bytes.size())});
  session.pending += compressed;
}

Server::Session* Server::SessionOf(const std::string& key) {
  // Sessions before login have an empty key, so an empty key would match one of them. Sessions
  // that are closing are passed over as well, so a player who has just been replaced counts as
  // gone.
  if (key.empty() || key == "Open") return nullptr;
  for (auto& entry : m_sessions) {
    if (entry.second.key == key && !entry.second.closing) return &entry.second;
  }
  return nullptr;
}

void Server::StatusTo(const std::string& key, const std::string& name, const std::string& data) {
  // A player who is not connected misses the message; it is not kept for later. The lists and
  // downloads show the same state afterwards.
  if (Session* session = SessionOf(key)) Status(*session, name, data);
}

std::string Server::DisplayName(const std::string& key) {
  const std::optional<Player> player = m_store.FindPlayer(key);
  return player && !player->name.empty() ? player->name : key;
}

// Opens the transaction that EndPass commits. Several handlers may call it in one pass, while the
// commit comes once at the end. A failure is logged and the handler goes on.
void Server::Change() {
  if (!m_store.Begin()) log("cannot begin a transaction");
}

// Commits first, then releases the answers, sends them and closes what is finished. After a failed
// commit the answers of all sessions in this pass are dropped, since they may report changes that
// were not kept. Output from earlier passes is still sent.
void Server::EndPass() {
  const bool committed = m_store.Commit();
  if (!committed) log("a commit failed: this pass's answers are dropped");
  for (auto it = m_sessions.begin(); it != m_sessions.end();) {
    Session& session = it->second;
    if (committed) session.out += session.pending;
    session.pending.clear();
    session.uploadsInFlight = 0;
    // Comes before the test of closing for two reasons: a closing session gets its last answers,
    // and a send that fails marks the session so that it is removed right away.
    Flush(session);
    if (session.closing) {
      online::closeDescriptor(session.fd);
      it = m_sessions.erase(it);
    } else {
      ++it;
    }
  }
}

void Server::Flush(Session& session) {
  while (!session.out.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would by
    // default end the whole server.
    const ssize_t sent = ::send(session.fd, session.out.data(), session.out.size(), MSG_NOSIGNAL);
    if (sent <= 0) {
      // The socket is full for now. What is left stays in out, and Run then asks poll for POLLOUT,
      // so a later pass goes on from there.
      if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
      session.closing = true;
      session.out.clear();
      return;
    }
    session.out.erase(0, static_cast<std::size_t>(sent));
  }
}

}  // namespace gameserver
