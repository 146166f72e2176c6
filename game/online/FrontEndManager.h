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

 private:
  friend class qvl::TSingleton_c<FrontEndManager_c>;
  FrontEndManager_c() = default;

  int m_ticks = 0;
  bool m_inMatch = false;
};
