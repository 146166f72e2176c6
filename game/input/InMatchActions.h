// The game's 58 in-match actions: the ids the controller, the action modes
// and the user-interface screens receive as action events or read as axes,
// the declarations and device maps of the action set that raises them, and
// the keyboard labels the interface shows in place of pad glyphs.
#pragma once

#include <cstdint>

namespace qvl {
class InputActionSet_c;
class InputToActionMap_c;
}  // namespace qvl

enum InMatchAction_e : int {
  ACTION_CONFIRM = 0,
  ACTION_COMMAND = 1,
  ACTION_RIGHT_CLICK = 2,
  ACTION_UNDO = 3,
  ACTION_SELECT = 4,
  ACTION_PREVIEW_START = 5,
  ACTION_LOCK = 6,
  ACTION_BACK = 7,
  ACTION_PAUSE = 8,
  ACTION_CANCEL = 9,
  ACTION_HOLD = 10,
  ACTION_MULTIPLAYER_INDICATOR = 11,
  ACTION_CONTROLS_PROMPT = 12,
  ACTION_MODE_USE = 13,
  ACTION_MODE_UP = 14,
  ACTION_MODE_DOWN = 15,
  ACTION_MODE_LEFT = 16,
  ACTION_MODE_RIGHT = 17,
  ACTION_CURSOR_Y_NEGATIVE = 18,
  ACTION_CURSOR_Y_POSITIVE = 19,
  ACTION_CURSOR_X_NEGATIVE = 20,
  ACTION_CURSOR_X_POSITIVE = 21,
  ACTION_PAN_Y_NEGATIVE = 22,
  ACTION_PAN_Y_POSITIVE = 23,
  ACTION_PAN_X_NEGATIVE = 24,
  ACTION_PAN_X_POSITIVE = 25,
  ACTION_ZOOM_IN = 26,
  ACTION_ZOOM_OUT = 27,
  ACTION_NAVIGATE_UP_REPEAT = 28,
  ACTION_NAVIGATE_UP = 32,
  ACTION_ACCEPT = 36,
  ACTION_MENU_BACK = 37,
  ACTION_SCROLL_UP = 41,
  ACTION_SCROLL_DOWN = 42,
  ACTION_STICK_UP_REPEAT = 43,
  ACTION_STICK_RIGHT = 50,
  ACTION_PAD_CLICK = 51,
  ACTION_KEYBOARD_CLICK = 52,
  ACTION_MOUSE_PRESS = 53,
  ACTION_RIGHT_BUTTON = 54,
  ACTION_TIME_BAR_PLAY = 55,
  ACTION_PREVIEW = 56,
  ACTION_TIME_BAR_BACK = 57,
  kInMatchActionCount = 58,
};

// The maps' ids.
inline constexpr std::uint32_t kKeyboardMapId = 0xDE07084Cu;
inline constexpr std::uint32_t kMouseMapId = 0xCB4BE070u;
inline constexpr std::uint32_t kPadMapId = 0x1C77E51Cu;

// Declares the 58 actions on the set and hands it the keyboard, mouse and pad
// maps, then gives it control scheme 0 (the active pad, keyboard and mouse).
// With the confirm layout clear, pad A and B trade places in the cells of
// the confirm and back actions.
void buildInMatchActionSet(qvl::InputActionSet_c& set, bool confirmLayout);

// The three maps alone, as the set receives them.
void buildInMatchKeyboardMap(qvl::InputToActionMap_c& map);
void buildInMatchMouseMap(qvl::InputToActionMap_c& map);
void buildInMatchPadMap(qvl::InputToActionMap_c& map, bool confirmLayout);

// Hands the user interface the keyboard label of each pad glyph its texts
// name.
void registerKeyGlyphLabels();

struct KeyGlyphLabel_s {
  const char* glyph;
  const char* label;
};
inline constexpr int kKeyGlyphLabelCount = 29;
extern const KeyGlyphLabel_s kKeyGlyphLabels[kKeyGlyphLabelCount];
