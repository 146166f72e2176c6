/*
 * Checks the in-match key, mouse and pad bindings by setting device state by hand and reading the
 * resulting actions. State flows from the fake keyboard and pad through the input system's Update
 * into the action set's Update, so the two must run in that order for a change to show in the same
 * frame. Other tests look at the binding maps and the table of key labels directly. Actions appear
 * mostly as plain numbers, which are positions in the in-match action list.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/input/InputActionSet.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/QVLScaleformInterface.h"
#include "game/input/InMatchActions.h"
#include "platform/input/NullInput.h"

namespace {

// A pad whose state the test sets directly.
struct ScriptedPad_c : qvl::Gamepad_c {
  // Copies the test's fields into the pad state, so a changed field has no effect until the input
  // system polls the pad.
  void Poll() override {
    connected = true;
    axes[qvl::PAD_AXIS_LEFT_X] = leftX;
    axes[qvl::PAD_AXIS_LEFT_Y] = leftY;
    current[qvl::PAD_A] = a;
    current[qvl::PAD_B] = b;
  }
  float leftX = 0.0f;
  float leftY = 0.0f;
  bool a = false;
  bool b = false;
};

class ActionBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input.keyboard = new qvl::DXKeyboard_c(keys);
    pad = new ScriptedPad_c();
    input.gamepads[0] = pad;
  }
  void build(bool confirmLayout) { buildInMatchActionSet(set, confirmLayout); }
  void update(std::uint32_t nowMs = 0) {
    // The devices are read first; the other way round the set would act on the state of the frame
    // before.
    input.Update(1.0f / 60.0f);
    set.Update(nowMs);
  }
  // Collects the actions that went down in this update. One that is merely still held does not
  // count.
  std::set<int> pressed() const {
    std::set<int> actions;
    for (int action = 0; action < kInMatchActionCount; ++action)
      if (set.GetDigital(action) & qvl::ACTION_PRESSED) actions.insert(action);
    return actions;
  }

  // Members are destroyed in reverse order, so the key state declared here outlives the input
  // system whose keyboard refers to it.
  input::NullInput keys;
  qvl::InputSystem_c input;
  ScriptedPad_c* pad = nullptr;  // owned by the input system
  qvl::InputActionSet_c set;
};

TEST_F(ActionBindingsTest, EveryActionIsDeclaredOnceAndTheHoldActionHasNoBinding) {
  build(true);
  update();
  for (int action = 0; action < kInMatchActionCount; ++action) {
    // Actions 18 to 25 carry a value instead of flags and have to be read with the other getter.
    const bool analogue = action >= 18 && action <= 25;
    if (analogue)
      EXPECT_NE(set.GetAnalogue(action).flags, qvl::ACTION_UNDECLARED) << action;
    else
      EXPECT_NE(set.GetDigital(action), qvl::ACTION_UNDECLARED) << action;
  }
  // One past the last action is undeclared, which shows that the loop above could have failed.
  EXPECT_EQ(set.GetDigital(kInMatchActionCount), qvl::ACTION_UNDECLARED);

  qvl::InputToActionMap_c keyboard, mouse, padMap;
  buildInMatchKeyboardMap(keyboard);
  buildInMatchMouseMap(mouse);
  buildInMatchPadMap(padMap, true);
  EXPECT_EQ(keyboard.GetBindings().Count(), 40);
  EXPECT_EQ(mouse.GetBindings().Count(), 8);
  EXPECT_EQ(padMap.GetBindings().Count(), 46);
  for (const qvl::InputToActionMap_c* map : {&keyboard, &mouse, &padMap})
    for (int i = 0; i < map->GetBindings().Count(); ++i)
      EXPECT_NE(map->GetBindings()[i].action, ACTION_HOLD);
}

TEST_F(ActionBindingsTest, OneKeyRaisesEveryActionItIsBoundTo) {
  build(true);
  const struct {
    int key;
    std::set<int> actions;
  } cases[] = {
      {qvl::KEY_RETURN, {4, 36, 52}},
      {qvl::KEY_ESCAPE, {8, 9, 37}},
      {200 /* Up: the pan action is analogue */, {28, 32}},
      {57 /* Space */, {56}},
  };
  // The cases share one action set, so each key is released and updated before the next; otherwise
  // its state would carry over.
  for (const auto& c : cases) {
    keys.SetKey(c.key, true);
    update();
    std::set<int> digital = pressed();
    EXPECT_EQ(digital, c.actions) << c.key;
    keys.SetKey(c.key, false);
    update();
  }
}

