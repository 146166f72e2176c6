// FreeViewMode: mode 22, the view without the planning HUD: the first mode
// after the controller is built, the mode of map previews and the one a
// campaign mission returns to after a turn. Pointer input keeps the base
// behaviour; the hint bar stays hidden.
#pragma once

#include "game/match/modes/ActionModeBase.h"

class FreeViewMode : public ActionModeBase {
 public:
  void update() override;
  void hideInterface() override;
  void refreshHints() override;
};
