// deps: vorsk_game_campaign
// Reads arbitrary text as a statistics file, as an awards file over the
// statistics it defined and as a statistics value block, then changes every
// statistic so that each award's test runs on what was read; and as the
// dossier, warfare, special skirmish, message-sequence, flags and missions
// files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/io/MemWriteStream.h"
#include "engine/system/FlowProgress.h"
#include "engine/system/FlowSystem.h"
#include "game/campaign/AwardManager.h"
#include "game/campaign/ConsoleRegistration.h"
#include "game/campaign/DossierTable.h"
#include "game/campaign/GameAwardSystem.h"
#include "game/campaign/HJMission.h"
#include "game/campaign/IMFiles.h"
#include "game/campaign/IMSequence.h"
#include "game/campaign/IMState.h"
#include "game/campaign/SpecialSkirmishList.h"
#include "game/campaign/StatisticsManager.h"
#include "game/campaign/WarfareList.h"
#include "platform/script/Sim.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto* statistics = qvl::StatisticsManager_c::Create();
  auto* awards = qvl::AwardManager_c::Create();
  auto* system = GameAwardSystem_c::Create();
  statistics->ParseStatistics(text.c_str(), "fuzz");
  system->ParseAwards(text.c_str(), "fuzz");
  qvl::MemStream_c block(data, static_cast<std::int32_t>(size), false);
  statistics->ReadValues(&block);
  for (std::uint32_t id = 0; id < 32; ++id) system->UnlockTrophy(static_cast<int>(id));
  // The ids of what was read, from the value block the manager writes.
  qvl::MemWriteStream_c written(nullptr, 1024);
  statistics->WriteValues(&written);
  written.Seek(0, 0);
  qvl::BinaryReader_c reader(&written, qvl::kLittleEndian);
  const std::uint32_t count = reader.ReadU32();
  for (std::uint32_t i = 0; i < count && reader.IsOk(); ++i) {
    const std::uint32_t id = reader.ReadU32();
    reader.ReadDouble();
    statistics->AddToStatistic(id, 1.0);
    statistics->SetStatisticIfLower(id, -1.0);
    statistics->SetStatistic(id, 1e9);
  }
  delete static_cast<qvl::EngineSystem_c*>(system);
  delete static_cast<qvl::EngineSystem_c*>(awards);
  delete static_cast<qvl::EngineSystem_c*>(statistics);

  DossierTable dossiers;
  dossiers.parseDossiers(text.c_str(), "fuzz");
  for (const auto& entry : dossiers.entries) dossiers.unlockDossier(entry->id);
  WarfareList warfare;
  warfare.parseWarfare(text.c_str(), "fuzz");
  qvl::FlowProgress_c progress;
  warfare.visibleWarfareItems(progress);
  SpecialSkirmishList_c special;
  special.Parse(text.c_str(), "fuzz");

  // The sequences and missions are script objects.
  static const bool scripts = (Con::registerGameCampaignEntries(), Sim::init(), true);
  (void)scripts;
  if (IMCollection* messages = parseIMCollection(text.c_str(), "fuzz")) {
    IMState state;
    state.signalEvent("turn0");
    for (std::size_t i = 0; i < messages->sequences.size(); ++i) {
      state.isSequencePlayable(messages, static_cast<std::int64_t>(i));
      for (IMMessage* message : messages->sequences[i]->messages) message->getText();
    }
    messages->deleteObject();
  }
  if (IMSequence* lines = readTextSequence(text)) lines->deleteObject();
  static qvl::FlowSystem_c* flow = qvl::FlowSystem_c::Create();
  flow->SetMissionFactory(&makeHJMissionNode);
  flow->LoadFlagsText(text.c_str());
  flow->LoadMissionsText(text.c_str());
  for (const qvl::Mission_c* node : flow->GetMissions()) {
    if (HJMission* mission = missionOfNode(node)) mission->getNameTail();
  }
  return 0;
}
