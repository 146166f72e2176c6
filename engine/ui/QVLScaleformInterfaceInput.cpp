/*
 * Engine input reaches a UI movie by two paths. OnInput turns keyboard, mouse button, gamepad and
 * action events into kit events as they arrive, while Update polls the stick, mouse movement,
 * touch and direction repeat once a frame. Both paths are gated by the bits in m_flags, which the
 * Set methods choose, and both end in Send, which needs an owner with a movie. They share state:
 * m_heldDirection keeps OnInput from releasing a direction the repeat holds, m_keyNavigation pairs
 * keys with actions, and two contact ids pair the left button with its touch contact.
 */
#include "engine/ui/QVLScaleformInterfaceInput.h"

#include <array>
#include <cmath>

#include "engine/graphics/DebugMenu.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputInterfaceSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchpad.h"
#include "engine/ui/QVLScaleformInterface.h"
#include "platform/os/Clock.h"
#include "platform/uikit/Event.h"
#include "platform/uikit/Movie.h"

namespace qvl {
namespace {

// Scan codes to the virtual-key codes of the same keys.
constexpr std::array<std::uint8_t, 256> makeKeyTable() {
  // Value initialisation leaves every unlisted scan code at 0, which KitKeyOf passes on as no key.
  // The table is built at compile time.
  std::array<std::uint8_t, 256> t{};
  t[1] = 27;
  // Scan code 2 gives '1' and 10 gives '9'. Zero follows 9 in scan order, so it is set apart.
  for (int i = 2; i <= 10; ++i) t[i] = static_cast<std::uint8_t>('1' + i - 2);
  t[11] = '0';
  t[12] = 189;  // minus
  t[13] = 187;  // equals
  t[14] = 8;
  t[15] = 9;
  const char rows[3][11] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  const int starts[3] = {16, 30, 44};
  for (int r = 0; r < 3; ++r) {
    // A letter's virtual-key code is its upper-case ASCII code, so the row text serves as the
    // data: 16 gives 'Q', 25 gives 'P' and 30 gives 'A'. Each row stops at its terminating null.
    for (int i = 0; rows[r][i]; ++i) t[starts[r] + i] = static_cast<std::uint8_t>(rows[r][i]);
  }
  t[26] = 219;
  t[27] = 221;
  t[28] = 13;
  t[29] = 17;
  t[39] = 186;
  t[40] = 222;
  t[41] = 192;
  t[42] = 16;
  t[43] = 220;
  t[51] = 188;
  t[52] = 190;
  t[53] = 191;
  t[54] = 16;
  t[55] = 106;  // number pad *
  t[56] = 18;
  t[57] = 32;
  t[58] = 20;
  // A run of ten consecutive codes: 59 gives 112 and 68 gives 121.
  for (int i = 59; i <= 68; ++i) t[i] = static_cast<std::uint8_t>(112 + i - 59);
  t[69] = 144;
  t[70] = 145;
  // The number pad: 7 8 9 - 4 5 6 + 1 2 3 0 .
  const std::uint8_t pad[13] = {103, 104, 105, 109, 100, 101, 102, 107, 97, 98, 99, 96, 110};
  // Fills scan codes 71 to 83 in the order of the pad array.
  for (int i = 0; i < 13; ++i) t[71 + i] = pad[i];
  t[87] = 122;
  t[88] = 123;
  t[156] = 13;
  t[157] = 17;
  t[181] = 111;  // number pad /
  t[184] = 18;
  t[197] = 19;
  t[199] = 36;
  t[200] = 38;
  t[201] = 33;
  t[203] = 37;
  t[205] = 39;
  t[207] = 35;
  t[208] = 40;
  t[209] = 34;
  t[210] = 45;
  t[211] = 46;
  t[219] = 91;
  t[220] = 92;
  t[221] = 93;
  t[240] = 2;
  t[244] = 3;
  t[248] = 2;
  t[252] = 27;
  t[253] = 255;
  return t;
}
constexpr std::array<std::uint8_t, 256> kKeyTable = makeKeyTable();

// Low bytes of the kit's pad codes, indexed by button number. Entries 4 to 7 and 8 to 11 are
// equal, so buttons 4 and 8 both become 0xFF0D.
constexpr std::uint8_t kPadTable[20] = {2,  3,  4,  5,  13, 12, 10, 11, 13, 12,
                                        10, 11, 1,  24, 7,  6,  9,  8,  27, 26};

// Every state other than INPUT_RELEASED counts as down.
std::uint32_t keyEvent(int state) { return state == INPUT_RELEASED ? uikit::Event::kKeyUp : uikit::Event::kKeyDown; }
std::uint32_t mouseEvent(int state) {
  return state == INPUT_RELEASED ? uikit::Event::kMouseUp : uikit::Event::kMouseDown;
}

InputSystem_c* input() { return InputSystem_c::GetInstance(); }

}  // namespace

std::uint32_t QVLScaleformInterfaceInput_c::KitKeyOf(int scanCode) {
  return scanCode >= 0 && scanCode < 256 ? kKeyTable[static_cast<std::size_t>(scanCode)] : 0;
}

// Number 0 gives 0xFF02. Numbers outside 0 to 19 give 0, which PressDirection and the gamepad
// branch of OnInput treat as nothing to send.
std::uint32_t QVLScaleformInterfaceInput_c::KitPadKeyOf(int number) {
  return number >= 0 && number < 20 ? 0xFF00u + kPadTable[number] : 0;
}

QVLScaleformInterfaceInput_c::QVLScaleformInterfaceInput_c() : m_clock(&os::tickCountMs) {}

// The input system was given the address of m_touchElement and the callers were bound to this
// object, so both must be withdrawn before the memory goes away.
QVLScaleformInterfaceInput_c::~QVLScaleformInterfaceInput_c() {
  if (InputSystem_c* in = input()) in->RemoveTouchElement(&m_touchElement);
  RemoveCallers();
}

void QVLScaleformInterfaceInput_c::SetKeyboardInput(bool on) {
  m_flags = on ? m_flags | kKeys : m_flags & ~kKeys;
}

// The first argument switches two flags together: kAnalog lets the gamepad's axes and buttons
// through in OnInput, and kPadButtons lets mapped actions through. Forgetting the stick direction
// makes a stick that is still tilted count as a new direction at the next UpdateStick.
void QVLScaleformInterfaceInput_c::SetPadInput(bool buttons, bool stickAsDirections) {
  m_flags = buttons ? m_flags | kAnalog | kPadButtons : m_flags & ~(kAnalog | kPadButtons);
  m_flags = stickAsDirections ? m_flags | kStickAsDirections : m_flags & ~kStickAsDirections;
  m_stickDirection = -1;
}

void QVLScaleformInterfaceInput_c::SetDirectionRepeat(bool on) {
  m_flags = on ? m_flags | kDirectionRepeat : m_flags & ~kDirectionRepeat;
}

void QVLScaleformInterfaceInput_c::SetTouchInput(bool on, bool asMouse, int hitTestMode) {
  m_flags = on ? m_flags | kTouch : m_flags & ~kTouch;
  // The kTouch bit has to be set before this call, because PlaceTouchElement adds the element only
  // when it finds the bit on.
  PlaceTouchElement(on);
  m_flags = asMouse ? m_flags | kTouchAsMouse : m_flags & ~kTouchAsMouse;
  m_hitTestMode = hitTestMode;
  m_flags = hitTestMode == kNoHitTest ? m_flags & ~kHitTest : m_flags | kHitTest;
}

// The hit test mode and kHitTest are shared with SetTouchInput, so whichever of the two is called
// last decides for mouse and touch alike.
void QVLScaleformInterfaceInput_c::SetMouseInput(bool on, int hitTestMode) {
  m_flags = on ? m_flags | kMouse : m_flags & ~kMouse;
  m_hitTestMode = hitTestMode;
  m_flags = hitTestMode == kNoHitTest ? m_flags & ~kHitTest : m_flags | kHitTest;
}

// A kind outside 0 to 5 is ignored, and a second mapping of the same engine code replaces the
// first. For pad buttons and actions, a movie code of 0 silences the input.
void QVLScaleformInterfaceInput_c::SetInputMapping(int kind, std::uint32_t engineCode,
                                                   std::uint32_t movieCode) {
  if (kind >= 0 && kind < kMapKinds) m_maps[kind][engineCode] = movieCode;
}

void QVLScaleformInterfaceInput_c::PlaceTouchElement(bool on) {
  InputSystem_c* in = input();
  if (!in) return;
  // Removing first keeps the element from being listed twice when touch is switched on again, and
  // is all that happens when it is switched off.
  in->RemoveTouchElement(&m_touchElement);
  uikit::Movie* movie = m_owner ? m_owner->GetMovie() : nullptr;
  if (!on || !(m_flags & kTouch) || !movie) return;
  const uikit::Viewport& v = movie->GetViewport();
  // The rectangle is given as centre and size, from the viewport as it is now: left 100 and width
  // 800 put the centre at 500.
  m_touchElement.rectangle = Rectangle_c(static_cast<float>(v.left) + static_cast<float>(v.width) / 2,
                                         static_cast<float>(v.top) + static_cast<float>(v.height) / 2,
                                         static_cast<float>(v.width), static_cast<float>(v.height));
  in->PushTouchElement(&m_touchElement);
}

// Registers OnInput twice, once for analogue and once for digital input, at the level m_group has
// now. Without an input interface system the router stays unregistered, so a later call can still
// succeed.
void QVLScaleformInterfaceInput_c::RegisterCallers() {
  InputInterfaceSystem_c* system = InputInterfaceSystem_c::GetInstance();
  if (!system || m_registered) return;
  for (bool analogue : {true, false}) {
    if (auto* caller = system->AddCaller(this, &QVLScaleformInterfaceInput_c::OnInput, m_group,
                                         INPUT_DEVICE_ANY, -1, INPUT_TYPE_ANY, analogue)) {
      caller->enabled = true;
    }
  }
  m_registered = true;
}

void QVLScaleformInterfaceInput_c::RemoveCallers() {
  if (!m_registered) return;
  InputInterfaceSystem_c::RemoveCallersOf(this, InputInterfaceSystem_c::kNoLevel);
  m_registered = false;
}

// The group is handed over when the callers are added, so a change means removing them and adding
// them again. The old registration state is saved first because RemoveCallers clears it; a router
// that was not registered only records the new group.
void QVLScaleformInterfaceInput_c::MoveToInputGroup(int group) {
  if (group == m_group) return;
  const bool registered = m_registered;
  RemoveCallers();
  m_group = group;
  if (registered) RegisterCallers();
}

// With a test mode set, a missing owner or movie counts as a miss.
bool QVLScaleformInterfaceInput_c::HitTest(float x, float y) const {
  if (m_hitTestMode == kNoHitTest) return true;
  uikit::Movie* movie = m_owner ? m_owner->GetMovie() : nullptr;
  return movie && movie->HitTest(x, y, m_hitTestMode, 0);
}

bool QVLScaleformInterfaceInput_c::Blocked() const {
  GraphicsSystem_c* graphics = GraphicsSystem_c::GetInstance();
  DebugMenu_c* menu = graphics ? graphics->GetDebugMenu() : nullptr;
  return menu && menu->IsOpen();
}

bool QVLScaleformInterfaceInput_c::Send(const uikit::Event& event) {
  uikit::Movie* movie = m_owner ? m_owner->GetMovie() : nullptr;
  if (!movie) return false;
  movie->HandleEvent(event);
  return true;
}

void QVLScaleformInterfaceInput_c::ResetFocus() {
  if (uikit::Movie* movie = m_owner ? m_owner->GetMovie() : nullptr) movie->ResetFocus(0);
}

// Compares navigation keys rather than codes, so an action mapped to a different code with the
// same meaning still matches. Each entry suppresses one action: after one Enter press, the first
// matching pressed action is withheld and a second one is sent. Codes without navigation never
// match, since OnInput lists none.
bool QVLScaleformInterfaceInput_c::TakeKeyNavigation(std::uint32_t code, int type) {
  const uikit::NavKey nav = uikit::navKeyOf(code);
  for (auto it = m_keyNavigation.begin(); it != m_keyNavigation.end(); ++it) {
    if (uikit::navKeyOf(it->first) == nav && it->second == type) {
      m_keyNavigation.erase(it);
      return true;
    }
  }
  return false;
}

// The kind indexes m_maps directly and must be from 0 to 5. An entry that maps to 0 still wins
// over the fallback.
std::uint32_t QVLScaleformInterfaceInput_c::Mapped(int kind, int code,
                                                   std::uint32_t otherwise) const {
  const auto it = m_maps[kind].find(static_cast<std::uint32_t>(code));
  return it == m_maps[kind].end() ? otherwise : it->second;
}

// Stick and repeat directions go through the pad map like real buttons, so a remapped direction
// button applies to them too.
void QVLScaleformInterfaceInput_c::PressDirection(int button, int state) {
  const std::uint32_t code = Mapped(kMapPad, button, KitPadKeyOf(button));
  if (code) Send(uikit::Event::Key(keyEvent(state), code));
}

int QVLScaleformInterfaceInput_c::MouseContactPress() const {
  if (!(m_flags & kMouse) || !(m_flags & kTouch)) return -1;
  InputSystem_c* in = input();
  const auto* pad = in ? dynamic_cast<const VirtualTouchpad_c*>(in->touchpad) : nullptr;
  return pad ? pad->currentContactId : -1;
}

// Returns true when the router has dealt with the event, which makes OnInput mark it consumed. For
// example, if the left button makes contact 7 and this event comes first, m_mousePress becomes 7
// and UpdateTouch drops that contact; if the contact came first, m_touchPress is 7 and the button
// event is swallowed here.
bool QVLScaleformInterfaceInput_c::OnMouseButton(const InputInformation_c& event) {
  if (!(m_flags & kMouse)) return false;
  if ((m_flags & kHitTest) && !HitTest(event.x, event.y)) return false;
  const int press = event.index == MOUSE_LEFT ? MouseContactPress() : -1;
  // The contact went to the movie first: this press and its release are its.
  if (press >= 0 && press == m_touchPress) return true;
  if (press >= 0 && event.type == INPUT_PRESSED) m_mousePress = press;
  Send(uikit::Event::Mouse(mouseEvent(event.type), event.x, event.y,
                           static_cast<std::uint32_t>(event.index)));
  if (event.type == INPUT_RELEASED) ResetFocus();
  return true;
}

void QVLScaleformInterfaceInput_c::OnInput(const InputInformation_c* event) {
  if (!event) return;
  // While the debug menu is open nothing reaches the movie, but mouse events are still marked
  // consumed.
  if (Blocked()) {
    if (event->device == INPUT_DEVICE_MOUSE) event->consumed = true;
    return;
  }
  if (!m_owner || !m_owner->AcceptsInput()) return;
  switch (event->device) {
    case INPUT_DEVICE_KEYBOARD: {
      if (!(m_flags & kKeys)) return;
      std::uint8_t modifiers = 0;
      if (InputSystem_c* in = input(); in && in->keyboard) {
        if (in->keyboard->shift) modifiers |= uikit::Event::kShift;
        if (in->keyboard->control) modifiers |= uikit::Event::kControl;
        if (in->keyboard->alt) modifiers |= uikit::Event::kAlt;
      }
      const std::uint32_t code = Mapped(kMapKeys, event->index, KitKeyOf(event->index));
      Send(uikit::Event::Key(keyEvent(event->type), code, modifiers));
      // Enter, Escape and the arrows may also raise actions that the screen
      // maps to the same navigation in this frame: those are not sent again.
      if (uikit::navKeyOf(code) != uikit::NavKey::kNone) m_keyNavigation.push_back({code, event->type});
      return;
    }
    case INPUT_DEVICE_MOUSE:
      if (OnMouseButton(*event)) event->consumed = true;
      return;
    case INPUT_DEVICE_GAMEPAD:
      if (event->analogue) {
        if (!(m_flags & kAnalog)) return;
        const int axis = event->index;
        if (axis == 0 || axis == 1) {
          Send(uikit::Event::Analog(0xFF1B, event->value, 0));
        } else if (axis == 2 || axis == 3) {
          Send(uikit::Event::Analog(0xFF1A, 0, event->value));
        } else {
          Send(uikit::Event::Analog(0, 0, 0));
        }
        // The owner gets the raw axis number and value for every axis, whichever event the movie
        // was sent.
        m_owner->OnAnalogInput(axis, event->value);
        return;
      }
      // The repeat releases the direction it holds itself.
      if ((m_flags & kDirectionRepeat) && event->type == INPUT_RELEASED &&
          event->index == m_heldDirection) {
        return;
      }
      if (!(m_flags & kAnalog)) return;
      if (const std::uint32_t code = Mapped(kMapPad, event->index, KitPadKeyOf(event->index))) {
        Send(uikit::Event::Key(keyEvent(event->type), code));
      }
      return;
    case INPUT_DEVICE_ACTION: {
      // Only the actions the screen maps: the game's action numbers are no
      // pad buttons, so the pad table would give unrelated codes (Enter's
      // select action would arrive as "left"). A release keeps the kit's
      // focus, which is the selection the keys move.
      if (!(m_flags & kPadButtons)) return;
      if (const std::uint32_t code = Mapped(kMapActions, event->index, 0)) {
        if (!TakeKeyNavigation(code, event->type)) Send(uikit::Event::Key(keyEvent(event->type), code));
      }
      return;
    }
    default: return;
  }
}

// Returns false only when another input level is active; a blocked router or one without a movie
// still returns true.
bool QVLScaleformInterfaceInput_c::Update() {
  // Cleared before any early return, so that a key from an earlier frame cannot suppress a later
  // action.
  m_keyNavigation.clear();
  if (Blocked()) return true;
  InputInterfaceSystem_c* system = InputInterfaceSystem_c::GetInstance();
  if (system && system->activeLevel != m_group) return false;
  if (!m_owner || !m_owner->AcceptsInput() || !m_owner->GetMovie()) return true;
  // The stick goes before the repeat, which reads the m_stickDirection found here.
  if (m_flags & kStickAsDirections) UpdateStick();
  if (m_flags & kMouse) UpdateMouse();
  if (m_flags & kTouch) UpdateTouch();
  if (m_flags & kDirectionRepeat) UpdateRepeat();
  return true;
}

void QVLScaleformInterfaceInput_c::UpdateStick() {
  InputSystem_c* in = input();
  Gamepad_c* pad = in ? in->GetGamepad(0) : nullptr;
  if (!pad || !pad->connected) return;
  const float x = pad->axes[PAD_AXIS_LEFT_X];
  const float y = pad->axes[PAD_AXIS_LEFT_Y];
  int direction = -1;
  // The larger axis wins and a tie counts as vertical. It must exceed 0.5: x 0.8 with y 0.3 gives
  // PAD_RIGHT, while x 0.4 with y 0.2 gives no direction.
  if (std::fabs(y) < std::fabs(x)) {
    if (std::fabs(x) > 0.5f) direction = x > 0 ? PAD_RIGHT : PAD_LEFT;
  } else if (std::fabs(y) > 0.5f) {
    direction = y > 0 ? PAD_UP : PAD_DOWN;
  }
  if (direction == m_stickDirection) return;
  // The old direction is released before the new one is pressed, unless the repeat holds it and
  // will send the release itself.
  if (m_stickDirection >= 0 &&
      !((m_flags & kDirectionRepeat) && m_stickDirection == m_heldDirection)) {
    PressDirection(m_stickDirection, INPUT_RELEASED);
  }
  // The repeat presses a held direction itself.
  if (direction >= 0 && !(m_flags & kDirectionRepeat)) PressDirection(direction, INPUT_PRESSED);
  m_stickDirection = direction;
}

void QVLScaleformInterfaceInput_c::UpdateMouse() {
  InputSystem_c* in = input();
  Mouse_c* mouse = in ? in->mouse : nullptr;
  // A mouse at rest sends no move events.
  if (!mouse || (mouse->motionX == 0 && mouse->motionY == 0)) return;
  const float x = static_cast<float>(mouse->x), y = static_cast<float>(mouse->y);
  if ((m_flags & kHitTest) && !HitTest(x, y)) return;
  Send(uikit::Event::Mouse(uikit::Event::kMouseMove, x, y));
}

void QVLScaleformInterfaceInput_c::UpdateTouch() {
  if (Blocked()) return;
  // A contact the mouse's left button makes, whose press the mouse's own
  // event brought already, stays away from the movie for its whole life.
  if (m_touchElement.state == TOUCH_BEGAN) {
    const int press = MouseContactPress();
    // Decided only when a contact begins and kept until the next one begins, so its drag and
    // release are dropped as well.
    m_touchShadowed = press >= 0 && press == m_mousePress;
  }
  if (m_touchShadowed) return;
  const float x = m_touchElement.currentX, y = m_touchElement.currentY;
  switch (m_touchElement.state) {
    case TOUCH_BEGAN: ResetFocus(); [[fallthrough]];
    // A held contact sends the down event again in each update. One that began outside the movie
    // is therefore picked up once it slides in.
    case TOUCH_HELD:
      if ((m_flags & kHitTest) && !HitTest(x, y)) return;
      m_touchPress = MouseContactPress();
      if (m_flags & kTouchAsMouse) {
        Send(uikit::Event::Mouse(uikit::Event::kMouseDown, x, y));
      } else {
        Send(uikit::Event::Touch(uikit::Event::kTouchBegin, x, y, 1.0f));
      }
      return;
    case TOUCH_RELEASED_INSIDE:
      if ((m_flags & kHitTest) && !HitTest(x, y)) {
        Send(uikit::Event::Mouse(uikit::Event::kMouseUp, -1000, -1000));
        ResetFocus();
      } else if (m_flags & kTouchAsMouse) {
        // The release goes first, at the touched point, and only then does the pointer move away
        // from it.
        Send(uikit::Event::Mouse(uikit::Event::kMouseUp, x, y));
        Send(uikit::Event::Mouse(uikit::Event::kMouseMove, -1000, -1000));
        ResetFocus();
      } else {
        Send(uikit::Event::Touch(uikit::Event::kTouchEnd, x, y, 1.0f));
      }
      return;
    // Drags are not hit tested, so a movement that leaves the movie's shape is still followed.
    case TOUCH_DRAGGING:
      if (m_flags & kTouchAsMouse) {
        Send(uikit::Event::Mouse(uikit::Event::kMouseMove, x, y));
      } else {
        Send(uikit::Event::Touch(uikit::Event::kTouchMove, x, y, 1.0f));
      }
      return;
    default: return;
  }
}

// Alternates presses and releases of one direction. Held from tick 1000, it is pressed at once,
// released in the first update after 1100 and pressed again in the first after 1500.
void QVLScaleformInterfaceInput_c::UpdateRepeat() {
  InputSystem_c* in = input();
  Gamepad_c* pad = in ? in->GetGamepad(0) : nullptr;
  if (!pad) return;
  int direction = -1;
  // With several buttons down the first in this order wins; a stick direction then overrides the
  // buttons.
  for (int button : {PAD_RIGHT, PAD_LEFT, PAD_UP, PAD_DOWN}) {
    if (pad->current[button]) {
      direction = button;
      break;
    }
  }
  if ((m_flags & kStickAsDirections) && m_stickDirection >= 0) direction = m_stickDirection;
  const std::uint32_t now = m_clock();
  // Unsigned subtraction keeps the elapsed time right when the tick count wraps.
  const std::uint32_t since = now - m_repeatTime;
  const bool due = direction >= 0 && (direction != m_heldDirection || since > kRepeatInterval);
  if (m_repeatPressed) {
    // A new direction cuts the hold short. This update only releases the old one; m_heldDirection
    // is left alone, so the next update still sees a difference and presses the new one.
    if (since <= kRepeatRelease && !due) return;
    PressDirection(m_heldDirection, INPUT_RELEASED);
    m_repeatPressed = false;
    return;
  }
  m_heldDirection = direction;
  if (due) {
    m_repeatTime = now;
    m_repeatPressed = true;
    PressDirection(direction, INPUT_PRESSED);
  }
}

}  // namespace qvl
