/*
 * Wraps one UDP socket descriptor, converting addresses and ports between the host order callers
 * use and the network order the kernel uses. Open must succeed before any data can move; without a
 * descriptor, sends and receives return at once with a failure or nothing. A reader can block in
 * Wait and then drain with ReceiveFrom or ReceiveMany, which do not block when nothing is queued.
 */
#include "platform/online/DatagramSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace online {

bool DatagramSocket::Open(const std::string& bind, std::uint16_t port) {
  // Reopening closes the earlier descriptor first, so it cannot leak.
  Close();
  m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (m_fd < 0) return false;
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(port);
  at.sin_addr.s_addr = htonl(INADDR_ANY);
  // An empty bind keeps INADDR_ANY; otherwise inet_pton overwrites it and returns 1 only for valid
  // dotted IPv4 text, so a host name fails.
  const bool address = bind.empty() || ::inet_pton(AF_INET, bind.c_str(), &at.sin_addr) == 1;
  const int flags = ::fcntl(m_fd, F_GETFL, 0);
  // A blocking socket would stall its reader: it is closed instead.
  if (!address || flags < 0 || ::fcntl(m_fd, F_SETFL, flags | O_NONBLOCK) != 0 ||
      ::bind(m_fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
    Close();
    return false;
  }
  // With port 0 the kernel picks the port, so the real one is read back from the bound socket.
  socklen_t size = sizeof at;
  ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&at), &size);
  m_port = ntohs(at.sin_port);
  return true;
}

void DatagramSocket::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_port = 0;
}

int DatagramSocket::SendTo(std::uint32_t address, std::uint16_t port, const void* bytes,
                           std::size_t size) {
  if (m_fd < 0) return -1;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(address);
  return static_cast<int>(
      ::sendto(m_fd, bytes, size, 0, reinterpret_cast<sockaddr*>(&to), sizeof to));
}

int DatagramSocket::ReceiveFrom(void* buffer, std::size_t capacity, std::uint32_t* address,
                                std::uint16_t* port) {
  if (m_fd < 0) return -1;
  sockaddr_in from{};
  socklen_t size = sizeof from;
  const ssize_t got =
      ::recvfrom(m_fd, buffer, capacity, 0, reinterpret_cast<sockaddr*>(&from), &size);
  // An empty datagram gives 0, which counts as received, unlike -1.
  if (got < 0) return -1;
  if (address) *address = ntohl(from.sin_addr.s_addr);
  if (port) *port = ntohs(from.sin_port);
  return static_cast<int>(got);
}

int DatagramSocket::ReceiveMany(std::uint8_t* buffers, std::size_t capacity,
                                ReceivedDatagram* received, int count) {
  if (m_fd < 0 || count <= 0) return 0;
  if (count > kMostAtOnce) count = kMostAtOnce;
  // Only the headers asked for are filled.
  mmsghdr headers[kMostAtOnce];
  iovec parts[kMostAtOnce];
  sockaddr_in from[kMostAtOnce];
  for (int i = 0; i < count; ++i) {
    parts[i].iov_base = buffers + static_cast<std::size_t>(i) * capacity;
    parts[i].iov_len = capacity;
    headers[i] = mmsghdr{};
    from[i] = sockaddr_in{};
    headers[i].msg_hdr.msg_iov = &parts[i];
    headers[i].msg_hdr.msg_iovlen = 1;
    headers[i].msg_hdr.msg_name = &from[i];
    // The kernel rewrites this length, so it has to be set to the full size before each call.
    headers[i].msg_hdr.msg_namelen = sizeof from[i];
  }
  const int got = ::recvmmsg(m_fd, headers, static_cast<unsigned>(count), 0, nullptr);
  if (got <= 0) return 0;
  for (int i = 0; i < got; ++i) {
    received[i].size = headers[i].msg_len;
    received[i].address = ntohl(from[i].sin_addr.s_addr);
    received[i].port = ntohs(from[i].sin_port);
  }
  return got;
}

bool DatagramSocket::Wait(int milliseconds) {
  if (m_fd < 0) return false;
  pollfd wait{m_fd, POLLIN, 0};
  // poll gives 0 on a timeout and -1 on an error, both reported as false; a negative time waits
  // without limit.
  return ::poll(&wait, 1, milliseconds) == 1;
}

}  // namespace online
