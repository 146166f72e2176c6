/*
 * Keeps the state of one campaign and ties it to the mission nodes that the flow system loads.
 * Create reads the campaign data once; a mission then becomes current through
 * ChangeCurrentMission, and ActivateCurrentMission loads its texts and messages, which
 * UnloadMissionData frees. SetMissionComplete writes the outcome into m_progress, from which the
 * medals, the completion percentage, the mission screen and the next mission are worked out.
 * WriteProgress and ReadProgress must keep the same order of items, and the version tells the
 * reader which of them to expect.
 */
#include "game/campaign/MissionManager.h"

#include <algorithm>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/ByteOrder.h"
#include "engine/core/io/Stream.h"
#include "engine/core/string/NameHash.h"
#include "engine/system/FlowSystem.h"
#include "engine/system/Localisation.h"
#include "game/campaign/IMFiles.h"
#include "game/campaign/IMSequence.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/campaign/StatisticIds.h"
#include "game/campaign/StatisticsManager.h"
#include "platform/os/DebugLog.h"

namespace {

// The focus of the mission screen before any mission is finished; ResetProgress unlocks its
// dossiers from the start.
constexpr const char* kIntroMission = "INTRO";

// True when `count` entries of `size` bytes fit in what the stream holds
// behind the reader.
bool fits(qvl::BinaryReader_c& reader, std::uint32_t count, std::int64_t size) {
  // Dividing the bytes left, rather than multiplying the count, cannot overflow, and it rounds
  // down: 10 bytes left hold 2 entries of 4 bytes, so a count of 3 is refused.
  const std::int64_t left = reader.GetSize() - reader.Tell();
  return reader.IsOk() && left >= 0 && static_cast<std::int64_t>(count) <= left / size;
}

// The place in columns is the column number of getMissionStatHash: CountMissionStart asks for 0,
// RecordMissionResult for 1 or 2. Reordering a row would count into the wrong statistic.
struct MissionStatRow_s {
  std::uint32_t missionIdHash;
  std::uint32_t columns[4];
};

// Times started, won, lost and quit of each campaign mission.
constexpr MissionStatRow_s kMissionStats[] = {
    {0xdd003dabu, {statid::kMissionStarted1, statid::kMissionWon1, statid::kMissionLost1, statid::kMissionQuit1}},
    {0xdd003da8u, {statid::kMissionStarted2, statid::kMissionWon2, statid::kMissionLost2, statid::kMissionQuit2}},
    {qvl::constHashString("M01"), {statid::kM01Started, statid::kM01Won, statid::kM01Lost, statid::kM01Quit}},
    {qvl::constHashString("M02"), {statid::kM02Started, statid::kM02Won, statid::kM02Lost, statid::kM02Quit}},
    {qvl::constHashString("M03"), {statid::kM03Started, statid::kM03Won, statid::kM03Lost, statid::kM03Quit}},
    {qvl::constHashString("M04"), {statid::kM04Started, statid::kM04Won, statid::kM04Lost, statid::kM04Quit}},
};

// GetUnitDelays returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<HJMission::Tweak_s> kNoTweaks;

// Takes the pointer by reference to null it, so that freeing twice does no harm.
void freeSequence(IMSequence*& sequence) {
  if (sequence) sequence->deleteObject();
  sequence = nullptr;
}

}  // namespace

MissionManager_c* MissionManager_c::Create() {
  // Must be read before the instance is made; a later call then returns the existing manager
  // without loading the data, and the progress, again.
  const bool made = GetInstance() == nullptr;
  MissionManager_c* missions = TSingleton_c::Create();
  if (made) missions->LoadData();
  return missions;
}

// Both calls find nothing left to free when UnregisterMissionObjects has already run.
MissionManager_c::~MissionManager_c() {
  FreeMissionScreenData();
  UnloadMissionData();
}

