// FrontEndManager_c: the menu-flow manager with its companion object. No
// pages exist yet; it ticks and keeps whether a match is running.
#pragma once

#include "engine/core/memory/Singleton.h"

class FrontEndManager_c : public qvl::TSingleton_c<FrontEndManager_c> {
 public:
  static FrontEndManager_c* GetInstance() { return Instance(); }

  void Tick() { ++m_ticks; }
  bool IsInMatch() const { return m_inMatch; }
  void SetInMatch(bool inMatch) { m_inMatch = inMatch; }
  int GetTickCount() const { return m_ticks; }
  // The display name of a user, by the 16-hex-digit text of the user's id.
  // No friends list or game list holds names yet: every user is "Unknown".
  const char* GetPlayerName(const char* /*userIdText*/) const { return "Unknown"; }

 private:
  friend class qvl::TSingleton_c<FrontEndManager_c>;
  FrontEndManager_c() = default;

  int m_ticks = 0;
  bool m_inMatch = false;
};
