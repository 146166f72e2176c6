// ActionCallback: what a mode hands a message box so that the answer comes
// back to the mode only while the mode still exists. It runs the dialog
// manager's close bookkeeping, then calls the mode's member with the value
// fixed when it was made.
#pragma once

#include "game/input/ActionMode.h"
#include "game/ui/dialogs/MessageBoxCallback.h"

class ActionCallback : public MessageBoxCallback {
 public:
  template <typename Mode>
  ActionCallback(Mode* owner, void (Mode::*member)(bool), bool value)
      : MessageBoxCallback(owner->refList(),
                           [owner, member, value](bool, std::int32_t) { (owner->*member)(value); }) {}
};
