// MissionManager_c: the mission data manager. No missions are loaded yet.
#pragma once

#include "engine/core/memory/Singleton.h"

class MissionManager_c : public qvl::TSingleton_c<MissionManager_c> {
 public:
  static MissionManager_c* GetInstance() { return Instance(); }

  // Lets go of the script objects it made.
  void ReleaseScriptObjects() {}

 private:
  friend class qvl::TSingleton_c<MissionManager_c>;
  MissionManager_c() = default;
};
