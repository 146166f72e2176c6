/*
 * Feeds the campaign hub's movie and runs the intro and outro cutscenes over it. The Push methods
 * copy campaign state into arrays and objects on the movie's root and then call a root method to
 * announce the change; the movie asks for longer texts by callback and gets them as return values.
 * While m_cutscene holds a handle, the hub is hidden, takes no input and keeps its own sounds
 * quiet. Opening and closing go through OpenCutscene and CloseCutscene, which keep that handle,
 * the owner link and the layers in step.
 */
#include "game/ui/menus/HubInterface.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/string/NameHash.h"
#include "engine/system/FlowSystem.h"
#include "engine/system/Localisation.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/campaign/HJMission.h"
#include "game/campaign/IMFiles.h"
#include "game/campaign/IMMovie.h"
#include "game/campaign/IMSequence.h"
#include "game/campaign/MissionManager.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/campaign/StatisticsManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/InterfaceLayerManager.h"
#include "game/ui/LocalisedText.h"
#include "platform/uikit/Movie.h"

namespace {

constexpr std::uint32_t kUpdateMissions = qvl::constHashString("UPDATE_MISSIONS");
constexpr std::uint32_t kFetchMissionInfo = qvl::constHashString("FETCH_MISSION_INFO");
constexpr std::uint32_t kFetchCurrentOutro = qvl::constHashString("FETCH_CURRENT_OUTRO");
constexpr std::uint32_t kNewMissionSeen = qvl::constHashString("NEW_MISSION_SEEN");
constexpr std::uint32_t kFetchMissionIntro = qvl::constHashString("FETCH_MISSION_INTRO");
constexpr std::uint32_t kUnlockDossiers = qvl::constHashString("UNLOCK_DOSSIERS");
constexpr std::uint32_t kFetchDossierText = qvl::constHashString("FETCH_DOSSIER_TEXT");
constexpr std::uint32_t kFetchCharChat = qvl::constHashString("FETCH_CHAR_CHAT");

// One step shared by all hubs. As a local static it is made on first use, so SetCampaignEndStep
// may be called before a hub exists.
HubInterface::CampaignEndStep_t& campaignEndStep() {
  static HubInterface::CampaignEndStep_t step;
  return step;
}

// The first argument as an id the movie was given: an int or unsigned.
bool idArgument(const uikit::Value* args, unsigned count, std::int64_t& id) {
  // A plain number is accepted too, and its fraction is cut off. On false the caller's id is left
  // untouched.
  if (count == 0 || !(args[0].IsInt() || args[0].IsUInt() || args[0].IsNumber())) return false;
  id = static_cast<std::int64_t>(args[0].ToNumber());
  return true;
}

// Sets the length exactly, so a list that shrinks from five entries to three does not keep two old
// ones at its end.
void resize(const uikit::Value& array, std::size_t size) {
  if (array.IsArray()) array.GetObject()->Elements().resize(size);
}

}  // namespace

void HubInterface::SetCampaignEndStep(CampaignEndStep_t step) {
  campaignEndStep() = std::move(step);
}

// Closing also clears the cutscene's owner pointer, which would otherwise still point to the
// destroyed hub.
HubInterface::~HubInterface() { CloseCutscene(); }

