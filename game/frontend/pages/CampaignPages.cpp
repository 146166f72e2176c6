/*
 * Runs the campaign's menu, its list of completed missions to replay and its mission selector. The
 * menu resumes or restarts the campaign and leads to the other two pages; missions start through
 * gotoMission, which opens the simulation page with a context saying which mission it is and how
 * it starts. Questions are asked through the dialog manager, and each answer comes back to a
 * handler that takes the next step. The pages keep no progress themselves: it lives in the mission
 * manager and the preferences, which are fetched anew when needed and may be null. The replay
 * turns cup saving off, and entering the menu or the selector turns it on again.
 */
#include "game/frontend/pages/CampaignPages.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/system/FlowSystem.h"
#include "game/campaign/HJMission.h"
#include "game/campaign/MissionManager.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/campaign/StatisticsManager.h"
#include "game/campaign/TutorialManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/DialogManager.h"
#include "game/ui/PageContexts.h"
#include "game/ui/dialogs/MessageBoxRequest.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleVariables.h"

namespace {

constexpr std::uint32_t kMainPage = 0x5040BCD7u;
constexpr std::uint32_t kInSimulationPage = 0xBD18F608u;
constexpr std::uint32_t kNewCampaignTitle = 0xCB63C23Eu;
constexpr std::uint32_t kNewCampaignMessage = 0xFEB33C73u;
constexpr std::uint32_t kTutorialTitle = 0x356CB4B4u;
constexpr std::uint32_t kTutorialFirstMessage = 0x40F9220Bu;
constexpr std::uint32_t kTutorialSkippedMessage = 0x45C238C4u;
// Counts the tutorial started from the campaign's question.
constexpr std::uint32_t kTutorialFromCampaignStatistic = 0x2488D4EFu;
// The preferences' tutorial flags: tutorials 1 and 2 done, the tutorial
// declined.
constexpr std::uint8_t kTutorialsDoneOrDeclined = 0x07;
// One bit of the mask above. Flags of 0 give 0 & 7 = 0 and the tutorial question is asked; after
// declining, 0 | 4 = 4 and 4 & 7 = 4, so the next new campaign skips it.
constexpr std::uint8_t kTutorialDeclined = 0x04;

MissionManager_c* missions() {
  return MissionManager_c::GetInstance();
}

// A pending step is finished before the variables are read, so callers see the preferences as they
// are after it. Callers must handle null.
QVLHJSaveGame_c* currentPrefs() {
  QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance();
  if (prefs == nullptr) return nullptr;
  prefs->FinishPendingStep();
  prefs->ReadPrefVariables();
  return prefs;
}

// The mission at the index of the flow system's table, or null.
HJMission* missionAt(std::int32_t index) {
  const qvl::FlowSystem_c* flow = qvl::FlowSystem_c::GetInstance();
  // The index is checked against the table's current count. The node itself may also give no
  // mission, so a valid index can still return null.
  if (flow == nullptr || index < 0 || index >= flow->GetMissions().Count()) return nullptr;
  return missionOfNode(flow->GetMissions()[index]);
}

// The script variable is a negative one: "1" stops the saving and "0" allows it.
void setCupSaving(bool disabled) {
  Con::setVariable("disableCupSaving", disabled ? "1" : "0");
}

MessageBoxRequest question(std::uint32_t title, std::uint32_t message) {
  MessageBoxRequest request;
  request.title.id = title;
  request.message.id = message;
  request.addButton(static_cast<std::int32_t>(kStrYes), kStrYes);
  request.addButton(static_cast<std::int32_t>(kStrNo), kStrNo);
  // No is the default result, so a yes has to be chosen deliberately.
  request.defaultResult = static_cast<std::int32_t>(kStrNo);
  return request;
}

// A cancelled question is never a yes, whatever its result. The result is cast back to unsigned
// because the button ids were turned into signed values when the buttons were added.
bool isYes(bool cancelled, std::int32_t result) {
  return !cancelled && static_cast<std::uint32_t>(result) == kStrYes;
}

void gotoMission(PageManager_c& pages, std::uint32_t idHash, bool fromSaved, bool replay) {
  pages.GotoPageWithContext(kInSimulationPage,
                            std::make_unique<MissionStartContext_c>(idHash, fromSaved, replay));
}

}  // namespace

