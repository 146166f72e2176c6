#include "engine/input/InputCaller.h"

namespace qvl {

bool InputCaller_c::Accepts(const InputInformation_c& event) const {
  return enabled && !removed &&
         (deviceFilter == INPUT_DEVICE_ANY || deviceFilter == event.device) &&
         (indexFilter == -1 || indexFilter == event.index) && analogue == event.analogue &&
         (typeFilter == INPUT_TYPE_ANY || typeFilter == event.type);
}

}  // namespace qvl
