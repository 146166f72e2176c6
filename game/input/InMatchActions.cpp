/*
 * Fills an action set with the in-match actions and with the keyboard, mouse and pad maps that
 * raise them, working from constant tables of action and input pairs. addBindings copies table
 * rows into a map and is where pad A and B trade places. buildInMatchActionSet runs the whole
 * sequence: declarations, then the three maps, then control scheme 0. A separate table pairs glyph
 * names with key texts, and registerKeyGlyphLabels hands those pairs to the interface.
 */
#include "game/input/InMatchActions.h"

#include "engine/input/InputActionSet.h"
#include "engine/input/InputToActionMap.h"
#include "engine/ui/QVLScaleformInterface.h"

namespace {

// Pad inputs (face buttons, d-pad, shoulders, triggers, stick clicks and the
// stick half-axes).
enum PadInput_e : int {
  PAD_IN_A = 0,
  PAD_IN_B = 1,
  PAD_IN_X = 2,
  PAD_IN_Y = 3,
  PAD_IN_LEFT = 8,
  PAD_IN_RIGHT = 9,
  PAD_IN_UP = 10,
  PAD_IN_DOWN = 11,
  PAD_IN_START = 12,
  PAD_IN_LEFT_SHOULDER = 14,
  PAD_IN_RIGHT_SHOULDER = 15,
  PAD_IN_LEFT_TRIGGER = 16,
  PAD_IN_RIGHT_TRIGGER = 17,
  PAD_IN_LEFT_STICK_CLICK = 18,
  PAD_IN_RIGHT_STICK_CLICK = 19,
  PAD_IN_LEFT_STICK_LEFT = 164,
  PAD_IN_LEFT_STICK_RIGHT = 165,
  PAD_IN_LEFT_STICK_UP = 166,
  PAD_IN_LEFT_STICK_DOWN = 167,
  PAD_IN_RIGHT_STICK_LEFT = 168,
  PAD_IN_RIGHT_STICK_RIGHT = 169,
  PAD_IN_RIGHT_STICK_UP = 170,
  PAD_IN_RIGHT_STICK_DOWN = 171,
};

// One row ties one action to one input, numbered as a scan code, a mouse button or a PadInput_e
// depending on the table. Both sides may recur: scan code 28 raises actions 4, 52 and 36, while
// action 26 answers to 13 and 78.
struct Binding_s {
  int action;
  int input;
  float threshold;
  // The cell trades pad A and B when the confirm layout is clear.
  bool swaps;
};

// Scan codes.
constexpr Binding_s kKeyboard[] = {
    {0, 18, 0, false},   {1, 45, 0, false},   {3, 211, 0, false},  {4, 28, 0, false},
    {52, 28, 0, false},  {6, 33, 0, false},   {7, 14, 0, false},   {56, 57, 0, false},
    {55, 46, 0, false},  {57, 44, 0, false},  {26, 13, 0, false},  {26, 78, 0, false},
    {27, 12, 0, false},  {27, 74, 0, false},  {8, 1, 0, false},    {9, 1, 0, false},
    {11, 24, 0, false},  {14, 17, 0, false},  {15, 31, 0, false},  {16, 30, 0, false},
    {17, 32, 0, false},  {24, 203, 0, false}, {25, 205, 0, false}, {22, 208, 0, false},
    {23, 200, 0, false}, {28, 200, 0, false}, {29, 208, 0, false}, {30, 203, 0, false},
    {31, 205, 0, false}, {32, 200, 0, false}, {33, 208, 0, false}, {34, 203, 0, false},
    {35, 205, 0, false}, {36, 28, 0, false},  {37, 1, 0, false},   {37, 14, 0, false},
    {39, 18, 0, false},  {40, 45, 0, false},  {12, 35, 0, false},  {13, 25, 0, false},
};

// Mouse buttons: 0 left, 1 right, 2 middle, 3 wheel up, 4 wheel down.
constexpr Binding_s kMouse[] = {
    {37, 1, 0, false}, {41, 3, 0, false}, {42, 4, 0, false}, {4, 0, 0, false},
    {53, 0, 0, false}, {3, 2, 0, false},  {2, 1, 0, false},  {54, 1, 0, false},
};

// Used by the rows of the digital stick actions 43 to 50. The left stick's half-axes also feed the
// analogue actions 18 to 21 with threshold 0, so one stick serves both kinds.
constexpr float kStickPush = 0.75f;
constexpr Binding_s kPad[] = {
    {0, PAD_IN_Y, 0, false},
    {3, PAD_IN_B, 0, true},
    {4, PAD_IN_A, 0, true},
    {51, PAD_IN_A, 0, true},
    {5, PAD_IN_X, 0, false},
    {8, PAD_IN_START, 0, false},
    {9, PAD_IN_START, 0, false},
    {14, PAD_IN_UP, 0, false},
    {15, PAD_IN_DOWN, 0, false},
    {16, PAD_IN_LEFT, 0, false},
    {17, PAD_IN_RIGHT, 0, false},
    {20, PAD_IN_LEFT_STICK_LEFT, 0, false},
    {21, PAD_IN_LEFT_STICK_RIGHT, 0, false},
    {18, PAD_IN_LEFT_STICK_DOWN, 0, false},
    {19, PAD_IN_LEFT_STICK_UP, 0, false},
    {24, PAD_IN_RIGHT_STICK_LEFT, 0, false},
    {25, PAD_IN_RIGHT_STICK_RIGHT, 0, false},
    {22, PAD_IN_RIGHT_STICK_DOWN, 0, false},
    {23, PAD_IN_RIGHT_STICK_UP, 0, false},
    {28, PAD_IN_UP, 0, false},
    {29, PAD_IN_DOWN, 0, false},
    {30, PAD_IN_LEFT, 0, false},
    {31, PAD_IN_RIGHT, 0, false},
    {32, PAD_IN_UP, 0, false},
    {33, PAD_IN_DOWN, 0, false},
    {34, PAD_IN_LEFT, 0, false},
    {35, PAD_IN_RIGHT, 0, false},
    {36, PAD_IN_A, 0, true},
    {37, PAD_IN_B, 0, true},
    {38, PAD_IN_Y, 0, false},
    {39, PAD_IN_X, 0, false},
    {40, PAD_IN_Y, 0, false},
    {45, PAD_IN_LEFT_STICK_LEFT, kStickPush, false},
    {46, PAD_IN_LEFT_STICK_RIGHT, kStickPush, false},
    {44, PAD_IN_LEFT_STICK_DOWN, kStickPush, false},
    {43, PAD_IN_LEFT_STICK_UP, kStickPush, false},
    {49, PAD_IN_LEFT_STICK_LEFT, kStickPush, false},
    {50, PAD_IN_LEFT_STICK_RIGHT, kStickPush, false},
    {48, PAD_IN_LEFT_STICK_DOWN, kStickPush, false},
    {47, PAD_IN_LEFT_STICK_UP, kStickPush, false},
    {1, PAD_IN_LEFT_SHOULDER, 0, false},
    {26, PAD_IN_RIGHT_TRIGGER, 0, false},
    {27, PAD_IN_LEFT_TRIGGER, 0, false},
    {6, PAD_IN_RIGHT_SHOULDER, 0, false},
    {11, PAD_IN_RIGHT_STICK_CLICK, 0, false},
    {13, PAD_IN_LEFT_STICK_CLICK, 0, false},
};

template <int N>
void addBindings(qvl::InputToActionMap_c& map, const Binding_s (&bindings)[N], bool confirmLayout) {
  for (const Binding_s& binding : bindings) {
    int input = binding.input;
    // The trade works on the local copy, since the tables are constant. With the layout clear, {3,
    // PAD_IN_B} is bound to input 0 and {4, PAD_IN_A} to input 1. The else matters: two plain ifs
    // would turn A into B and straight back.
    if (binding.swaps && !confirmLayout) {
      if (input == PAD_IN_A)
        input = PAD_IN_B;
      else if (input == PAD_IN_B)
        input = PAD_IN_A;
    }
    map.AddBinding(binding.action, input, 0, binding.threshold);
  }
}

}  // namespace