// --- The campaign menu ------------------------------------------------------------

void CampaignMenuPage_c::OnEnter() {
  MenuPage_c::OnEnter();
  // The first entry also adds the item that names the resume row as selected; the rebuild after a
  // refused restart passes false and leaves it out.
  BuildCampaignMenu(true);
  if (SoundManager_c* sounds = SoundManager_c::GetInstance()) sounds->PlayMenuMusic(5000, 3000);
  setCupSaving(false);
}

void CampaignMenuPage_c::OnBack() {
  GetOwner()->GotoPage(kMainPage);
}

void CampaignMenuPage_c::BuildCampaignMenu(bool firstEntry) {
  MissionManager_c* manager = missions();
  // Resuming is offered only when there is progress and the manager does not report few available
  // missions.
  if (manager != nullptr && manager->HasProgress() && !manager->HasFewAvailableMissions()) {
    if (firstEntry)
      AddTextItem(campaign_item::kResumeSelected, static_cast<std::int32_t>(campaign_item::kResume),
                  "");
    AddItem(campaign_item::kResume, 0, "STR_CAMPAIGN_RESUME",
            [this](std::uint32_t, double) { ResumeCampaign(); });
  }
  AddItem(campaign_item::kNew, 0, "STR_CAMPAIGN_NEW",
          [this](std::uint32_t, double) { NewCampaign(); });
  // The replay row needs at least one completed mission, as the replay list would otherwise have
  // no missions to show.
  if (manager != nullptr && !manager->GetCompletedMissionIds().empty())
    AddItem(campaign_item::kReplay, 0, "STR_CAMPAIGN_REPLAY", [this](std::uint32_t, double) {
      GetOwner()->GotoPage(campaign_page::kReplayList);
    });
}

// Loads the preferences file before reading the preferences, so the decision rests on the saved
// state.
void CampaignMenuPage_c::ResumeCampaign() {
  QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance();
  if (prefs != nullptr) prefs->LoadPrefsFile(nullptr);
  prefs = currentPrefs();
  MissionManager_c* manager = missions();
  HJMission* current = manager != nullptr ? manager->GetCurrentMission() : nullptr;
  // A save turn above 0 means a mission was saved in the middle. It continues from there if the
  // manager has a current mission; in every other case the player chooses on the selector.
  if (prefs != nullptr && prefs->Prefs().saveTurn > 0 && current != nullptr) {
    // The manager can't be null here, because current would then be null too.
    manager->ActivateCurrentMission();
    gotoMission(*GetOwner(), current->GetMissionIdHash(), true, false);
    return;
  }
  GetOwner()->GotoPage(campaign_page::kMissionSelector);
}

// Asks first only when there is progress to lose.
void CampaignMenuPage_c::NewCampaign() {
  const MissionManager_c* manager = missions();
  DialogManager_c* dialogs = DialogManager_c::GetInstance();
  if (manager != nullptr && manager->HasProgress() && dialogs != nullptr) {
    dialogs->QueueRequestFor(this, &CampaignMenuPage_c::OnNewCampaignAnswer, 0,
                             question(kNewCampaignTitle, kNewCampaignMessage));
    return;
  }
  // With no progress, or no dialog manager to ask, the handler is called directly as if the player
  // had said yes.
  OnNewCampaignAnswer(false, static_cast<std::int32_t>(kStrYes), 0);
}

void CampaignMenuPage_c::OnNewCampaignAnswer(bool cancelled, std::int32_t result, int) {
  if (!isYes(cancelled, result)) {
    // A refusal removes all four rows and builds the menu again.
    for (std::uint32_t id : {campaign_item::kResumeSelected, campaign_item::kResume,
                             campaign_item::kNew, campaign_item::kReplay})
      RemoveItem(id);
    BuildCampaignMenu(false);
    SetDirty(true);
    return;
  }
  QVLHJSaveGame_c* prefs = currentPrefs();
  // Any one of the three flags is enough to skip the tutorial question and restart the campaign
  // straight away.
  if (prefs != nullptr && (prefs->Prefs().tutorialFlags & kTutorialsDoneOrDeclined) != 0) {
    Con::executef("saveRestartCampaign");
    GetOwner()->GotoPage(campaign_page::kMissionSelector);
    return;
  }
  if (DialogManager_c* dialogs = DialogManager_c::GetInstance())
    dialogs->QueueRequestFor(this, &CampaignMenuPage_c::OnTutorialAnswer, 0,
                             question(kTutorialTitle, kTutorialFirstMessage));
}

