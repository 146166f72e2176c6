// deps: vorsk_game_campaign
// Reads arbitrary bytes as an inflated preferences file of any version: the
// record, then the statistics block and the mission progress block where
// the record says they lie.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/StringStream.h"
#include "game/campaign/MissionManager.h"
#include "game/campaign/PrefsFile.h"
#include "game/campaign/StatisticsManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qvl::StatisticsManager_c* statistics = [] {
    qvl::StatisticsManager_c* manager = qvl::StatisticsManager_c::Create();
    manager->AddStatistic(0x51A7u, "Played", 3.0);
    return manager;
  }();
  static MissionManager_c* missions = MissionManager_c::Create();
  qvl::StringStream_c bytes;
  if (size > 0 && bytes.Write(data, static_cast<std::int32_t>(size)) != static_cast<std::int32_t>(size))
    return 0;
  bytes.Seek(0, qvl::Stream_c::kSeekStart);
  qvl::BinaryReader_c reader(&bytes, qvl::kLittleEndian);
  PrefsRecord record;
  PrefsFileBlocks blocks;
  std::string error;
  if (!readPrefsRecord(reader, record, blocks, error)) return 0;
  if (blocks.statisticsLength > 0) {
    bytes.Seek(blocks.statisticsOffset, qvl::Stream_c::kSeekStart);
    statistics->ReadValues(&bytes);
  }
  bytes.Seek(blocks.progressOffset, qvl::Stream_c::kSeekStart);
  missions->ReadProgress(&bytes);
  return 0;
}
