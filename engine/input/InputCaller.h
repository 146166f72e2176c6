// qvl::InputCaller_c: one registration for input events: its level, its
// filters (device, index, type, analogue), its owner and, for touch, an
// optional screen area whose rectangle filters the touch events.
// qvl::TInputCaller_c calls a member function of the owner with a copy of
// each event, which carries the caller's user values; a consumed copy
// consumes the event.
#pragma once

#include "engine/core/memory/IList.h"
#include "engine/input/InputInformation.h"

namespace qvl {

class TouchElement_c;

class InputCaller_c : public IListNode_c {
 public:
  virtual void Invoke(InputInformation_c* event) = 0;

  // Whether the event passes the caller's filters.
  bool Accepts(const InputInformation_c& event) const;

  bool enabled = false;
  int level = 3;
  int deviceFilter = INPUT_DEVICE_NONE;
  int indexFilter = -1;  // -1: any index
  bool analogue = false;
  int typeFilter = INPUT_TYPE_ANY;
  const void* owner = nullptr;
  int userValueA = 0;
  int userValueB = 0;
  // Owned through the input interface system's list of touch elements.
  TouchElement_c* touchElement = nullptr;
  bool removed = false;
  // Enabled while the events were being handed out: it takes part from
  // the next dispatch.
  bool enableAfterDispatch = false;
};

template <typename T>
class TInputCaller_c : public InputCaller_c {
 public:
  using Member_t = void (T::*)(const InputInformation_c* event);

  TInputCaller_c(T* object, Member_t member) : m_object(object), m_member(member) {}

  void Invoke(InputInformation_c* event) override {
    if (!m_object || !m_member) return;
    InputInformation_c copy;
    copy.device = event->device;
    copy.type = event->type;
    copy.value = event->value;
    copy.index = event->index;
    copy.analogue = event->analogue;
    copy.userValueA = userValueA;
    copy.userValueB = userValueB;
    if (event->device == INPUT_DEVICE_MOUSE || event->device == INPUT_DEVICE_TOUCH) {
      copy.x = event->x;
      copy.y = event->y;
    }
    if (event->device == INPUT_DEVICE_TOUCH) copy.touchElement = event->touchElement;
    (m_object->*m_member)(&copy);
    event->consumed = copy.consumed;
  }

 private:
  T* m_object;
  Member_t m_member;
};

}  // namespace qvl
