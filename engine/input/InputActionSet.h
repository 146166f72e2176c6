// qvl::InputActionSet_c: the actions that exist, one keyboard, one mouse and
// one pad map, and once per update each declared action's digital state
// (held, pressed, released, repeat ticks) and analogue value (0 to 1).
#pragma once

#include <cstdint>

#include "engine/core/memory/Vector.h"
#include "engine/core/string/HashTable.h"
#include "engine/input/InputToActionMap.h"

namespace qvl {

class Gamepad_c;

// Digital flag bits of an action.
enum ActionFlag_e : int {
  ACTION_HELD = 0x001,
  ACTION_DOWN_NOW = 0x002,  // only while an update collects inputs
  ACTION_WAS_DOWN = 0x004,
  ACTION_PRESSED = 0x008,
  ACTION_RELEASED = 0x010,
  ACTION_UNDECLARED = 0x080,
  ACTION_REPEAT_ODD = 0x100,
  ACTION_REPEAT_EVEN = 0x200,
  ACTION_REPEAT_PHASE = 0x400,  // the last tick was an odd one
};

// Pad selectors: 0 to 3 name a slot.
enum PadSelector_e : int {
  PAD_SELECT_ACTIVE = 4,
  PAD_SELECT_NONE = 5,
};

class InputActionSet_c {
 public:
  struct Analogue_s {
    int flags = 0;
    float value = 0.0f;
  };

  InputActionSet_c() = default;
  InputActionSet_c(const InputActionSet_c&) = delete;
  InputActionSet_c& operator=(const InputActionSet_c&) = delete;

  // A delay above 0 gives the action a repeat timer. An action declared
  // before stays as it is.
  void DeclareDigital(int action, int delayMs, int intervalMs);
  void DeclareAnalogue(int action);

  void SetKeyboardMap(const InputToActionMap_c& map) { m_keyboardMap.CopyFrom(map); }
  void SetMouseMap(const InputToActionMap_c& map) { m_mouseMap.CopyFrom(map); }
  void SetPadMap(const InputToActionMap_c& map) { m_padMap.CopyFrom(map); }
  // Gives up to two sets their pad and their keyboard and mouse use.
  static void SetControlScheme(int scheme, InputActionSet_c* setA, InputActionSet_c* setB, int padA,
                               int padB);

  // The digital states, then the analogue values, at the time given (ms of
  // the performance clock).
  void Update(std::uint32_t nowMs);

  int GetDigital(int action) const;
  Analogue_s GetAnalogue(int action) const;
  // Both actions' flags, and the positive value less the negative one.
  Analogue_s GetAxis(int negativeAction, int positiveAction) const;

  int padSelector = PAD_SELECT_NONE;
  bool mouseEnabled = false;
  bool keyboardEnabled = false;
  bool touchEnabled = false;

 private:
  struct RepeatTimer_s {
    int delayMs;
    int intervalMs;
    std::uint32_t nextMs;
    int action;
  };

  void UpdateDigital(std::uint32_t nowMs);
  void UpdateAnalogue();
  // The pad the selector names, when it is connected.
  const Gamepad_c* SelectedPad() const;
  // Whether a keyboard binding's key is down, with Enter left to Alt+Enter.
  static bool KeyFires(const InputToActionMap_c::Binding_s& binding);

  THashTable_c<int, int> m_digital;
  THashTable_c<int, Analogue_s> m_analogue;
  Vector_c<RepeatTimer_s> m_repeatTimers;
  InputToActionMap_c m_padMap;
  InputToActionMap_c m_mouseMap;
  InputToActionMap_c m_keyboardMap;
};

}  // namespace qvl
