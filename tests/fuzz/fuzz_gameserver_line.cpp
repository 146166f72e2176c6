// deps: vorsk_tools_gameserver
// What a client sends the game server: a line splits into fields without
// reading past it, and joining the fields gives a line that splits back into
// them; a turn upload splits into its game id and an encounter only when it
// holds both, and renaming the encounter keeps its body.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/vorsk-gameserver/LineCodec.h"
#include "tools/vorsk-gameserver/TurnFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> fields;
  if (gameserver::splitLine(text, fields)) {
    const std::string line = gameserver::joinLine(fields);
    std::vector<std::string> again;
    if (!gameserver::splitLine(line.substr(0, line.size() - 1), again) || again != fields)
      __builtin_trap();
  }
  std::int64_t id = 0;
  std::string encounter;
  if (gameserver::splitTurnUpload(text, id, encounter)) {
    if (encounter.size() + 1 > text.size() || id < 0) __builtin_trap();
    std::string name;
    if (gameserver::encounterName(encounter, name)) {
      const std::string renamed = gameserver::withName(encounter, "header");
      if (renamed.size() != encounter.size() - name.size() + 6) __builtin_trap();
    }
  }
  std::string inflated;
  gameserver::inflateRaw(text, size * 4, inflated);
  return 0;
}
