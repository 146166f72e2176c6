/*
 * Moves the preferences between one record in memory, the script variables bound to its fields,
 * and a compressed slot in the save store. A save serialises the record, the statistics and the
 * mission progress into one stream, packs it and waits for the store. A load only starts a job:
 * Step later sees that the state manager has reached kLoaded and unpacks, checks and applies the
 * bytes. The state manager decides what Step does next, and the two request members are reused, so
 * each is waited for before its next job. The console functions at the end are the scripts' way
 * in.
 */
#include "game/campaign/QVLHJSaveGame.h"

#include <cstdio>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/StringStream.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/online/SteamNetworkManager.h"
#include "engine/system/Engine.h"
#include "engine/system/Localisation.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/campaign/ConsoleRegistration.h"
#include "game/campaign/MissionManager.h"
#include "game/campaign/PrefsFile.h"
#include "game/campaign/SavePaths.h"
#include "game/campaign/SaveProblemMessages.h"
#include "game/campaign/StatReportSystem.h"
#include "game/campaign/StatisticsManager.h"
#include "game/encounter/SaveSlotCodec.h"
#include "game/match/VorskManager.h"
#include "game/ui/DialogManager.h"
#include "platform/os/DebugLog.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleVariables.h"

CONSOLE_FILE(Con::registerQVLHJSaveGame);

