// ActionCallback: what a mode hands a message box so that the answer comes
// back to the mode only while the mode still exists. It runs the dialog
// manager's close bookkeeping, then calls the mode's member: with the value
// fixed when it was made, or, made without one, with whether the box's first
// button was chosen.
#pragma once

#include "game/match/modes/ActionModeBase.h"
#include "game/ui/dialogs/MessageBoxCallback.h"

class ActionCallback : public MessageBoxCallback {
 public:
  template <typename Mode>
  ActionCallback(Mode* owner, void (Mode::*member)(bool), bool value)
      : MessageBoxCallback(owner->refList(),
                           [owner, member, value](bool, std::int32_t) { (owner->*member)(value); }) {}
  template <typename Mode>
  ActionCallback(Mode* owner, void (Mode::*member)(bool))
      : MessageBoxCallback(owner->refList(), [owner, member](bool cancelled, std::int32_t result) {
          (owner->*member)(!cancelled && result == 0);
        }) {}
};
