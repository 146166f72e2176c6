// InputController_c: the game's in-match input controller with its table of
// modes. No modes are built yet; it keeps the current mode number.
#pragma once

#include "engine/core/memory/Singleton.h"

class InputController_c : public qvl::TSingleton_c<InputController_c> {
 public:
  // Numbers in the mode table of the modes the program switches to.
  enum Mode_e { kModeCommandWheel = 1, kModeKillCamera = 8 };

  using TSingleton_c::Instance;

  void Init() {}
  // Runs after every event dispatch.
  void Update() { ++m_updates; }
  // Has the current mode refresh itself.
  void RefreshMode() {}
  void SetMode(int mode, float blend);
  int GetMode() const { return m_mode; }
  bool MouseMovedSincePress() const { return false; }
  int GetUpdateCount() const { return m_updates; }

 private:
  friend class qvl::TSingleton_c<InputController_c>;
  InputController_c() = default;

  int m_mode = 0;
  int m_updates = 0;
};