namespace {

// Without an engine this is false, so saving, loading and deleting are not held back by it.
bool engineQuitting() {
  const qvl::Engine_c* engine = qvl::Engine_c::GetInstance();
  return engine && engine->GetQuit();
}

void showSpinner(bool show) {
  if (DialogManager_c* dialogs = DialogManager_c::GetInstance()) dialogs->ShowSaveSpinner(show);
}

// Having a store is not enough: it must also report its storage as available. Step and
// ApplyLoadedPrefs use this to choose between saving and telling the player.
bool savingAvailable() {
  const qvl::SaveGame_c* store = qvl::SaveGame_c::GetInstance();
  return store && store->IsStorageAvailable();
}

// The profile of this user: the 64-bit online id as 16 hexadecimal digits.
std::string localProfileName() {
  // With no network manager, or a local user without a Steam id, the name falls through to
  // "Default", so such users share one profile name.
  if (const qvl::NetworkManager_c* network = qvl::NetworkManager_c::GetInstance()) {
    if (const auto id = network->GetLocalUserId().GetSteamId()) return qvl::formatSteamId(*id).c_str();
  }
  return "Default";
}

std::uint32_t languageInUse() {
  const qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance();
  return texts ? static_cast<std::uint32_t>(texts->GetLanguage()) : 0;
}

// The pref:: variable names of the bound fields.
template <typename T>
struct Binding_s {
  // A member pointer names a field without an object, so the tables below can be constant and both
  // bind and unbind loops can walk them. A record field without a row, such as displayWidth, gets
  // no script variable from these loops.
  const char* name;
  T PrefsRecord::*field;
};

const Binding_s<std::string> kStrings[] = {
    {"pref::StartupProject", &PrefsRecord::StartupProject},
    {"pref::t1colour", &PrefsRecord::t1colour},
    {"pref::t2colour", &PrefsRecord::t2colour},
    {"pref::speccolour", &PrefsRecord::speccolour},
    {"pref::friendCivColour", &PrefsRecord::friendCivColour},
    {"pref::enemyCivColour", &PrefsRecord::enemyCivColour},
    {"pref::defaultdarkStatus", &PrefsRecord::defaultdarkStatus},
    {"pref::level3darkStatus", &PrefsRecord::level3darkStatus},
    {"pref::darkStatus", &PrefsRecord::darkStatus},
    {"pref::ignoreGames", &PrefsRecord::ignoreGames},
    {"pref::cup::currentProfile", &PrefsRecord::currentProfile},
    {"pref::cup::profilesList", &PrefsRecord::profilesList},
    {"pref::altServerToUse", &PrefsRecord::altServerToUse},
    {"pref::hotseatP1", &PrefsRecord::hotseatP1},
    {"pref::hotseatP2", &PrefsRecord::hotseatP2},
    {"pref::loginUsername", &PrefsRecord::loginUsername},
    {"pref::loginPw", &PrefsRecord::loginPw},
    {"pref::Audio::driver", &PrefsRecord::audioDriver},
    {"pref::Master0", &PrefsRecord::master0},
    {"pref::Server::Name", &PrefsRecord::serverName},
    {"pref::Player::Name", &PrefsRecord::playerName},
    {"pref::Video::screenShotFormat", &PrefsRecord::screenShotFormat},
    {"pref::saveIMString", &PrefsRecord::saveIMString},
};

// One table per value type, because a Binding_s fixes the type of its field. A row added here is
// bound and unbound without further code, but the file layout is separate and has to be extended
// on its own.
const Binding_s<bool> kBools[] = {
    {"pref::waypointMoveColCheck", &PrefsRecord::waypointMoveColCheck},
    {"pref::savePassword", &PrefsRecord::savePassword},
    {"pref::tooltipsDisabled", &PrefsRecord::tooltipsDisabled},
    {"pref::haventLoggedInBefore", &PrefsRecord::haventLoggedInBefore},
    {"pref::midSaveEnabled", &PrefsRecord::midSaveEnabled},
    {"pref::useAIProcess", &PrefsRecord::useAIProcess},
    {"pref::haventShownIGCWarning", &PrefsRecord::haventShownIGCWarning},
    {"pref::Audio::forceMaxDistanceUpdate", &PrefsRecord::forceMaxDistanceUpdate},
    {"pref::Audio::environmentEnabled", &PrefsRecord::environmentEnabled},
    {"pref::Video::fullScreen", &PrefsRecord::fullScreen},
    {"pref::saveHasSave", &PrefsRecord::saveHasSave},
    {"pref::saveKartFriendlyDied", &PrefsRecord::saveKartFriendlyDied},
    {"pref::saveKartenemyDied", &PrefsRecord::saveKartenemyDied},
};

const Binding_s<std::int32_t> kInts[] = {
    {"pref::altServerPortToUse", &PrefsRecord::altServerPortToUse},
    {"pref::Net::Port", &PrefsRecord::netPort},
    {"pref::Net::RegionMask", &PrefsRecord::netRegionMask},
    {"pref::Net::iNet_EULA_Accepted_Hash", &PrefsRecord::eulaAcceptedHash},
    {"pref::Server::port", &PrefsRecord::serverPort},
    {"pref::Server::MaxPlayers", &PrefsRecord::serverMaxPlayers},
    {"pref::Server::RegionMask", &PrefsRecord::serverRegionMask},
    {"pref::saveTurn", &PrefsRecord::saveTurn},
    {"pref::saveKartboxesCollected1", &PrefsRecord::saveKartboxesCollected1},
    {"pref::saveKartboxesCollected2", &PrefsRecord::saveKartboxesCollected2},
    {"pref::saveKartescapedScore1", &PrefsRecord::saveKartescapedScore1},
    {"pref::saveKartescapedScore2", &PrefsRecord::saveKartescapedScore2},
    {"pref::saveKartboxesKilled", &PrefsRecord::saveKartboxesKilled},
    {"pref::saveKartMinIMStage", &PrefsRecord::saveKartMinIMStage},
    {"pref::saveKartcurrentIdSeed", &PrefsRecord::saveKartcurrentIdSeed},
};

const Binding_s<float> kFloats[] = {
    {"pref::Audio::masterVolume", &PrefsRecord::masterVolume},
    {"pref::Audio::sfxVolume", &PrefsRecord::sfxVolume},
    {"pref::Audio::musicVolume", &PrefsRecord::musicVolume},
    {"pref::Audio::menumusicVolume", &PrefsRecord::menumusicVolume},
};

// Builds the name of one numbered slot: "savedNames" and 7 give "pref::skirmish::savedNames7". The
// longest in use, savedSettings with slot 63, takes 31 characters and fits the buffer; snprintf
// would cut a longer one.
std::string slotVariable(const char* stem, int slot) {
  char name[64];
  std::snprintf(name, sizeof name, "pref::skirmish::%s%d", stem, slot);
  return name;
}

// A group the audio device does not know is skipped, leaving the other volumes to be set as usual.
void setGroupVolume(qvl::AudioDevice_c* audio, const char* name, float volume) {
  if (auto group = audio->FindGroup(name)) group->SetVolume(volume);
}

}  // namespace

// Binding ends in ResetToDefaults, so constructing this object also resets the progress of a
// mission manager that already exists.
QVLHJSaveGame_c::QVLHJSaveGame_c() {
  BindPrefVariables();
}

// The order matters. A load under way is carried through first, then both jobs are waited for
// because their requests are members of this object. The variables are unbound last, before the
// record they point into is destroyed.
QVLHJSaveGame_c::~QVLHJSaveGame_c() {
  FinishPendingStep();
  m_writeRequest.m_jobCounter.Wait();
  m_loadRequest.m_jobCounter.Wait();
  UnbindPrefVariables();
}

