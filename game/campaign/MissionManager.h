// MissionManager_c: the mission data manager. No missions are loaded yet.
#pragma once

class MissionManager_c {
 public:
  static MissionManager_c* Create();
  static MissionManager_c* GetInstance();
  static void Destroy();

  // Lets go of the script objects it made.
  void ReleaseScriptObjects() {}

 private:
  MissionManager_c() = default;
};
