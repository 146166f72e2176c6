// QVLHJSaveGame_c: the preferences store. It keeps the saved preferences the
// game loop reads; no preferences file is read or written yet.
#pragma once

#include <string>

#include "engine/core/memory/Singleton.h"
#include "game/match/MatchPresets.h"

class QVLHJSaveGame_c : public qvl::TSingleton_c<QVLHJSaveGame_c> {
 public:
  static QVLHJSaveGame_c* GetInstance() { return Instance(); }

  void Init() {}
  void FinishPendingStep() {}
  void ReadPrefVariables() {}
  // The per-pass save step.
  void UpdateSave() {}
  void SavePrefsFile(int mode);
  // Applies the saved language choice; -1 when none was saved.
  int GetLanguageChoice() const { return -1; }

  bool GetGamepadControls() const { return m_gamepadControls; }
  void SetGamepadControls(bool on) { m_gamepadControls = on; }
  // Whose voices are played.
  enum VoiceSetting_e { kVoiceEveryone = 0, kVoiceFriendsOnly = 1, kVoiceNobody = 2 };
  int GetVoiceSetting() const { return kVoiceEveryone; }
  bool GetDisplayModeFlag() const { return m_displayModeFlag; }
  void SetDisplayModeFlag(bool flag) { m_displayModeFlag = flag; }
  int GetSaveCount() const { return m_saves; }
  // The current profile, "$pref::cup::currentProfile".
  std::string ReadCurrentProfile() const;
  // Set once the game list has merged a server list for the profile: the
  // first merge announces nothing.
  bool GetGameListMerged() const { return m_gameListMerged; }
  void SetGameListMerged(bool merged) { m_gameListMerged = merged; }
  // The saved squad and level presets, once any pending load has finished.
  MatchPresets& GetMatchPresets() {
    FinishPendingStep();
    return m_matchPresets;
  }

 private:
  friend class qvl::TSingleton_c<QVLHJSaveGame_c>;
  QVLHJSaveGame_c() = default;

  bool m_gamepadControls = false;
  bool m_displayModeFlag = false;
  int m_saves = 0;
  bool m_gameListMerged = false;
  MatchPresets m_matchPresets;
};
