/*
 * Checks how keys and pad inputs become digital and analogue actions. Tests bind inputs in a map,
 * give the map to the action set, declare the actions and step a scripted keyboard and pad,
 * comparing flags and values frame by frame. Control schemes are checked on the fields of two sets
 * alone. The last test attaches the set to the event system and compares the events a listener
 * receives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/input/InputActionSet.h"
#include "engine/input/InputInterfaceSystem.h"
#include "engine/input/InputSystem.h"
#include "platform/input/NullInput.h"

namespace {

using qvl::InputActionSet_c;
using qvl::InputToActionMap_c;

enum Action_e { CONFIRM = 0, SCROLL_LEFT = 1, SCROLL_RIGHT = 2, PAN = 3, NAVIGATE = 4 };

// A pad whose state the test sets directly.
struct ScriptedPad_c : qvl::Gamepad_c {
  // While unplugged it returns before copying anything, so leftX and a stop reaching axes and
  // current. connected comes first so that the loss is still reported.
  void Poll() override {
    connected = plugged;
    if (!plugged) return;
    axes[qvl::PAD_AXIS_LEFT_X] = leftX;
    current[qvl::PAD_A] = a;
  }
  bool plugged = true;
  float leftX = 0.0f;
  bool a = false;
};

class ActionMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input.keyboard = new qvl::DXKeyboard_c(keys);
    pad = new ScriptedPad_c();
    input.gamepads[0] = pad;
    set.keyboardEnabled = true;
    set.padSelector = 0;
  }
  // Devices go first, because in the other order the set would see the previous frame's keys.
  // nowMs matters to the repeat test; the others leave it at 0.
  void update(std::uint32_t nowMs = 0) {
    input.Update(1.0f / 60.0f);
    set.Update(nowMs);
  }

  input::NullInput keys;
  qvl::InputSystem_c input;
  ScriptedPad_c* pad = nullptr;  // owned by the input system
  InputActionSet_c set;
};

TEST_F(ActionMapTest, AltEnterIsLeftToTheFullScreenToggle) {
  // An alt of 0 means that no Alt key goes down. Either Enter key confirms alone, but not together
  // with an Alt key.
  struct Case {
    int enter, alt;
    bool fires;
  } cases[] = {{qvl::KEY_RETURN, 0, true},
               {qvl::KEY_RETURN, qvl::KEY_LMENU, false},
               {qvl::KEY_NUMPADENTER, qvl::KEY_RMENU, false},
               {qvl::KEY_NUMPADENTER, 0, true}};
  InputToActionMap_c map(1);
  map.AddBinding(CONFIRM, qvl::KEY_RETURN, 0, 0.0f);
  map.AddBinding(CONFIRM, qvl::KEY_NUMPADENTER, 0, 0.0f);
  map.AddBinding(CONFIRM, qvl::KEY_RETURN, 0, 0.0f);  // a duplicate is not added
  EXPECT_EQ(map.GetBindings().Count(), 2);
  set.SetKeyboardMap(map);
  set.DeclareDigital(CONFIRM, 0, 0);
  for (const Case& c : cases) {
    keys.SetKey(c.enter, true);
    if (c.alt) keys.SetKey(c.alt, true);
    update();
    EXPECT_EQ((set.GetDigital(CONFIRM) & qvl::ACTION_PRESSED) != 0, c.fires) << c.enter;
    // Both keys go up and a frame passes; otherwise the next case's Enter would continue a hold
    // and show no new press.
    keys.SetKey(c.enter, false);
    if (c.alt) keys.SetKey(c.alt, false);
    update();
  }
}

TEST_F(ActionMapTest, APadThresholdOnAHalfAxis) {
  InputToActionMap_c map;
  map.AddBinding(SCROLL_LEFT, qvl::PAD_HALF_AXIS_FIRST, 0, 0.75f);
  set.SetPadMap(map);
  set.DeclareDigital(SCROLL_LEFT, 0, 0);
  set.DeclareAnalogue(SCROLL_LEFT);
  // The threshold has to be exceeded, not just met: -0.75 is not held, -0.76 is. The analogue
  // value ignores it and gives the size of the deflection, so -0.3 reads 0.3, while 0.9 lies on
  // the other half of the axis and reads 0.
  struct Case {
    float x;
    bool held;
    float analogue;
  } cases[] = {
      {-0.75f, false, 0.75f}, {-0.76f, true, 0.76f}, {-0.3f, false, 0.3f}, {0.9f, false, 0.0f}};
  for (const Case& c : cases) {
    pad->leftX = c.x;
    update();
    EXPECT_EQ((set.GetDigital(SCROLL_LEFT) & qvl::ACTION_HELD) != 0, c.held) << c.x;
    EXPECT_FLOAT_EQ(set.GetAnalogue(SCROLL_LEFT).value, c.analogue) << c.x;
  }
}

TEST_F(ActionMapTest, AKeyAndAPadButtonOnOneActionGiveOnePress) {
  InputToActionMap_c keyboardMap, padMap;
  keyboardMap.AddBinding(CONFIRM, qvl::KEY_SPACE, 0, 0.0f);
  padMap.AddBinding(CONFIRM, qvl::PAD_A, 0, 0.0f);
  set.SetKeyboardMap(keyboardMap);
  set.SetPadMap(padMap);
  set.DeclareDigital(CONFIRM, 0, 0);

  std::vector<int> flags;
  // The inputs overlap in frame 1, and the pad alone keeps the action held in frame 2. So the
  // action is pressed once, in frame 0, and released once, in frame 3, when both are up.
  const bool space[] = {true, true, false, false, false};
  const bool a[] = {false, true, true, false, false};
  for (int frame = 0; frame < 5; ++frame) {
    keys.SetKey(qvl::KEY_SPACE, space[frame]);
    pad->a = a[frame];
    update();
    flags.push_back(set.GetDigital(CONFIRM) &
                    (qvl::ACTION_HELD | qvl::ACTION_PRESSED | qvl::ACTION_RELEASED));
  }
  const int held = qvl::ACTION_HELD, pressed = qvl::ACTION_PRESSED;
  EXPECT_EQ(flags, (std::vector<int>{held | pressed, held, held, qvl::ACTION_RELEASED, 0}));
  EXPECT_EQ(set.GetDigital(PAN), qvl::ACTION_UNDECLARED);
  EXPECT_EQ(set.GetAnalogue(PAN).flags, qvl::ACTION_UNDECLARED);
}

TEST_F(ActionMapTest, TheActivePadSelectorLooksOnlyAtConnectedCount) {
  InputToActionMap_c map;
  map.AddBinding(CONFIRM, qvl::PAD_A, 0, 0.0f);
  set.SetPadMap(map);
  set.DeclareDigital(CONFIRM, 0, 0);
  set.padSelector = qvl::PAD_SELECT_ACTIVE;
  pad->a = true;
  update();
  EXPECT_TRUE(set.GetDigital(CONFIRM) & qvl::ACTION_HELD);

  // Slot 0 empty, a pad in slot 1: one pad connected, so only slot 0 counts.
  input.gamepads[1] = input.gamepads[0];
  // Emptying slot 0 moves the pad instead of sharing it: the input system owns its pads, and one
  // pointer in two slots would have two owners.
  input.gamepads[0] = nullptr;
  update();
  EXPECT_FALSE(set.GetDigital(CONFIRM) & qvl::ACTION_HELD);
  set.padSelector = 1;
  update();
  EXPECT_TRUE(set.GetDigital(CONFIRM) & qvl::ACTION_HELD);
  pad->plugged = false;
  update();
  EXPECT_FALSE(set.GetDigital(CONFIRM) & qvl::ACTION_HELD);
}

TEST_F(ActionMapTest, AnAxisOfTwoHeldActionsIsZero) {
  InputToActionMap_c map;
  map.AddBinding(SCROLL_LEFT, qvl::KEY_LEFT, 0, 0.0f);
  map.AddBinding(SCROLL_RIGHT, qvl::KEY_RIGHT, 0, 0.0f);
  set.SetKeyboardMap(map);
  set.DeclareAnalogue(SCROLL_LEFT);
  set.DeclareAnalogue(SCROLL_RIGHT);
  keys.SetKey(qvl::KEY_RIGHT, true);
  update();
  // The negative action comes first and the positive second, so swapping them turns 1 into -1.
  // With both keys down the axis reads 0 and carries no flags.
  EXPECT_FLOAT_EQ(set.GetAxis(SCROLL_LEFT, SCROLL_RIGHT).value, 1.0f);
  EXPECT_FLOAT_EQ(set.GetAxis(SCROLL_RIGHT, SCROLL_LEFT).value, -1.0f);
  keys.SetKey(qvl::KEY_LEFT, true);
  update();
  EXPECT_FLOAT_EQ(set.GetAxis(SCROLL_LEFT, SCROLL_RIGHT).value, 0.0f);
  EXPECT_EQ(set.GetAxis(SCROLL_LEFT, SCROLL_RIGHT).flags, 0);
}

TEST_F(ActionMapTest, RepeatTicksOfAHeldAction) {
  InputToActionMap_c map;
  map.AddBinding(NAVIGATE, qvl::KEY_DOWN, 0, 0.0f);
  set.SetKeyboardMap(map);
  // The first repeat comes after 500 ms and later ones every 150 ms: 500, 650, 800, 950, 1100,
  // 1250. They alternate between odd and even, starting with odd, so each flag returns every 300
  // ms.
  set.DeclareDigital(NAVIGATE, 500, 150);
  set.DeclareDigital(NAVIGATE, 0, 0);  // no second timer, no change
  keys.SetKey(qvl::KEY_DOWN, true);
  std::vector<std::uint32_t> pressed, odd, even;
  // Steps of 50 ms divide both 500 and 150, so each repeat falls exactly on a sampled time.
  for (std::uint32_t now = 0; now <= 1300; now += 50) {
    update(now);
    const int flags = set.GetDigital(NAVIGATE);
    if (flags & qvl::ACTION_PRESSED) pressed.push_back(now);
    if (flags & qvl::ACTION_REPEAT_ODD) odd.push_back(now);
    if (flags & qvl::ACTION_REPEAT_EVEN) even.push_back(now);
  }
  EXPECT_EQ(pressed, (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(odd, (std::vector<std::uint32_t>{500, 800, 1100}));
  EXPECT_EQ(even, (std::vector<std::uint32_t>{650, 950, 1250}));

  // Let go and press again: the full delay once more.
  keys.SetKey(qvl::KEY_DOWN, false);
  update(1350);
  EXPECT_TRUE(set.GetDigital(NAVIGATE) & qvl::ACTION_RELEASED);
  EXPECT_FALSE(set.GetDigital(NAVIGATE) & qvl::ACTION_REPEAT_PHASE);
  keys.SetKey(qvl::KEY_DOWN, true);
  update(1400);
  // The press at 1400 makes the first repeat due at 1400 + 500 = 1900; 1850 is only 450 ms in.
  update(1850);
  EXPECT_FALSE(set.GetDigital(NAVIGATE) & qvl::ACTION_REPEAT_ODD);
  update(1900);
  EXPECT_TRUE(set.GetDigital(NAVIGATE) & qvl::ACTION_REPEAT_ODD);
}

TEST_F(ActionMapTest, ControlSchemes) {
  InputActionSet_c other;
  // Scheme 0 gives the first set the keyboard, the mouse and the active pad, and leaves the second
  // with none of them. Scheme 8 hands out the pad numbers crosswise: the first set takes the last
  // argument, 2, and the second takes 1.
  InputActionSet_c::SetControlScheme(0, &set, &other, 1, 2);
  EXPECT_EQ(set.padSelector, qvl::PAD_SELECT_ACTIVE);
  EXPECT_TRUE(set.keyboardEnabled && set.mouseEnabled);
  EXPECT_EQ(other.padSelector, qvl::PAD_SELECT_NONE);
  EXPECT_FALSE(other.keyboardEnabled || other.mouseEnabled);
  InputActionSet_c::SetControlScheme(8, &set, &other, 1, 2);
  EXPECT_EQ(set.padSelector, 2);
  EXPECT_EQ(other.padSelector, 1);
  InputActionSet_c::SetControlScheme(3, &set, &other, 0, 0);  // unknown: no change
  EXPECT_EQ(set.padSelector, 2);
  InputActionSet_c::SetControlScheme(0, &set, nullptr, 0, 0);
  EXPECT_EQ(set.padSelector, qvl::PAD_SELECT_ACTIVE);
}

// An owner of action callers.
struct ActionListener {
  void receive(const qvl::InputInformation_c* event) {
    got.push_back({event->type, event->index, event->analogue});
  }
  struct Got_s {
    int type, index;
    bool analogue;
    bool operator==(const Got_s& o) const {
      return type == o.type && index == o.index && analogue == o.analogue;
    }
  };
  std::vector<Got_s> got;
};

TEST_F(ActionMapTest, TheAttachedSetGivesActionEvents) {
  std::unique_ptr<qvl::InputInterfaceSystem_c> events(qvl::InputInterfaceSystem_c::Create());
  InputToActionMap_c map;
  map.AddBinding(CONFIRM, qvl::KEY_SPACE, 0, 0.0f);
  map.AddBinding(PAN, qvl::KEY_RIGHT, 0, 0.0f);
  set.SetKeyboardMap(map);
  set.DeclareDigital(CONFIRM, 0, 0);
  set.DeclareAnalogue(PAN);
  events->SetActionSet(&set, 5);
  ActionListener listener;
  // The callers differ in the last argument: the first takes digital events of any action, the
  // second analogue events of PAN alone.
  events->AddCaller(&listener, &ActionListener::receive, 2, qvl::INPUT_DEVICE_ACTION, -1,
                    qvl::INPUT_TYPE_ANY, false);
  events->AddCaller(&listener, &ActionListener::receive, 2, qvl::INPUT_DEVICE_ACTION, PAN,
                    qvl::INPUT_TYPE_ANY, true);
  events->activeLevel = 2;
  // set.Update is not called here: events->Update has to step the attached set, after the input
  // system has polled the keys.
  auto frame = [&] {
    input.Update(1.0f / 60.0f);
    events->Update(1.0f / 60.0f);
  };
  frame();
  keys.SetKey(qvl::KEY_SPACE, true);
  keys.SetKey(qvl::KEY_RIGHT, true);
  frame();
  keys.SetKey(qvl::KEY_SPACE, false);
  keys.SetKey(qvl::KEY_RIGHT, false);
  frame();
  using Got = ActionListener::Got_s;
  // PAN falling back to 0 gives no event, so there are three events and only CONFIRM has a
  // release.
  EXPECT_EQ(listener.got, (std::vector<Got>{{qvl::INPUT_PRESSED, CONFIRM, false},
                                            {qvl::INPUT_PRESSED, PAN, true},
                                            {qvl::INPUT_RELEASED, CONFIRM, false}}));
}

}  // namespace
