// QVLHJSaveGame_c: the player's preferences and campaign progress, kept in
// one file "HJSGPrefs.sav" of the save-game store under the current
// profile (PrefsFile describes the layout). The record's fields are bound
// to the scripts' pref:: variables, so a script and the program read one
// value. Loads run on the store's job worker; the main loop's Step applies
// them and follows the save-state machine through its questions.
#pragma once

#include <string>

#include "engine/core/memory/Singleton.h"
#include "engine/files/SaveGame.h"
#include "game/campaign/PrefsRecord.h"
#include "game/campaign/SaveStateManager.h"

namespace qvl {
class StringStream_c;
}

class QVLHJSaveGame_c : public qvl::TSingleton_c<QVLHJSaveGame_c> {
 public:
  static constexpr const char* kFileName = "HJSGPrefs.sav";
  // The desktop mode the record's display defaults to.
  static constexpr std::uint32_t kDesktopWidth = 1920;
  static constexpr std::uint32_t kDesktopHeight = 1080;

  static QVLHJSaveGame_c* GetInstance() { return Instance(); }

  // The record, once any pending load has been applied.
  PrefsRecord& Prefs() {
    FinishPendingStep();
    return m_record;
  }

  // Binds every pref:: variable to its field, then ResetToDefaults.
  void BindPrefVariables();
  // The defaults, the profile from the online user id ("Default" without
  // one), both preset lists empty, and the mission progress reset with its
  // completed list emptied.
  void ResetToDefaults();
  // Bound variables share their field's value: these only complete a
  // pending load first, so a reader sees what the file held.
  void ReadPrefVariables() { FinishPendingStep(); }
  void WritePrefVariables() {}
  // The current profile, "$pref::cup::currentProfile".
  std::string ReadCurrentProfile() const { return m_record.currentProfile; }
  // Set once the game list has merged a server list: the first merge
  // announces nothing. Kept in the preferences.
  bool GetGameListMerged() const { return m_record.gameListMerged; }
  void SetGameListMerged(bool merged) { m_record.gameListMerged = merged; }
  void ClearSavedIMString() { m_record.clearSavedIMString(); }

  // Writes the whole file and waits until the store has; nothing while the
  // engine quits or a completed mission is replayed.
  void SavePrefsFile(bool initialSave);
  // Starts loading the file of the profile (null: the current one).
  void LoadPrefsFile(const char* profile);
  void DeletePrefsFile();
  // Reads the loaded file into a staging record and applies it only when
  // it is whole and of this profile; a file of another profile gives the
  // defaults and the initial statistics. A damaged file fails the load
  // (the save-state questions follow) and changes nothing.
  void ApplyLoadedPrefs();
  // Once a frame: carries out what the save-state machine asks.
  void Step();
  // Waits for a running load and applies it.
  void FinishPendingStep();
  bool NeedsStep() const { return m_stateManager.NeedsUpdate(); }

  // At start-up once the scripts run: the saved language, and the saved
  // display mode when a file was applied.
  void ApplyDisplayAndLanguage();

  // The store descriptor of the current profile's file.
  qvl::SaveGameDesc_c PrefsDescriptor(const char* profile = nullptr) const;
  const std::string& ProfileName() const { return m_profileName; }
  SaveStateManager_c& StateManager() { return m_stateManager; }

  // The whole file as written, before compression.
  bool SerialisePrefs(qvl::StringStream_c& out);

 private:
  friend class qvl::TSingleton_c<QVLHJSaveGame_c>;
  QVLHJSaveGame_c();
  ~QVLHJSaveGame_c();

  static void OnSaveFinished(qvl::SaveGameRequest_c* request);
  static void OnLoadFinished(qvl::SaveGameRequest_c* request);
  // Reads the inflated file; false with the reason when it is refused.
  bool ApplyFileBytes(qvl::StringStream_c& bytes, std::string& error);
  void ApplyVolumesAndColours();
  void UnbindPrefVariables();

  PrefsRecord m_record;
  SaveStateManager_c m_stateManager{"QVLHJSaveGame_c :: m_stateManager"};
  bool m_shownNoSaveWarning = false;
  // A file has been applied since start-up.
  bool m_fileApplied = false;
  std::string m_profileName = "Default";
  qvl::SaveGameRequest_c m_writeRequest;
  qvl::SaveGameRequest_c m_loadRequest;
};
