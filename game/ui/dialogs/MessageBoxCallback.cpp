/*
 * The target runs last, so whatever it opens follows the finished close bookkeeping.
 */
#include "game/ui/dialogs/MessageBoxCallback.h"

#include "game/ui/DialogManager.h"

void MessageBoxCallback::call(bool cancelled, std::int32_t result) {
  if (DialogManager_c* dialogs = DialogManager_c::GetInstance()) dialogs->OnDialogClosed();
  if (m_owner.IsSet() && m_target) m_target(cancelled, result);
}
