/*
 * Hands a box and its callback to the dialog manager, or runs the callback before returning and
 * deletes it; a box without buttons answers 0.
 */
#include "game/match/modes/ActionCallback.h"

#include "game/ui/DialogManager.h"
#include "game/ui/dialogs/MessageBoxRequest.h"

void askWithBox(const MessageBoxRequest& request, MessageBoxCallback* callback) {
  if (DialogManager_c* dialogs = DialogManager_c::GetInstance()) {
    dialogs->QueueRequest(callback, request);
    return;
  }
  const std::int32_t first = request.buttonCount > 0 ? request.buttonResults[0] : 0;
  if (callback != nullptr) callback->call(false, first);
  delete callback;
}
