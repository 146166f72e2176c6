/*
 * Runs script-visible TCP connections as a state machine over non-blocking sockets. listen,
 * connect and attachSocket first drop the current connection and then set a state, which
 * processAll later acts on and reports to script. Outgoing bytes go through appendToQueue and
 * flushQueue, which keep m_queue in step with m_segments, the record of which queued bytes belong
 * to a file send. Incoming bytes go from receive to processReceived, which splits them between
 * line callbacks and a dump sink. Callbacks may disconnect, reconnect or delete the object, so
 * members must be checked again after one returns.
 */
#include "platform/script/TCPObject.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/script/Console.h"
#include "platform/script/ConsoleRegistration.h"
#include "platform/script/ConsoleVariables.h"
#include "platform/script/Sim.h"

CONSOLE_FILE(Con::registerTCPObject);

IMPLEMENT_CONSOLE_CLASS(TCPObject, SimObject);

namespace {

constexpr int kListenBacklog = 8;
// Bounds the time one listener can take from a pass; further connections wait in the kernel's
// backlog.
constexpr int kMaxAcceptsPerPass = 16;
constexpr size_t kReceiveBlock = 64 * 1024;

// Every TCP object that exists, in creation order.
std::vector<TCPObject*>& allObjects() {
  static std::vector<TCPObject*> objects;
  return objects;
}

// Accepted sockets offered through onConnectRequest and not taken yet.
std::vector<int32_t>& offeredSockets() {
  // A listed descriptor belongs to this list: attachSocket takes ownership by erasing it, and
  // acceptPending closes one still listed after its callback.
  static std::vector<int32_t> sockets;
  return sockets;
}

bool makeNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL, 0);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

uint16_t localPort(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof(address);
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

std::string addressText(const sockaddr_in& address) {
  char text[INET_ADDRSTRLEN] = "";
  ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof(text));
  return std::string("IP:") + text + ":" + std::to_string(ntohs(address.sin_port));
}

// The object's id is looked up again after each callback by the callers.
std::vector<SimObjectId> liveIds() {
  // A snapshot of ids rather than pointers, because callbacks can create or delete objects during
  // the walk. An object created meanwhile waits for the next pass.
  std::vector<SimObjectId> ids;
  for (TCPObject* object : allObjects())
    if (object->isProperlyAdded() && !object->isDeleteRequested()) ids.push_back(object->getId());
  return ids;
}

}  // namespace

TCPObject::~TCPObject() {
  // closeSocket runs no script callback, unlike disconnect, which can call onSendFileCancelled.
  closeSocket();
  std::vector<TCPObject*>& objects = allObjects();
  objects.erase(std::remove(objects.begin(), objects.end(), this), objects.end());
}

bool TCPObject::onAdd() {
  if (!SimObject::onAdd()) return false;
  setNamespace(m_links.link(getClassRep()->getNamespace(), nullptr, nullptr, getName()));
  std::vector<TCPObject*>& objects = allObjects();
  // onRemove leaves the object in the list and only the destructor takes it out, so adding it a
  // second time must not list it twice.
  if (std::find(objects.begin(), objects.end(), this) == objects.end()) objects.push_back(this);
  return true;
}

void TCPObject::onRemove() {
  // Comes before the unlink because cancelling a file send calls into script, and callbacks are
  // found through these links.
  disconnect();
  m_links.unlink();
  SimObject::onRemove();
}

// --- Connections -------------------------------------------------------------

void TCPObject::closeSocket() {
  // Drops unsent bytes and a partial line along with the socket, but leaves the file source, the
  // dump and the ciphers alone. Callers that need those ended do it first, as disconnect does.
  if (m_socket >= 0) ::close(m_socket);
  m_socket = -1;
  m_port = 0;
  m_state = State_e::Disconnected;
  m_announceResolved = false;
  m_queue.clear();
  m_segments.clear();
  m_fileBytesQueued = 0;
  m_fileBytesFlushed = 0;
  m_lineBuffer.clear();
}

bool TCPObject::listen(uint16_t port) {
  disconnect();
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  const std::string bindAddress = Con::getVariable("$pref::Net::BindAddress");
  // An address that does not parse fails the call, and by then the earlier connection is already
  // gone.
  if (!bindAddress.empty() && ::inet_pton(AF_INET, bindAddress.c_str(), &address.sin_addr) != 1)
    return false;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  if (!makeNonBlocking(fd) ||
      ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(fd, kListenBacklog) != 0) {
    ::close(fd);
    return false;
  }
  m_socket = fd;
  // Read back from the socket, since port 0 lets the system choose one.
  m_port = localPort(fd);
  m_state = State_e::Listening;
  return true;
}