void MissionManager_c::LoadData() {
  m_dossierTable.folder = kFolder;
  m_dossierTable.loadDossiers();
  if (qvl::FlowSystem_c* flow = qvl::FlowSystem_c::GetInstance()) {
    flow->SetBasePath(kFolder);
    // The folder and the factory have to be set before Load, which builds the mission nodes;
    // missionOfNode relies on those nodes being HJMission ones.
    flow->SetMissionFactory(&makeHJMissionNode);
    flow->Load();
  }
  m_imFolder = std::string(kFolder) + "/ims";
  m_warfare.folder = kFolder;
  m_warfare.loadWarfare();
  UpdateCompletionPercent();
}

// Shared by SetCurrentMission and ClearCurrentMission; it does not run the hook. With null,
// m_currentMissionId keeps the last mission, so GetCurrentMissionNode still finds it after a
// clear.
void MissionManager_c::ChangeCurrentMission(HJMission* mission) {
  // The old bit goes off before the new one goes on; in the other order, setting the same mission
  // again would leave it not playing.
  if (HJMission* previous = m_currentMission.get())
    m_progress.SetMissionPlaying(previous->GetMissionIdHash(), false);
  m_currentMission = mission;
  m_missionResult = 0;
  m_imState.reset();
  if (!mission) return;
  m_progress.SetMissionPlaying(mission->GetMissionIdHash(), true);
  m_currentMissionId = mission->GetMissionIdHash();
}

void MissionManager_c::SetCurrentMission(HJMission* mission) {
  ChangeCurrentMission(mission);
  // The hook runs last, so it already sees the new mission, a cleared result and a fresh message
  // state.
  if (mission && m_missionStartedHook) m_missionStartedHook(*mission);
}

void MissionManager_c::ClearCurrentMission() {
  ChangeCurrentMission(nullptr);
}

void MissionManager_c::CountMissionStart(const HJMission& mission) {
  qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance();
  if (!statistics) return;
  statistics->AddToStatistic(statid::kMissionsStarted, 1.0);
  // The total above grows for every mission, this column only for one with a row in kMissionStats.
  if (const std::uint32_t column = getMissionStatHash(mission.GetMissionIdHash(), 0))
    statistics->AddToStatistic(column, 1.0);
}

void MissionManager_c::RecordMissionResult(bool won) {
  // The result is kept even when no mission is current or no statistics manager exists; only the
  // counting below needs both.
  m_missionResult = won ? 2 : 1;
  const HJMission* mission = m_currentMission.get();
  qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance();
  if (!mission || !statistics) return;
  // The two numberings cross: a win is result 2 but column 1, a loss is result 1 but column 2.
  if (const std::uint32_t column = getMissionStatHash(mission->GetMissionIdHash(), won ? 1 : 2))
    statistics->AddToStatistic(column, 1.0);
}

// The mission stays current and the hook does not run, so the new start is counted here.
void MissionManager_c::RestartCurrentMission() {
  m_imState.reset();
  m_missionResult = 0;
  HJMission* mission = m_currentMission.get();
  if (!mission) return;
  if (const IMCollection* messages = mission->messages) {
    for (std::size_t i = 0; i < messages->sequences.size(); ++i) {
      // Instruction sequences count as played after a restart, so they are not due again. This has
      // to follow the reset above, and it happens only if the messages are loaded.
      if (messages->sequences[i]->IsInstructions()) m_imState.setPlayed(static_cast<std::int64_t>(i), true);
    }
  }
  CountMissionStart(*mission);
}

void MissionManager_c::ActivateCurrentMission() {
  HJMission* mission = m_currentMission.get();
  // Also returns when both are null. Comparing with the loaded mission, not the previous current
  // one, makes repeated calls free.
  if (m_loadedMission.get() == mission) return;
  UnloadMissionData();
  if (!mission) return;
  if (qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance())
    mission->missionTextTable = texts->AddTable(mission->GetMissionId());
  mission->messages = loadIMCollection(m_imFolder.c_str(), mission->GetMissionId());
  // Set last: UnloadMissionData reaches the texts and messages only through this pointer.
  m_loadedMission = mission;
}

