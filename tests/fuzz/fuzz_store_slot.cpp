// deps: vorsk_game_sim
// A save-game slot's content: the length word never sizes memory by itself,
// and a slot that unpacks packs and unpacks to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/encounter/SaveSlotCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes;
  if (!unpackSaveSlot(data, size, bytes)) {
    if (!bytes.empty()) std::abort();
    return 0;
  }
  std::vector<uint8_t> slot, back;
  if (!packSaveSlot(bytes.data(), bytes.size(), slot)) std::abort();
  if (!unpackSaveSlot(slot.data(), slot.size(), back) || back != bytes) std::abort();
  return 0;
}