// A known callback returns true even when it has nothing to give; the movie then simply gets no
// return value. Other hashes go to the base class.
bool HubInterface::HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) {
  MissionManager_c* missions = MissionManager_c::GetInstance();
  std::int64_t id = 0;
  switch (hash) {
    case kUpdateMissions:
      PushAll();
      // A hub hidden by HideHub takes no input, so a refresh at that time updates the data without
      // looking for a cutscene.
      if (AcceptsInput()) CheckCutscene();
      return true;
    case kFetchMissionInfo:
      if (idArgument(args, count, id)) PushMissionInfo(static_cast<std::uint32_t>(id));
      return true;
    case kFetchCurrentOutro:
      if (missions && missions->GetOutroSequence()) {
        uikit::Value messages;
        if (CreateArray(messages)) {
          fillIMMessageArray(missions->GetOutroSequence(), *GetMovie(), messages);
          Return(messages);
        }
      }
      return true;
    case kNewMissionSeen:
      if (missions) {
        const HJMission* active = missions->GetActiveMission();
        // PushMissions compares this id with the active mission's, so storing it ends the
        // onNewMissionCompleted calls for that mission.
        missions->SetLastSeenMissionId(active ? active->GetMissionIdHash() : kIntroMission);
      }
      return true;
    case kFetchMissionIntro:
      if (missions && idArgument(args, count, id)) {
        // The load comes first because the sequence read below is the one it leaves behind.
        missions->LoadIntro(static_cast<std::uint32_t>(id));
        uikit::Value messages;
        if (missions->GetIntroSequence() && CreateArray(messages)) {
          fillIMMessageArray(missions->GetIntroSequence(), *GetMovie(), messages);
          Return(messages);
        }
      }
      return true;
    case kUnlockDossiers:
      if (missions && idArgument(args, count, id)) {
        if (const HJMission* mission = missions->GetMissionById(static_cast<std::uint32_t>(id))) {
          for (const DossierEntry* dossier : mission->dossiers) {
            if (dossier) missions->GetDossierTable().unlockDossier(dossier->id);
          }
        }
        // Pushed again at once so that the newly unlocked dossiers appear in the movie's list.
        PushDossiers();
      }
      return true;
    case kFetchDossierText:
      // The range is checked on the 64-bit value, before the cast: 4294967297 would otherwise
      // shrink to dossier 1.
      if (missions && idArgument(args, count, id) && id >= 0 && id <= DossierTable::kMaxId) {
        DossierTable& table = missions->GetDossierTable();
        const auto dossier = static_cast<std::int32_t>(id);
        // Only a dossier the hub listed is read.
        bool listed = false;
        for (std::int32_t unlocked : table.unlockedIds) listed = listed || unlocked == dossier;
        const DossierEntry* entry = listed ? table.findDossier(dossier) : nullptr;
        std::string text;
        if (entry && table.loadDossierText(*entry, text)) {
          // Marked as read only once the text has loaded, so a failed load leaves it unread. The
          // push then refreshes the unread marks in the list.
          table.setDossierRead(dossier);
          PushDossiers();
          Return(uikit::Value(text));
        }
      }
      return true;
    case kFetchCharChat:
      // Here the id is an index into the chat sequences, the same order in which PushCharChats
      // fills m_CharChats.
      if (missions && idArgument(args, count, id) && id >= 0 &&
          id < static_cast<std::int64_t>(missions->GetChatSequences().size())) {
        uikit::Value messages;
        if (CreateArray(messages)) {
          fillIMMessageArray(missions->GetChatSequences()[static_cast<std::size_t>(id)],
                             *GetMovie(), messages);
          Return(messages);
        }
      }
      return true;
    default: return HJMenuInterface::HandleCallback(hash, args, count);
  }
}

void HubInterface::OnPlaySoundCallback(const uikit::Value* args, unsigned count) {
  // With a cutscene open, the hub's movie plays no sounds; the cutscene handles its own.
  if (m_cutscene == 0) HJMenuInterface::OnPlaySoundCallback(args, count);
}

void HubInterface::OnMovieLoaded() { Call("EnableButtonIcons"); }

void HubInterface::SetupInput() {
  SetInputMapping(4, 39, 2002);
  SetInputMapping(4, 40, 2001);
  SetMouseInput(true, 4);
  SetTouchInput(true, true, 4);
  SetPadInput(true, true);
  SetKeyboardInput(true);
  SetDirectionRepeat(false);
  // Several first numbers lead to the same second one: 32, 47 and 41 all map to 1003, and 33, 48
  // and 42 to 1004.
  const std::uint32_t map[][2] = {{27, 2004}, {26, 2005}, {32, 1003}, {33, 1004}, {30, 1005},
                                  {31, 1006}, {36, 1001}, {37, 1002}, {47, 1003}, {48, 1004},
                                  {45, 1005}, {46, 1006}, {41, 1003}, {42, 1004}};
  for (const auto& entry : map) SetInputMapping(4, entry[0], entry[1]);
}

void HubInterface::OnUnloaded() { CloseCutscene(); }

void HubInterface::OnShow() { PushAll(); }

void HubInterface::OnActivated() { CheckCutscene(); }

void HubInterface::OnDeactivated() {
  CloseCutscene();
  if (QVLHJSaveGame_c* save = QVLHJSaveGame_c::GetInstance()) save->SavePrefsFile(false);
}

// With a cutscene open the hub is hidden again and the welcome music does not start;
// OnCutsceneFinished starts it later, except after the outro.
void HubInterface::OnActivatedAfterTransition() {
  if (m_cutscene == 0) {
    if (SoundManager_c* sound = SoundManager_c::GetInstance()) sound->PlayWelcomeMusic();
  } else {
    HideHub();
  }
}

void HubInterface::PlayInterfaceIntro() {
  HJMenuInterface::PlayInterfaceIntro();
  // OnActivated makes the same check. Whichever comes second opens nothing, because OpenCutscene
  // returns while a handle is held.
  CheckCutscene();
}

