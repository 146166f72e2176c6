// online::DatagramSocket: a non-blocking IPv4 UDP socket for peer links.
// Open binds it to an address and port (0: any free port); a socket that
// cannot be made non-blocking or bound is closed, never kept half made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace online {

// A datagram's size and sender (IPv4, host order).
struct ReceivedDatagram {
  std::size_t size = 0;
  std::uint32_t address = 0;
  std::uint16_t port = 0;
};

class DatagramSocket {
 public:
  static constexpr int kMostAtOnce = 16;

  DatagramSocket() = default;
  ~DatagramSocket() { Close(); }
  DatagramSocket(const DatagramSocket&) = delete;
  DatagramSocket& operator=(const DatagramSocket&) = delete;

  // bind "" means every interface; false when the socket could not be made.
  bool Open(const std::string& bind, std::uint16_t port);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }
  // The bound port; 0 when closed.
  std::uint16_t GetPort() const { return m_port; }
  // Bytes sent, -1 on failure. Addresses are IPv4 in host order.
  int SendTo(std::uint32_t address, std::uint16_t port, const void* bytes, std::size_t size);
  // The size of the next datagram (cut to capacity), -1 when none waits.
  int ReceiveFrom(void* buffer, std::size_t capacity, std::uint32_t* address,
                  std::uint16_t* port);
  // Receives at most count (up to kMostAtOnce) datagrams in one call, the
  // i-th into buffers + i * capacity (cut to capacity); how many came, 0
  // when none waits.
  int ReceiveMany(std::uint8_t* buffers, std::size_t capacity, ReceivedDatagram* received,
                  int count);
  // Waits at most the milliseconds for a datagram; true when one waits.
  bool Wait(int milliseconds);

 private:
  int m_fd = -1;
  std::uint16_t m_port = 0;
};

}  // namespace online