// Frees the data of the loaded mission, which may no longer be the current one. The current
// mission stays set, so ActivateCurrentMission can load it again.
void MissionManager_c::UnloadMissionData() {
  HJMission* mission = m_loadedMission.get();
  m_loadedMission = nullptr;
  if (!mission) return;
  if (mission->messages) mission->messages->deleteObject();
  mission->messages = nullptr;
  if (mission->missionTextTable) {
    if (qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance())
      texts->RemoveTable(mission->missionTextTable);
  }
  mission->missionTextTable = nullptr;
}

void MissionManager_c::LoadMissionScreenData() {
  FreeMissionScreenData();
  const HJMission* intro = GetMissionByIdText(kIntroMission);
  const HJMission* focus = GetActiveMission();
  if (!focus) focus = intro;
  if (focus) {
    for (int chat = 0; chat < 3; ++chat) {
      // A chat that does not load is skipped, so a place in the list is not the chat's number:
      // with chats 0 and 2 only, chat 2 sits at place 1.
      if (IMSequence* sequence = loadChatSequence(focus->GetMissionId(), chat)) m_chatSequences.push_back(sequence);
    }
    m_tickerLines = loadTickers(focus->GetMissionId());
    m_outroSequence = loadOutroSequence(focus->GetMissionId());
  }
  // A mission finished more than once shows its dossiers once, at its
  // newest place.
  auto show = [this](const HJMission& mission) {
    // A mission's own dossiers go in from last to first, in keeping with the newest-first order of
    // the missions.
    for (auto it = mission.dossiers.rbegin(); it != mission.dossiers.rend(); ++it) {
      if (std::find(m_shownDossiers.begin(), m_shownDossiers.end(), *it) == m_shownDossiers.end())
        m_shownDossiers.push_back(*it);
    }
  };
  // Walked from the end: for a history of A, B, A with dossiers 1 and 2 for A and 3 for B, the
  // list becomes 2, 1, 3. Entries whose complete bit is off are passed over.
  const auto& history = m_progress.MissionHistory().GetEntries();
  for (std::int32_t i = history.Count() - 1; i >= 0; --i) {
    const HJMission* mission = GetMissionById(history[i].missionHash);
    if (mission && m_progress.IsMissionComplete(history[i].missionHash)) show(*mission);
  }
  if (intro) show(*intro);
  freeSequence(m_introSequence);
}

// Call this after LoadMissionScreenData, which frees the intro. An unknown id leaves the earlier
// intro in place.
void MissionManager_c::LoadIntro(std::uint32_t missionIdHash) {
  const HJMission* mission = GetMissionById(missionIdHash);
  if (!mission) return;
  freeSequence(m_introSequence);
  m_introSequence = loadIntroSequence(mission->GetMissionId());
}

void MissionManager_c::FreeMissionScreenData() {
  for (IMSequence* sequence : m_chatSequences) sequence->deleteObject();
  m_chatSequences.clear();
  // The dossiers are borrowed from the missions, so the list is emptied without deleting them,
  // unlike the sequences above.
  m_shownDossiers.clear();
  m_tickerLines.clear();
  freeSequence(m_outroSequence);
  freeSequence(m_introSequence);
}

void MissionManager_c::SetMissionComplete(HJMission& mission, bool complete, std::int32_t medal, bool replay) {
  const std::uint32_t id = mission.GetMissionIdHash();
  if (!replay) {
    m_progress.SetMissionComplete(id, complete);
    // Winning the campaign's last mission ends the campaign.
    if (complete && mission.endGame) m_gameEnded = true;
    // Each id is kept once, at the place of its first completion.
    if (std::find(m_completedMissionIds.begin(), m_completedMissionIds.end(), id) == m_completedMissionIds.end())
      m_completedMissionIds.push_back(id);
  }
  // The test keeps medal - 1 within the bit tables. Bits are only added: medal 2 sets 8 and 64, or
  // just 64 in a replay, and a medal won earlier stays set.
  if (medal >= 1 && medal <= 3) {
    if (!replay) m_progress.SetMissionBits(id, kCampaignMedalBits[medal - 1], true);
    m_progress.SetMissionBits(id, kAnyPlayMedalBits[medal - 1], true);
  }
  m_progress.SetMissionPlaying(id, false);
  UpdateCompletionPercent();
}

