// MissionManager_c: the player's campaign progress. No missions are loaded
// yet: the current mission has no unit delays, and the progress is the flow
// progress with the game's ending flag, the last mission the hub showed and
// the completed missions, saved with the preferences.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/memory/Singleton.h"
#include "engine/system/FlowProgress.h"
#include "game/campaign/DossierTable.h"
#include "game/campaign/IMState.h"
#include "game/campaign/Mission.h"

namespace qvl {
class Stream_c;
}

class MissionManager_c : public qvl::TSingleton_c<MissionManager_c> {
 public:
  static MissionManager_c* GetInstance() { return Instance(); }

  // The version the progress block is written in.
  static constexpr std::uint32_t kProgressVersion = 6;

  // A delay the mission gives one computer-side unit before it can aim.
  struct UnitDelay_s {
    std::int32_t unitId = 0;
    std::int32_t flag = 0;
    float seconds = 0.0f;
  };
  const std::vector<UnitDelay_s>& GetUnitDelays() const { return m_unitDelays; }
  // The current mission's completion status; 0 while it runs (and with no
  // mission loaded).
  std::int32_t GetCurrentMissionCompletion() const { return 0; }
  // The mission being played; null while no mission is loaded.
  const Mission_c* GetActiveMission() const { return nullptr; }

  // Lets go of the script objects it made.
  void ReleaseScriptObjects() {}

  // Clears the progress; with clearSavedMission the preferences also lose
  // their mid-mission save.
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
  // progress is refused: what was read before the fault stays.
  bool ReadProgress(qvl::Stream_c* stream);

  bool GetGameEnded() const { return m_gameEnded; }
  // 0 when none was remembered (readers take it as "INTRO").
  std::uint32_t GetLastSeenMissionId() const { return m_lastSeenMissionId; }
  const std::vector<std::uint32_t>& GetCompletedMissionIds() const {
    return m_completedMissionIds;
  }
  qvl::FlowProgress_c& GetFlowProgress() { return m_progress; }
  IMState& GetIMState() { return m_imState; }
  DossierTable& GetDossierTable() { return m_dossierTable; }

 private:
  friend class qvl::TSingleton_c<MissionManager_c>;
  MissionManager_c() = default;

  std::vector<UnitDelay_s> m_unitDelays;
  qvl::FlowProgress_c m_progress;
  bool m_gameEnded = false;
  std::uint32_t m_lastSeenMissionId = 0;
  IMState m_imState;
  DossierTable m_dossierTable;
  std::vector<std::uint32_t> m_completedMissionIds;
};
