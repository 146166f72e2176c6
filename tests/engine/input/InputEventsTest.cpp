/*
 * Checks how device state turns into events and which callers get them. A frame updates the input
 * system and then the event system, which fills records from a fixed pool, hands them to the
 * callers of the active level in the order they were added, and takes the records back. Added
 * callers take part from the next frame, so one frame goes by before events are expected.
 * Listeners keep copies of what they receive and can change callers from inside the callback.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/input/InputInterfaceSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/XinputGamepad.h"
#include "platform/input/NullInput.h"

namespace {

using qvl::InputInformation_c;
using qvl::InputInterfaceSystem_c;

struct Received_s {
  int device, type, index;
  float value;
  bool analogue;
  int userValueB;
};

// An owner of callers that keeps what it receives and may act on it.
struct Listener {
  void receive(const InputInformation_c* event) {
    // Copied field by field, because the record returns to the pool after the dispatch. Storing
    // comes before the action, so got includes the event the action reacts to.
    got.push_back({event->device, event->type, event->index, event->value, event->analogue,
                   event->userValueB});
    if (action) action(event);
  }
  std::vector<Received_s> got;
  std::function<void(const InputInformation_c*)> action;
};

class InputEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input.keyboard = new qvl::DXKeyboard_c(source);
    events.reset(InputInterfaceSystem_c::Create());
    ASSERT_NE(events, nullptr);
  }

  // Returns null for a level outside 0 to 2, in which case nothing is registered.
  qvl::InputCaller_c* add(Listener& owner, int level, int device = qvl::INPUT_DEVICE_ANY,
                          int index = -1, bool analogue = false, int userValueB = 0) {
    return events->AddCaller(&owner, &Listener::receive, level, device, index, qvl::INPUT_TYPE_ANY,
                             analogue, 0, userValueB);
  }
  // One frame with the keys down (every other key up).
  void frame(std::initializer_list<int> keys = {}) {
    // All codes go up first, so a key that was down and is missing from the list gives a release.
    for (int code = 0; code < 256; ++code) source.SetKey(code, false);
    for (int code : keys) source.SetKey(code, true);
    input.Update(1.0f / 60.0f);
    events->Update(1.0f / 60.0f);
  }

  input::NullInput source;
  qvl::InputSystem_c input;
  std::unique_ptr<InputInterfaceSystem_c> events;
};

TEST_F(InputEventsTest, AtLevelThreeNobodyReceivesButRecordsAreRecycled) {
  Listener owner;
  add(owner, 2);
  frame();
  EXPECT_EQ(events->activeLevel, 3);
  frame({qvl::KEY_ESCAPE, qvl::KEY_SPACE});
  EXPECT_TRUE(owner.got.empty());
  EXPECT_EQ(events->GetFreeEventCount(), InputInterfaceSystem_c::kPoolSize);

  // The presses made at level 3 are not kept for later: level 2 sees only the releases of the next
  // frame, lower key code first.
  events->activeLevel = 2;
  frame();
  ASSERT_EQ(owner.got.size(), 2u);  // the two releases
  EXPECT_EQ(owner.got[0].type, qvl::INPUT_RELEASED);
  EXPECT_EQ(owner.got[0].index, qvl::KEY_ESCAPE);
  EXPECT_EQ(owner.got[1].index, qvl::KEY_SPACE);
  EXPECT_EQ(owner.got[1].value, 0.0f);
}

TEST_F(InputEventsTest, APopupLevelSilencesTheScreensBeneath) {
  Listener screen, popup;
  add(screen, 2, qvl::INPUT_DEVICE_KEYBOARD);
  add(popup, 0, qvl::INPUT_DEVICE_KEYBOARD, qvl::KEY_RETURN);
  events->activeLevel = 2;
  frame();  // the callers join
  frame({qvl::KEY_RETURN});
  EXPECT_EQ(screen.got.size(), 1u);
  EXPECT_TRUE(popup.got.empty());

  const int saved = events->activeLevel;
  events->activeLevel = 0;
  frame();
  frame({qvl::KEY_RETURN});
  EXPECT_EQ(screen.got.size(), 1u);
  EXPECT_EQ(popup.got.size(), 2u);  // release, then press

  // Back at level 2, the screen gets the release of a press that went to the popup alone, since
  // each event goes to the level active at that moment.
  events->activeLevel = saved;
  frame();
  EXPECT_EQ(screen.got.size(), 2u);
  EXPECT_EQ(popup.got.size(), 2u);
}

TEST_F(InputEventsTest, CallersChangedInsideACallbackTakeEffectSafely) {
  Listener first, second, late;
  events->activeLevel = 2;
  bool done = false;
  first.action = [&](const InputInformation_c*) {
    // The action runs for every event; without done, the later release would add late a second
    // time.
    if (done) return;
    done = true;
    add(late, 2);
    InputInterfaceSystem_c::RemoveCallersOf(&second, 3);
  };
  add(first, 2);
  add(second, 2);
  frame();  // the callers join
  frame({qvl::KEY_SPACE});
  EXPECT_EQ(first.got.size(), 1u);
  EXPECT_TRUE(second.got.empty()) << "removed before its turn in the same dispatch";
  EXPECT_TRUE(late.got.empty()) << "registered in a callback: from the next frame";
  // Joins and removals are settled by the end of the frame, so none is left pending.
  EXPECT_EQ(events->GetActiveCallerCount(2), 2);  // first and late; second is deleted
  EXPECT_EQ(events->GetPendingCallerCount(2), 0);

  frame();
  EXPECT_EQ(late.got.size(), 1u);
  EXPECT_TRUE(second.got.empty());
}

// A key that makes another owner's callers live (a mode switch) does not
// reach them as well; a caller disabled in a callback misses the rest at once.
TEST_F(InputEventsTest, CallersEnabledInsideACallbackTakePartFromTheNextFrame) {
  Listener opener, opened, closed;
  add(opener, 2);
  add(opened, 2);
  add(closed, 2);
  // Disabling also works on callers that have not joined yet.
  InputInterfaceSystem_c::DisableCallersOf(&opened);
  opener.action = [&](const InputInformation_c* event) {
    if (event->type != qvl::INPUT_PRESSED) return;
    InputInterfaceSystem_c::EnableCallersOf(&opened);
    InputInterfaceSystem_c::DisableCallersOf(&closed);
  };
  events->activeLevel = 2;
  frame();
  frame({qvl::KEY_SPACE});
  EXPECT_TRUE(opened.got.empty()) << "the press that enabled it";
  EXPECT_TRUE(closed.got.empty());
  frame();
  ASSERT_EQ(opened.got.size(), 1u);
  EXPECT_EQ(opened.got[0].type, qvl::INPUT_RELEASED);
  EXPECT_TRUE(closed.got.empty());
}

TEST_F(InputEventsTest, AConsumedEventHidesItAndTheRestOfTheFrameFromLaterCallers) {
  constexpr int kQ = 0x10;
  Listener before, consumer, after;
  consumer.action = [](const InputInformation_c* event) {
    if (event->index == qvl::KEY_SPACE) event->consumed = true;
  };
  add(before, 2);
  add(consumer, 2);
  add(after, 2);
  events->activeLevel = 2;
  frame();
  // The events come in the order kQ, SPACE, UP. before gets all three, as it stands ahead of the
  // consumer. The consumer gets kQ and SPACE but, having consumed SPACE, misses UP as well. after
  // is left with kQ.
  frame({kQ, qvl::KEY_SPACE, qvl::KEY_UP});
  EXPECT_EQ(before.got.size(), 3u);
  ASSERT_EQ(consumer.got.size(), 2u);
  EXPECT_EQ(consumer.got[1].index, qvl::KEY_SPACE);
  ASSERT_EQ(after.got.size(), 1u);
  EXPECT_EQ(after.got[0].index, kQ);
}

TEST_F(InputEventsTest, FiltersAndUserValues) {
  Listener space, released, pad, owner;
  add(space, 1, qvl::INPUT_DEVICE_KEYBOARD, qvl::KEY_SPACE, false, 7);
  events->AddCaller(&released, &Listener::receive, 1, qvl::INPUT_DEVICE_KEYBOARD, -1,
                    qvl::INPUT_RELEASED, false);
  add(pad, 1, qvl::INPUT_DEVICE_GAMEPAD);
  EXPECT_EQ(add(owner, 3), nullptr);
  EXPECT_EQ(add(owner, -1), nullptr);
  events->activeLevel = 1;
  frame();
  frame({qvl::KEY_SPACE, qvl::KEY_UP});
  frame();
  ASSERT_EQ(space.got.size(), 2u);
  EXPECT_EQ(space.got[0].userValueB, 7);
  EXPECT_EQ(space.got[0].value, 1.0f);
  ASSERT_EQ(released.got.size(), 2u);
  EXPECT_EQ(released.got[1].index, qvl::KEY_UP);
  EXPECT_TRUE(pad.got.empty());

  // The press falls in the disabled time and is not sent later. The release after enabling does
  // arrive, which takes the count from 2 to 3.
  InputInterfaceSystem_c::DisableCallersOf(&space);
  frame({qvl::KEY_SPACE});
  EXPECT_EQ(space.got.size(), 2u);
  InputInterfaceSystem_c::EnableCallersOf(&space);
  frame();
  EXPECT_EQ(space.got.size(), 3u);
}

TEST_F(InputEventsTest, AHeldStickGivesOneAnalogueRecordPerFrame) {
  source.PlugXPad(0, input::Guid_s());
  input.gamepads[0] = new qvl::XinputGamepad_c(source, input.stickDeadZone, 0);
  Listener stick;
  add(stick, 2, qvl::INPUT_DEVICE_GAMEPAD, qvl::PAD_AXIS_LEFT_X, true);
  events->activeLevel = 2;
  input::XPadState_s state;
  state.thumbLX = 16384;
  source.SetXPad(0, state);
  frame();  // the caller joins
  frame();
  frame();
  // The stick is held for three frames, but the caller joins in the first, so two records arrive.
  // Each is INPUT_PRESSED with 16384 / 32767, about 0.5, and the return to centre sends no
  // release.
  ASSERT_EQ(stick.got.size(), 2u);
  EXPECT_NEAR(stick.got[1].value, 0.5f, 0.001f);
  EXPECT_TRUE(stick.got[1].analogue);
  EXPECT_EQ(stick.got[1].type, qvl::INPUT_PRESSED);
  source.SetXPad(0, input::XPadState_s());
  frame();
  EXPECT_EQ(stick.got.size(), 2u);
}

TEST_F(InputEventsTest, EventsBeyondThePoolAreDropped) {
  Listener owner;
  add(owner, 2, qvl::INPUT_DEVICE_KEYBOARD);
  events->activeLevel = 2;
  frame();
  std::vector<int> keys;
  for (int code = 0x10; code < 0x10 + 40; ++code) keys.push_back(code);
  // frame takes an initializer list, which cannot be made from a vector, so the keys are set by
  // hand.
  for (int code : keys) source.SetKey(code, true);
  input.Update(1.0f / 60.0f);
  events->Update(1.0f / 60.0f);
  // 40 presses meet 32 records: codes 0x10 to 0x2F get through and the last 40 - 32 = 8 are
  // dropped. The count covers a single frame, so the releases give 8 again, not 16, and an idle
  // frame gives 0.
  ASSERT_EQ(owner.got.size(), 32u);
  EXPECT_EQ(owner.got.back().index, 0x10 + 31);
  EXPECT_EQ(events->GetDroppedEventCount(), 8);
  EXPECT_EQ(events->GetFreeEventCount(), InputInterfaceSystem_c::kPoolSize);
  frame();  // 40 releases: again 8 dropped
  EXPECT_EQ(events->GetDroppedEventCount(), 8);
  frame();
  EXPECT_EQ(events->GetDroppedEventCount(), 0);
}

}  // namespace
