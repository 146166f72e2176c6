// qvl::QVLScaleformInterfaceInput_c: the input router of one UI interface.
// It turns the engine's input events (keys, mouse buttons and movement, pad
// buttons and sticks, actions, touch) into the kit's events for the
// interface's movie, as its screen chose in SetupInput: which kinds reach
// the movie, which input group (input level) it listens in, whether
// pointer input must hit the movie, and which engine codes map to which
// movie key codes. Its two callers are registered in the input interface
// system when the interface loads and removed when it unloads.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/input/InputInformation.h"
#include "engine/input/TouchElement.h"
#include "platform/uikit/Event.h"

namespace qvl {

class QVLScaleformInterface_c;

class QVLScaleformInterfaceInput_c {
 public:
  enum Flags_e : std::uint32_t {
    kKeys = 0x1,
    kAnalog = 0x4,
    kMouse = 0x8,
    kTouch = 0x10,
    kTouchAsMouse = 0x20,
    kHitTest = 0x40,
    kStickAsDirections = 0x80,
    kDirectionRepeat = 0x100,
    kPadButtons = 0x200,
  };
  // The remap tables the router reads: keys, pad buttons and actions.
  enum MapKind_e : int { kMapKeys = 0, kMapPad = 2, kMapActions = 4, kMapKinds = 6 };
  static constexpr int kNoHitTest = 4;
  static constexpr std::uint32_t kRepeatInterval = 500;  // ms between repeated presses
  static constexpr std::uint32_t kRepeatRelease = 100;   // ms a repeated press is held

  using Clock_t = std::uint32_t (*)();

  QVLScaleformInterfaceInput_c();
  ~QVLScaleformInterfaceInput_c();
  QVLScaleformInterfaceInput_c(const QVLScaleformInterfaceInput_c&) = delete;
  QVLScaleformInterfaceInput_c& operator=(const QVLScaleformInterfaceInput_c&) = delete;

  void SetOwner(QVLScaleformInterface_c* owner) { m_owner = owner; }
  void SetKeyboardInput(bool on);
  void SetPadInput(bool buttons, bool stickAsDirections);
  void SetDirectionRepeat(bool on);
  void SetTouchInput(bool on, bool asMouse, int hitTestMode);
  void SetMouseInput(bool on, int hitTestMode);
  void SetInputMapping(int kind, std::uint32_t engineCode, std::uint32_t movieCode);
  void SetInputGroup(int group) { m_group = group; }
  // Re-registers the callers in the group when it differs.
  void MoveToInputGroup(int group);
  // True without hit testing; otherwise the movie's hit test at the point.
  bool HitTest(float x, float y) const;

  void RegisterCallers();
  void RemoveCallers();
  void OnInput(const InputInformation_c* event);
  // The per-frame step: stick directions, mouse movement, touch, repeat;
  // false when the router's group is not the active one.
  bool Update();

  std::uint32_t GetFlags() const { return m_flags; }
  int GetHitTestMode() const { return m_hitTestMode; }
  int GetInputGroup() const { return m_group; }
  // The movie's code of an engine code of the kind; 0 when none is mapped.
  std::uint32_t GetMapping(int kind, int code) const { return Mapped(kind, code, 0); }
  // The tick count in milliseconds; tests give their own.
  void SetClock(Clock_t clock) { m_clock = clock; }

  // The kit's key code of an engine scan code (0 for none).
  static std::uint32_t KitKeyOf(int scanCode);
  // 0xFF00 + the pad table's entry of a pad button or action; 0 for none.
  static std::uint32_t KitPadKeyOf(int number);

 private:
  bool Blocked() const;
  bool Send(const uikit::Event& event);
  void ResetFocus();
  std::uint32_t Mapped(int kind, int code, std::uint32_t otherwise) const;
  // Whether a key sent since the last frame step gave the same navigation
  // (confirm, back, a direction) in the same state as the action's code;
  // such a key is then taken off the list.
  bool TakeKeyNavigation(std::uint32_t code, int type);
  void PressDirection(int button, int state);
  void UpdateStick();
  void UpdateMouse();
  void UpdateTouch();
  void UpdateRepeat();
  bool OnMouseButton(const InputInformation_c& event);
  // With both the mouse and touch on and the touchpad made from the mouse,
  // the id of the contact of the left button's current press; else -1.
  int MouseContactPress() const;
  void PlaceTouchElement(bool on);

  std::uint32_t m_flags = 0;
  int m_hitTestMode = kNoHitTest;
  int m_group = 1;
  int m_stickDirection = -1;
  bool m_repeatPressed = false;
  int m_heldDirection = -1;
  std::uint32_t m_repeatTime = 0;
  QVLScaleformInterface_c* m_owner = nullptr;
  TouchElement_c m_touchElement;
  std::map<std::uint32_t, std::uint32_t> m_maps[kMapKinds];
  bool m_registered = false;
  // The navigation keys sent since the last frame step: code and state.
  std::vector<std::pair<std::uint32_t, int>> m_keyNavigation;
  // One press of the left button comes both as the mouse's event and as
  // the touchpad's contact: the half that reaches the movie first sends it
  // (a screen in front may take the mouse's), the other is dropped.
  int m_mousePress = -1;  // the contact id of the press the mouse's event sent
  int m_touchPress = -1;  // the contact id of the press the contact sent
  bool m_touchShadowed = false;
  Clock_t m_clock;
};

}  // namespace qvl
