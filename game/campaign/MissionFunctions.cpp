// The scripts' "missions_*" functions over the mission manager. A mission
// argument is an object name or id of an HJMission; one that names none
// makes a query answer false, -1 or "" and a setter do nothing.
#include <cstdint>

#include "game/campaign/ConsoleRegistration.h"
#include "game/campaign/HJMission.h"
#include "game/campaign/IMSequence.h"
#include "game/campaign/MissionManager.h"
#include "game/campaign/ScriptReturns.h"
#include "game/match/VorskManager.h"
#include "engine/system/FlowSystem.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleText.h"

CONSOLE_FILE(Con::registerMissionFunctions);

namespace {

// The match type, as getMatchType gives it, that missions_IsPlayingMission asks for.
constexpr std::int32_t kCampaignMissionMatch = 1;

// Null stands for no mission. The functions below test for it before they use the mission, except
// missions_SetCurrentMission, which hands the null on.
HJMission* missionArgument(const char* text) {
  return Con::detail::castTo<HJMission>(findScriptObject(text));
}

// Null until MissionManager_c::Create has run, so each function that calls this tests the result
// first.
MissionManager_c* missions() {
  return MissionManager_c::GetInstance();
}

const char* idText(const HJMission* mission) {
  return toConsoleReturnString(mission);
}

// Without a match the answer is false, so missions_SetMissionComplete then counts the result as
// campaign play.
bool isReplay() {
  const VorskManager* match = VorskManager::getInstance();
  return match && match->missionReplay;
}

}  // namespace

CONSOLE_GROUP_BEGIN(Missions, "QVL Mission functions.");

// Passing true also drops the mid-mission save from the preferences.
CONSOLE_FUNCTION(missions_ClearProgress, void, 1, 1, "()") {
  if (MissionManager_c* manager = missions()) manager->ResetProgress(true);
}

// An argument that names no mission clears the current one, since the null reaches
// ChangeCurrentMission; the started hook runs only for a real mission.
CONSOLE_FUNCTION(missions_SetCurrentMission, void, 2, 2, "(missionObject)") {
  if (MissionManager_c* manager = missions()) manager->SetCurrentMission(missionArgument(argv[1]));
}

CONSOLE_FUNCTION(missions_GetCurrentMission, const char*, 1, 1, "()") {
  const MissionManager_c* manager = missions();
  return idText(manager ? manager->GetCurrentMission() : nullptr);
}

// A current mission alone is not enough: the running match must be of the campaign type too.
CONSOLE_FUNCTION(missions_IsPlayingMission, bool, 1, 1, "()") {
  const VorskManager* match = VorskManager::getInstance();
  const MissionManager_c* manager = missions();
  return match && manager && match->getMatchType() == kCampaignMissionMatch && manager->GetCurrentMission();
}

// A medal outside 1 to 3 sets no medal bit. Whether this is a replay comes from the running match,
// not from the script, so the call belongs while that match still exists.
CONSOLE_FUNCTION(missions_SetMissionComplete, void, 4, 4, "(missionObject, complete, medal)") {
  MissionManager_c* manager = missions();
  HJMission* mission = missionArgument(argv[1]);
  if (manager && mission) manager->SetMissionComplete(*mission, Con::toBool(argv[2]), Con::toInt(argv[3]), isReplay());
}

CONSOLE_FUNCTION(missions_IsMissionComplete, bool, 2, 2, "(missionObject)") {
  const MissionManager_c* manager = missions();
  const HJMission* mission = missionArgument(argv[1]);
  return manager && mission && manager->IsMissionComplete(*mission);
}

CONSOLE_FUNCTION(missions_IsMissionAvailable, bool, 2, 2, "(missionObject)") {
  MissionManager_c* manager = missions();
  const HJMission* mission = missionArgument(argv[1]);
  return manager && mission && manager->IsMissionAvailable(*mission);
}

CONSOLE_FUNCTION(missions_HasProgress, bool, 1, 1, "()") {
  const MissionManager_c* manager = missions();
  return manager && manager->HasProgress();
}

CONSOLE_FUNCTION(missions_IsGameEnded, bool, 1, 1, "()") {
  const MissionManager_c* manager = missions();
  return manager && manager->GetGameEnded();
}

CONSOLE_FUNCTION(missions_GetCompletedCount, std::int32_t, 1, 1, "()") {
  MissionManager_c* manager = missions();
  return manager ? manager->GetFlowProgress().CompletedMissionCount() : 0;
}

