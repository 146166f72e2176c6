/*
 * Fills the parallel button arrays from the front; testing both counts first keeps a refusal from
 * adding half a button.
 */
#include "game/ui/dialogs/MessageBoxRequest.h"

#include "platform/os/DebugLog.h"

bool MessageBoxRequest::addButton(std::int32_t result, std::uint32_t captionId) {
  if (buttonCount >= kMaxButtons || captionCount >= kMaxButtons) {
    os::debugLogLine("message box: a fifth button is refused");
    return false;
  }
  buttonResults[buttonCount++] = result;
  captions[captionCount++] = LocalisedTextRef{captionId, {}};
  return true;
}
