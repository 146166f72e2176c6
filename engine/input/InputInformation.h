// qvl::InputInformation_c: one input event record of a frame: which device,
// what happened, the value, the pointer position and the button, axis or
// action index. The records live in the input interface system's pool.
#pragma once

#include "engine/core/memory/IList.h"

namespace qvl {

class TouchElement_c;

enum InputDevice_e : int {
  INPUT_DEVICE_KEYBOARD = 0,
  INPUT_DEVICE_MOUSE = 1,
  INPUT_DEVICE_GAMEPAD = 2,
  INPUT_DEVICE_TOUCH = 3,
  INPUT_DEVICE_ACTION = 4,
  INPUT_DEVICE_ANY = 5,  // caller filter only
  INPUT_DEVICE_NONE = 6,
};

enum InputEventType_e : int {
  INPUT_PRESSED = 0,
  INPUT_RELEASED = 1,
  INPUT_DRAGGED = 2,   // touch only
  INPUT_TYPE_ANY = 3,  // as a caller filter; none in a reset record
};

class InputInformation_c : public IListNode_c {
 public:
  InputInformation_c() { Reset(); }

  // Device none, type none, index -1, everything else cleared.
  void Reset();

  int device;
  int type;
  float value;
  float x, y;
  int index;
  bool analogue;
  int userValueA, userValueB;
  // A callback, which gets the record as const, sets it to hide the event
  // from the callers after it.
  mutable bool consumed;
  TouchElement_c* touchElement;
};

}  // namespace qvl
