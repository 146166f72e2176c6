// The input devices of the platform, as the engine polls them each frame:
// one keyboard, one mouse, XInput-class pads by user index (0 to 3) and
// DirectInput-class pads by instance GUID. A back end fills each state only
// when its poll succeeds. The null input, which tests script, is one
// implementation.
#pragma once

#include <cstdint>
#include <vector>

namespace input {

// The 16-byte identity of one connection of a DirectInput-class pad.
struct Guid_s {
  std::uint8_t bytes[16] = {};
  bool operator==(const Guid_s& other) const;
  bool operator!=(const Guid_s& other) const { return !(*this == other); }
  bool IsZero() const;
};

// One poll of the mouse: motion and wheel since the last poll, the three
// buttons, and the cursor in client pixels of the main window.
struct MouseState_s {
  int motionX = 0;
  int motionY = 0;
  int wheel = 0;  // 120 per notch, positive away from the user
  bool left = false;
  bool right = false;
  bool middle = false;
  int x = 0;
  int y = 0;
};

// Button bits of an XInput-class pad.
enum XPadButton_e : std::uint16_t {
  XPAD_DPAD_UP = 0x0001,
  XPAD_DPAD_DOWN = 0x0002,
  XPAD_DPAD_LEFT = 0x0004,
  XPAD_DPAD_RIGHT = 0x0008,
  XPAD_START = 0x0010,
  XPAD_BACK = 0x0020,
  XPAD_LEFT_THUMB = 0x0040,
  XPAD_RIGHT_THUMB = 0x0080,
  XPAD_LEFT_SHOULDER = 0x0100,
  XPAD_RIGHT_SHOULDER = 0x0200,
  XPAD_A = 0x1000,
  XPAD_B = 0x2000,
  XPAD_X = 0x4000,
  XPAD_Y = 0x8000,
};

// One poll of an XInput-class pad; thumb y is up-positive.
struct XPadState_s {
  std::uint16_t buttons = 0;
  std::uint8_t leftTrigger = 0;
  std::uint8_t rightTrigger = 0;
  std::int16_t thumbLX = 0;
  std::int16_t thumbLY = 0;
  std::int16_t thumbRX = 0;
  std::int16_t thumbRY = 0;
};

// Axes a DirectInput-class pad may have, as bits of its axis mask.
enum DPadAxis_e : unsigned {
  DPAD_AXIS_X = 1u << 0,
  DPAD_AXIS_Y = 1u << 1,
  DPAD_AXIS_Z = 1u << 2,
  DPAD_AXIS_RZ = 1u << 3,
};

// One poll of a DirectInput-class pad. Axes are raw, 0 to 65535 with the
// centre at 32768, in the order X, Y, Z, Rz; hats are hundredths of degrees
// clockwise from north, above 36000 when centred; a button is down when its
// top bit is set.
struct DPadState_s {
  std::int32_t axes[4] = {};
  std::uint32_t hats[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  std::uint8_t buttons[128] = {};
};

// An attached game controller as device enumeration lists it.
struct PadDevice_s {
  Guid_s instance;
  bool isXInput = false;  // also reachable as an XInput-class pad
};

class Source {
 public:
  virtual ~Source() = default;

  // Keyboard: 256 scan-code bytes, 0x80 for a key that is down.
  virtual bool PollKeyboard(std::uint8_t state[256]) = 0;
  // The character a scan code types with the keyboard state of the last
  // successful poll (0 when none), and the scan code typing a character
  // (0 when none).
  virtual std::uint16_t KeyToChar(int scanCode) = 0;
  virtual int CharToKey(std::uint16_t character) = 0;

  virtual bool PollMouse(MouseState_s& state) = 0;
  // Confines the cursor; an empty or inverted rectangle removes the clip.
  virtual void SetClipRect(int left, int top, int right, int bottom) = 0;

  // XInput-class pads.
  virtual bool PollXPad(int userIndex, XPadState_s& state) = 0;
  virtual void SetXPadVibration(int userIndex, std::uint16_t left, std::uint16_t right) = 0;

  // DirectInput-class pads. The preferred pad is false when there is none.
  virtual bool GetPreferredPad(Guid_s& instance) = 0;
  virtual std::vector<PadDevice_s> ListPads() = 0;
  // Opens the pad for polling; false when it cannot be opened. The mask
  // tells which axes it has.
  virtual bool OpenPad(const Guid_s& instance, unsigned& axisMask) = 0;
  virtual bool PollPad(const Guid_s& instance, DPadState_s& state) = 0;
  virtual void ClosePad(const Guid_s& instance) = 0;
};

}  // namespace input
