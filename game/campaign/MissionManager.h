// MissionManager_c: the player's campaign progress against the missions of
// "Missions/missions.xml": the flow progress (a byte of bits per mission and
// the history of finished missions) with the current mission and its result,
// the message-sequence state, the dossiers, the warfare items, the data of
// the mission screen and the missions completed in order. It loads each
// mission's text table and messages while the mission is current, and keeps
// the mission statistics.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/memory/Singleton.h"
#include "engine/system/FlowProgress.h"
#include "game/campaign/DossierTable.h"
#include "game/campaign/HJMission.h"
#include "game/campaign/IMState.h"
#include "game/campaign/WarfareList.h"

class IMSequence;

namespace qvl {
class Stream_c;
}

class MissionManager_c : public qvl::TSingleton_c<MissionManager_c> {
 public:
  static MissionManager_c* GetInstance() { return Instance(); }
  // Makes the one instance and loads the campaign data.
  static MissionManager_c* Create();

  // The version the progress block is written in.
  static constexpr std::uint32_t kProgressVersion = 6;
  static constexpr const char* kFolder = "Missions";

  // The progress bits of a mission besides complete (1) and playing (2):
  // the best medal 1, 2 or 3 of campaign play, then of any play.
  static constexpr std::uint8_t kCampaignMedalBits[3] = {4, 8, 16};
  static constexpr std::uint8_t kAnyPlayMedalBits[3] = {32, 64, 128};

  // What the front end does when a mission becomes current.
  using MissionStartedHook_t = void (*)(HJMission& mission);
  void SetMissionStartedHook(MissionStartedHook_t hook) { m_missionStartedHook = hook; }

  // Reads "dossiers.xml", the flags and missions of the flow system (each
  // mission an HJMission), "warfare.xml" and its text table, all from the
  // folder. A missing file leaves its part empty.
  void LoadData();

  // The mission's playing bit follows it; the result and the sequence state
  // start over. A mission set runs the hook.
  void SetCurrentMission(HJMission* mission);
  void ClearCurrentMission();
  void RestartCurrentMission();
  HJMission* GetCurrentMission() const { return m_currentMission.get(); }
  std::uint32_t GetCurrentMissionId() const { return m_currentMissionId; }

  // Loads the current mission's text table and messages unless they are
  // loaded; unloads the data of any other mission first.
  void ActivateCurrentMission();
  void UnloadMissionData();
  HJMission* GetLoadedMission() const { return m_loadedMission.get(); }

  // The focus mission's chats, tickers and outro (the focus is the last
  // finished mission, or "INTRO"), and the dossiers of the finished
  // missions, newest first, then "INTRO"'s.
  void LoadMissionScreenData();
  void LoadIntro(std::uint32_t missionIdHash);
  void FreeMissionScreenData();

  // Outside a replay sets the complete bit to `complete` and notes the
  // mission as completed; then the medal's bits (a replay sets only the
  // any-play one); the playing bit goes.
  void SetMissionComplete(HJMission& mission, bool complete, std::int32_t medal, bool replay);
  bool IsMissionComplete(const HJMission& mission) const;
  bool IsMissionAvailable(const HJMission& mission);
  // 3, 2, 1 or 0: the best medal of campaign play, or of any play.
  std::int32_t GetMedal(const HJMission& mission, bool anyPlay) const;

  HJMission* GetActiveMission() const;
  HJMission* GetCurrentMissionNode() const { return GetMissionById(m_currentMissionId); }
  HJMission* GetMissionById(std::uint32_t missionIdHash) const;
  HJMission* GetMissionByIdText(const char* missionId) const;
  // The mission to go straight on to after the last finished one: none when
  // that mission has an outro; otherwise the first available mission whose
  // only condition is its completion.
  HJMission* FindNextMission() const;
  bool HasFewAvailableMissions();
  bool HasProgress() const;
  float GetCompletionPercent() const { return m_completionPercent; }

  // Clears the progress (the any-play medals stay) and unlocks "INTRO"'s
  // dossiers; with clearSavedMission the preferences also lose their
  // mid-mission save.
  void ResetProgress(bool clearSavedMission);
  void ClearCompletedList() { m_completedMissionIds.clear(); }