void TCPObject::connect(const char* address) {
  disconnect();
  std::string text = address ? address : "";
  if (text.size() >= 3 && ::strncasecmp(text.c_str(), "IP:", 3) == 0) text.erase(0, 3);
  const size_t colon = text.rfind(':');
  // Each failure state is set before the step that can fail, so an early return leaves the right
  // outcome for process to report. "IP:localhost:8000" splits into "localhost" and "8000";
  // "localhost" or ":8000" stays at DNSFailed.
  m_state = State_e::DNSFailed;
  if (colon == std::string::npos || colon == 0) return;
  const std::string host = text.substr(0, colon);
  const std::string port = text.substr(colon + 1);
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || !found) return;
  m_announceResolved = true;
  m_state = State_e::ConnectFailed;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // EINPROGRESS is the normal answer of a non-blocking connect. One that succeeds at once also
  // goes through Connecting, so checkConnect reports both the same way. Only the first address
  // found is tried.
  if (fd >= 0 && makeNonBlocking(fd) &&
      (::connect(fd, found->ai_addr, found->ai_addrlen) == 0 || errno == EINPROGRESS)) {
    m_socket = fd;
    m_state = State_e::Connecting;
  } else if (fd >= 0) {
    ::close(fd);
  }
  ::freeaddrinfo(found);
}

bool TCPObject::attachSocket(int32_t tag) {
  std::vector<int32_t>& offered = offeredSockets();
  auto it = std::find(offered.begin(), offered.end(), tag);
  if (it == offered.end()) return false;
  // Taken off the list before disconnect, which may run script, and so that acceptPending does not
  // close the socket after its callback. When the listener takes the connection itself, disconnect
  // closes the listening socket here.
  offered.erase(it);
  disconnect();
  m_socket = tag;
  m_port = localPort(tag);
  m_state = State_e::Connected;
  return true;
}

void TCPObject::disconnect() {
  // What the socket takes at once still leaves; the rest goes with the socket.
  flushQueue();
  cancelFileSend();
  clearDump();
  closeSocket();
}

void TCPObject::handlePeerClosed() {
  lock();
  // Text that arrived without a final line break is still delivered as a last line. That callback
  // may delete the object, hence the isAlive checks that follow.
  if (!m_lineBuffer.empty()) deliverLine();
  if (isAlive()) cancelFileSend();
  if (isAlive()) {
    clearDump();
    closeSocket();
    Con::executef(this, "onDisconnect");
  }
  unlock();
}

void TCPObject::failConnection() {
  // Keeps handlePeerClosed from delivering the start of the overlong line as if it were a whole
  // one.
  m_lineBuffer.clear();
  handlePeerClosed();
}

// --- Sending -----------------------------------------------------------------

void TCPObject::appendToQueue(const uint8_t* bytes, size_t length, bool file) {
  if (length == 0) return;
  const size_t start = m_queue.size();
  m_queue.insert(m_queue.end(), bytes, bytes + length);
  // Only the new bytes are enciphered. Those before start already went through the cipher, and a
  // second pass would garble them and advance the cipher's state.
  if (m_sendCipher) m_sendCipher->Encrypt(m_queue.data() + start, length);
  if (!m_segments.empty() && m_segments.back().file == file)
    m_segments.back().length += length;
  else
    m_segments.push_back(Segment_s{length, file});
  if (file) m_fileBytesQueued += length;
}

void TCPObject::flushQueue() {
  if (m_state != State_e::Connected || m_queue.empty()) return;
  const ssize_t sent = ::send(m_socket, m_queue.data(), m_queue.size(), MSG_NOSIGNAL);
  if (sent <= 0) return;  // would block or failed: the bytes stay queued
  size_t taken = static_cast<size_t>(sent);
  m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(taken));
  // Charges the taken bytes to the segments in queue order, so that the segment lengths keep
  // adding up to the queue's size. With 100 plain bytes before 500 file bytes and 300 taken, the
  // plain segment goes, 200 count as flushed and 300 file bytes stay queued.
  while (taken > 0 && !m_segments.empty()) {
    Segment_s& front = m_segments.front();
    const size_t part = std::min(taken, front.length);
    if (front.file) {
      m_fileBytesQueued -= part;
      m_fileBytesFlushed += part;
    }
    front.length -= part;
    taken -= part;
    if (front.length == 0) m_segments.pop_front();
  }
}