// The index counts through the completed missions, not through the flow system's list that
// missions_GetMissionByIndex uses.
CONSOLE_FUNCTION(missions_GetCompletedMission, const char*, 2, 2, "(index)") {
  MissionManager_c* manager = missions();
  if (!manager) return "";
  return idText(missionOfNode(manager->GetFlowProgress().CompletedMission(Con::toInt(argv[1]))));
}

CONSOLE_FUNCTION(missions_GetMissionCount, std::int32_t, 1, 1, "()") {
  const qvl::FlowSystem_c* flow = qvl::FlowSystem_c::GetInstance();
  return flow ? flow->GetMissions().Count() : 0;
}

CONSOLE_FUNCTION(missions_GetMissionByIndex, const char*, 2, 2, "(index)") {
  const qvl::FlowSystem_c* flow = qvl::FlowSystem_c::GetInstance();
  const std::int32_t index = Con::toInt(argv[1]);
  // The range is tested before the list is indexed: with 6 missions, 0 to 5 pass, and the -1 that
  // missions_FindMissionIndex gives for no mission answers "".
  if (!flow || index < 0 || index >= flow->GetMissions().Count()) return "";
  return idText(missionOfNode(flow->GetMissions()[index]));
}

CONSOLE_FUNCTION(missions_FindMissionIndex, std::int32_t, 2, 2, "(missionObject)") {
  const qvl::FlowSystem_c* flow = qvl::FlowSystem_c::GetInstance();
  const HJMission* mission = missionArgument(argv[1]);
  return flow && mission ? flow->MissionIndex(mission->GetMissionIdHash()) : -1;
}

CONSOLE_FUNCTION(missions_FindMissionFromScriptObject, const char*, 2, 2, "(scriptObject)") {
  const qvl::FlowSystem_c* flow = qvl::FlowSystem_c::GetInstance();
  if (!flow) return "";
  for (const qvl::Mission_c* node : flow->GetMissions()) {
    const HJMission* mission = missionOfNode(node);
    // The first match in the flow system's order wins, so missions that share a script give the
    // earliest one.
    if (mission && mission->script == argv[1]) return idText(mission);
  }
  return "";
}

// Loads only the current mission's texts and messages, not the campaign data that
// MissionManager_c::LoadData reads. A second call for the same mission does nothing; without a
// current mission it unloads what is loaded.
CONSOLE_FUNCTION(missions_LoadData, void, 1, 1, "()") {
  if (MissionManager_c* manager = missions()) manager->ActivateCurrentMission();
}

CONSOLE_FUNCTION(missions_UnloadData, void, 1, 1, "()") {
  if (MissionManager_c* manager = missions()) manager->UnloadMissionData();
}

// Each call adds to the current mission's won or lost statistic, so a script must report a result
// once.
CONSOLE_FUNCTION(missions_NotifyMissionResult, void, 2, 2, "(win)") {
  if (MissionManager_c* manager = missions()) manager->RecordMissionResult(Con::toBool(argv[1]));
}

// The index is the sequence's position in the mission's messages, the same numbering that
// RestartCurrentMission uses.
CONSOLE_FUNCTION(missions_SetIMSequencePlayed, void, 3, 3, "(index, played)") {
  if (MissionManager_c* manager = missions()) manager->GetIMState().setPlayed(Con::toInt(argv[1]), Con::toBool(argv[2]));
}

CONSOLE_FUNCTION(missions_SignalEvent, void, 2, 2, "(eventText)") {
  if (MissionManager_c* manager = missions()) manager->GetIMState().signalEvent(argv[1]);
}

CONSOLE_FUNCTION(missions_ClearEvents, void, 1, 1, "()") {
  if (MissionManager_c* manager = missions()) manager->GetIMState().clearEvents();
}

// The sequences are those missions_LoadData loads for the current mission; after
// missions_UnloadData the collection passed here is null.
CONSOLE_FUNCTION(missions_IsIMSequencePlayable, bool, 2, 2, "(index)") {
  MissionManager_c* manager = missions();
  if (!manager) return false;
  const HJMission* mission = manager->GetCurrentMission();
  return manager->GetIMState().isSequencePlayable(mission ? mission->messages : nullptr, Con::toInt(argv[1]));
}

// The best medal 0..3 of campaign play, or of any play (replays too).
CONSOLE_FUNCTION(missions_GetMedal, std::int32_t, 3, 3, "(missionObject, anyPlay)") {
  const MissionManager_c* manager = missions();
  const HJMission* mission = missionArgument(argv[1]);
  // 0 means no medal, but also no such mission or no manager.
  return manager && mission ? manager->GetMedal(*mission, Con::toBool(argv[2])) : 0;
}

CONSOLE_GROUP_END(Missions);