// A yes starts tutorial 1 and does not restart the campaign here; a no goes through a notice to
// OnTutorialSkipped, which does.
void CampaignMenuPage_c::OnTutorialAnswer(bool cancelled, std::int32_t result, int) {
  if (isYes(cancelled, result)) {
    if (qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance())
      statistics->SetStatistic(kTutorialFromCampaignStatistic, 1.0);
    // The tutorial manager is told before the page switch, so it already knows where the tutorial
    // came from when the simulation page opens.
    if (TutorialManager_c* tutorial = getTutorialManager()) tutorial->SetFromCampaign(true);
    GetOwner()->GotoPageWithContext(kInSimulationPage, std::make_unique<TutorialContext_c>(1));
    return;
  }
  DialogManager_c* dialogs = DialogManager_c::GetInstance();
  // Without a dialog manager the notice can't be shown, so its handler runs at once and the
  // campaign still starts.
  if (dialogs == nullptr) return OnTutorialSkipped(false, static_cast<std::int32_t>(kStrOk), 0);
  MessageBoxRequest request;
  request.title.id = kTutorialTitle;
  request.message.id = kTutorialSkippedMessage;
  request.addButton(static_cast<std::int32_t>(kStrOk), kStrOk);
  request.defaultResult = static_cast<std::int32_t>(kStrOk);
  dialogs->QueueRequestFor(this, &CampaignMenuPage_c::OnTutorialSkipped, 0, request);
}

// The arguments are ignored: however the notice is closed, the tutorial counts as declined.
void CampaignMenuPage_c::OnTutorialSkipped(bool, std::int32_t, int) {
  if (QVLHJSaveGame_c* prefs = currentPrefs()) {
    // The bit is added to the flags so that tutorials already done stay marked. The cast is needed
    // because the | works in int.
    prefs->Prefs().tutorialFlags = static_cast<std::uint8_t>(prefs->Prefs().tutorialFlags |
                                                             kTutorialDeclined);
    prefs->SavePrefsFile(false);
  }
  Con::executef("saveRestartCampaign");
  GetOwner()->GotoPage(campaign_page::kMissionSelector);
}

// --- The replay list --------------------------------------------------------------

void CampaignReplayPage_c::OnEnter() {
  MenuPage_c::OnEnter();
  const qvl::FlowSystem_c* flow = qvl::FlowSystem_c::GetInstance();
  const MissionManager_c* manager = missions();
  if (flow != nullptr && manager != nullptr) {
    const std::vector<std::uint32_t>& completed = manager->GetCompletedMissionIds();
    // Walks the flow system's table instead of the completed list, so the rows follow the table's
    // order and not the order of completion.
    for (std::int32_t i = 0; i < flow->GetMissions().Count(); ++i) {
      const HJMission* mission = missionAt(i);
      if (mission == nullptr) continue;
      const std::uint32_t id = mission->GetMissionIdHash();
      if (std::find(completed.begin(), completed.end(), id) == completed.end()) continue;
      // The mission's id hash serves as the item's id, so the handler learns from the item which
      // mission to replay.
      AddItem(id, 0, mission->getNameTail().Data(),
              [this](std::uint32_t itemId, double) { ReplayMission(itemId); });
    }
  }
  // Added even when no mission was listed.
  AddTextItem(campaign_item::kReplayListEnd, 1, "");
  SetDirty(true);
}

void CampaignReplayPage_c::OnBack() {
  GetOwner()->GotoPage(campaign_page::kMenu);
}