// These texts are not derived from kKeyboard, so a rebound key needs its label changed here too;
// KEY_CONFIRM_BUTTON says E because action 0 sits on scan code 18. A row short of the count would
// compile and leave a pair of null pointers.
const KeyGlyphLabel_s kKeyGlyphLabels[kKeyGlyphLabelCount] = {
    {"KEY_F", "F"},
    {"KEY_Z", "Z"},
    {"KEY_X", "X"},
    {"KEY_C", "C"},
    {"KEY_O", "O"},
    {"START", "ESC"},
    {"SELECT", "E"},
    {"U", "W"},
    {"D", "S"},
    {"L", "A"},
    {"R", "D"},
    {"L2", "-"},
    {"R2", "+"},
    {"L1", "X"},
    {"O", "BACKSPACE"},
    {"X", "RETURN"},
    {"KEY_TB_OPEN", "SPACE"},
    {"KEY_TB_CLOSE", "SPACE"},
    {"KEY_TB_PLAY", "C"},
    {"KEY_TB_PAUSE", "C"},
    {"KEY_TB_BACK", "Z"},
    {"MP_INDICATOR_ICON", "O"},
    {"KEY_UNDO_COMMANDS", "DEL"},
    {"KEY_UNDO_BUTTON", "DEL"},
    {"KEY_COMMAND_BUTTON", "X"},
    {"KEY_LOCK_BUTTON", "F"},
    {"KEY_CONFIRM_BUTTON", "E"},
    {"KEY_TB_NT", "D"},
    {"KEY_TB_LT", "A"},
};

