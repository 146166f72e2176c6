/*
 * Keeps scripted device state in plain members: the setters write it and the polls copy it out, so
 * state persists from poll to poll until a caller changes it. Mouse motion and wheel are the
 * exception, since a successful poll takes them and zeroes them. A successful keyboard poll also
 * saves a snapshot, which KeyToChar reads for shift. XInput-class pads sit in four fixed slots,
 * while the others live in a vector searched by GUID and must be opened before they can be polled.
 */
#include "platform/input/NullInput.h"

#include <algorithm>
#include <cstring>

namespace input {

namespace {

// Characters of the US layout by scan code, unshifted and shifted.
struct KeyChar_s {
  int scanCode;
  char plain;
  char shifted;
};
// Both lookups scan this table in order and return 0 for a key or character without a row, such as
// escape (0x01).
constexpr KeyChar_s kKeyChars[] = {
    {0x02, '1', '!'}, {0x03, '2', '@'}, {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
    {0x07, '6', '^'}, {0x08, '7', '&'}, {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
    {0x0C, '-', '_'}, {0x0D, '=', '+'}, {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'},
    {0x13, 'r', 'R'}, {0x14, 't', 'T'}, {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'}, {0x1E, 'a', 'A'}, {0x1F, 's', 'S'}, {0x20, 'd', 'D'},
    {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'}, {0x24, 'j', 'J'}, {0x25, 'k', 'K'},
    {0x26, 'l', 'L'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'}, {0x2F, 'v', 'V'},
    {0x30, 'b', 'B'}, {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'}, {0x34, '.', '>'},
    {0x35, '/', '?'}, {0x39, ' ', ' '},
};
constexpr int kLeftShift = 0x2A;
constexpr int kRightShift = 0x36;

}  // namespace

void NullInput::SetKey(int scanCode, bool down) {
  // An out-of-range scan code is dropped, since it would index past the 256 bytes.
  if (scanCode >= 0 && scanCode < 256) m_keys[scanCode] = down ? 0x80 : 0;
}

void NullInput::MoveMouse(int dx, int dy) {
  m_mouse.motionX += dx;
  m_mouse.motionY += dy;
  m_mouse.x += dx;
  m_mouse.y += dy;
}

// Places the cursor without adding motion, unlike MoveMouse, which changes both.
void NullInput::SetCursor(int x, int y) {
  m_mouse.x = x;
  m_mouse.y = y;
}

void NullInput::SetMouseButtons(bool left, bool right, bool middle) {
  m_mouse.left = left;
  m_mouse.right = right;
  m_mouse.middle = middle;
}

void NullInput::PlugXPad(int userIndex, const Guid_s& instance) {
  if (userIndex < 0 || userIndex >= 4) return;
  // Plugging resets the slot to a neutral state, so SetXPad has to follow PlugXPad.
  m_xpads[userIndex] = XPad_s{true, instance, XPadState_s()};
}

void NullInput::UnplugXPad(int userIndex) {
  if (userIndex >= 0 && userIndex < 4) m_xpads[userIndex].plugged = false;
}

void NullInput::SetXPad(int userIndex, const XPadState_s& state) {
  if (userIndex >= 0 && userIndex < 4) m_xpads[userIndex].state = state;
}

void NullInput::PlugPad(const Guid_s& instance, unsigned axisMask) {
  // A GUID already plugged is ignored and keeps its first axis mask, its state and its open flag.
  if (!FindPad(instance)) m_pads.push_back(Pad_s{instance, axisMask, DPadState_s(), false});
}

void NullInput::UnplugPad(const Guid_s& instance) {
  // The open flag goes with the entry, so a pad plugged in again needs a new OpenPad.
  m_pads.erase(std::remove_if(m_pads.begin(), m_pads.end(),
                              [&](const Pad_s& pad) { return pad.instance == instance; }),
               m_pads.end());
}

void NullInput::SetPad(const Guid_s& instance, const DPadState_s& state) {
  if (Pad_s* pad = FindPad(instance)) pad->state = state;
}

bool NullInput::IsPadOpen(const Guid_s& instance) const {
  for (const Pad_s& pad : m_pads) {
    if (pad.instance == instance) return pad.open;
  }
  return false;
}

bool NullInput::PollKeyboard(std::uint8_t state[256]) {
  if (m_keyboardFails) return false;
  std::memcpy(state, m_keys, sizeof m_keys);
  // KeyToChar uses this copy, so a SetKey made after the poll does not affect it until the next
  // successful poll.
  std::memcpy(m_polledKeys, m_keys, sizeof m_keys);
  return true;
}

std::uint16_t NullInput::KeyToChar(int scanCode) {
  // Either shift key selects the second column: scan code 0x02 gives '!' with 0x2A down and '1'
  // without.
  const bool shift = m_polledKeys[kLeftShift] || m_polledKeys[kRightShift];
  for (const KeyChar_s& key : kKeyChars) {
    if (key.scanCode == scanCode)
      return static_cast<std::uint16_t>(shift ? key.shifted : key.plain);
  }
  return 0;
}

int NullInput::CharToKey(std::uint16_t character) {
  for (const KeyChar_s& key : kKeyChars) {
    // The result does not tell whether shift is needed: '1' and '!' both give 0x02.
    if (key.plain == character || key.shifted == character) return key.scanCode;
  }
  return 0;
}

bool NullInput::PollMouse(MouseState_s& state) {
  if (m_mouseFails) return false;
  state = m_mouse;
  // Cleared only on success, so motion of 5 before a failed poll and 3 after it arrives as 8.
  m_mouse.motionX = m_mouse.motionY = m_mouse.wheel = 0;
  return true;
}

void NullInput::SetClipRect(int left, int top, int right, int bottom) {
  // An empty rectangle clears only the flag; m_clip keeps its old numbers, so HasClip must be
  // asked before GetClip.
  m_clipped = left < right && top < bottom;
  if (!m_clipped) return;
  m_clip[0] = left;
  m_clip[1] = top;
  m_clip[2] = right;
  m_clip[3] = bottom;
}

bool NullInput::PollXPad(int userIndex, XPadState_s& state) {
  if (userIndex < 0 || userIndex >= 4 || !m_xpads[userIndex].plugged) return false;
  state = m_xpads[userIndex].state;
  return true;
}

void NullInput::SetXPadVibration(int userIndex, std::uint16_t left, std::uint16_t right) {
  // Every call is recorded, even for an unplugged or out-of-range index, and repeated values are
  // kept.
  m_vibrations.push_back(Vibration_s{userIndex, left, right});
}

bool NullInput::GetPreferredPad(Guid_s& instance) {
  if (m_preferred.IsZero()) return false;
  instance = m_preferred;
  return true;
}

std::vector<PadDevice_s> NullInput::ListPads() {
  // XInput-class pads are game controllers too, so enumeration lists them.
  std::vector<PadDevice_s> devices;
  for (const XPad_s& pad : m_xpads) {
    if (pad.plugged) devices.push_back(PadDevice_s{pad.instance, true});
  }
  for (const Pad_s& pad : m_pads) devices.push_back(PadDevice_s{pad.instance, false});
  return devices;
}

bool NullInput::OpenPad(const Guid_s& instance, unsigned& axisMask) {
  Pad_s* pad = FindPad(instance);
  if (!pad) return false;
  pad->open = true;
  axisMask = pad->axisMask;
  return true;
}

bool NullInput::PollPad(const Guid_s& instance, DPadState_s& state) {
  Pad_s* pad = FindPad(instance);
  // A pad that is missing or not open fails the poll and leaves the caller's state untouched.
  if (!pad || !pad->open) return false;
  state = pad->state;
  return true;
}

void NullInput::ClosePad(const Guid_s& instance) {
  if (Pad_s* pad = FindPad(instance)) pad->open = false;
}

// The pointer holds only until m_pads gains or loses an entry, so callers use it at once and do
// not store it.
NullInput::Pad_s* NullInput::FindPad(const Guid_s& instance) {
  for (Pad_s& pad : m_pads) {
    if (pad.instance == instance) return &pad;
  }
  return nullptr;
}

}  // namespace input
