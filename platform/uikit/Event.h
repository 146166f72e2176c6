// An input event for a movie: keys with modifiers, the pointer, touch and
// analog sticks. Key codes are virtual-key numbers (13 Enter, 27 Escape,
// 37-40 the arrows), the menu codes 1001-1006 and pad codes 0xFF00 + n.
#pragma once

#include <cstdint>

namespace uikit {

struct Event {
  enum Type : std::uint32_t {
    kMouseMove = 1,
    kMouseDown = 2,
    kMouseUp = 3,
    kKeyDown = 5,
    kKeyUp = 6,
    kTouchBegin = 10,
    kTouchEnd = 11,
    kTouchMove = 12,
    kAnalog = 18,
  };
  enum Modifier : std::uint8_t { kShift = 1, kControl = 2, kAlt = 4 };

  std::uint32_t type = 0;
  std::uint32_t keyCode = 0;
  std::uint8_t modifiers = 0;
  std::uint32_t button = 0;
  // Pointer and touch position in viewport pixels; analog direction.
  float x = 0;
  float y = 0;
  float pressure = 0;
  unsigned controller = 0;

  static Event Key(std::uint32_t type, std::uint32_t code, std::uint8_t modifiers = 0) {
    Event e;
    e.type = type;
    e.keyCode = code;
    e.modifiers = modifiers;
    return e;
  }
  static Event Mouse(std::uint32_t type, float x, float y, std::uint32_t button = 0) {
    Event e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = button;
    return e;
  }
  static Event Touch(std::uint32_t type, float x, float y, float pressure) {
    Event e = Mouse(type, x, y);
    e.pressure = pressure;
    return e;
  }
  static Event Analog(std::uint32_t code, float x, float y) {
    Event e = Mouse(kAnalog, x, y);
    e.keyCode = code;
    return e;
  }
};

// The navigation meaning of a key code, shared by focus and the widgets.
enum class NavKey : std::uint8_t { kNone, kConfirm, kBack, kUp, kDown, kLeft, kRight };

inline NavKey navKeyOf(std::uint32_t code) {
  switch (code) {
    case 1001: case 13: case 0xFF02: return NavKey::kConfirm;
    case 1002: case 27: case 0xFF03: return NavKey::kBack;
    case 1003: case 38: case 0xFF0A: return NavKey::kUp;
    case 1004: case 40: case 0xFF0B: return NavKey::kDown;
    case 1005: case 37: case 0xFF0D: return NavKey::kLeft;
    case 1006: case 39: case 0xFF0C: return NavKey::kRight;
    default: return NavKey::kNone;
  }
}

}  // namespace uikit