bool MissionManager_c::IsMissionComplete(const HJMission& mission) const {
  return m_progress.IsMissionComplete(mission.GetMissionIdHash());
}

bool MissionManager_c::IsMissionAvailable(const HJMission& mission) {
  return m_progress.IsMissionAvailable(mission.GetMissionIdHash());
}

std::int32_t MissionManager_c::GetMedal(const HJMission& mission, bool anyPlay) const {
  const std::uint8_t* bits = anyPlay ? kAnyPlayMedalBits : kCampaignMedalBits;
  // Several medal bits can be set at once, so the search goes from the best down: with bits 4 and
  // 16 set the answer is 3.
  for (std::int32_t medal = 3; medal >= 1; --medal) {
    if (m_progress.HasMissionBits(mission.GetMissionIdHash(), bits[medal - 1])) return medal;
  }
  return 0;
}

// The newest mission of the history, not the one being played, which is GetCurrentMission.
HJMission* MissionManager_c::GetActiveMission() const {
  const std::uint32_t last = m_progress.MissionHistory().CurrentMission();
  return last ? GetMissionById(last) : nullptr;
}

HJMission* MissionManager_c::GetMissionById(std::uint32_t missionIdHash) const {
  const qvl::FlowSystem_c* flow = qvl::FlowSystem_c::GetInstance();
  return flow ? missionOfNode(flow->FindMissionNode(missionIdHash)) : nullptr;
}

HJMission* MissionManager_c::GetMissionByIdText(const char* missionId) const {
  return missionId ? GetMissionById(qvl::hashString(missionId)) : nullptr;
}

HJMission* MissionManager_c::FindNextMission() const {
  const HJMission* last = GetActiveMission();
  const qvl::FlowSystem_c* flow = qvl::FlowSystem_c::GetInstance();
  if (!last || !flow || outroExists(last->GetMissionId())) return nullptr;
  for (const qvl::Mission_c* node : flow->GetMissions()) {
    const auto& prerequisites = node->GetPrerequisites();
    // A mission that also needs a flag or a second mission is passed over even when those are met.
    // The first fit in the flow system's order wins.
    if (node->GetRequiredFlags() == 0 && prerequisites.Count() == 1 && prerequisites[0].kind == 0 &&
        prerequisites[0].missionHash == last->GetMissionIdHash() && node->IsAvailable(m_progress))
      return missionOfNode(node);
  }
  return nullptr;
}

bool MissionManager_c::HasFewAvailableMissions() {
  return m_progress.AvailableMissionCount() < 2;
}

bool MissionManager_c::HasProgress() const {
  return m_progress.GetSetFlags() != 0 || m_progress.MissionEntryCount() > 0;
}

void MissionManager_c::UpdateCompletionPercent() {
  const qvl::FlowSystem_c* flow = qvl::FlowSystem_c::GetInstance();
  m_completionPercent = flow ? flow->CompletionPercentage(m_progress) : 0.0f;
}

// m_completedMissionIds is left alone here; ReadProgress and ClearCompletedList empty it.
void MissionManager_c::ResetProgress(bool clearSavedMission) {
  m_progress.Reset(false);
  // The mask is 4 | 8 | 16 = 28, so the any-play bits 32, 64 and 128 stay.
  m_progress.ClearFlagBits(kCampaignMedalBits[0] | kCampaignMedalBits[1] | kCampaignMedalBits[2]);
  m_completionPercent = 0.0f;
  m_gameEnded = false;
  ClearCurrentMission();
  m_imState.reset();
  m_lastSeenMissionId = 0;
  m_dossierTable.clearDossierLists();
  if (clearSavedMission) {
    if (QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance()) prefs->ClearSavedIMString();
  }
  // Has to follow clearDossierLists, which would otherwise take these unlocked dossiers away
  // again.
  if (const HJMission* intro = GetMissionByIdText(kIntroMission)) {
    for (const DossierEntry* dossier : intro->dossiers) m_dossierTable.unlockDossier(dossier->id);
  }
}