void HubInterface::PlayInterfaceOutro() {
  CloseCutscene();
  if (QVLHJSaveGame_c* save = QVLHJSaveGame_c::GetInstance()) save->SavePrefsFile(false);
  MissionManager_c* missions = MissionManager_c::GetInstance();
  qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance();
  if (missions && statistics) {
    // The completion percentage is stored when the hub is left, and skipped if either manager is
    // missing.
    statistics->SetStatistic(kCompletionStatistic, missions->GetCompletionPercent());
  }
  HJMenuInterface::PlayInterfaceOutro();
}

// Each step checks its own data and returns alone, so a list that cannot be filled does not hold
// up the ones after it.
void HubInterface::PushAll() {
  PushMissions();
  PushStats();
  PushTickers();
  PushDossiers();
  PushCharChats();
  PushWarfare();
}

// Works in two stages. The mission objects are built only while the movie's array is empty; later
// calls keep them and refresh just their completed and available flags, finding each mission by
// the id stored in its object.
void HubInterface::PushMissions() {
  MissionManager_c* missions = MissionManager_c::GetInstance();
  qvl::FlowSystem_c* flow = qvl::FlowSystem_c::GetInstance();
  uikit::Value array = RootArray("m_Missions");
  if (!missions || !flow || !array.IsArray()) return;
  if (array.GetArraySize() == 0) {
    // Sized by the entries stored: a flow may lack the "INTRO" entry.
    unsigned stored = 0;
    const auto& entries = flow->GetMissions();
    for (int i = 0; i < entries.Count(); ++i) {
      const HJMission* mission = missionOfNode(entries[i]);
      if (!mission || entries[i]->GetIdHash() == kIntroMission) continue;
      uikit::Value object;
      if (!CreateObject(object, "qvl.Mission", nullptr, 0)) return;
      object.SetMember("id", uikit::Value(entries[i]->GetIdHash()));
      object.SetMember("code", uikit::Value(mission->GetMissionId()));
      object.SetMember("mapPlace", uikit::Value(mission->getNameHead().Data()));
      object.SetMember("mapMission", uikit::Value(mission->getNameTail().Data()));
      if (*mission->getLocalisedName())
        object.SetMember("missionName", uikit::Value(mission->getLocalisedName()));
      object.SetMember("location", uikit::Value(mission->location.Data()));
      // This is the position in the flow, not in the array. If the intro entry is at 0, the next
      // mission becomes element 0 but keeps button index 1.
      object.SetMember("buttonIndex", uikit::Value(i));
      array.SetElement(stored++, object);
    }
  }
  for (unsigned i = 0; i < array.GetArraySize(); ++i) {
    uikit::Value element, id;
    if (!array.GetElement(i, element) || !element.GetMember("id", id)) continue;
    const HJMission* mission = missions->GetMissionById(static_cast<std::uint32_t>(id.ToNumber()));
    // An id whose mission is no longer found reads as neither completed nor available.
    element.SetMember("completed", uikit::Value(mission && missions->IsMissionComplete(*mission)));
    element.SetMember("available", uikit::Value(mission && missions->IsMissionAvailable(*mission)));
  }
  Call("onMissionsUpdated");
  const HJMission* active = missions->GetActiveMission();
  const std::uint32_t remembered = missions->GetLastSeenMissionId();
  // If mission A is remembered and B is now active, each push makes the call until
  // NEW_MISSION_SEEN stores B. Without an active mission, only a remembered 0 does so.
  if ((active && remembered != active->GetMissionIdHash()) || (!active && remembered == 0)) {
    Call("onNewMissionCompleted");
  }
}

void HubInterface::PushMissionInfo(std::uint32_t missionId) {
  MissionManager_c* missions = MissionManager_c::GetInstance();
  const HJMission* mission = missions ? missions->GetMissionById(missionId) : nullptr;
  if (!mission) return;
  const std::string overview = localisedText(mission->mapOverviewId);
  std::string who, text;
  // An overview that is empty or has no bracketed speaker tag sends nothing, and the info shown
  // before stays.
  if (overview.empty() || !splitBracketedTag(overview, who, text)) return;
  uikit::Value info;
  // An object already on the root is reused and its members overwritten; a new one is made only
  // when there is none.
  if (!GetRoot().GetMember("m_MissionInfo", info) || !info.IsObjectLike()) {
    if (!CreateObject(info, "Object", nullptr, 0)) return;
    GetRoot().SetMember("m_MissionInfo", info);
  }
  info.SetMember("overviewWho", uikit::Value(who));
  info.SetMember("overviewText", uikit::Value(text));
  Call("onMissionInfoUpdated");
}