void buildInMatchKeyboardMap(qvl::InputToActionMap_c& map) {
  addBindings(map, kKeyboard, true);
}

void buildInMatchMouseMap(qvl::InputToActionMap_c& map) {
  // Left and right mouse buttons carry the same numbers as pad A and B, 0 and 1. The rows' clear
  // swaps flag keeps them from being traded, and so does passing true.
  addBindings(map, kMouse, true);
}

void buildInMatchPadMap(qvl::InputToActionMap_c& map, bool confirmLayout) {
  addBindings(map, kPad, confirmLayout);
}

void buildInMatchActionSet(qvl::InputActionSet_c& set, bool confirmLayout) {
  // The four loops declare 25, 8, 8 and 17 actions, each id from 0 to 57 once. A new action needs
  // a place in one of them as well as a higher kInMatchActionCount.
  for (int action :
       {8, 9, 10, 11, 0, 1, 2, 3, 4, 53, 51, 52, 5, 6, 7, 55, 56, 57, 14, 15, 16, 17, 26, 27, 54})
    set.DeclareDigital(action, 0, 0);
  for (int action : {18, 19, 20, 21, 22, 23, 24, 25}) set.DeclareAnalogue(action);
  // These share their inputs with actions 32 to 35 and 47 to 50, which are declared with zeros, so
  // one push raises both an action of this group and its plain twin.
  for (int action : {28, 29, 30, 31, 43, 44, 45, 46}) set.DeclareDigital(action, 500, 150);
  for (int action : {32, 33, 34, 35, 47, 48, 49, 50, 41, 42, 36, 37, 38, 39, 40, 12, 13})
    set.DeclareDigital(action, 0, 0);

  qvl::InputToActionMap_c keyboard(kKeyboardMapId);
  buildInMatchKeyboardMap(keyboard);
  set.SetKeyboardMap(keyboard);
  qvl::InputToActionMap_c mouse(kMouseMapId);
  buildInMatchMouseMap(mouse);
  set.SetMouseMap(mouse);
  qvl::InputToActionMap_c pad(kPadMapId);
  // The layout is worked into the bindings here, so a later change of it has no effect on a map
  // already built.
  buildInMatchPadMap(pad, confirmLayout);
  set.SetPadMap(pad);
  qvl::InputActionSet_c::SetControlScheme(0, &set, nullptr, qvl::PAD_SELECT_ACTIVE,
                                          qvl::PAD_SELECT_NONE);
}

void registerKeyGlyphLabels() {
  for (const KeyGlyphLabel_s& pair : kKeyGlyphLabels) qvl::setButtonKeyName(pair.glyph, pair.label);
}
