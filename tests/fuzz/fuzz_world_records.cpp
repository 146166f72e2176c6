// deps: vorsk_game_sim
// Reads arbitrary bytes as the world's records, picked by the first byte: a
// wall set, a hack panel, or the packed match settings. A wall set that reads
// holds only usable rectangles and writes back to bytes that read again to
// the same boxes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/config/RttiManager.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/io/MemWriteStream.h"
#include "game/encounter/HackPanel.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/match/MatchSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool s_types = (qvl::getRttiManager()->BuildTree(), true);
  (void)s_types;
  if (size < 1 || size > (1u << 20)) return 0;
  const std::uint8_t kind = data[0] % 3;
  const std::uint8_t* body = data + 1;
  const auto length = static_cast<std::int32_t>(size - 1);
  qvl::MemStream_c stream(body, length, false);
  qvl::BinaryReader_c reader(&stream, qvl::kLittleEndian);
  if (kind == 0) {
    WallSet walls;
    if (!walls.read(reader)) return 0;
    for (const WallBlock* wall : walls.getWalls()) {
      if (!wall->getBox().isWellFormed()) std::abort();
    }
    std::vector<std::uint8_t> out(4 + walls.getWalls().size() * 40);
    qvl::MemWriteStream_c write(out.data(), static_cast<std::int32_t>(out.size()));
    qvl::BinaryWriter_c writer(&write, qvl::kLittleEndian);
    if (!walls.write(writer)) std::abort();
    qvl::MemStream_c again(out.data(), static_cast<std::int32_t>(out.size()), false);
    qvl::BinaryReader_c reread(&again, qvl::kLittleEndian);
    WallSet copy;
    if (!copy.read(reread) || copy.contentHash() != walls.contentHash()) std::abort();
  } else if (kind == 1) {
    HackPanel panel;
    panel.read(reader);
  } else {
    MatchSettings settings;
    if (settings.unpack(body, static_cast<std::size_t>(length))) {
      if (settings.squad1.total() > settings.squad1.getLimit()) std::abort();
      if (settings.squad2.total() > settings.squad2.getLimit()) std::abort();
    }
  }
  return 0;
}
