/*
 * Answers each poll from SDL's current state, converted to the ranges and directions that Source
 * promises. The constructor starts the game controller subsystem and registers an event watch that
 * adds wheel turns to m_wheel, which PollMouse takes and clears. PollXPad refreshes the controller
 * slots before reading, so arrivals and departures are noticed there, and SetXPadVibration uses
 * the slots as that refresh left them. Joysticks go through OpenPad, PollPad and ClosePad, with
 * the SDL handle held in m_pads until it is closed or the source is destroyed.
 */
#include "platform/input/sdl/SdlInput.h"

#include <algorithm>

#include "platform/input/sdl/SdlScanCodes.h"
#include "platform/os/DebugLog.h"

namespace input {

namespace {

constexpr int kWheelNotch = 120;
constexpr std::uint32_t kHatCentred = 0xFFFFFFFFu;
// Rumble lasts until the next change, as far as SDL allows.
constexpr std::uint32_t kRumbleMs = 0xFFFF;

struct ButtonBit_s {
  SDL_GameControllerButton button;
  std::uint16_t bit;
};
constexpr ButtonBit_s kButtonBits[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, XPAD_DPAD_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, XPAD_DPAD_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, XPAD_DPAD_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, XPAD_DPAD_RIGHT},
    {SDL_CONTROLLER_BUTTON_START, XPAD_START},
    {SDL_CONTROLLER_BUTTON_BACK, XPAD_BACK},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, XPAD_LEFT_THUMB},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, XPAD_RIGHT_THUMB},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, XPAD_LEFT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, XPAD_RIGHT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_A, XPAD_A},
    {SDL_CONTROLLER_BUTTON_B, XPAD_B},
    {SDL_CONTROLLER_BUTTON_X, XPAD_X},
    {SDL_CONTROLLER_BUTTON_Y, XPAD_Y},
};

// A trigger of 0 to 32767 as the byte 0 to 255.
std::uint8_t triggerByte(Sint16 value) {
  // Negative readings count as released. The product is computed in int, where 32767 * 255 fits; a
  // half-pulled 16384 gives 127.
  return static_cast<std::uint8_t>(std::max<int>(value, 0) * 255 / 32767);
}

// SDL's y grows downwards; the pads' y grows upwards.
std::int16_t upwards(Sint16 value) {
  // Negating -32768 gives 32768, one more than 16 bits hold, so that end is clamped to 32767.
  return static_cast<std::int16_t>(value == -32768 ? 32767 : -value);
}

// Hundredths of degrees clockwise from north; centred above 36000.
std::uint32_t hatAngle(Uint8 hat) {
  switch (hat) {
    case SDL_HAT_UP:
      return 0;
    case SDL_HAT_RIGHTUP:
      return 4500;
    case SDL_HAT_RIGHT:
      return 9000;
    case SDL_HAT_RIGHTDOWN:
      return 13500;
    case SDL_HAT_DOWN:
      return 18000;
    case SDL_HAT_LEFTDOWN:
      return 22500;
    case SDL_HAT_LEFT:
      return 27000;
    case SDL_HAT_LEFTUP:
      return 31500;
    default:
      // Covers the centred hat and any combination that is not one of the eight directions.
      return kHatCentred;
  }
}

}  // namespace

SdlInput::SdlInput(SDL_Window* window) : m_window(window) {
  m_ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!m_ready) {
    os::debugLogLine("input: SDL game controllers unavailable: %s", SDL_GetError());
    return;
  }
  // SDL keeps this pointer until the destructor removes the watch, so the object must stay at its
  // address. When the subsystem fails to start there is no watch: keyboard and mouse polls still
  // work, but the wheel stays 0.
  SDL_AddEventWatch(&SdlInput::WatchEvent, this);
}