bool TCPObject::queueBytes(const void* bytes, size_t length) {
  // The inner min keeps the subtraction from wrapping when file bytes have pushed the queue past
  // the limit. With 8388600 bytes queued, 8 more fit and 9 are refused.
  if (length > kMaxQueuedBytes - std::min(kMaxQueuedBytes, m_queue.size())) return false;
  flushQueue();
  appendToQueue(static_cast<const uint8_t*>(bytes), length, false);
  flushQueue();
  return true;
}

bool TCPObject::setSendCipher(int32_t cipherId, std::string_view key) {
  // Bytes already queued keep the encipherment they got on entry; the new cipher applies from the
  // next append.
  m_sendCipher = StreamCiphers::create(cipherId, key);
  return m_sendCipher != nullptr;
}

bool TCPObject::setReceiveCipher(int32_t cipherId, std::string_view key) {
  m_receiveCipher = StreamCiphers::create(cipherId, key);
  return m_receiveCipher != nullptr;
}

// --- File send ---------------------------------------------------------------

bool TCPObject::sendFile(std::unique_ptr<SendSource> source, uint32_t offset) {
  // Also refuses an empty source, as offset 0 is not below size 0.
  if (!source || !source->data() || offset >= source->size()) return false;
  // Bytes of an earlier send still queued leave as they are, counted for no send.
  for (Segment_s& segment : m_segments) segment.file = false;
  m_fileBytesQueued = 0;
  m_fileBytesFlushed = 0;
  m_fileSource = std::move(source);
  m_fileOffset = offset;
  lock();
  fileSendStep();
  unlock();
  return true;
}

void TCPObject::cancelFileSend() {
  if (!m_fileSource) return;
  // The id is copied and the source released before the callback, so a disconnect made by the
  // script finds no send to cancel again. Bytes already queued still go out, as plain ones.
  const std::string id = m_fileSource->id();
  m_fileSource.reset();
  for (Segment_s& segment : m_segments) segment.file = false;
  m_fileBytesQueued = 0;
  m_fileBytesFlushed = 0;
  Con::executef(this, "onSendFileCancelled", id);
}

void TCPObject::fileSendStep() {
  const uint8_t* data = m_fileSource->data();
  const uint32_t size = m_fileSource->size();
  // A source that went or shrank under the send cannot be sent on.
  if (!data || size < m_fileOffset + m_fileBytesQueued + m_fileBytesFlushed) {
    cancelFileSend();
    return;
  }
  const uint32_t remaining = size - m_fileOffset;
  // A step covers at most 32768 bytes from m_fileOffset, which moves only by what the socket took.
  // For a size of 100000 with 20000 taken, the offset becomes 20000 and 12768 bytes stay queued.
  // If the next step flushes those, it appends 20000 more from position 32768.
  const uint32_t chunk = std::min(remaining, kFileSendStep);
  flushQueue();
  if (m_queue.empty()) {
    // Flushed bytes of the file are the chunk's first bytes; the rest enters the queue.
    const size_t alreadySent = m_fileBytesFlushed;
    // Not so when the flush above already completed the file's last chunk; then nothing is left to
    // append.
    if (alreadySent < chunk)
      appendToQueue(data + m_fileOffset + alreadySent, chunk - alreadySent, true);
    flushQueue();
  }
  const uint32_t taken = static_cast<uint32_t>(m_fileBytesFlushed);
  m_fileBytesFlushed = 0;
  // Nothing went out since the last step, so there is no progress to report.
  if (taken == 0) return;
  const std::string id = m_fileSource->id();
  Con::executef(this, "onSendFileData", id, std::to_string(taken), std::to_string(remaining),
                std::to_string(size));
  if (!isAlive() || !m_fileSource) return;
  m_fileOffset += taken;
  if (m_fileOffset >= size) {
    // Released before the callback, so the script can start the next send from onSendFileFinished.
    m_fileSource.reset();
    Con::executef(this, "onSendFileFinished", id);
  }
}

void TCPObject::pumpFileSends() {
  for (SimObjectId id : liveIds()) {
    TCPObject* object = Con::detail::castTo<TCPObject>(Sim::findObject(id));
    if (!object || !object->m_fileSource) continue;
    object->lock();
    object->fileSendStep();
    object->unlock();
  }
}

// --- Dumps -------------------------------------------------------------------