// The flow progress comes first, ahead of the version. A new item belongs at the end, with
// kProgressVersion raised and a matching test in ReadProgress, or older blocks would be read out
// of step.
bool MissionManager_c::WriteProgress(qvl::Stream_c* stream) const {
  if (!m_progress.Save(stream)) return false;
  qvl::BinaryWriter_c writer(stream, qvl::kLittleEndian);
  writer.WriteU32(kProgressVersion);
  writer.WriteBool(m_gameEnded);
  writer.WriteU32(m_lastSeenMissionId);
  m_dossierTable.writeDossierLists(writer);
  m_imState.write(writer);
  writer.WriteU32(static_cast<std::uint32_t>(m_completedMissionIds.size()));
  for (std::uint32_t id : m_completedMissionIds) writer.WriteU32(id);
  return writer.IsOk();
}

bool MissionManager_c::ReadProgress(qvl::Stream_c* stream) {
  // Starting from a reset gives items that an older block lacks their empty values; passing false
  // keeps the mid-mission save.
  ResetProgress(false);
  m_completedMissionIds.clear();
  if (!m_progress.Load(stream)) {
    os::debugLogLine("mission progress: flow progress refused");
    return false;
  }
  qvl::BinaryReader_c reader(stream, qvl::kLittleEndian);
  const std::uint32_t version = reader.ReadU32();
  if (version >= 1) m_gameEnded = reader.ReadBool();
  if (version >= 2) m_lastSeenMissionId = reader.ReadU32();
  // From here on a failure stops the reading of later items, which would otherwise start at the
  // wrong place.
  bool whole = reader.IsOk();
  if (whole && version >= 3) whole = m_dossierTable.readDossierLists(reader);
  if (whole) whole = m_imState.read(reader, version);
  if (whole && version >= 6) {
    const std::uint32_t count = reader.ReadU32();
    // Tested before the loop so that a damaged count cannot fill the list: with 12 bytes left, a
    // count of 5 is refused, as only 3 ids fit.
    whole = fits(reader, count, 4);
    for (std::uint32_t i = 0; whole && i < count; ++i) m_completedMissionIds.push_back(reader.ReadU32());
    whole = whole && reader.IsOk();
  }
  if (!whole) os::debugLogLine("mission progress: block of version %u cut short", version);
  if (m_progress.PlayingMissionCount() == 1) {
    if (HJMission* playing = missionOfNode(m_progress.PlayingMission(0))) {
      // Assigned directly because SetCurrentMission would reset the message state just read and
      // run the started hook.
      m_currentMission = playing;
      m_currentMissionId = playing->GetMissionIdHash();
    }
  }
  UpdateCompletionPercent();
  return whole;
}

void MissionManager_c::UnregisterMissionObjects() {
  // The data goes first, while the missions that hold it are still registered.
  FreeMissionScreenData();
  UnloadMissionData();
  const qvl::FlowSystem_c* flow = qvl::FlowSystem_c::GetInstance();
  if (!flow) return;
  for (const qvl::Mission_c* node : flow->GetMissions()) {
    if (HJMission* mission = missionOfNode(node)) mission->unregisterObject();
  }
}

std::uint32_t MissionManager_c::getMissionStatHash(std::uint32_t missionIdHash, std::int32_t column) {
  // Keeps the index within the four columns; the callers take 0 as nothing to count.
  if (column < 0 || column > 3) return 0;
  for (const MissionStatRow_s& row : kMissionStats) {
    if (row.missionIdHash == missionIdHash) return row.columns[column];
  }
  return 0;
}

// The reference points into the current mission, so it must not be kept beyond that mission's
// life.
const std::vector<HJMission::Tweak_s>& MissionManager_c::GetUnitDelays() const {
  const HJMission* mission = m_currentMission.get();
  return mission ? mission->tweaks : kNoTweaks;
}
