// deps: vorsk_platform_online
// Byte streams from the online service or its clients: the frame reader
// splits them in any chunking without reading out of bounds, refuses a
// length over the limit before keeping anything for it, and payload reads
// driven by the bytes themselves, and the lobby state reader, stop at the
// payload's end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/online/LobbyWire.h"
#include "platform/online/Protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  online::FrameReader reader;
  std::size_t at = 0;
  std::uint16_t type = 0;
  std::vector<std::uint8_t> payload;
  while (at < size) {
    // The first byte of each chunk says how long the chunk is.
    const std::size_t chunk = std::min<std::size_t>(1 + data[at] % 97, size - at);
    reader.Append(data + at, chunk);
    at += chunk;
    for (;;) {
      const online::FrameReader::Result result = reader.Next(type, payload);
      if (result == online::FrameReader::Result::Broken) return 0;
      if (result == online::FrameReader::Result::NeedMore) break;
      if (payload.size() > online::kFrameLimit) __builtin_trap();
      online::PayloadReader fields(payload.data(), payload.size());
      std::uint8_t kind = 0;
      while (fields.U8(kind)) {
        std::uint16_t u16 = 0;
        std::uint32_t u32 = 0;
        std::uint64_t u64 = 0;
        std::string text;
        std::uint8_t bytes[32];
        switch (kind % 5) {
          case 0: fields.U16(u16); break;
          case 1: fields.U32(u32); break;
          case 2: fields.U64(u64); break;
          case 3: fields.Text(text); break;
          default: fields.Bytes(bytes, sizeof bytes); break;
        }
      }
      if (fields.Left() > payload.size()) __builtin_trap();
      // The lobby state both programs read: counts bounded by the bytes.
      online::PayloadReader state(payload.data(), payload.size());
      online::LobbyRegistry::Lobby lobby;
      online::readLobbyState(state, lobby);
      if (lobby.members.size() > online::LobbyRegistry::kMemberLimit) __builtin_trap();
    }
  }
  return 0;
}
