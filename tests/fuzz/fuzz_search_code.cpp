// deps: vorsk_game_online
// Any text as a typed search code: it reads as a game id or as none, never
// past its end, and the code of any game id it reads gives that id back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/online/SearchCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::int32_t id = decodeSearchCode(text.c_str());
  if (id >= 0 && decodeSearchCode(encodeSearchCode(id).c_str()) != id) __builtin_trap();
  return 0;
}