// Hands the console the addresses of fields inside m_record. Later changes must therefore assign
// into m_record, as ResetToDefaults and ApplyFileBytes do: assignment keeps the addresses, while a
// record held elsewhere and swapped in by pointer would leave the variables behind.
void QVLHJSaveGame_c::BindPrefVariables() {
  for (const auto& b : kStrings) Con::addVariable(b.name, &(m_record.*b.field));
  for (const auto& b : kBools) Con::addVariable(b.name, &(m_record.*b.field));
  for (const auto& b : kInts) Con::addVariable(b.name, &(m_record.*b.field));
  for (const auto& b : kFloats) Con::addVariable(b.name, &(m_record.*b.field));
  for (int i = 0; i < PrefsRecord::kSkirmishSlots; ++i) {
    Con::addVariable(slotVariable("savedNames", i), &m_record.savedNames[i]);
    Con::addVariable(slotVariable("savedSettings", i), &m_record.savedSettings[i]);
  }
  ResetToDefaults();
}

// Mirrors BindPrefVariables name by name; a variable bound there but left out here would keep
// pointing into a destroyed record.
void QVLHJSaveGame_c::UnbindPrefVariables() {
  for (const auto& b : kStrings) Con::removeVariable(b.name);
  for (const auto& b : kBools) Con::removeVariable(b.name);
  for (const auto& b : kInts) Con::removeVariable(b.name);
  for (const auto& b : kFloats) Con::removeVariable(b.name);
  for (int i = 0; i < PrefsRecord::kSkirmishSlots; ++i) {
    Con::removeVariable(slotVariable("savedNames", i));
    Con::removeVariable(slotVariable("savedSettings", i));
  }
}

// Takes the profile name from the online id again, so a name set by LoadPrefsFile is lost unless
// the caller keeps it. Mission progress and the completed list go back too, but statistics do not:
// ApplyFileBytes resets those itself. Nothing is saved.
void QVLHJSaveGame_c::ResetToDefaults() {
  m_profileName = localProfileName();
  m_record = PrefsRecord::defaults(m_profileName, kDesktopWidth, kDesktopHeight, languageInUse());
  if (MissionManager_c* missions = MissionManager_c::GetInstance()) {
    missions->ResetProgress(true);
    missions->ClearCompletedList();
  }
}

// Identifies the slot by file name and profile. A null profile means the record's currentProfile,
// which scripts can change through its variable, and not m_profileName.
qvl::SaveGameDesc_c QVLHJSaveGame_c::PrefsDescriptor(const char* profile) const {
  qvl::SaveGameDesc_c descriptor;
  descriptor.m_texts[0] = qvl::String_c(kFileName);
  // The profile names a store file: escaped so it stays inside the folder.
  descriptor.m_texts[1] =
      qvl::String_c(escapeSaveName(profile ? profile : m_record.currentProfile.c_str()).c_str());
  return descriptor;
}

// Every part is appended to the same stream, so the order of the calls is the file layout. A
// missing manager still has its block written in empty form, since the parts behind it are found
// by reading past it.
bool QVLHJSaveGame_c::SerialisePrefs(qvl::StringStream_c& out) {
  qvl::BinaryWriter_c writer(&out, qvl::kLittleEndian);
  if (!writePrefsRecord(writer, m_record)) return false;
  qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance();
  if (statistics) {
    if (!statistics->WriteValues(&out)) return false;
  } else {
    // A count of 0 stands for a statistics block without values.
    writer.WriteU32(0);
  }
  MissionManager_c* missions = MissionManager_c::GetInstance();
  if (missions) {
    if (!missions->WriteProgress(&out)) return false;
  } else {
    // Stands in for WriteProgress: an empty flow, the progress version, a false flag and four zero
    // words. It has to change together with the layout that ReadProgress expects.
    qvl::FlowProgress_c empty;
    if (!empty.Save(&out)) return false;
    writer.WriteU32(MissionManager_c::kProgressVersion);
    writer.WriteBool(false);
    for (int i = 0; i < 4; ++i) writer.WriteU32(0);
  }
  const qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance();
  writer.WriteU32(graphics ? static_cast<std::uint32_t>(graphics->GetScreenWidth()) : 0);
  // Covers the words written directly here; the blocks written by the managers have been checked
  // one by one above.
  return writer.IsOk();
}