void HubInterface::PushStats() {
  MissionManager_c* missions = MissionManager_c::GetInstance();
  if (!missions || !GetMovie()) return;
  uikit::Value stats;
  if (!GetRoot().GetMember("m_Stats", stats) || !stats.IsObjectLike()) {
    if (!CreateObject(stats, "Object", nullptr, 0)) return;
    GetRoot().SetMember("m_Stats", stats);
  }
  stats.SetMember("percentageComplete",
                  uikit::Value(static_cast<double>(missions->GetCompletionPercent())));
  Call("onStatsUpdated");
}

void HubInterface::PushTickers() {
  MissionManager_c* missions = MissionManager_c::GetInstance();
  uikit::Value array = RootArray("m_Tickers");
  if (!missions || !array.IsArray()) return;
  const std::vector<std::string>& lines = missions->GetTickerLines();
  resize(array, lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    array.SetElement(static_cast<unsigned>(i), uikit::Value(lines[i]));
  Call("onTickersUpdated");
}

void HubInterface::PushDossiers() {
  MissionManager_c* missions = MissionManager_c::GetInstance();
  uikit::Value array = RootArray("m_Dossiers");
  if (!missions || !array.IsArray()) return;
  const DossierTable& table = missions->GetDossierTable();
  // Collected first because an unlocked id may have no entry. The array is then sized by what is
  // really shown and has no gaps.
  std::vector<const DossierEntry*> visible;
  for (std::size_t k = 0; k < table.unlockedIds.size(); ++k) {
    if (const DossierEntry* entry = table.unlockedDossier(static_cast<std::int64_t>(k)))
      visible.push_back(entry);
  }
  resize(array, visible.size());
  // The newest first.
  for (std::size_t k = 0; k < visible.size(); ++k) {
    uikit::Value object;
    if (!CreateObject(object, "Object", nullptr, 0)) return;
    object.SetMember("id", uikit::Value(visible[k]->id));
    object.SetMember("title", uikit::Value(table.getDossierTitle(*visible[k])));
    object.SetMember("unread", uikit::Value(table.isDossierUnread(visible[k]->id)));
    // Filled from the back: of three dossiers, k = 0 goes to element 2 and k = 2 to element 0.
    array.SetElement(static_cast<unsigned>(visible.size() - 1 - k), object);
  }
  Call("onDossiersUpdated");
}

void HubInterface::PushCharChats() {
  MissionManager_c* missions = MissionManager_c::GetInstance();
  uikit::Value array = RootArray("m_CharChats");
  if (!missions || !array.IsArray()) return;
  const std::vector<IMSequence*>& chats = missions->GetChatSequences();
  resize(array, chats.size());
  for (std::size_t i = 0; i < chats.size(); ++i) {
    // The speaker is taken from the first message. A missing or empty sequence still gets an
    // element, with an empty name, so that the indexes keep matching the ids FETCH_CHAR_CHAT
    // expects.
    const std::string who =
        chats[i] && !chats[i]->messages.empty() ? chats[i]->messages[0]->who : "";
    const char* name = getSpeakerNameTextId(who.c_str());
    uikit::Value object;
    if (!CreateObject(object, "Object", nullptr, 0)) return;
    object.SetMember("who", uikit::Value(who));
    object.SetMember("name", uikit::Value(name ? name : ""));
    object.SetMember("read", uikit::Value(false));
    array.SetElement(static_cast<unsigned>(i), object);
  }
  Call("onCharChatsUpdated");
}

void HubInterface::PushWarfare() {
  MissionManager_c* missions = MissionManager_c::GetInstance();
  uikit::Value array = RootArray("m_Warfare");
  if (!missions || !array.IsArray()) return;
  // The flow progress decides which items are listed, so the array can change in size from one
  // push to the next.
  const std::vector<const WarfareItem*> items =
      missions->GetWarfare().visibleWarfareItems(missions->GetFlowProgress());
  resize(array, items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    uikit::Value object;
    if (!CreateObject(object, "qvl.WarfareItem", nullptr, 0)) return;
    object.SetMember("location", uikit::Value(items[i]->location));
    object.SetMember("title",
                     uikit::Value(localisedText(static_cast<std::uint32_t>(items[i]->titleId))));
    array.SetElement(static_cast<unsigned>(i), object);
  }
  Call("onWarfareUpdated");
}

// The intro goes first: until its flag is set, the outro is not considered, even when the active
// mission ends the game.
void HubInterface::CheckCutscene() {
  MissionManager_c* missions = MissionManager_c::GetInstance();
  if (!missions) return;
  if (!missions->GetFlowProgress().IsFlagSet(kIntroSeenFlag)) {
    OpenCutscene("Intro");
    return;
  }
  const HJMission* active = missions->GetActiveMission();
  if (active && active->endGame) OpenCutscene("Outro");
}

void HubInterface::OpenCutscene(const char* name) {
  qvl::ScaleformSystem_c* ui = qvl::ScaleformSystem_c::GetInstance();
  if (m_cutscene != 0 || !ui) return;
  CutsceneInterface* cutscene = nullptr;
  const std::uint32_t handle = ui->CreateInterface(CutsceneInterface::kInterfaceName, &cutscene);
  // The name must be set before loading, since the movie path is built from it. On failure the
  // handle is released, m_cutscene stays 0 and the hub remains visible.
  if (!cutscene->SetCutscene(name) || !cutscene->Load(nullptr)) {
    ui->ReleaseHandle(handle);
    return;
  }
  m_cutscene = handle;
  cutscene->Show();
  cutscene->SetAcceptsInput(true);
  // Until this call the cutscene has no owner, and END_CUTSCENE has no effect.
  cutscene->SetOwner(this);
  // The layers hold the screen from here on.
  getInterfaceLayerManager()->SetLayer(handle, kLayer);
  ui->ReleaseHandle(handle);
  HideHub();
}

void HubInterface::CloseCutscene() {
  if (m_cutscene == 0) return;
  const std::uint32_t handle = m_cutscene;
  // Cleared before anything else, so a further call made while the screen is closing returns at
  // once.
  m_cutscene = 0;
  qvl::ScaleformSystem_c* ui = qvl::ScaleformSystem_c::GetInstance();
  qvl::QVLScaleformInterface_c* screen = ui ? ui->GetInterface(handle, false) : nullptr;
  if (!screen) return;
  // The link is cut before the screen is hidden and unloaded, so it cannot report its end to the
  // hub any more.
  static_cast<CutsceneInterface*>(screen)->SetOwner(nullptr);
  screen->Hide();
  screen->SetAcceptsInput(false);
  screen->RequestUnload();
  // Comes last because the layers may hold the final reference; the screen is not touched after
  // this.
  if (InterfaceLayerManager_c* layers = getInterfaceLayerManager()) layers->RemoveInterface(handle);
}

void HubInterface::OnCutsceneFinished(CutsceneInterface& cutscene) {
  // Both names are compared before CloseCutscene, which starts the unload; the cutscene is not
  // used after that.
  const bool intro = cutscene.GetCutscene() == "Intro";
  const bool outro = cutscene.GetCutscene() == "Outro";
  CloseCutscene();
  ShowHub();
  MissionManager_c* missions = MissionManager_c::GetInstance();
  // Set only when the intro reports its end. One closed early, as by OnDeactivated, is opened
  // again at the next check.
  if (intro && missions) missions->GetFlowProgress().SetFlag(kIntroSeenFlag);
  if (outro) {
    // The outro returns here with or without a step, so the welcome music does not follow it.
    if (campaignEndStep()) campaignEndStep()();
    return;
  }
  if (SoundManager_c* sound = SoundManager_c::GetInstance()) sound->PlayWelcomeMusic();
}

// Visibility and input change together here and in ShowHub; the input state also tells
// UPDATE_MISSIONS whether to look for a cutscene.
void HubInterface::HideHub() {
  Hide();
  SetAcceptsInput(false);
}

void HubInterface::ShowHub() {
  Show();
  SetAcceptsInput(true);
}

// Gives the existing array, or makes one and hangs it on the root. Without a movie, or when none
// can be made, the result is not an array, which is what the callers test.
uikit::Value HubInterface::RootArray(const char* name) {
  uikit::Value array;
  if (!GetMovie()) return array;
  if (GetRoot().GetMember(name, array) && array.IsArray()) return array;
  if (!CreateArray(array)) return uikit::Value();
  GetRoot().SetMember(name, array);
  return array;
}

// Adds the root prefix, so "onStatsUpdated" invokes "root.onStatsUpdated"; without a movie nothing
// happens.
void HubInterface::Call(const char* method) {
  if (uikit::Movie* movie = GetMovie()) movie->Invoke(std::string("root.") + method, nullptr, 0);
}

void HubInterface::Return(const uikit::Value& value) {
  if (uikit::Movie* movie = GetMovie()) movie->SetExternalInterfaceReturn(value);
}