void TCPObject::setDump(std::unique_ptr<DumpSink> sink, uint32_t length) {
  m_dumpSink = std::move(sink);
  m_dumpRemaining = m_dumpSink ? length : 0;
}

void TCPObject::clearDump() {
  m_dumpSink.reset();
  m_dumpRemaining = 0;
}

void TCPObject::dumpPiece(const uint8_t* bytes, size_t length) {
  // Needs a sink and a length no greater than m_dumpRemaining, which would otherwise wrap.
  // processReceived ensures both.
  m_dumpSink->write(bytes, length);
  m_dumpRemaining -= static_cast<uint32_t>(length);
  if (m_dumpRemaining != 0) {
    Con::executef(this, "onDumpProcess", std::to_string(m_dumpRemaining));
    return;
  }
  // Moved out first so that the callback finds no dump active and can set up another, which then
  // receives the following bytes.
  std::unique_ptr<DumpSink> sink = std::move(m_dumpSink);
  const bool complete = sink->finish();
  sink.reset();
  Con::executef(this, complete ? "onDumpDone" : "onDumpFailed");
}

// --- Receiving ---------------------------------------------------------------

void TCPObject::deliverLine() {
  std::string line;
  // Empties the buffer before the callback runs. One trailing '\r' is dropped, so "abc\r\n"
  // arrives as "abc", even when the two characters came in separate reads.
  line.swap(m_lineBuffer);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  handleLine(line);
}

void TCPObject::handleLine(const std::string& line) {
  Con::executef(this, "onLine", line);
}

void TCPObject::processReceived(uint8_t* bytes, size_t length) {
  const int32_t socket = m_socket;
  lock();
  bool deciphered = false;
  size_t position = 0;
  while (position < length) {
    // Deciphers the rest of the block in place, once. A first cipher installed by a callback in
    // mid-block therefore starts right after the line that triggered it.
    if (!deciphered && m_receiveCipher) {
      m_receiveCipher->Decrypt(bytes + position, length - position);
      deciphered = true;
    }
    // Tested anew on each round, because onLine may start a dump. With 25 bytes left and a dump of
    // 10, the sink gets 10 and the other 15 are split into lines.
    if (m_dumpSink && m_dumpRemaining > 0) {
      const size_t piece = std::min<size_t>(m_dumpRemaining, length - position);
      position += piece;
      dumpPiece(bytes + position - piece, piece);
    } else {
      size_t end = position;
      while (end < length && bytes[end] != '\n' && bytes[end] != 0) ++end;
      // The terminator is not counted but a '\r' is: 65536 bytes pass and 65537 drop the
      // connection. The check precedes the append, so the buffer stays within the limit.
      if (m_lineBuffer.size() + (end - position) > kMaxLineLength) {
        failConnection();
        break;
      }
      m_lineBuffer.append(reinterpret_cast<const char*>(bytes + position), end - position);
      position = end;
      if (end < length) {
        ++position;
        deliverLine();
      }
    }
    // The remaining bytes came from the old connection and must not be read as part of a new one.
    if (!isAlive() || m_socket != socket) break;
  }
  unlock();
}

void TCPObject::receive() {
  // One buffer serves every object and is deciphered in place, so a block must be fully processed
  // before another receive begins.
  static uint8_t block[kReceiveBlock];
  size_t total = 0;
  const int32_t socket = m_socket;
  // The limit is tested before each read, so full blocks stop after 16, while short reads can run
  // past it by less than one block. It keeps a busy peer from holding up the other objects.
  while (total < kMaxReceivePerPass && isAlive() && m_socket == socket) {
    const ssize_t got = ::recv(m_socket, block, sizeof(block), 0);
    if (got > 0) {
      total += static_cast<size_t>(got);
      processReceived(block, static_cast<size_t>(got));
    } else if (got == 0) {
      handlePeerClosed();
    } else if (errno == EINTR) {
      continue;
    } else {
      if (errno != EAGAIN && errno != EWOULDBLOCK) handlePeerClosed();
      return;
    }
  }
}

// --- The pass ----------------------------------------------------------------