TEST_F(ActionBindingsTest, TheConfirmLayoutDecidesWhichFaceButtonConfirms) {
  // The confirming button raises 4, 36 and 51, the other one 3 and 37. Turning the layout round
  // swaps A and B.
  const struct {
    bool layout;
    bool a;
    std::set<int> actions;
  } cases[] = {
      {true, true, {4, 36, 51}},
      {true, false, {3, 37}},
      {false, true, {3, 37}},
      {false, false, {4, 36, 51}},
  };
  for (const auto& c : cases) {
    // Built anew for each case, since the layout is chosen while the set is built.
    qvl::InputActionSet_c fresh;
    buildInMatchActionSet(fresh, c.layout);
    pad->a = c.a;
    pad->b = !c.a;
    input.Update(1.0f / 60.0f);
    fresh.Update(0);
    std::set<int> actions;
    for (int action = 0; action < kInMatchActionCount; ++action)
      if (fresh.GetDigital(action) & qvl::ACTION_PRESSED) actions.insert(action);
    EXPECT_EQ(actions, c.actions) << c.layout << c.a;
    pad->a = pad->b = false;
    input.Update(1.0f / 60.0f);
  }
}

TEST_F(ActionBindingsTest, AStickPushBelowThreeQuartersMovesTheCursorButRaisesNoStickAction) {
  build(true);
  pad->leftY = 0.7f;
  pad->leftX = -0.7f;
  update();
  // Two one-way actions are joined into one signed value, so a push to the left reads -0.7 from
  // the negative side.
  EXPECT_NEAR(set.GetAxis(ACTION_CURSOR_Y_NEGATIVE, ACTION_CURSOR_Y_POSITIVE).value, 0.7f, 1e-5);
  EXPECT_NEAR(set.GetAxis(ACTION_CURSOR_X_NEGATIVE, ACTION_CURSOR_X_POSITIVE).value, -0.7f, 1e-5);
  for (int action = 43; action <= 50; ++action)
    EXPECT_FALSE(set.GetDigital(action) & qvl::ACTION_HELD) << action;
  // Now past 0.75 upwards, while the sideways push stays at 0.7. The single push holds both 43 and
  // 47.
  pad->leftY = 0.8f;
  update();
  EXPECT_TRUE(set.GetDigital(43) & qvl::ACTION_HELD);
  EXPECT_TRUE(set.GetDigital(47) & qvl::ACTION_HELD);
}

TEST_F(ActionBindingsTest, AHeldArrowKeyRepeatsTheRepeatingNavigationOnly) {
  build(true);
  keys.SetKey(200, true);
  int repeats28 = 0, presses32 = 0;
  // Runs 21 updates from 0 to 1000 ms. The first repeat comes after 500 ms and the others 150 ms
  // apart, so the one due at 1100 falls outside.
  for (std::uint32_t now = 0; now <= 1000; now += 50) {
    update(now);
    // Either of the two repeat flags counts as one repeat.
    if (set.GetDigital(28) & (qvl::ACTION_REPEAT_ODD | qvl::ACTION_REPEAT_EVEN)) ++repeats28;
    // Action 32 hangs on the same key but is pressed just once, on the first update.
    if (set.GetDigital(32) & qvl::ACTION_PRESSED) ++presses32;
  }
  // Repeats at 500, 650, 800 and 950 ms.
  EXPECT_EQ(repeats28, 4);
  EXPECT_EQ(presses32, 1);
}

TEST_F(ActionBindingsTest, RegistersTheKeyboardLabelOfEachPadGlyph) {
  registerKeyGlyphLabels();
  std::set<std::string> glyphs;
  for (const KeyGlyphLabel_s& pair : kKeyGlyphLabels) {
    glyphs.insert(pair.glyph);
    EXPECT_STREQ(qvl::getButtonKeyName(pair.glyph).Data(), pair.label) << pair.glyph;
  }
  // The set drops duplicates, so this is the number of different glyphs in the table.
  EXPECT_EQ(glyphs.size(), 29u);
  EXPECT_STREQ(qvl::getButtonKeyName("KEY_TB_OPEN").Data(), "SPACE");
  EXPECT_STREQ(qvl::getButtonKeyName("START").Data(), "ESC");
}

}  // namespace
