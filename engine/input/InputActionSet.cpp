/*
 * Turns raw keyboard, mouse and pad state into per-action flags and values. Each Update finds the
 * bindings whose input is active, marks their declared actions, runs the repeat timers and then
 * derives the held, pressed and released bits; a second pass over the same maps gives the analogue
 * values. Bindings to undeclared actions have no effect. The repeat step reads the held bit of the
 * previous update, so it has to come before the step that rewrites it.
 */
#include "engine/input/InputActionSet.h"

#include "engine/input/InputSystem.h"

namespace qvl {

namespace {

// A pad input's value: a button's 0 or 1, or a half-axis's deflection.
float padInputValue(const Gamepad_c& pad, int input) {
  if (input < 0 || input >= PAD_BUTTON_COUNT) return 0.0f;
  if (input < PAD_HALF_AXIS_FIRST) return pad.current[input] ? 1.0f : 0.0f;
  // Two half-axes share one axis. Input 166 is half 2, so pair 1, the left y axis, whose first
  // half is the positive side: y at 0.7 gives 0.7 here and 0 for input 167.
  const int half = input - PAD_HALF_AXIS_FIRST;
  // Axes by pair of half-axes: left x, left y, right x, right y, 4, 5; for
  // each pair whether its first half is the negative side.
  static constexpr int kAxis[6] = {
      PAD_AXIS_LEFT_X, PAD_AXIS_LEFT_Y, PAD_AXIS_RIGHT_X, PAD_AXIS_RIGHT_Y, 4, 5};
  static constexpr bool kFirstNegative[6] = {true, false, true, false, true, false};
  const float a = pad.axes[kAxis[half / 2]];
  const bool negative = (half % 2 == 0) == kFirstNegative[half / 2];
  if (negative) return a < 0.0f ? -a : 0.0f;
  return a > 0.0f ? a : 0.0f;
}

}  // namespace

void InputActionSet_c::DeclareDigital(int action, int delayMs, int intervalMs) {
  if (m_digital.Find(action)) return;
  m_digital.Insert(action, 0);
  // The due time of 0 is never compared: a new action is not held yet, so the next update sets the
  // time first.
  if (delayMs != 0) m_repeatTimers.PushBack(RepeatTimer_s{delayMs, intervalMs, 0, action});
}

void InputActionSet_c::DeclareAnalogue(int action) {
  if (!m_analogue.Find(action)) m_analogue.Insert(action, Analogue_s());
}

// Scheme 16 with pads 0 and 1 gives the first set pad 0, keyboard and mouse, and the second pad 1
// alone; scheme 8 swaps the pads. An unlisted scheme leaves both sets as they were, and a null set
// is passed over.
void InputActionSet_c::SetControlScheme(int scheme, InputActionSet_c* setA, InputActionSet_c* setB,
                                        int padA, int padB) {
  struct Use_s {
    int pad;
    bool keyboard, mouse;
  };
  Use_s a, b;
  switch (scheme) {
    case 0:
      a = {PAD_SELECT_ACTIVE, true, true};
      b = {PAD_SELECT_NONE, false, false};
      break;
    case 1:
      a = {PAD_SELECT_NONE, true, false};
      b = {PAD_SELECT_NONE, true, false};
      break;
    case 2:
      a = {PAD_SELECT_NONE, true, true};
      b = {padB, false, false};
      break;
    case 4:
      a = {PAD_SELECT_NONE, true, true};
      b = {padA, false, false};
      break;
    case 8:
      a = {padB, true, true};
      b = {padA, false, false};
      break;
    case 16:
      a = {padA, true, true};
      b = {padB, false, false};
      break;
    default:
      return;
  }
  for (auto [set, use] : {std::pair{setA, a}, std::pair{setB, b}}) {
    if (!set) continue;
    set->padSelector = use.pad;
    set->keyboardEnabled = use.keyboard;
    set->mouseEnabled = use.mouse;
  }
}

void InputActionSet_c::Update(std::uint32_t nowMs) {
  UpdateDigital(nowMs);
  UpdateAnalogue();
}

const Gamepad_c* InputActionSet_c::SelectedPad() const {
  const InputSystem_c* input = InputSystem_c::GetInstance();
  if (!input) return nullptr;
  const Gamepad_c* pad = nullptr;
  if (padSelector >= 0 && padSelector < InputSystem_c::kGamepadSlots) {
    pad = input->GetGamepad(padSelector);
  } else if (padSelector == PAD_SELECT_ACTIVE) {
    pad = input->GetGamepad(input->GetActiveGamepadIndex());
    // Only as many slots as pads are connected are looked at.
    for (int slot = 0; !pad && slot < input->GetConnectedGamepadCount(); ++slot)
      pad = input->GetGamepad(slot);
  }
  // A slot can hold a pad whose device did not answer the last poll, so connected is tested
  // whichever way the pad was selected.
  return pad && pad->connected ? pad : nullptr;
}

bool InputActionSet_c::KeyFires(const InputToActionMap_c::Binding_s& binding) {
  // Both callers have checked the input system and the keyboard before, as nothing here tests them
  // for null.
  const Keyboard_c* keyboard = InputSystem_c::GetInstance()->keyboard;
  if (binding.input < 0 || binding.input >= Keyboard_c::kKeyCount) return false;
  if (!keyboard->current[binding.input]) return false;
  const bool enter = binding.input == KEY_RETURN || binding.input == KEY_NUMPADENTER;
  return !(enter && (keyboard->current[KEY_LMENU] || keyboard->current[KEY_RMENU]));
}

void InputActionSet_c::UpdateDigital(std::uint32_t nowMs) {
  const InputSystem_c* input = InputSystem_c::GetInstance();
  auto fire = [this](int action) {
    // The bit only gathers hits, so several bindings on one action count as one press.
    if (auto* slot = m_digital.Find(action)) slot->value |= ACTION_DOWN_NOW;
  };
  if (input && keyboardEnabled && input->keyboard) {
    for (const InputToActionMap_c::Binding_s& binding : m_keyboardMap.GetBindings()) {
      if (KeyFires(binding)) fire(binding.action);
    }
  }
  if (input && mouseEnabled && input->mouse) {
    for (const InputToActionMap_c::Binding_s& binding : m_mouseMap.GetBindings()) {
      if (binding.input >= 0 && binding.input < MOUSE_BUTTON_COUNT &&
          input->mouse->current[binding.input])
        fire(binding.action);
    }
  }
  if (const Gamepad_c* pad = SelectedPad()) {
    for (const InputToActionMap_c::Binding_s& binding : m_padMap.GetBindings()) {
      if (padInputValue(*pad, binding.input) > binding.threshold) fire(binding.action);
    }
  }

  for (std::int32_t i = 0; i < m_repeatTimers.Count();) {
    RepeatTimer_s& timer = m_repeatTimers[i];
    auto* slot = m_digital.Find(timer.action);
    if (!slot) {
      // The timer's action is gone: the last timer moves into its place and i stays, so the moved
      // one is looked at next.
      timer = m_repeatTimers[m_repeatTimers.Count() - 1];
      m_repeatTimers.Erase(&m_repeatTimers[m_repeatTimers.Count() - 1]);
      continue;
    }
    int& flags = slot->value;
    // With a delay of 500 and an interval of 100, a key down at 1000 ms is first due at 1500, an
    // odd tick, then at 1600, an even one. The next due time is counted from the update that
    // ticked, so a late update shifts the following ticks.
    if (flags & ACTION_HELD) {
      if (nowMs < timer.nextMs) {
        flags &= ~(ACTION_REPEAT_ODD | ACTION_REPEAT_EVEN);
      } else {
        timer.nextMs = nowMs + static_cast<std::uint32_t>(timer.intervalMs);
        if (flags & ACTION_REPEAT_PHASE)
          flags = (flags & ~ACTION_REPEAT_PHASE) | ACTION_REPEAT_EVEN;
        else
          flags |= ACTION_REPEAT_ODD | ACTION_REPEAT_PHASE;
      }
    } else {
      timer.nextMs = nowMs + static_cast<std::uint32_t>(timer.delayMs);
      flags &= ~(ACTION_REPEAT_ODD | ACTION_REPEAT_EVEN | ACTION_REPEAT_PHASE);
    }
    ++i;
  }

  for (auto& slot : m_digital) {
    int& flags = slot.value;
    // ACTION_WAS_DOWN carries the state between updates. Without a repeat timer, a key down for
    // two updates and then let go gives 0x00D, 0x005 and 0x010; one more update gives 0.
    flags &= ~(ACTION_HELD | ACTION_PRESSED | ACTION_RELEASED);
    if (flags & ACTION_DOWN_NOW) {
      if (!(flags & ACTION_WAS_DOWN)) flags |= ACTION_PRESSED | ACTION_WAS_DOWN;
      flags = (flags | ACTION_HELD) & ~ACTION_DOWN_NOW;
    } else if (flags & ACTION_WAS_DOWN) {
      flags = (flags | ACTION_RELEASED) & ~ACTION_WAS_DOWN;
    }
  }
}

void InputActionSet_c::UpdateAnalogue() {
  for (auto& slot : m_analogue) slot.value.value = 0.0f;
  // The strongest input wins, and from the 0 start a binding can only raise the value. Pad
  // thresholds apply to the digital state alone.
  auto lift = [this](int action, float value) {
    if (auto* slot = m_analogue.Find(action)) {
      if (slot->value.value < value) slot->value.value = value;
    }
  };
  const InputSystem_c* input = InputSystem_c::GetInstance();
  if (input && keyboardEnabled && input->keyboard) {
    for (const InputToActionMap_c::Binding_s& binding : m_keyboardMap.GetBindings()) {
      if (KeyFires(binding)) lift(binding.action, 1.0f);
    }
  }
  if (input && mouseEnabled && input->mouse) {
    for (const InputToActionMap_c::Binding_s& binding : m_mouseMap.GetBindings()) {
      if (binding.input >= 0 && binding.input < MOUSE_BUTTON_COUNT &&
          input->mouse->current[binding.input])
        lift(binding.action, 1.0f);
    }
  }
  if (const Gamepad_c* pad = SelectedPad()) {
    for (const InputToActionMap_c::Binding_s& binding : m_padMap.GetBindings())
      lift(binding.action, padInputValue(*pad, binding.input));
  }
}

int InputActionSet_c::GetDigital(int action) const {
  const auto* slot = m_digital.Find(action);
  return slot ? slot->value : ACTION_UNDECLARED;
}

InputActionSet_c::Analogue_s InputActionSet_c::GetAnalogue(int action) const {
  const auto* slot = m_analogue.Find(action);
  return slot ? slot->value : Analogue_s{ACTION_UNDECLARED, 0.0f};
}

InputActionSet_c::Analogue_s InputActionSet_c::GetAxis(int negativeAction,
                                                       int positiveAction) const {
  const Analogue_s negative = GetAnalogue(negativeAction);
  const Analogue_s positive = GetAnalogue(positiveAction);
  // Negative 0.25 and positive 1 give 0.75; equal values cancel out. An undeclared action adds 0
  // and its ACTION_UNDECLARED bit.
  return Analogue_s{negative.flags | positive.flags, positive.value - negative.value};
}

}  // namespace qvl