  // The progress block of the preferences file, little-endian: the flow
  // progress, uint32 version, bool gameEnded, uint32 lastSeenMissionId,
  // the unlocked and read dossier ids (uint8 count, that many uint8 each),
  // the message-sequence state (uint32 count of played flags, that many
  // bools; uint32 count of events, that many uint32 hashes), uint32 count
  // of completed missions and their id hashes.
  bool WriteProgress(qvl::Stream_c* stream) const;
  // Resets the progress (keeping the mid-mission save), then reads a block
  // of any version up to 6; items of later versions stay empty. False when
  // the block is cut short, holds more than its bytes can, or the flow
  // progress is refused: what was read before the fault stays. A mission
  // left playing alone becomes the current one.
  bool ReadProgress(qvl::Stream_c* stream);

  // Frees the screen and mission data and takes every mission out of the
  // script engine; when the game exits.
  void UnregisterMissionObjects();

  // The statistic of a mission's column: 0 times started, 1 won, 2 lost,
  // 3 quit. 0 for a mission without a row or another column.
  static std::uint32_t getMissionStatHash(std::uint32_t missionIdHash, std::int32_t column);

  // Adds 1 to the missions started and to the mission's times started.
  static void CountMissionStart(const HJMission& mission);

  // The current mission's unit tweaks (none without a mission).
  const std::vector<HJMission::Tweak_s>& GetUnitDelays() const;
  // 0 none, 1 lost, 2 won.
  std::int32_t GetMissionResult() const { return m_missionResult; }
  void SetMissionResult(std::int32_t result) { m_missionResult = result; }
  // The result of the current mission (2 won, 1 lost), counted once in its
  // times won or lost.
  void RecordMissionResult(bool won);

  bool GetGameEnded() const { return m_gameEnded; }
  void SetGameEnded(bool ended) { m_gameEnded = ended; }
  // 0 when none was remembered (readers take it as "INTRO").
  std::uint32_t GetLastSeenMissionId() const { return m_lastSeenMissionId; }
  void SetLastSeenMissionId(std::uint32_t id) { m_lastSeenMissionId = id; }
  const std::vector<std::uint32_t>& GetCompletedMissionIds() const {
    return m_completedMissionIds;
  }
  qvl::FlowProgress_c& GetFlowProgress() { return m_progress; }
  const qvl::FlowProgress_c& GetFlowProgress() const { return m_progress; }
  IMState& GetIMState() { return m_imState; }
  DossierTable& GetDossierTable() { return m_dossierTable; }
  WarfareList& GetWarfare() { return m_warfare; }
  const std::string& GetIMFolder() const { return m_imFolder; }

  const std::vector<IMSequence*>& GetChatSequences() const { return m_chatSequences; }
  const std::vector<const DossierEntry*>& GetShownDossiers() const { return m_shownDossiers; }
  const std::vector<std::string>& GetTickerLines() const { return m_tickerLines; }
  IMSequence* GetOutroSequence() const { return m_outroSequence; }
  IMSequence* GetIntroSequence() const { return m_introSequence; }

 private:
  friend class qvl::TSingleton_c<MissionManager_c>;
  MissionManager_c() = default;
  ~MissionManager_c();

  void ChangeCurrentMission(HJMission* mission);
  void UpdateCompletionPercent();

  qvl::FlowProgress_c m_progress;
  SimObjectPtr<HJMission> m_currentMission;
  bool m_gameEnded = false;
  std::string m_imFolder = std::string(kFolder) + "/ims";
  SimObjectPtr<HJMission> m_loadedMission;
  DossierTable m_dossierTable;
  float m_completionPercent = 0.0f;
  std::vector<IMSequence*> m_chatSequences;
  std::vector<const DossierEntry*> m_shownDossiers;
  std::vector<std::string> m_tickerLines;
  IMSequence* m_outroSequence = nullptr;
  IMSequence* m_introSequence = nullptr;
  std::uint32_t m_lastSeenMissionId = 0;
  std::int32_t m_missionResult = 0;
  IMState m_imState;
  WarfareList m_warfare;
  std::uint32_t m_currentMissionId = 0;
  std::vector<std::uint32_t> m_completedMissionIds;
  MissionStartedHook_t m_missionStartedHook = nullptr;
};