void TCPObject::acceptPending() {
  // The state is tested each round because the callback may stop the listener or attach the new
  // socket to it.
  for (int n = 0; n < kMaxAcceptsPerPass && isAlive() && m_state == State_e::Listening; ++n) {
    sockaddr_in peer{};
    socklen_t length = sizeof(peer);
    const int fd = ::accept4(m_socket, reinterpret_cast<sockaddr*>(&peer), &length,
                             SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    offeredSockets().push_back(fd);
    Con::executef(this, "onConnectRequest", addressText(peer), std::to_string(fd));
    // A connection no script took is closed.
    std::vector<int32_t>& offered = offeredSockets();
    auto it = std::find(offered.begin(), offered.end(), fd);
    if (it != offered.end()) {
      offered.erase(it);
      ::close(fd);
    }
  }
}

void TCPObject::checkConnect() {
  if (m_announceResolved) {
    m_announceResolved = false;
    Con::executef(this, "onDNSResolved");
    if (!isAlive() || m_state != State_e::Connecting) return;
  }
  pollfd watch{m_socket, POLLOUT, 0};
  // No event yet means the attempt is still pending; the next pass asks again.
  if (::poll(&watch, 1, 0) <= 0) return;
  int error = 0;
  socklen_t length = sizeof(error);
  // A writable socket only says the attempt has ended; SO_ERROR tells whether it succeeded.
  if (::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
  if (error != 0) {
    // Closed before the callback, so a connect made from onConnectFailed is not undone.
    closeSocket();
    Con::executef(this, "onConnectFailed");
    return;
  }
  m_state = State_e::Connected;
  m_port = localPort(m_socket);
  onConnectionMade();
  // The hook may have disconnected or deleted the object, in which case script is not told of a
  // connection.
  if (isAlive() && m_state == State_e::Connected) Con::executef(this, "onConnected");
}

void TCPObject::process() {
  switch (m_state) {
    case State_e::DNSFailed:
      // Set before the callback, so that a connect called from it keeps the state it sets.
      m_state = State_e::Disconnected;
      Con::executef(this, "onDNSFailed");
      break;
    case State_e::ConnectFailed:
      m_state = State_e::Disconnected;
      if (m_announceResolved) {
        m_announceResolved = false;
        Con::executef(this, "onDNSResolved");
      }
      if (isAlive()) Con::executef(this, "onConnectFailed");
      break;
    case State_e::Connecting:
      checkConnect();
      break;
    case State_e::Listening:
      acceptPending();
      break;
    case State_e::Connected:
      flushQueue();
      receive();
      break;
    case State_e::Disconnected:
      break;
  }
}

void TCPObject::processAll() {
  for (SimObjectId id : liveIds()) {
    // Looks the id up again, since an earlier object's callback may have deleted this one.
    TCPObject* object = Con::detail::castTo<TCPObject>(Sim::findObject(id));
    if (!object) continue;
    object->lock();
    object->process();
    object->unlock();
  }
}

// --- Console methods ---------------------------------------------------------

CONSOLE_METHOD(TCPObject, listen, bool, 3, 3, "(int port)Start listening on the specified port.") {
  const int32_t port = Con::toInt(argv[2]);
  // The range is checked before the cast, which would turn 65536 into port 0.
  return port >= 0 && port <= 65535 && object->listen(static_cast<uint16_t>(port));
}

CONSOLE_METHOD(TCPObject, connect, void, 3, 3, "(string addr)Connect to the given address.") {
  object->connect(argv[2]);
}

// Takes the connection a listener offered through onConnectRequest.
CONSOLE_METHOD(TCPObject, attachSocket, bool, 3, 3,
               "(int tag)Take over the connection offered with onConnectRequest.") {
  return object->attachSocket(Con::toInt(argv[2]));
}

CONSOLE_METHOD(TCPObject, disconnect, void, 2, 2,
               "Disconnect from whatever we're connected to, if anything.") {
  object->disconnect();
}

// Every parameter is queued; false when one did not fit the send queue.
CONSOLE_METHOD(TCPObject, send, bool, 3, 0,
               "(...)Parameters are transmitted as strings, one at a time.") {
  bool all = true;
  // queueBytes stands left of the && so that later parameters are still tried after one fails. No
  // separator or terminator is sent: "ab" and "cd" leave as "abcd".
  for (int i = 2; i < argc; ++i) all = object->queueBytes(argv[i], std::strlen(argv[i])) && all;
  return all;
}

CONSOLE_METHOD(TCPObject, setSendCipher, bool, 3, 4,
               "(int cipher, string key)Set the cipher used when sending data") {
  return object->setSendCipher(Con::toInt(argv[2]), argc > 3 ? argv[3] : "");
}

CONSOLE_METHOD(TCPObject, setReceiveCipher, bool, 3, 4,
               "(int cipher, string key)Set the cipher used when receiving data") {
  return object->setReceiveCipher(Con::toInt(argv[2]), argc > 3 ? argv[3] : "");
}
