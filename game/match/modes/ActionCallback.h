// ActionCallback: what a mode hands a message box so that the answer comes
// back to the mode only while the mode still exists. It runs the dialog
// manager's close bookkeeping, then calls the mode's member: with the value
// fixed when it was made, or, made without one, with whether the box's first
// button was chosen, or with the chosen button's result (0 when the box was
// cancelled). askWithBox queues a box with its callback.
#pragma once

#include <cstdint>

#include "game/match/modes/ActionModeBase.h"
#include "game/ui/dialogs/MessageBoxCallback.h"

class ActionCallback : public MessageBoxCallback {
 public:
  template <typename Mode>
  ActionCallback(Mode* owner, void (Mode::*member)(bool), bool value)
      : MessageBoxCallback(owner->refList(), [owner, member, value](bool, std::int32_t) {
          (owner->*member)(value);
        }) {}
  template <typename Mode>
  ActionCallback(Mode* owner, void (Mode::*member)(bool))
      : MessageBoxCallback(owner->refList(), [owner, member](bool cancelled, std::int32_t result) {
          (owner->*member)(!cancelled && result == 0);
        }) {}
  template <typename Mode>
  ActionCallback(Mode* owner, void (Mode::*member)(std::uint32_t))
      : MessageBoxCallback(owner->refList(), [owner, member](bool cancelled, std::int32_t result) {
          (owner->*member)(cancelled ? 0u : static_cast<std::uint32_t>(result));
        }) {}
};

struct MessageBoxRequest;

// Queues the box with the dialog manager; without one (headless) the box is
// answered at once with its first button.
void askWithBox(const MessageBoxRequest& request, MessageBoxCallback* callback);
