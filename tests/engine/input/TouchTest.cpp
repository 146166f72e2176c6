/*
 * Follows touches from the contact to the owner of a touch element and checks the element's state
 * and the events heard on the way. A frame updates the input system first, which moves contacts
 * and elements on, and then the event system, which calls the listeners. A new caller joins during
 * a frame, so tests run an empty frame before they touch anything. TouchTest makes its contact
 * from the left mouse button, while FingerTest swaps in a touchpad that is fed contacts directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/input/InputInterfaceSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchElement.h"
#include "engine/input/Touchpad.h"
#include "platform/input/NullInput.h"

namespace {

using qvl::InputInformation_c;
using qvl::InputInterfaceSystem_c;
using qvl::TouchElement_c;

constexpr float kDt = 1.0f / 60.0f;

struct Received_s {
  int type;
  float x, y;
  const TouchElement_c* element;
};

// Callers are registered with the listener's address, which also serves as the owner's key for
// disabling and removal. No frame may run after the listener has gone out of scope.
struct Listener {
  void receive(const InputInformation_c* event) {
    got.push_back({event->type, event->x, event->y, event->touchElement});
  }
  std::vector<Received_s> got;
};

// The input system with the mouse and the mouse-driven touchpad, and the
// event system at level 2.
class TouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input.mouse = new qvl::DXMouse_c(source);
    input.touchpad = new qvl::VirtualTouchpad_c();
    events.reset(InputInterfaceSystem_c::Create());
    ASSERT_NE(events, nullptr);
    events->activeLevel = 2;
  }

  // A touch caller of the owner with an element between the edges.
  TouchElement_c* button(Listener& owner, float left, float top, float right, float bottom,
                         bool draggable = false, int level = 3) {
    // The 2 is the caller's own level, while the level parameter goes to the element. Its default
    // of 3 keeps an element alive even at active level 0, as a later test shows.
    qvl::InputCaller_c* caller = events->AddCaller(
        &owner, &Listener::receive, 2, qvl::INPUT_DEVICE_TOUCH, -1, qvl::INPUT_TYPE_ANY, false);
    events->AttachTouchElement(caller, left, top, right, bottom, draggable, level);
    return caller->touchElement;
  }
  // One frame with the mouse at the point, its left button down or up.
  void mouse(int x, int y, bool down) {
    source.SetCursor(x, y);
    source.SetMouseButtons(down, false, false);
    frame();
  }
  void frame() {
    // Input goes first so that this frame's contacts are there when the event system hands out
    // events.
    input.Update(kDt);
    events->Update(kDt);
  }

  // Destruction runs in reverse: the event system goes first, then the input system with its
  // mouse, and last the source the mouse was built on.
  input::NullInput source;
  qvl::InputSystem_c input;
  std::unique_ptr<InputInterfaceSystem_c> events;
};

TEST_F(TouchTest, AClickOnAButtonBeginsIsHeldIsReleasedInsideThenIdles) {
  Listener owner;
  TouchElement_c* element = button(owner, 10, 10, 50, 30);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(input.GetTouchElementCount(), 1);
  frame();  // the caller joins

  // The release lasts one frame before the element idles, so code that polls the state has to look
  // every frame.
  const struct {
    bool down;
    int state;
  } frames[] = {{true, qvl::TOUCH_BEGAN},
                {true, qvl::TOUCH_HELD},
                {true, qvl::TOUCH_HELD},
                {false, qvl::TOUCH_RELEASED_INSIDE},
                {false, qvl::TOUCH_IDLE}};
  for (const auto& f : frames) {
    mouse(20, 20, f.down);
    EXPECT_EQ(element->state, f.state);
  }
  // Five frames give two events: holding sends none, and neither does the return to idle.
  ASSERT_EQ(owner.got.size(), 2u);
  EXPECT_EQ(owner.got[0].type, qvl::INPUT_PRESSED);
  EXPECT_EQ(owner.got[0].x, 20.0f);
  EXPECT_EQ(owner.got[0].element, element);
  EXPECT_EQ(owner.got[1].type, qvl::INPUT_RELEASED);
  EXPECT_NEAR(element->heldTime, 0.0f, 1e-6f);
}

TEST_F(TouchTest, MovingOffBeforeLettingGoEndsReleasedOutsideWithoutAnEvent) {
  Listener owner;
  TouchElement_c* element = button(owner, 10, 10, 50, 30);
  frame();
  mouse(20, 20, true);
  // The point leaves the 10 to 50 by 10 to 30 rectangle with the button still down. The element
  // ends at once, not when the button comes up, and the owner never hears a release for its press.
  mouse(100, 100, true);
  EXPECT_EQ(element->state, qvl::TOUCH_RELEASED_OUTSIDE);
  mouse(100, 100, false);
  EXPECT_EQ(element->state, qvl::TOUCH_IDLE);
  ASSERT_EQ(owner.got.size(), 1u);
  EXPECT_EQ(owner.got[0].type, qvl::INPUT_PRESSED);
}

// Contacts of their own, at fractional points.
class FingerTest : public TouchTest {
 protected:
  void SetUp() override {
    TouchTest::SetUp();
    // The old touchpad is deleted first because the raw pointer to it is overwritten below.
    delete input.touchpad;
    pad = new qvl::Touchpad_c();
    input.touchpad = pad;
  }
  // Ids follow the position in the list, so the first point of one call and of the next are the
  // same contact moving. A contact left out of a frame counts as lifted.
  void fingers(std::initializer_list<qvl::Point2_s> points) {
    int id = 1;
    for (const qvl::Point2_s& p : points) pad->Touch(id++, p.x, p.y);
    frame();
  }
  qvl::Touchpad_c* pad = nullptr;
};

TEST_F(FingerTest, MoreThanFourUnitsFromTheStartDrags) {
  Listener owner;
  TouchElement_c* element = button(owner, 0, 0, 100, 100);
  frame();
  fingers({{20, 20}});
  fingers({{24, 20}});
  EXPECT_EQ(element->state, qvl::TOUCH_HELD);
  fingers({{24, 20}});
  EXPECT_EQ(element->state, qvl::TOUCH_HELD) << "4 units is not yet a drag";
  // 24.1 - 20 = 4.1 is past the limit of 4. The limit is measured from the start of the contact,
  // not from the last frame, in which it moved only 0.1.
  fingers({{24.1f, 20}});
  EXPECT_EQ(element->state, qvl::TOUCH_DRAGGING);
  ASSERT_FALSE(owner.got.empty());
  EXPECT_EQ(owner.got.back().type, qvl::INPUT_DRAGGED);
  // m_x is the centre: edges 0 and 100 give 50.
  EXPECT_FLOAT_EQ(element->rectangle.m_x, 50.0f) << "not draggable";
}

TEST_F(FingerTest, ADraggableElementFollowsTheContact) {
  Listener owner;
  TouchElement_c* element = button(owner, 10, 10, 50, 30, true);
  frame();
  fingers({{20, 20}});
  const float xs[] = {30, 40, 55};
  for (float x : xs) {
    fingers({{x, 20}});
    EXPECT_EQ(element->state, qvl::TOUCH_DRAGGING);
    // The centre starts at 30 and moves by the contact's whole distance from its start at 20, so
    // the first 4 units are not lost. At x = 55 the centre is 30 + 35 = 65 and the edges are 45
    // and 85, with the contact still inside.
    EXPECT_FLOAT_EQ(element->rectangle.m_x, 30 + (x - 20));
  }
  frame();  // let go, inside the moved rectangle
  EXPECT_EQ(element->state, qvl::TOUCH_RELEASED_INSIDE);
}

TEST_F(FingerTest, AContactThatBeginsInABlockedRectangleReachesNothing) {
  Listener owner;
  TouchElement_c* element = button(owner, 0, 0, 100, 100);
  pad->AddBlockedRect(qvl::Rectangle_c(20, 20, 10, 10));
  frame();
  // Both points belong to contact 1. The second lies outside the blocked rectangle but is still
  // ignored, because what counts is where the contact began.
  for (const qvl::Point2_s& p : {qvl::Point2_s{20, 20}, qvl::Point2_s{60, 60}}) {
    fingers({p});
    EXPECT_EQ(element->state, qvl::TOUCH_IDLE);
    EXPECT_EQ(pad->CountActiveContacts(), 0);
    EXPECT_FALSE(pad->AnyContactInRect({0, 0}, {100, 100}));
  }
  EXPECT_TRUE(owner.got.empty());

  // A contact that begins outside counts, bounds included.
  pad->Touch(7, 40, 40);
  frame();
  EXPECT_EQ(pad->CountActiveContacts(), 1);
  EXPECT_TRUE(pad->AnyContactInRect({0, 0}, {40, 40}));
  EXPECT_FALSE(pad->AnyContactInRect({0, 0}, {39, 39}));
}

TEST_F(FingerTest, AnElementBelowTheActiveLevelStaysIdle) {
  Listener owner;
  TouchElement_c* levelTwo = button(owner, 0, 0, 100, 100, false, 2);
  TouchElement_c* everyLevel = button(owner, 0, 0, 100, 100, false, 3);
  // With level 0 active, the level 2 element is silenced and the level 3 one still begins, though
  // both cover the same area.
  events->activeLevel = 0;
  frame();
  fingers({{20, 20}});
  EXPECT_EQ(levelTwo->state, qvl::TOUCH_IDLE);
  EXPECT_EQ(everyLevel->state, qvl::TOUCH_BEGAN);

  // Back at level 2 with the contact gone: the silenced element does not
  // begin from what it saw while silenced.
  events->activeLevel = 2;
  frame();
  EXPECT_EQ(levelTwo->state, qvl::TOUCH_IDLE);
  EXPECT_EQ(everyLevel->state, qvl::TOUCH_RELEASED_INSIDE);
}

TEST_F(FingerTest, TwoContactsThatBeginTogetherPinch) {
  fingers({{100, 100}, {200, 100}});
  const qvl::PinchGestureRecogniser_c* pinch = events->GetPinch();
  // Starts at -1 so that the 0 expected below must have been written by the call.
  float delta = -1;
  ASSERT_TRUE(pinch->GetPinchDelta(delta));
  EXPECT_FLOAT_EQ(delta, 0.0f);

  fingers({{95, 100}, {205, 100}});
  ASSERT_TRUE(pinch->GetPinchDelta(delta));
  // The distance grew from 200 - 100 = 100 to 205 - 95 = 110. The centre stays at (95 + 205) / 2 =
  // 150.
  EXPECT_FLOAT_EQ(delta, 10.0f);
  EXPECT_FLOAT_EQ(pinch->GetPinchCentre().x, 150.0f);

  // One finger lifts: the pinch ends once its contact is gone.
  fingers({{95, 100}});
  // A second frame is needed, since a lifted contact is still listed in the frame in which it
  // ends.
  fingers({{95, 100}});
  EXPECT_FALSE(pinch->GetPinchDelta(delta));
  EXPECT_FALSE(pinch->active);
}

TEST_F(FingerTest, ThreeContactsThatBeginTogetherDoNotPinch) {
  fingers({{100, 100}, {200, 100}, {300, 100}});
  EXPECT_FALSE(events->GetPinch()->active);
}

TEST_F(FingerTest, ASeventhContactIsIgnored) {
  fingers({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}});
  EXPECT_EQ(pad->contactCount, qvl::Touchpad_c::kMaxContacts);
  // When the table is full the newcomer is dropped, and no older contact makes room for it.
  EXPECT_EQ(pad->FindContact(7), nullptr);
}

TEST_F(FingerTest, TheMappingScalesAndShiftsContacts) {
  pad->SetMapping(100, 50, 200, 100, 1000, 500);
  pad->Touch(1, 150, 100);
  // (150 - 100) * 1000 / 200 = 250 across and (100 - 50) * 500 / 100 = 250 down. The mapping is
  // applied in Touch itself, so no frame is needed before reading.
  EXPECT_FLOAT_EQ(pad->FindContact(1)->x, 250.0f);
  EXPECT_FLOAT_EQ(pad->FindContact(1)->y, 250.0f);
}

TEST_F(FingerTest, ATouchCallerWithAnElementHearsOnlyInsideItsRectangle) {
  Listener left, right, anywhere;
  button(left, 0, 0, 100, 100);
  button(right, 200, 0, 300, 100);
  events->AddCaller(&anywhere, &Listener::receive, 2, qvl::INPUT_DEVICE_TOUCH, -1,
                    qvl::INPUT_TYPE_ANY, false);
  frame();
  fingers({{250, 50}});  // begins on the right element
  fingers({{50, 50}});   // moves onto the left one
  // The right owner heard the press and nothing when the finger left. The left one gets a press
  // although the contact began elsewhere, and the caller without an element hears both.
  EXPECT_EQ(right.got.size(), 1u);
  ASSERT_EQ(left.got.size(), 1u);
  EXPECT_EQ(left.got[0].type, qvl::INPUT_PRESSED);
  EXPECT_EQ(left.got[0].x, 50.0f);
  EXPECT_EQ(anywhere.got.size(), 2u);
}

TEST_F(FingerTest, RemovingOrDisablingTheCallerTakesItsElementOffTheStack) {
  Listener owner;
  button(owner, 0, 0, 100, 100);
  frame();
  InputInterfaceSystem_c::DisableCallersOf(&owner);
  EXPECT_EQ(input.GetTouchElementCount(), 0);
  InputInterfaceSystem_c::EnableCallersOf(&owner);
  // Enabling twice must not put the element on the stack twice.
  InputInterfaceSystem_c::EnableCallersOf(&owner);
  EXPECT_EQ(input.GetTouchElementCount(), 1);
  InputInterfaceSystem_c::RemoveCallersOf(&owner, 3);
  EXPECT_EQ(input.GetTouchElementCount(), 0);
  EXPECT_EQ(events->GetTouchElementCount(), 0);
  fingers({{50, 50}});
  EXPECT_TRUE(owner.got.empty());
}

}  // namespace
