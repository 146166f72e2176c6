// FrontEndManager_c: the menu-flow manager with its companion object. No
// pages exist yet; it ticks and keeps whether a match is running.
#pragma once

class FrontEndManager_c {
 public:
  static FrontEndManager_c* GetInstance();
  // Creates the manager and its companion when they do not exist.
  static FrontEndManager_c* Create();
  // Deletes the manager and its companion.
  static void Destroy();

  void Tick() { ++m_ticks; }
  bool IsInMatch() const { return m_inMatch; }
  void SetInMatch(bool inMatch) { m_inMatch = inMatch; }
  int GetTickCount() const { return m_ticks; }

 private:
  FrontEndManager_c() = default;

  int m_ticks = 0;
  bool m_inMatch = false;
};