void CampaignReplayPage_c::ReplayMission(std::uint32_t missionIdHash) {
  setCupSaving(true);
  MissionManager_c* manager = missions();
  HJMission* mission = manager != nullptr ? manager->GetMissionById(missionIdHash) : nullptr;
  // An unknown mission ends here, before the saved mission is discarded.
  if (mission == nullptr) return;
  if (QVLHJSaveGame_c* prefs = currentPrefs(); prefs != nullptr && prefs->Prefs().saveTurn > 0) {
    // A replay discards the mission saved in the middle.
    prefs->ClearSavedIMString();
    prefs->SavePrefsFile(false);
  }
  // The mission has to be made current first, since the activation takes no mission and works on
  // the current one.
  manager->SetCurrentMission(mission);
  manager->ActivateCurrentMission();
  // Starts from the beginning, not from a save, and marked as a replay.
  gotoMission(*GetOwner(), missionIdHash, false, true);
}

// --- The mission selector ---------------------------------------------------------

void MissionSelectorPage_c::OnEnter() {
  MenuPage_c::OnEnter();
  setCupSaving(false);
  // The screen data is loaded before the list is built, as the rows show each mission's completion
  // and availability.
  if (MissionManager_c* manager = missions()) manager->LoadMissionScreenData();
  BuildMissionList();
}

void MissionSelectorPage_c::OnBack() {
  GetOwner()->GotoPage(campaign_page::kMenu);
}

// Gives each mission a row to play it and one to switch its completion, both numbered by its index
// in the flow system's table. A completed mission with the id A1 and the name Bridge reads "A1:
// Bridge - Complete -".
void MissionSelectorPage_c::BuildMissionList() {
  const qvl::FlowSystem_c* flow = qvl::FlowSystem_c::GetInstance();
  MissionManager_c* manager = missions();
  if (flow == nullptr || manager == nullptr) return;
  for (std::int32_t i = 0; i < flow->GetMissions().Count(); ++i) {
    HJMission* mission = missionAt(i);
    if (mission == nullptr) continue;
    const bool complete = manager->IsMissionComplete(*mission);
    std::string label = std::string(mission->GetMissionId()) + ": " + mission->getLocalisedName();
    if (complete) label += " - Complete -";
    // The mark is only text: the play row is added for every mission, and PlayMission does not
    // check availability.
    if (manager->IsMissionAvailable(*mission)) label += " - Available -";
    // The handlers keep the index and look the mission up again when chosen, so no mission pointer
    // outlives this method.
    AddItem(campaign_item::kPlay, i, label.c_str(),
            [this, i](std::uint32_t, double) { PlayMission(i); });
    AddItem(campaign_item::kToggleComplete, i, complete ? "Set Incomplete" : "Set Complete",
            [this, i](std::uint32_t, double) { ToggleMissionComplete(i); });
  }
  SetDirty(true);
}

void MissionSelectorPage_c::PlayMission(std::int32_t index) {
  if (const HJMission* mission = missionAt(index))
    gotoMission(*GetOwner(), mission->GetMissionIdHash(), false, false);
}

// Sets the opposite of the present state, then loads the screen data again before rebuilding, so
// that the labels show the new state.
void MissionSelectorPage_c::ToggleMissionComplete(std::int32_t index) {
  HJMission* mission = missionAt(index);
  MissionManager_c* manager = missions();
  if (mission == nullptr || manager == nullptr) return;
  manager->SetMissionComplete(*mission, !manager->IsMissionComplete(*mission), 3, false);
  manager->LoadMissionScreenData();
  BuildMissionList();
}

// The factories capture nothing and take the page's owner from the call, so the registration holds
// no reference to the manager.
void registerCampaignPages(PageManager_c& frontEnd) {
  frontEnd.RegisterPage(campaign_page::kMenu, [](PageManager_c& owner) {
    return std::make_unique<CampaignMenuPage_c>(&owner);
  });
  frontEnd.RegisterPage(campaign_page::kReplayList, [](PageManager_c& owner) {
    return std::make_unique<CampaignReplayPage_c>(&owner);
  });
  frontEnd.RegisterPage(campaign_page::kMissionSelector, [](PageManager_c& owner) {
    return std::make_unique<MissionSelectorPage_c>(&owner);
  });
}
