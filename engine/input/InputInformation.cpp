/*
 * Puts an event record back to its blank state, so a reused record carries nothing over.
 */
#include "engine/input/InputInformation.h"

namespace qvl {

void InputInformation_c::Reset() {
  device = INPUT_DEVICE_NONE;
  type = INPUT_TYPE_ANY;
  value = 0.0f;
  x = y = 0.0f;
  index = -1;
  analogue = false;
  userValueA = userValueB = 0;
  consumed = false;
  touchElement = nullptr;
}

}  // namespace qvl
