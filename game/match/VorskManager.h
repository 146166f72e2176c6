// VorskManager: the match object. One instance exists while a match is set
// up; the game loop, the camera switches and the exit path reach it through
// getInstance. No match has been built yet, so it holds the fields those
// callers use and answers as a match without units.
#pragma once

#include <cstdint>

class VorskManager {
 public:
  struct CameraTarget_s {
    float x;
    float y;
    float z;
    float w;
  };

  VorskManager();
  ~VorskManager();
  VorskManager(const VorskManager&) = delete;
  VorskManager& operator=(const VorskManager&) = delete;

  // The match object, or null when there is none.
  static VorskManager* getInstance();
  // Binds "gFocusAim", "gDoubleKill" and "gMoveAndShoot" to the match rules.
  static void bindGameRuleVariables();

  // Ends and clears the current match.
  void clearMatch(int mode);
  // The per-pass step of the turn-transition states.
  void updateTurnTransition() {}
  // True when a subject for the kill camera was chosen.
  bool pickKillCameraSubject(int mode, int unitParameter, bool exact, std::uint8_t flag);
  std::int32_t getUnitCount() const { return 0; }
  void goToPreviousTurn(int mode);
  void updateWorldBounds() {}

  CameraTarget_s getSavedCameraTarget() const { return m_savedCameraTarget; }
  void setSavedCamera(float x, float y, float z, float distance);
  float getSavedCameraDistance() const { return m_savedCameraDistance; }

  void setKillCameraFlags(bool on) { m_killCamera[0] = m_killCamera[1] = on; }
  bool getKillCameraFlag() const { return m_killCamera[0]; }
  void setDeviceReset(bool reset) { m_deviceReset = reset; }
  bool getDeviceReset() const { return m_deviceReset; }
  // The current match time in milliseconds.
  float getCurrentTimeMs() const { return m_currentTimeMs; }
  bool getNoVoice() const { return m_noVoice; }
  std::int32_t getClearCount() const { return m_clearCount; }

 private:
  CameraTarget_s m_savedCameraTarget = {0.0f, 0.0f, 0.0f, 0.0f};
  float m_savedCameraDistance = 0.0f;
  float m_currentTimeMs = 0.0f;
  std::int32_t m_clearCount = 0;
  bool m_killCamera[2] = {false, false};
  bool m_deviceReset = false;
  bool m_noVoice = false;
};
