// deps: vorsk_engine_online
// Lobby data texts from other members: unescaping never reads past the text,
// escaping gives the bytes back, and descriptions and the public member list
// are read only from the bytes present and up to the member limit.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/online/LobbyValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::uint8_t> bytes = qvl::decodeLobbyValue(text.c_str());
  if (qvl::decodeLobbyValue(qvl::encodeLobbyValue(bytes.data(), bytes.size()).c_str()) != bytes)
    __builtin_trap();
  if (qvl::readPublicMemberList(text.c_str(), 250).size() > 250) __builtin_trap();
  qvl::deserialiseLobbyValue(text.c_str(), [](qvl::BinaryReader_c& reader) {
    qvl::String_c name;
    reader.ReadString(&name);
    reader.ReadU32();
    char shortText[256];
    reader.ReadShortString(shortText);
  });
  return 0;
}