// Blocks until the store is done, so a caller may rely on the attempt being over on return.
// Nothing is saved while the engine quits or during a mission replay.
void QVLHJSaveGame_c::SavePrefsFile(bool initialSave) {
  if (engineQuitting()) return;
  const VorskManager* manager = VorskManager::getInstance();
  if (manager && manager->missionReplay) return;
  // m_writeRequest is reused for every save, so an earlier job must have let go of it first.
  m_writeRequest.m_jobCounter.Wait();
  m_stateManager.m_initialSave = initialSave;
  m_stateManager.SetState(SaveStateManager_c::kSaving);
  ReadPrefVariables();
  qvl::StringStream_c bytes;
  std::vector<std::uint8_t> slot;
  qvl::SaveGame_c* store = qvl::SaveGame_c::GetInstance();
  // Packing is skipped when serialising fails, so a partly written stream never reaches the store.
  const bool packed = SerialisePrefs(bytes) &&
                      packSaveSlot(bytes.GetData(), static_cast<std::size_t>(bytes.GetSize()), slot);
  if (!store || !packed) {
    os::debugLogLine("%s: not saved (%s)", kFileName, store ? "could not be packed" : "no store");
    // The state was set to kSaving above, and no job will call back on this path, so the failure
    // is reported to the state manager directly.
    m_stateManager.OnSaveFinished(eSaveGameErrorCodeNotOK);
    return;
  }
  showSpinner(true);
  store->SaveAsync(PrefsDescriptor(), slot.data(), static_cast<std::int32_t>(slot.size()),
                   &QVLHJSaveGame_c::OnSaveFinished, m_writeRequest);
  // Also keeps the local slot buffer alive for as long as the job may read it.
  m_writeRequest.m_jobCounter.Wait();
}

// A static callback gets no object, so it looks up the instance and does nothing if there is none.
void QVLHJSaveGame_c::OnSaveFinished(qvl::SaveGameRequest_c* request) {
  QVLHJSaveGame_c* prefs = GetInstance();
  if (!prefs) return;
  prefs->m_stateManager.OnSaveFinished(request->m_result);
  if (StatReportSystem_c* reporter = StatReportSystem_c::GetInstance())
    reporter->ClearStatisticsChanged();
  showSpinner(false);
}

// Starts the load and returns; the record still holds its old values until Step applies the
// result. A given profile also becomes the name the file's own currentProfile is compared with.
void QVLHJSaveGame_c::LoadPrefsFile(const char* profile) {
  if (engineQuitting()) return;
  if (profile) m_profileName = profile;
  // An earlier load is applied before its request and buffer are used again.
  FinishPendingStep();
  qvl::SaveGame_c* store = qvl::SaveGame_c::GetInstance();
  if (!store) {
    m_stateManager.OnLoadFinished(eSaveGameErrorCodeNotOK);
    return;
  }
  showSpinner(true);
  m_loadRequest.m_jobCounter.Wait();
  m_stateManager.SetState(SaveStateManager_c::kLoading);
  store->LoadAsync(PrefsDescriptor(profile), &QVLHJSaveGame_c::OnLoadFinished, m_loadRequest);
}

// Records just the result. The bytes stay in m_loadRequest until ApplyLoadedPrefs takes them.
void QVLHJSaveGame_c::OnLoadFinished(qvl::SaveGameRequest_c* request) {
  QVLHJSaveGame_c* prefs = GetInstance();
  if (!prefs) return;
  prefs->m_stateManager.OnLoadFinished(request->m_result);
  showSpinner(false);
}

void QVLHJSaveGame_c::DeletePrefsFile() {
  if (engineQuitting()) return;
  if (qvl::SaveGame_c* store = qvl::SaveGame_c::GetInstance()) store->Remove(PrefsDescriptor());
}

