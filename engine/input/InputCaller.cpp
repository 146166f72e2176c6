/*
 * Decides whether an event reaches a caller, by the caller's state and then its filters.
 */
#include "engine/input/InputCaller.h"

#include "engine/input/TouchElement.h"

namespace qvl {

bool InputCaller_c::Accepts(const InputInformation_c& event) const {
  // The analogue filter has no "any", so a caller gets either analogue or digital events. The
  // rectangle counts only when the device filter is touch itself.
  return enabled && !removed &&
         (deviceFilter == INPUT_DEVICE_ANY || deviceFilter == event.device) &&
         (indexFilter == -1 || indexFilter == event.index) && analogue == event.analogue &&
         (typeFilter == INPUT_TYPE_ANY || typeFilter == event.type) &&
         (deviceFilter != INPUT_DEVICE_TOUCH || !touchElement ||
          touchElement->rectangle.Contains({event.x, event.y}));
}

}  // namespace qvl
