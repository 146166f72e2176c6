/*
 * Runs input systems frame by frame without real hardware and checks what each frame leaves
 * behind. The slot tests plug pads into a fake source, post a device change where one is needed,
 * call Update and then look at the slots. The first Update of a new system finds pads without a
 * posted change; after that, an arrival shows up only once a change has been posted and another
 * Update has run. The later tests use a bare system with hand-made devices, text or touch elements
 * instead.
 */
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/DXInputSystem.h"
#include "engine/input/DinputGamepad.h"
#include "engine/input/XinputGamepad.h"
#include "engine/system/EngineEvents.h"
#include "platform/input/NullInput.h"

namespace {

using qvl::DinputGamepad_c;
using qvl::XinputGamepad_c;

input::Guid_s guid(std::uint8_t id) {
  input::Guid_s g;
  g.bytes[0] = id;
  return g;
}

class InputSystemTest : public ::testing::Test {
 protected:
  // The event manager is created before the system and, in TearDown, released after it, so it
  // exists for the system's whole life.
  void SetUp() override {
    changes.reset(qvl::ChangeWindowsDeviceEventManager_t::Create());
    source = new input::NullInput();
    system.reset(qvl::DXInputSystem_c::Create(source));
  }
  void TearDown() override {
    system.reset();
    changes.reset();
  }

  // Posting alone is not checked to change a slot: the tests follow it with an Update and look
  // only then.
  void deviceChange() { changes->Dispatch(new qvl::ChangeWindowsDeviceEvent_c()); }

  // Gives null for an empty slot and also for a slot holding another kind of pad, so a non-null
  // result proves both that the slot is taken and which class took it. xinput works the same way.
  const DinputGamepad_c* dinput(int slot) const {
    return dynamic_cast<const DinputGamepad_c*>(system->GetGamepad(slot));
  }
  const XinputGamepad_c* xinput(int slot) const {
    return dynamic_cast<const XinputGamepad_c*>(system->GetGamepad(slot));
  }

