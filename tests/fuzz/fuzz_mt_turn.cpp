// deps: vorsk_tools_gameserver
// A turn file's header and body: the split finds the game id only in a
// header "MT_TURN\t<digits>", and the encounter left is the file without it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/vorsk-gameserver/TurnFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string upload(reinterpret_cast<const char*>(data), size);
  std::int64_t id = 0;
  std::string encounter;
  if (!gameserver::splitTurnUpload(upload, id, encounter)) return 0;
  const std::size_t headerLength = static_cast<unsigned char>(upload[4]);
  if (upload.compare(5, 8, "MT_TURN\t") != 0 ||
      encounter != upload.substr(0, 4) + upload.substr(5 + headerLength))
    __builtin_trap();
  if (std::to_string(id) != upload.substr(13, headerLength - 8) &&
      upload.substr(13, headerLength - 8).front() != '0')
    __builtin_trap();
  return 0;
}
