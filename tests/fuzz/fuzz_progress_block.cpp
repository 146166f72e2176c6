// deps: vorsk_game_campaign
// Reads arbitrary bytes as the mission progress block of the preferences
// file, then writes what was read and reads it back.
#include <cstddef>
#include <cstdint>

#include "engine/core/io/StringStream.h"
#include "game/campaign/MissionManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MissionManager_c* missions = MissionManager_c::Create();
  qvl::StringStream_c bytes;
  if (size > 0 && bytes.Write(data, static_cast<std::int32_t>(size)) != static_cast<std::int32_t>(size))
    return 0;
  bytes.Seek(0, qvl::Stream_c::kSeekStart);
  if (!missions->ReadProgress(&bytes)) return 0;
  qvl::StringStream_c written;
  if (missions->WriteProgress(&written)) {
    written.Seek(0, qvl::Stream_c::kSeekStart);
    if (!missions->ReadProgress(&written)) __builtin_trap();
  }
  return 0;
}
