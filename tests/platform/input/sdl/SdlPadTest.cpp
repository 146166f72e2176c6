/*
 * Drives SdlInput through SDL virtual joysticks and pushed events, so pads, keys and mouse are
 * tested without hardware or a display. A fixture brings SDL up on the dummy video driver and
 * builds an input source with no window; tests attach virtual devices, set their raw state, and
 * compare what the source reports in XInput-like and DirectInput-like form. Raw state set on a
 * virtual device reaches readers only after SDL_JoystickUpdate, so each change is followed by that
 * call before polling. One test hands the source to the engine's input system to check slot
 * assignment, and a test without the fixture checks the scan code tables.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "engine/input/DXInputSystem.h"
#include "engine/input/DinputGamepad.h"
#include "engine/input/XinputGamepad.h"
#include "engine/system/EngineEvents.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/input/sdl/SdlScanCodes.h"

namespace {

using input::SdlInput;

// Rumble calls the virtual controllers received.
std::vector<std::pair<Uint16, Uint16>> g_rumbles;

// A plain function because SDL takes a C function pointer; the calls therefore land in a global,
// which SetUp clears so that one test's rumbles do not reach the next. Returning 0 tells SDL the
// rumble succeeded.
int SDLCALL recordRumble(void*, Uint16 low, Uint16 high) {
  g_rumbles.push_back({low, high});
  return 0;
}

// SDL without a display, with virtual joysticks standing for the pads.
class SdlPadTest : public ::testing::Test {
 protected:
  // The driver variable must be set before the video subsystem starts, since SDL reads it when
  // choosing the driver. A failed ASSERT here also keeps the test body from running.
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    source = std::make_unique<SdlInput>(nullptr);
    ASSERT_TRUE(source->IsReady());
    g_rumbles.clear();
  }
  // Joystick handles and the source go before the subsystems they depend on are shut down. Handles
  // of devices that a test already detached are closed here too, as SDL keeps the joystick object
  // until its close. The reset does nothing when a test has released the source.
  void TearDown() override {
    for (SDL_Joystick* handle : handles) SDL_JoystickClose(handle);
    source.reset();
    while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
  }

  // Attaches a virtual joystick and returns an open handle to drive it.
  SDL_Joystick* attach(bool controller, int axes, int buttons, int hats) {
    SDL_VirtualJoystickDesc desc = {};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    // The type decides which kind of pad SDL sees: a virtual game controller gets a controller
    // mapping automatically, a flight stick stays a bare joystick.
    desc.type = controller ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_FLIGHT_STICK;
    desc.naxes = static_cast<Uint16>(axes);
    desc.nbuttons = static_cast<Uint16>(buttons);
    desc.nhats = static_cast<Uint16>(hats);
    desc.Rumble = &recordRumble;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* handle = SDL_JoystickOpen(device);
    EXPECT_NE(handle, nullptr) << SDL_GetError();
    handles.push_back(handle);
    return handle;
  }
  // Six axes and fifteen buttons in the order of SDL's controller enums, so tests can pass
  // SDL_CONTROLLER_ constants as raw axis and button numbers. The d-pad is among the buttons,
  // hence no hats.
  SDL_Joystick* attachController() {
    return attach(true, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1, 0);
  }
  // Device indices shift when a device goes away, while the instance id stays the same, so the
  // device is looked up by id. The handle stays in the list for TearDown to close.
  void detach(SDL_Joystick* handle) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(handle);
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
      if (SDL_JoystickGetDeviceInstanceID(device) == id) SDL_JoystickDetachVirtual(device);
    }
    SDL_JoystickUpdate();
  }

  std::unique_ptr<SdlInput> source;
  std::vector<SDL_Joystick*> handles;
};

TEST_F(SdlPadTest, AGameControllerIsAnXinputPad) {
  SDL_Joystick* pad = attachController();
  input::XPadState_s state;
  ASSERT_TRUE(source->PollXPad(0, state)) << "connected, at rest";
  EXPECT_EQ(state.buttons, 0);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 1000);
  // SDL's Y axes grow downwards and the pad state's grow upwards, so the sign flips: 16384 becomes
  // -16384, but -32768 would become 32768, one more than a signed 16-bit value holds, and ends at
  // 32767.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY, 16384);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  SDL_JoystickUpdate();

  ASSERT_TRUE(source->PollXPad(0, state));
  EXPECT_EQ(state.buttons, input::XPAD_A | input::XPAD_START);
  EXPECT_EQ(state.thumbLX, 1000);
  EXPECT_EQ(state.thumbLY, 32767) << "up is positive, and -32768 is clamped";
  EXPECT_EQ(state.thumbRY, -16384);
  EXPECT_EQ(state.leftTrigger, 255);
  EXPECT_EQ(state.rightTrigger, 0);
  EXPECT_FALSE(source->PollXPad(1, state));

  source->SetXPadVibration(0, 65535, 32767);
  ASSERT_EQ(g_rumbles.size(), 1u);
  EXPECT_EQ(g_rumbles[0], (std::pair<Uint16, Uint16>{65535, 32767}));

  const std::vector<input::PadDevice_s> listed = source->ListPads();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_TRUE(listed[0].isXInput);

  detach(pad);
  EXPECT_FALSE(source->PollXPad(0, state));
}

TEST_F(SdlPadTest, ControllersKeepTheirUserIndexWhileConnected) {
  SDL_Joystick* first = attachController();
  SDL_Joystick* second = attachController();
  input::XPadState_s state;
  EXPECT_TRUE(source->PollXPad(0, state));
  EXPECT_TRUE(source->PollXPad(1, state));
  SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_B, 1);
  SDL_JoystickUpdate();

  // Removing the first device moves the second from SDL device index 1 to 0, so this fails if user
  // indices simply follow device indices.
  detach(first);
  EXPECT_FALSE(source->PollXPad(0, state));
  ASSERT_TRUE(source->PollXPad(1, state)) << "the second keeps its index";
  EXPECT_EQ(state.buttons, input::XPAD_B);

  attachController();  // takes the lowest free index
  EXPECT_TRUE(source->PollXPad(0, state));
  EXPECT_FALSE(source->PollXPad(2, state));
}

TEST_F(SdlPadTest, AJoystickIsADinputPadReadUpToItsLimits) {
  // One axis more than the four that are read, and buttons and hats beyond the highest ones
  // checked below (127 and 3), so the extra inputs must be tolerated.
  SDL_Joystick* stick = attach(false, 5, 130, 5);
  const std::vector<input::PadDevice_s> listed = source->ListPads();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_FALSE(listed[0].isXInput);
  EXPECT_EQ(listed[0].instance, SdlInput::GuidOf(SDL_JoystickInstanceID(stick)));
  EXPECT_FALSE(listed[0].instance.IsZero());

  unsigned mask = 0;
  ASSERT_TRUE(source->OpenPad(listed[0].instance, mask));
  EXPECT_EQ(mask, 0xFu) << "X, Y, Z and Rz; the fifth axis is not read";

  SDL_JoystickSetVirtualAxis(stick, 1, -32768);
  SDL_JoystickSetVirtualAxis(stick, 3, 32767);
  SDL_JoystickSetVirtualButton(stick, 127, 1);
  SDL_JoystickSetVirtualButton(stick, 129, 1);
  SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_RIGHTUP);
  SDL_JoystickSetVirtualHat(stick, 1, SDL_HAT_DOWN);
  SDL_JoystickSetVirtualHat(stick, 2, SDL_HAT_UP);
  SDL_JoystickUpdate();

  input::DPadState_s state;
  ASSERT_TRUE(source->PollPad(listed[0].instance, state));
  // Signed axes are shifted by 32768 into 0 to 65535: 0 gives 32768, -32768 gives 0 and 32767
  // gives 65535.
  EXPECT_EQ(state.axes[0], 32768) << "at rest";
  EXPECT_EQ(state.axes[1], 0);
  EXPECT_EQ(state.axes[3], 65535);
  EXPECT_EQ(state.buttons[127], 0x80);
  EXPECT_EQ(state.buttons[0], 0);
  // Hats are hundredths of a degree clockwise from up: up-right is 45 degrees, so 4500. Up itself
  // is 0, which is why a centred hat needs a value outside the circle.
  EXPECT_EQ(state.hats[0], 4500u);
  EXPECT_EQ(state.hats[1], 18000u);
  EXPECT_EQ(state.hats[2], 0u);
  EXPECT_GT(state.hats[3], 36000u) << "centred";

  detach(stick);
  EXPECT_FALSE(source->PollPad(listed[0].instance, state));
  // Closing a pad whose device has already gone must be harmless, and its id can no longer be
  // opened.
  source->ClosePad(listed[0].instance);
  EXPECT_FALSE(source->OpenPad(listed[0].instance, mask));
}

TEST_F(SdlPadTest, TheInputSystemPutsBothKindsIntoSlots) {
  std::unique_ptr<qvl::ChangeWindowsDeviceEventManager_t> changes(
      qvl::ChangeWindowsDeviceEventManager_t::Create());
  // Released so that TearDown does not delete the source that the input system now works with.
  SdlInput* owned = source.release();
  std::unique_ptr<qvl::DXInputSystem_c> system(qvl::DXInputSystem_c::Create(owned));

  // The stick is attached first, yet the controller is expected in slot 0, so slots do not follow
  // the order of attachment.
  SDL_Joystick* stick = attach(false, 2, 4, 1);
  SDL_Joystick* pad = attachController();
  system->Update(0.016f);
  EXPECT_NE(dynamic_cast<qvl::XinputGamepad_c*>(system->GetGamepad(0)), nullptr);
  EXPECT_NE(dynamic_cast<qvl::DinputGamepad_c*>(system->GetGamepad(1)), nullptr);
  EXPECT_EQ(system->GetGamepad(2), nullptr) << "the controller is not also a joystick";

  detach(pad);
  // The removal is announced before the next update. Slot 0 empties and the stick stays in slot 1
  // rather than moving down.
  changes->Dispatch(new qvl::ChangeWindowsDeviceEvent_c());
  system->Update(0.016f);
  EXPECT_EQ(system->GetGamepad(0), nullptr);
  EXPECT_NE(dynamic_cast<qvl::DinputGamepad_c*>(system->GetGamepad(1)), nullptr);
  (void)stick;
  // The system goes while the event manager still exists, and both go before TearDown shuts SDL
  // down.
  system.reset();
  changes.reset();
}

// Several keys share a base code with a twin and differ by 0x80: left control is 0x1D and right
// control 0x9D, Return is 28 and keypad Enter 156.
TEST(SdlScanCodes, TheKeysTheGameNamesHaveTheirCodes) {
  const struct {
    SDL_Scancode sdl;
    int code;
  } keys[] = {
      {SDL_SCANCODE_ESCAPE, 1},     {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_RETURN, 28},
      {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_SPACE, 57},     {SDL_SCANCODE_LSHIFT, 0x2A},
      {SDL_SCANCODE_RSHIFT, 0x36},  {SDL_SCANCODE_LCTRL, 0x1D},   {SDL_SCANCODE_RCTRL, 0x9D},
      {SDL_SCANCODE_LALT, 0x38},    {SDL_SCANCODE_RALT, 0xB8},    {SDL_SCANCODE_W, 0x11},
      {SDL_SCANCODE_A, 0x1E},       {SDL_SCANCODE_S, 0x1F},       {SDL_SCANCODE_D, 0x20},
      {SDL_SCANCODE_R, 0x13},       {SDL_SCANCODE_F, 0x21},       {SDL_SCANCODE_E, 0x12},
      {SDL_SCANCODE_X, 0x2D},       {SDL_SCANCODE_C, 0x2E},       {SDL_SCANCODE_Z, 0x2C},
      {SDL_SCANCODE_O, 0x18},       {SDL_SCANCODE_H, 0x23},       {SDL_SCANCODE_P, 0x19},
      {SDL_SCANCODE_UP, 200},       {SDL_SCANCODE_LEFT, 203},     {SDL_SCANCODE_RIGHT, 205},
      {SDL_SCANCODE_DOWN, 208},     {SDL_SCANCODE_DELETE, 211},   {SDL_SCANCODE_MINUS, 0x0C},
      {SDL_SCANCODE_EQUALS, 0x0D},  {SDL_SCANCODE_KP_PLUS, 0x4E}, {SDL_SCANCODE_KP_MINUS, 0x4A},
  };
  for (const auto& key : keys) {
    // Checked in both directions, so two keys in the table cannot share a code.
    EXPECT_EQ(input::scanCodeOf(key.sdl), key.code) << SDL_GetScancodeName(key.sdl);
    EXPECT_EQ(input::sdlScancodeOf(key.code), key.sdl) << key.code;
  }
  // Unknown or out-of-range input gives the "no key" value instead of reading past a table;
  // SDL_NUM_SCANCODES is the first value past the end.
  EXPECT_EQ(input::scanCodeOf(SDL_SCANCODE_UNKNOWN), 0);
  EXPECT_EQ(input::scanCodeOf(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES)), 0);
  EXPECT_EQ(input::sdlScancodeOf(300), SDL_SCANCODE_UNKNOWN);
}

TEST_F(SdlPadTest, KeysTypeTheirCharactersAndWithoutAWindowNothingIsRead) {
  EXPECT_EQ(input::characterOf(SDL_SCANCODE_A, false), 'a');
  EXPECT_EQ(input::characterOf(SDL_SCANCODE_A, true), 'A');
  EXPECT_EQ(input::characterOf(SDL_SCANCODE_1, true), '!');
  EXPECT_EQ(input::characterOf(SDL_SCANCODE_LSHIFT, false), 0);
  EXPECT_EQ(input::characterOf(SDL_SCANCODE_F1, false), 0);
  EXPECT_EQ(source->KeyToChar(0x1E), 'a');
  // The lookup ignores shift: 'A' finds the same key that types 'a', and '?' finds the key it
  // shares with the slash. A character that no key types gives 0.
  EXPECT_EQ(source->CharToKey('A'), 0x1E);
  EXPECT_EQ(source->CharToKey('?'), 0x35);
  EXPECT_EQ(source->CharToKey(0x263A), 0);

  std::uint8_t keys[256];
  EXPECT_FALSE(source->PollKeyboard(keys)) << "no window has the keyboard's focus";
  input::MouseState_s mouse;
  EXPECT_FALSE(source->PollMouse(mouse));
  input::Guid_s preferred;
  EXPECT_FALSE(source->GetPreferredPad(preferred));
}

TEST_F(SdlPadTest, TheMouseOfAWindowSumsTheWheelAndClipsTheCursor) {
  SDL_Window* window = SDL_CreateWindow("input", 100, 50, 320, 200, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SdlInput mouseSource(window);
  // The notches add up to 1 + 1 - 3 = -1, and one notch counts 120, so the first poll reports
  // -120.
  for (int y : {1, 1, -3}) {
    SDL_Event event = {};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = y;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
  }
  input::MouseState_s state;
  ASSERT_TRUE(mouseSource.PollMouse(state));
  EXPECT_EQ(state.wheel, -120);
  ASSERT_TRUE(mouseSource.PollMouse(state));
  EXPECT_EQ(state.wheel, 0) << "taken by the poll before";
  EXPECT_FALSE(state.left);

  int x = 0, y = 0;
  // The position is read back, as the video driver may not place the window where it was asked to.
  SDL_GetWindowPosition(window, &x, &y);
  // The clip is given in screen coordinates but SDL holds it relative to the window, so the
  // window's position drops out: left 10, top 20, width 110 - 10 = 100, height 70 - 20 = 50.
  mouseSource.SetClipRect(x + 10, y + 20, x + 110, y + 70);
  const SDL_Rect* clip = SDL_GetWindowMouseRect(window);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->x, 10);
  EXPECT_EQ(clip->y, 20);
  EXPECT_EQ(clip->w, 100);
  EXPECT_EQ(clip->h, 50);
  mouseSource.SetClipRect(5, 5, 5, 9);  // empty: no clip
  EXPECT_EQ(SDL_GetWindowMouseRect(window), nullptr);
  SDL_DestroyWindow(window);
}

}  // namespace