  std::unique_ptr<qvl::ChangeWindowsDeviceEventManager_t> changes;
  input::NullInput* source = nullptr;  // owned by the system
  std::unique_ptr<qvl::DXInputSystem_c> system;
};

TEST_F(InputSystemTest, PadsArriveAtTheRescanAfterADeviceChange) {
  // This empty frame uses up the first scan. Without it, the pad plugged below would be found with
  // no device change, as happens in the tests that plug before their first Update.
  system->Update(0.016f);
  for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(system->GetGamepad(slot), nullptr);

  source->PlugXPad(0, guid(1));
  system->Update(0.016f);
  EXPECT_EQ(system->GetGamepad(0), nullptr) << "no device change was posted";

  deviceChange();
  system->Update(0.016f);
  ASSERT_NE(xinput(0), nullptr);
  EXPECT_TRUE(xinput(0)->connected);
  EXPECT_EQ(system->GetConnectedGamepadCount(), 1);
  // Index 4 is one past the last slot and must give null.
  EXPECT_EQ(system->GetGamepad(4), nullptr);
}

TEST_F(InputSystemTest, PadsKeepTheirSlotsWhenAnEarlierOneLeaves) {
  source->PlugPad(guid(1), input::DPAD_AXIS_X);
  source->PlugPad(guid(2), input::DPAD_AXIS_X);
  system->Update(0.016f);
  ASSERT_NE(dinput(0), nullptr);
  ASSERT_NE(dinput(1), nullptr);
  // Kept to prove that slot 1 still holds the same object after the rescan, not a new one made for
  // the same device, and that it does not move down into the emptied slot 0.
  const qvl::Gamepad_c* second = system->GetGamepad(1);
  EXPECT_EQ(dinput(1)->GetInstance(), guid(2));

  source->UnplugPad(guid(1));
  system->Update(0.016f);  // the poll sees the pad gone
  deviceChange();
  system->Update(0.016f);
  EXPECT_EQ(system->GetGamepad(0), nullptr);
  EXPECT_EQ(system->GetGamepad(1), second);
}

TEST_F(InputSystemTest, AnXinputPadIsNotAlsoTakenAsADinputPad) {
  // User index 2 lands in slot 0: slots fill from the lowest free one, whatever index XInput gives
  // the pad. The device also has a GUID, and the last check shows it was not opened a second time
  // through that.
  source->PlugXPad(2, guid(7));
  system->Update(0.016f);
  ASSERT_NE(xinput(0), nullptr);
  EXPECT_EQ(xinput(0)->GetUserIndex(), 2);
  EXPECT_EQ(system->GetGamepad(1), nullptr);
  EXPECT_FALSE(source->IsPadOpen(guid(7)));
}

TEST_F(InputSystemTest, TheFifthPadWaitsForAFreeSlot) {
  // Four XInput pads fill slots 0 to 3, which leaves the DirectInput pad unopened.
  for (int index = 0; index < 4; ++index) source->PlugXPad(index, guid(10 + index));
  source->PlugPad(guid(1), 0);
  system->Update(0.016f);
  for (int slot = 0; slot < 4; ++slot) ASSERT_NE(xinput(slot), nullptr);
  EXPECT_FALSE(source->IsPadOpen(guid(1)));

  // User index 2 sat in slot 2, so that is the slot that comes free. A single Update both drops
  // the lost pad and gives its place to the waiting one.
  source->UnplugXPad(2);
  deviceChange();
  system->Update(0.016f);
  ASSERT_NE(dinput(2), nullptr);
  EXPECT_EQ(dinput(2)->GetInstance(), guid(1));
  EXPECT_TRUE(source->IsPadOpen(guid(1)));
}

TEST_F(InputSystemTest, ThePreferredPadTakesTheLowestSlot) {
  source->PlugPad(guid(1), 0);
  source->PlugPad(guid(2), 0);
  // Set before the first scan, this outweighs the order of plugging: guid(2) was plugged second
  // but gets slot 0, which moves guid(1) to slot 1.
  source->SetPreferredPad(guid(2));
  system->Update(0.016f);
  ASSERT_NE(dinput(0), nullptr);
  ASSERT_NE(dinput(1), nullptr);
  EXPECT_EQ(dinput(0)->GetInstance(), guid(2));
  EXPECT_EQ(dinput(1)->GetInstance(), guid(1));
}

// Devices that log their updates, to check the frame's order.
std::vector<std::string> g_updates;
struct LoggingKeyboard_c : qvl::Keyboard_c {
  void Update(float) override { g_updates.push_back("keyboard"); }
};
struct LoggingMouse_c : qvl::Mouse_c {
  void Update() override { g_updates.push_back("mouse"); }
};
// Pads are logged from Poll, and by name, so that two of them can be told apart in the log.
struct LoggingPad_c : qvl::Gamepad_c {
  explicit LoggingPad_c(std::string name) : m_name(std::move(name)) {}
  void Poll() override { g_updates.push_back(m_name); }
  std::string m_name;
};

struct LoggingTouchpad_c : qvl::Touchpad_c {
  void Update(float) override { g_updates.push_back("touchpad"); }
};
struct LoggingVirtualKeyboard_c : qvl::VirtualKeyboard_c {
  void Update() override { g_updates.push_back("virtual keyboard"); }
};
struct LoggingSystem_c : qvl::InputSystem_c {
  LoggingSystem_c() { m_virtualKeyboard = new LoggingVirtualKeyboard_c(); }
};

TEST(InputSystemFrame, DevicesUpdateInOrder) {
  LoggingSystem_c system;
  // Slot 3 is filled before slot 1, so "pad 1" before "pad 3" in the log shows that the order
  // follows the slots. The empty slots 0 and 2 add no entry.
  system.gamepads[3] = new LoggingPad_c("pad 3");
  system.gamepads[1] = new LoggingPad_c("pad 1");
  system.mouse = new LoggingMouse_c();
  system.keyboard = new LoggingKeyboard_c();
  system.touchpad = new LoggingTouchpad_c();
  g_updates.clear();
  system.Update(0.016f);
  EXPECT_EQ(g_updates, (std::vector<std::string>{"keyboard", "mouse", "pad 1", "pad 3", "touchpad",
                                                 "virtual keyboard"}));
  // The active index is 0 even though slot 0 holds no pad, so it does not prove that a pad is
  // there.
  EXPECT_EQ(system.GetActiveGamepadIndex(), 0);
  EXPECT_FLOAT_EQ(system.stickDeadZone, 0.1f);
  EXPECT_TRUE(system.confirmButtonLayout);
}

TEST(InputSystemFrame, TypedTextOfThePrivateUseAreaIsDropped) {
  qvl::InputSystem_c system;
  // In UTF-8 the second entry is U+F000, which is dropped, and the last is U+E000, which stays
  // although it too lies in the private use area: the filter does not cover the whole area. The
  // two-byte é passes, and the empty and null texts add nothing.
  const char* typed[] = {"a", "\xEF\x80\x80", "", "\xC3\xA9", nullptr, "\xEE\x80\x80"};
  for (const char* text : typed) system.AddTypedText(text);
  EXPECT_STREQ(system.typedText.Data(), "a\xC3\xA9\xEE\x80\x80");
}

TEST(InputSystemFrame, TouchElementsThatDiedLeaveTheStackWithoutAnUpdate) {
  qvl::InputSystem_c system;
  // Declared after the system, so the remaining elements are destroyed while the stack that refers
  // to them still exists.
  std::vector<std::unique_ptr<qvl::TouchElement_c>> elements;
  for (int i = 0; i < 4; ++i) {
    elements.push_back(std::make_unique<qvl::TouchElement_c>());
    system.PushTouchElement(elements.back().get());
  }
  system.PushTouchElement(elements[0].get());  // already on the stack
  ASSERT_EQ(system.GetTouchElementCount(), 4);

  // The first and the last die between frames: the last entry that is left
  // moves into the first's place.
  qvl::TouchElement_c* second = elements[1].get();
  qvl::TouchElement_c* third = elements[2].get();
  elements[0].reset();
  elements[3].reset();
  // A destroyed element's entry reads as null at once, before any Update has tidied the stack.
  EXPECT_EQ(system.GetTouchElement(0), nullptr);
  system.Update(0.016f);
  // The stack went from dead, second, third, dead to third, second. Removal does not keep the
  // order, so an index into the stack must not be kept across an Update.
  ASSERT_EQ(system.GetTouchElementCount(), 2);
  EXPECT_EQ(system.GetTouchElement(0), third);
  EXPECT_EQ(system.GetTouchElement(1), second);
  // The live ones were updated: new elements go idle.
  EXPECT_EQ(second->state, qvl::TOUCH_IDLE);
  EXPECT_EQ(third->state, qvl::TOUCH_IDLE);

  // An explicit removal takes effect at once, with no Update in between.
  system.RemoveTouchElement(third);
  EXPECT_EQ(system.GetTouchElementCount(), 1);
  EXPECT_FALSE(system.HoldsTouchElement(third));
}

}  // namespace