SdlInput::~SdlInput() {
  // Controllers and joysticks are opened only when m_ready is set, so otherwise there is nothing
  // to release.
  if (!m_ready) return;
  // The watch goes first, so that no event reaches an object being torn down. The devices are then
  // closed while the subsystem that owns them is still running.
  SDL_DelEventWatch(&SdlInput::WatchEvent, this);
  for (SDL_GameController*& controller : m_controllers) {
    if (controller) SDL_GameControllerClose(controller);
    controller = nullptr;
  }
  for (Pad_s& pad : m_pads) SDL_JoystickClose(pad.joystick);
  m_pads.clear();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

Guid_s SdlInput::GuidOf(SDL_JoystickID id) {
  Guid_s guid;
  const std::uint32_t value = static_cast<std::uint32_t>(id);
  // The id is stored low byte first: 258 (0x0102) gives the bytes 2, 1, 0, 0. Bytes 4 to 11 stay
  // zero.
  for (int i = 0; i < 4; ++i) guid.bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  // A tag keeps the identity of instance 0 from reading as no identity.
  guid.bytes[12] = 'S';
  guid.bytes[13] = 'D';
  guid.bytes[14] = 'L';
  guid.bytes[15] = 'j';
  return guid;
}

int SDLCALL SdlInput::WatchEvent(void* self, SDL_Event* event) {
  if (event->type == SDL_MOUSEWHEEL) {
    // A flipped wheel reports the opposite sign, so it is turned back: a flipped y of -2 becomes 2
    // notches and adds 240.
    const int notches =
        event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event->wheel.y : event->wheel.y;
    static_cast<SdlInput*>(self)->m_wheel += notches * kWheelNotch;
  }
  // SDL ignores the result of an event watch, so this does not filter the event out.
  return 0;
}

bool SdlInput::PollKeyboard(std::uint8_t state[256]) {
  // A foreground keyboard: nothing is read while another window has focus.
  if (!m_window || SDL_GetKeyboardFocus() != m_window) return false;
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  // Only pressed keys are written below, so the released ones have to be cleared first.
  std::fill(state, state + 256, 0);
  for (int sdl = 0; sdl < count && sdl < SDL_NUM_SCANCODES; ++sdl) {
    if (!keys[sdl]) continue;
    // A scan code of 0 means the SDL key has no counterpart, and it is skipped.
    if (const int code = scanCodeOf(static_cast<SDL_Scancode>(sdl))) state[code] = 0x80;
  }
  // Remembers left shift (0x2A) or right shift (0x36) for KeyToChar, which then agrees with the
  // state just returned rather than with the live keyboard.
  m_shift = state[0x2A] || state[0x36];
  return true;
}

std::uint16_t SdlInput::KeyToChar(int scanCode) {
  return characterOf(sdlScancodeOf(scanCode), m_shift);
}

int SdlInput::CharToKey(std::uint16_t character) {
  // Zero is the answer for no character, so it must not be matched against keys.
  if (character == 0) return 0;
  // Searches upwards, so the lowest scan code wins when several keys type the character. Shifted
  // and plain characters both match, and the result does not say which did.
  for (int code = 1; code < 256; ++code) {
    const SDL_Scancode scancode = sdlScancodeOf(code);
    if (scancode == SDL_SCANCODE_UNKNOWN) continue;
    if (characterOf(scancode, false) == character || characterOf(scancode, true) == character)
      return code;
  }
  return 0;
}

bool SdlInput::PollMouse(MouseState_s& state) {
  if (!m_window) return false;
  int x = 0, y = 0;
  const Uint32 buttons = SDL_GetMouseState(&x, &y);
  int dx = 0, dy = 0;
  // SDL returns the motion since the previous call of this function and resets it, so a second
  // caller elsewhere would take motion away from this poll.
  SDL_GetRelativeMouseState(&dx, &dy);
  state.x = x;
  state.y = y;
  state.motionX = dx;
  state.motionY = dy;
  state.left = buttons & SDL_BUTTON_LMASK;
  state.right = buttons & SDL_BUTTON_RMASK;
  state.middle = buttons & SDL_BUTTON_MMASK;
  state.wheel = m_wheel;
  m_wheel = 0;
  return true;
}

void SdlInput::SetClipRect(int left, int top, int right, int bottom) {
  if (!m_window) return;
  if (left >= right || top >= bottom) {
    SDL_SetWindowMouseRect(m_window, nullptr);
    return;
  }
  int windowX = 0, windowY = 0;
  SDL_GetWindowPosition(m_window, &windowX, &windowY);
  // The rectangle comes in screen coordinates and SDL wants it relative to the window: with the
  // window at x 100, a left of 150 and a right of 400 become x 50 and width 250.
  const SDL_Rect rect{left - windowX, top - windowY, right - left, bottom - top};
  SDL_SetWindowMouseRect(m_window, &rect);
}

void SdlInput::RefreshControllers() {
  // Departed controllers are closed first, so their user indices are free for new ones in the same
  // pass.
  for (SDL_GameController*& controller : m_controllers) {
    if (controller && !SDL_GameControllerGetAttached(controller)) {
      SDL_GameControllerClose(controller);
      controller = nullptr;
    }
  }
  const int count = SDL_NumJoysticks();
  for (int device = 0; device < count; ++device) {
    if (!SDL_IsGameController(device)) continue;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
    bool known = false;
    for (SDL_GameController* controller : m_controllers) {
      // Compares instance ids because a device index can shift when other joysticks come or go.
      // Without this check a controller would be opened into a second slot.
      if (controller && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == id)
        known = true;
    }
    if (known) continue;
    // The lowest free user index; a fifth controller waits for one.
    SDL_GameController** slot = std::find(m_controllers, m_controllers + kUserIndices, nullptr);
    if (slot == m_controllers + kUserIndices) continue;
    *slot = SDL_GameControllerOpen(device);
    // The player index equals the slot, 0 to 3. If opening failed, the slot is still null and the
    // next refresh tries again.
    if (*slot) SDL_GameControllerSetPlayerIndex(*slot, static_cast<int>(slot - m_controllers));
  }
}

bool SdlInput::PollXPad(int userIndex, XPadState_s& state) {
  if (!m_ready || userIndex < 0 || userIndex >= kUserIndices) return false;
  // Must come before the slot is read, since it may close the controller there or fill an empty
  // slot.
  RefreshControllers();
  SDL_GameController* controller = m_controllers[userIndex];
  if (!controller) return false;
  // Button bits are only ever added below, so the state has to start empty.
  state = XPadState_s();
  for (const ButtonBit_s& b : kButtonBits) {
    if (SDL_GameControllerGetButton(controller, b.button)) state.buttons |= b.bit;
  }
  state.leftTrigger =
      triggerByte(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
  state.rightTrigger =
      triggerByte(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  state.thumbLX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
  state.thumbLY = upwards(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
  state.thumbRX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX);
  state.thumbRY = upwards(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY));
  return true;
}

void SdlInput::SetXPadVibration(int userIndex, std::uint16_t left, std::uint16_t right) {
  // The slots stay null until PollXPad has refreshed them, so a request before the first such poll
  // does nothing.
  if (userIndex < 0 || userIndex >= kUserIndices || !m_controllers[userIndex]) return;
  // Each call replaces the rumble in progress, and two zeros stop it.
  SDL_GameControllerRumble(m_controllers[userIndex], left, right, kRumbleMs);
}

bool SdlInput::GetPreferredPad(Guid_s& /*instance*/) {
  return false;
}

std::vector<PadDevice_s> SdlInput::ListPads() {
  std::vector<PadDevice_s> pads;
  if (!m_ready) return pads;
  const int count = SDL_NumJoysticks();
  for (int device = 0; device < count; ++device) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
    // A negative id means SDL no longer has a device at that index, so no identity is made from
    // it.
    if (id < 0) continue;
    pads.push_back({GuidOf(id), SDL_IsGameController(device) == SDL_TRUE});
  }
  return pads;
}

SdlInput::Pad_s* SdlInput::FindOpenPad(const Guid_s& instance) {
  for (Pad_s& pad : m_pads) {
    if (pad.instance == instance) return &pad;
  }
  return nullptr;
}

bool SdlInput::OpenPad(const Guid_s& instance, unsigned& axisMask) {
  if (!m_ready) return false;
  // A pad already open is reused, so opening it twice still holds one entry and a single ClosePad
  // ends it.
  Pad_s* pad = FindOpenPad(instance);
  if (!pad) {
    const int count = SDL_NumJoysticks();
    for (int device = 0; device < count && !pad; ++device) {
      // Device indices are not lasting, so the pad is found again by rebuilding each device's
      // identity and comparing.
      if (GuidOf(SDL_JoystickGetDeviceInstanceID(device)) != instance) continue;
      SDL_Joystick* joystick = SDL_JoystickOpen(device);
      if (!joystick) return false;
      const int axes = SDL_JoystickNumAxes(joystick);
      const int buttons = SDL_JoystickNumButtons(joystick);
      const int hats = SDL_JoystickNumHats(joystick);
      if (axes > kAxes || buttons > kButtons || hats > kHats)
        os::debugLogLine(
            "input: joystick \"%s\" has %d axes, %d buttons and %d hats; only the first %d, "
            "%d and %d are read",
            SDL_JoystickName(joystick), axes, buttons, hats, kAxes, kButtons, kHats);
      // Growing the vector may move its entries, so the pointer is taken afterwards and pointers
      // from earlier lookups no longer hold.
      m_pads.push_back({joystick, instance});
      pad = &m_pads.back();
    }
    if (!pad) return false;
  }
  const int axes = std::min(SDL_JoystickNumAxes(pad->joystick), kAxes);
  axisMask = 0;
  // SDL's axes map by position to the DPadAxis_e bits: two axes give mask 3 (X and Y), four give
  // 15.
  for (int axis = 0; axis < axes; ++axis) axisMask |= 1u << axis;
  return true;
}

bool SdlInput::PollPad(const Guid_s& instance, DPadState_s& state) {
  Pad_s* pad = FindOpenPad(instance);
  // An unplugged pad fails here but keeps its entry and handle until ClosePad.
  if (!pad || !SDL_JoystickGetAttached(pad->joystick)) return false;
  // Starting from the defaults leaves missing hats centred and missing buttons up. Missing axes
  // read 0 rather than the centre, so the mask from OpenPad decides which count. SDL's -32768, 0
  // and 32767 become 0, 32768 and 65535.
  state = DPadState_s();
  const int axes = std::min(SDL_JoystickNumAxes(pad->joystick), kAxes);
  for (int axis = 0; axis < axes; ++axis)
    state.axes[axis] = SDL_JoystickGetAxis(pad->joystick, axis) + 32768;
  const int buttons = std::min(SDL_JoystickNumButtons(pad->joystick), kButtons);
  for (int button = 0; button < buttons; ++button)
    state.buttons[button] = SDL_JoystickGetButton(pad->joystick, button) ? 0x80 : 0;
  const int hats = std::min(SDL_JoystickNumHats(pad->joystick), kHats);
  for (int hat = 0; hat < hats; ++hat)
    state.hats[hat] = hatAngle(SDL_JoystickGetHat(pad->joystick, hat));
  return true;
}

void SdlInput::ClosePad(const Guid_s& instance) {
  for (auto it = m_pads.begin(); it != m_pads.end(); ++it) {
    if (it->instance != instance) continue;
    SDL_JoystickClose(it->joystick);
    // Erasing invalidates the iterator, so the loop must end here. A GUID that is not open falls
    // through without effect.
    m_pads.erase(it);
    return;
  }
}

}  // namespace input