// Turns the finished request into live preferences. The state ends as kIdle when the bytes were
// accepted and as kLoadFailed when they were refused; a refused file leaves the record as it was.
void QVLHJSaveGame_c::ApplyLoadedPrefs() {
  m_loadRequest.m_jobCounter.Wait();
  // The flag limits this warning to one showing per object, however many loads follow.
  if (!savingAvailable() && !m_shownNoSaveWarning) {
    askSaveProblem(8);
    m_shownNoSaveWarning = true;
  }
  if (m_loadRequest.m_result != qvl::SAVEGAME_OK) {
    showSpinner(false);
    return;
  }
  std::vector<std::uint8_t> inflated;
  const bool unpacked = unpackSaveSlot(m_loadRequest.m_data,
                                       static_cast<std::size_t>(m_loadRequest.m_length), inflated);
  // The packed bytes are finished with once unpackSaveSlot has run; inflated holds the unpacked
  // ones separately.
  m_loadRequest.ResetBuffer();
  // Logged when unpacking or the copy into the stream fails. ApplyFileBytes replaces it with a
  // more exact reason.
  std::string error = "the compressed data is damaged or its size is wrong";
  qvl::StringStream_c bytes;
  // Zero unpacked bytes skip the Write and go on to ApplyFileBytes, which refuses them as data cut
  // short.
  if (unpacked && (inflated.empty() ||
                   bytes.Write(inflated.data(), static_cast<std::int32_t>(inflated.size())) ==
                       static_cast<std::int32_t>(inflated.size()))) {
    if (ApplyFileBytes(bytes, error)) {
      m_stateManager.SetState(SaveStateManager_c::kIdle);
      showSpinner(false);
      return;
    }
  }
  os::debugLogLine("%s: refused: %s", kFileName, error.c_str());
  m_stateManager.SetState(SaveStateManager_c::kLoadFailed);
  showSpinner(false);
}

bool QVLHJSaveGame_c::ApplyFileBytes(qvl::StringStream_c& bytes, std::string& error) {
  // Writing left the position at the end of the stream, so reading has to go back to the start.
  bytes.Seek(0, qvl::Stream_c::kSeekStart);
  qvl::BinaryReader_c reader(&bytes, qvl::kLittleEndian);
  // Reading goes into a copy, because a refused file may have filled part of it. The copy starts
  // from the current record, so values an older version lacks keep what they have now.
  PrefsRecord staging = m_record;
  PrefsFileBlocks blocks;
  if (!readPrefsRecord(reader, staging, blocks, error)) return false;
  qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance();
  if (staging.currentProfile != m_profileName) {
    // Another profile's file: none of it is used, its statistics included.
    os::debugLogLine("%s: of profile \"%s\", not \"%s\": defaults used", kFileName,
                     staging.currentProfile.c_str(), m_profileName.c_str());
    // ResetToDefaults overwrites m_profileName with the local user's name, so the requested one is
    // kept and put back.
    const std::string profile = m_profileName;
    ResetToDefaults();
    m_profileName = profile;
    if (statistics) statistics->ResetValues();
    // Set for a foreign file as well, so ApplyDisplayAndLanguage will then apply the default
    // display values.
    m_fileApplied = true;
    return true;
  }
  m_record = staging;
  m_fileApplied = true;
  ApplyVolumesAndColours();
  WritePrefVariables();
  // A version 7 file, for example, has no statistics block: its length is 0 and the statistics in
  // memory stay as they are.
  if (statistics && blocks.statisticsLength > 0) {
    bytes.Seek(blocks.statisticsOffset, qvl::Stream_c::kSeekStart);
    statistics->ReadValues(&bytes);
  }
  if (MissionManager_c* missions = MissionManager_c::GetInstance()) {
    // Seeks to the recorded offset, so progress is found even when the statistics were skipped or
    // not read to their end.
    bytes.Seek(blocks.progressOffset, qvl::Stream_c::kSeekStart);
    missions->ReadProgress(&bytes);
  }
  return true;
}

// Passes on the values that other systems hold copies of. Of the four volumes, masterVolume is not
// applied here.
void QVLHJSaveGame_c::ApplyVolumesAndColours() {
  if (qvl::AudioDevice_c* audio = qvl::AudioDevice_c::GetInstance()) {
    setGroupVolume(audio, "GAME MUSIC", m_record.musicVolume);
    setGroupVolume(audio, "MENU MUSIC", m_record.menumusicVolume);
    setGroupVolume(audio, "SFX", m_record.sfxVolume);
  }
  if (VorskManager* manager = VorskManager::getInstance()) {
    const auto& c1 = m_record.team1Colour;
    const auto& c2 = m_record.team2Colour;
    manager->setSideColour(1, Colour4{c1[0], c1[1], c1[2], c1[3]});
    manager->setSideColour(2, Colour4{c2[0], c2[1], c2[2], c2[3]});
  }
}

