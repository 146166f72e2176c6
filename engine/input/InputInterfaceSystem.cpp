/*
 * Turns each frame's device, touch and action state into event records and hands them to the
 * registered callers of the active level. Update generates the events, dispatches them, returns
 * the records to the pool and only then deletes removed callers and activates pending ones, so the
 * active lists keep their members while callbacks run. Records circulate between the free and the
 * frame list; none is allocated after Init. Callers belong to the system from AddCaller on, and
 * touch elements are shared by pointer with InputSystem_c, which has to be told before one is
 * deleted.
 */
#include "engine/input/InputInterfaceSystem.h"

#include <cmath>

#include "engine/core/thread/TimeHelpers.h"
#include "engine/input/InputSystem.h"
#include "platform/os/DebugLog.h"

namespace qvl {

namespace {

constexpr int kLastKeyboardCode = 236;
constexpr float kAxisRest = 0.00005f;

}  // namespace

InputInterfaceSystem_c* InputInterfaceSystem_c::Create() {
  InputInterfaceSystem_c* system = new InputInterfaceSystem_c();
  if (!system->Init()) {
    delete system;
    return nullptr;
  }
  system->Register(true);
  return system;
}

// The loops end only because a deleted node leaves its list. Callers merely point at their
// elements, which go with m_touchElements.
InputInterfaceSystem_c::~InputInterfaceSystem_c() {
  for (int level = 0; level < kLevels; ++level) {
    while (InputCaller_c* caller = m_active[level].First()) delete caller;
    while (InputCaller_c* caller = m_pending[level].First()) delete caller;
  }
  while (InputInformation_c* event = m_frameEvents.First()) delete event;
  while (InputInformation_c* event = m_freeEvents.First()) delete event;
  while (TouchElement_c* element = m_touchElements.First()) delete element;
}

bool InputInterfaceSystem_c::Init() {
  for (int i = 0; i < kPoolSize; ++i) m_freeEvents.InsertTail(new InputInformation_c());
  m_pinch = std::make_unique<PinchGestureRecogniser_c>();
  return true;
}

bool InputInterfaceSystem_c::AddCaller(InputCaller_c* caller, int level) {
  if (level < 0 || level >= kLevels) {
    os::debugLogLine("input: caller for level %d refused (levels are 0 to 2)", level);
    // The system takes the caller even when it refuses it, so the pointer is no longer valid after
    // false.
    delete caller;
    return false;
  }
  caller->level = level;
  caller->enabled = true;
  caller->removed = false;
  // It waits here until the end of Update: a caller added from a callback first takes part in the
  // next frame's dispatch, and one added between updates misses the coming dispatch.
  m_pending[level].InsertTail(caller);
  return true;
}

void InputInterfaceSystem_c::Update(float /*dt*/) {
  m_dropped = 0;
  GenerateEvents();
  GenerateTouchEvents();
  GenerateActionEvents();
  if (m_dropped > 0)
    os::debugLogLine("input: %d events of this frame dropped, the pool holds %d", m_dropped,
                     kPoolSize);
  Dispatch();

  while (InputInformation_c* event = m_frameEvents.First()) m_freeEvents.InsertTail(event);

  for (IList_c<InputCaller_c>* lists : {m_active, m_pending}) {
    for (int level = 0; level < kLevels; ++level) {
      InputCaller_c* caller = lists[level].First();
      while (caller) {
        // The successor is read first, as the delete takes the caller out of the list. Pending
        // lists are searched too, for callers removed before they were ever active.
        InputCaller_c* next = lists[level].Next(caller);
        if (caller->removed) delete caller;
        caller = next;
      }
    }
  }
  // Inserting a caller into the active list takes it out of the pending one, which is what ends
  // the inner loop.
  for (int level = 0; level < kLevels; ++level) {
    while (InputCaller_c* caller = m_pending[level].First()) m_active[level].InsertTail(caller);
  }
  // The pinch comes last, so callbacks in Dispatch still find the pinch of the update before.
  m_pinch->Update();
}

void InputInterfaceSystem_c::AttachTouchElement(InputCaller_c* caller, float left, float top,
                                                float right, float bottom, bool draggable,
                                                int level) {
  InputSystem_c* input = InputSystem_c::GetInstance();
  if (!caller || !input || !input->touchpad) return;
  // A caller holds one element: a second one replaces the first.
  DeleteTouchElement(caller);
  TouchElement_c* element = new TouchElement_c();
  // Edges become centre and size: left 10 and right 30 give centre x 20 and width 20.
  element->rectangle =
      Rectangle_c((left + right) / 2, (top + bottom) / 2, right - left, bottom - top);
  element->draggable = draggable;
  element->level = level;
  m_touchElements.InsertTail(element);
  input->PushTouchElement(element);
  caller->touchElement = element;
}

void InputInterfaceSystem_c::DeleteTouchElement(InputCaller_c* caller) {
  TouchElement_c* element = caller->touchElement;
  if (!element) return;
  element->enabled = false;
  if (InputSystem_c* input = InputSystem_c::GetInstance()) input->RemoveTouchElement(element);
  delete element;  // leaves the list of touch elements
  caller->touchElement = nullptr;
}

// Gives null once the pool is empty, so code that fills in further fields must test the result.
// Reset clears what the record's last use left.
InputInformation_c* InputInterfaceSystem_c::NewEvent(int device, int type, float value, int index) {
  InputInformation_c* event = m_freeEvents.First();
  if (!event) {
    ++m_dropped;
    return nullptr;
  }
  event->Reset();
  event->device = device;
  event->type = type;
  event->value = value;
  event->index = index;
  m_frameEvents.InsertTail(event);
  return event;
}

void InputInterfaceSystem_c::GenerateEvents() {
  const InputSystem_c* input = InputSystem_c::GetInstance();
  if (!input) return;

  if (const Keyboard_c* keyboard = input->keyboard) {
    for (int code = 1; code <= kLastKeyboardCode; ++code) {
      if (keyboard->pressed[code])
        NewEvent(INPUT_DEVICE_KEYBOARD, INPUT_PRESSED, 1.0f, code);
      else if (keyboard->released[code])
        NewEvent(INPUT_DEVICE_KEYBOARD, INPUT_RELEASED, 0.0f, code);
    }
  }

  if (const Mouse_c* mouse = input->mouse) {
    for (int button = 0; button < MOUSE_BUTTON_COUNT; ++button) {
      InputInformation_c* event = nullptr;
      if (mouse->pressed[button])
        event = NewEvent(INPUT_DEVICE_MOUSE, INPUT_PRESSED, 1.0f, button);
      else if (mouse->released[button])
        event = NewEvent(INPUT_DEVICE_MOUSE, INPUT_RELEASED, 0.0f, button);
      if (event) {
        event->x = static_cast<float>(mouse->x);
        event->y = static_cast<float>(mouse->y);
      }
    }
  }

  // Pads in other slots make no gamepad events; their input can still arrive as actions.
  if (const Gamepad_c* pad = input->GetGamepad(0)) {
    for (int button = 0; button < PAD_BUTTON_COUNT; ++button) {
      if (pad->pressed[button])
        NewEvent(INPUT_DEVICE_GAMEPAD, INPUT_PRESSED, 1.0f, button);
      else if (pad->released[button])
        NewEvent(INPUT_DEVICE_GAMEPAD, INPUT_RELEASED, 0.0f, button);
    }
    // An axis makes an event on every frame it is off its rest, with a signed value and the axis
    // number as index. The analogue flag keeps axis 1 apart from button 1.
    for (int axis = 0; axis < PAD_AXIS_COUNT; ++axis) {
      if (std::fabs(pad->axes[axis]) <= kAxisRest) continue;
      if (InputInformation_c* event =
              NewEvent(INPUT_DEVICE_GAMEPAD, INPUT_PRESSED, pad->axes[axis], axis))
        event->analogue = true;
    }
  }
}

void InputInterfaceSystem_c::GenerateTouchEvents() {
  const InputSystem_c* input = InputSystem_c::GetInstance();
  if (!input || !input->touchpad) return;
  for (TouchElement_c* element = m_touchElements.First(); element;
       element = m_touchElements.Next(element)) {
    if (!element->enabled) continue;
    int type;
    switch (element->state) {
      case TOUCH_BEGAN:
        type = INPUT_PRESSED;
        break;
      case TOUCH_RELEASED_INSIDE:
        type = INPUT_RELEASED;
        break;
      case TOUCH_DRAGGING:
        type = INPUT_DRAGGED;
        break;
      default:
        continue;
    }
    // The index of -1 means that a touch caller with an index filter of 0 or above gets none of
    // these.
    if (InputInformation_c* event = NewEvent(INPUT_DEVICE_TOUCH, type, 1.0f, -1)) {
      event->x = element->currentX;
      event->y = element->currentY;
      event->touchElement = element;
    }
  }
}

void InputInterfaceSystem_c::GenerateActionEvents() {
  if (!m_actionSet) return;
  m_actionSet->Update(static_cast<std::uint32_t>(getPerformanceTimeMs()));
  for (int action = 0; action < m_actionCount; ++action) {
    // An undeclared action gives a bit that is not tested below and a value of 0, so gaps in the
    // numbering make no events.
    const int flags = m_actionSet->GetDigital(action);
    // A repeat shows as a release on the even ticks and a press otherwise.
    if ((flags & ACTION_PRESSED) && !(flags & ACTION_REPEAT_PHASE))
      NewEvent(INPUT_DEVICE_ACTION, INPUT_PRESSED, 1.0f, action);
    else if (flags & (ACTION_RELEASED | ACTION_REPEAT_EVEN))
      NewEvent(INPUT_DEVICE_ACTION, INPUT_RELEASED, 0.0f, action);
    const float value = m_actionSet->GetAnalogue(action).value;
    if (std::fabs(value) <= kAxisRest) continue;
    if (InputInformation_c* event = NewEvent(INPUT_DEVICE_ACTION, INPUT_PRESSED, value, action))
      event->analogue = true;
  }
}

void InputInterfaceSystem_c::Dispatch() {
  // The level is fixed for the whole dispatch, so a callback's change to activeLevel takes effect
  // in the next frame. With a level outside the range nothing is dispatched.
  const int level = activeLevel;
  if (level < 0 || level >= kLevels) return;
  // While this is set, SetEnabled only notes an enabling, and the last loop here carries it out
  // once the events are handed out.
  m_dispatching = true;
  for (InputCaller_c* caller = m_active[level].First(); caller;
       caller = m_active[level].Next(caller)) {
    for (InputInformation_c* event = m_frameEvents.First(); event;
         event = m_frameEvents.Next(event)) {
      if (event->consumed) break;
      if (caller->Accepts(*event)) caller->Invoke(event);
      if (event->consumed) break;
    }
  }
  m_dispatching = false;
  for (IList_c<InputCaller_c>* lists : {m_active, m_pending}) {
    for (int l = 0; l < kLevels; ++l) {
      for (InputCaller_c* caller = lists[l].First(); caller; caller = lists[l].Next(caller)) {
        if (caller->enableAfterDispatch) SetCallerEnabled(*caller, true);
      }
    }
  }
}

void InputInterfaceSystem_c::RemoveCallersOf(const void* owner, int level) {
  InputInterfaceSystem_c* system = GetInstance();
  if (!system) return;
  for (IList_c<InputCaller_c>* lists : {system->m_active, system->m_pending}) {
    for (int l = 0; l < kLevels; ++l) {
      for (InputCaller_c* caller = lists[l].First(); caller; caller = lists[l].Next(caller)) {
        if (caller->owner != owner || (level != kNoLevel && caller->level != level)) continue;
        // Its element goes now: the caller itself goes at the end of the frame.
        system->DeleteTouchElement(caller);
        // This may run inside a callback, with Dispatch still walking the list, so the caller is
        // only marked; Accepts refuses it from here on.
        caller->removed = true;
      }
    }
  }
}

void InputInterfaceSystem_c::DisableCallersOf(const void* owner) {
  if (InputInterfaceSystem_c* system = GetInstance()) system->SetEnabled(owner, false);
}

void InputInterfaceSystem_c::EnableCallersOf(const void* owner) {
  if (InputInterfaceSystem_c* system = GetInstance()) system->SetEnabled(owner, true);
}

void InputInterfaceSystem_c::SetEnabled(const void* owner, bool enabled) {
  for (IList_c<InputCaller_c>* lists : {m_active, m_pending}) {
    for (int level = 0; level < kLevels; ++level) {
      for (InputCaller_c* caller = lists[level].First(); caller;
           caller = lists[level].Next(caller)) {
        if (caller->owner != owner) continue;
        // Enabled at once, a caller further down the list could get the very event that caused its
        // enabling. Disabling does take effect at once, also for the rest of this dispatch.
        if (enabled && m_dispatching) {
          caller->enableAfterDispatch = true;
          continue;
        }
        SetCallerEnabled(*caller, enabled);
      }
    }
  }
}

void InputInterfaceSystem_c::SetCallerEnabled(InputCaller_c& caller, bool enabled) {
  // Any direct change cancels a noted enabling: enabling and then disabling in one dispatch leaves
  // the caller disabled.
  caller.enableAfterDispatch = false;
  caller.enabled = enabled;
  TouchElement_c* element = caller.touchElement;
  if (!element) return;
  // The element follows its caller, so the area of a disabled caller makes no touch events and is
  // withdrawn from the input system.
  element->enabled = enabled;
  if (InputSystem_c* input = InputSystem_c::GetInstance()) {
    if (enabled)
      input->PushTouchElement(element);
    else
      input->RemoveTouchElement(element);
  }
}

}  // namespace qvl
