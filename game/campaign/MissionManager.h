// MissionManager_c: the mission data manager. No missions are loaded yet, so
// the current mission has no unit delays.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/memory/Singleton.h"

class MissionManager_c : public qvl::TSingleton_c<MissionManager_c> {
 public:
  static MissionManager_c* GetInstance() { return Instance(); }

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

  // Lets go of the script objects it made.
  void ReleaseScriptObjects() {}

 private:
  friend class qvl::TSingleton_c<MissionManager_c>;
  MissionManager_c() = default;

  std::vector<UnitDelay_s> m_unitDelays;
};