// Has two halves: first the action the state manager asks for, then a look at the state as it
// stands after that action. A load that has finished is applied here, and not in its callback.
void QVLHJSaveGame_c::Step() {
  if (!m_stateManager.NeedsUpdate()) return;
  switch (m_stateManager.Update()) {
    case SaveStateManager_c::kDeleteThenSave:
      DeletePrefsFile();
      SavePrefsFile(m_stateManager.m_initialSave);
      break;
    case SaveStateManager_c::kSave:
      SavePrefsFile(m_stateManager.m_initialSave);
      break;
    case SaveStateManager_c::kLoad:
      LoadPrefsFile(nullptr);
      break;
    default:
      break;
  }
  if (m_stateManager.GetState() == SaveStateManager_c::kLoaded) {
    ApplyLoadedPrefs();
  } else if (m_stateManager.GetState() == SaveStateManager_c::kNoData) {
    // No file exists for this profile yet, so the current record is written as the first one;
    // without storage the player is told instead.
    if (savingAvailable()) {
      SavePrefsFile(true);
    } else {
      askSaveProblem(8);
    }
  }
}

// Acts in the kLoading state alone. After the wait the callback's result is in, and Step can apply
// it at once.
void QVLHJSaveGame_c::FinishPendingStep() {
  if (m_stateManager.GetState() != SaveStateManager_c::kLoading) return;
  m_loadRequest.m_jobCounter.Wait();
  Step();
}

void QVLHJSaveGame_c::ApplyDisplayAndLanguage() {
  qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance();
  qvl::ScaleformSystem_c* ui = qvl::ScaleformSystem_c::GetInstance();
  const int language = static_cast<int>(m_record.language);
  // The order of the tests matters: SetLanguage runs only for a different language, and the fonts
  // change only after it succeeded.
  if (texts && language != texts->GetLanguage() && texts->SetLanguage(language) && ui)
    ui->SelectFontConfig(language);
  // Without a saved file the start-up display mode stays as it is.
  qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance();
  if (!graphics || !m_fileApplied) return;
  graphics->SetFullScreenMode(static_cast<int>(m_record.displayWidth),
                              static_cast<int>(m_record.displayHeight),
                              static_cast<int>(m_record.displayRefreshRate), true);
  // A toggle reverses the current mode, so it must run only when that differs from the saved
  // choice.
  if (graphics->IsFullScreen() != m_record.fullScreen) graphics->ToggleFullScreen();
}

CONSOLE_FUNCTION(savegame_Save, void, 1, 1, "") {
  // Only a save the save-state machine deferred is carried out.
  const VorskManager* manager = VorskManager::getInstance();
  QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance();
  if (prefs && manager && manager->deferredSaveFlag) prefs->SavePrefsFile(false);
}

CONSOLE_FUNCTION(savegame_Load, void, 1, 1, "") {
  // Returns before the values have arrived; savegame_IsBusy tells when they have.
  if (QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance()) prefs->LoadPrefsFile(nullptr);
}

// What leaving a match does: the preferences are saved when a statistic
// changed since the last save (a mission's start counts one, so its result
// and progress are kept with it).
CONSOLE_FUNCTION(savegame_SaveIfChanged, void, 1, 1, "") {
  QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance();
  const StatReportSystem_c* reporter = getStatReportSystem();
  // The flag is cleared by OnSaveFinished, so a second call without a new change saves nothing.
  if (prefs && reporter && reporter->GetStatisticsChanged()) prefs->SavePrefsFile(false);
}

// A campaign mission saved in the middle: the scripts have set the
// pref::save fields, and the preferences are saved with them at once.
CONSOLE_FUNCTION(savegame_SaveMissionTurn, void, 1, 1, "") {
  if (QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance()) prefs->SavePrefsFile(false);
}

// The mission saved in the middle is gone (played to its end): the
// pref::save fields are cleared, to be saved with the next save.
CONSOLE_FUNCTION(savegame_ClearSavedMission, void, 1, 1, "") {
  if (QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance()) prefs->ClearSavedIMString();
}

// True while a load or save of the preferences has not been carried through:
// a script that loaded them waits for this before it reads them.
CONSOLE_FUNCTION(savegame_IsBusy, bool, 1, 1, "") {
  const QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance();
  const qvl::SaveGame_c* store = qvl::SaveGame_c::GetInstance();
  // The store covers a job still running; NeedsStep covers a result that has arrived but is not
  // applied yet.
  return (store && store->IsBusy()) || (prefs && prefs->NeedsStep());
}

CONSOLE_FUNCTION(savegame_Reset, void, 1, 1, "") {
  // Changes memory only: the file keeps its old values until the next save.
  if (QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance()) prefs->ResetToDefaults();
}
