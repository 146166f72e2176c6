// deps: vorsk_game_sim
// Turn archives from the game server: the tar, "Header.txt" with its game
// record, and both turns, read as encounters, never read out of bounds.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/io/MemStream.h"
#include "engine/core/io/StringStream.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/TurnArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x7FFFFFFF) return 0;
  qvl::MemStream_c stream(data, static_cast<int32_t>(size), false);
  readEncounterHeaderText(stream);
  stream.Seek(0, qvl::Stream_c::kSeekStart);
  TurnArchive archive;
  if (!archive.load(stream)) return 0;
  parseTurnArchiveHeader(archive.headerText(TurnArchive::kLoadHeaderLimit));
  for (int32_t side = 0; side < 2; ++side) {
    std::unique_ptr<qvl::StringStream_c> turn(archive.openTurn(side));
    if (!turn) continue;
    readEncounterHeaderText(*turn);
    turn->Seek(0, qvl::Stream_c::kSeekStart);
    Encounter encounter;
    encounter.read(*turn, false, false, true);
  }
  return 0;
}
