/*
 * Feeds input to a screen's router and checks what reaches a movie that records its events. The
 * fixture builds null graphics, an input system on a null source, an input interface system at
 * level 1 and a Scaleform system with one loaded screen. Send hands a single event straight to the
 * router's OnInput, and Keys then reads and empties the record. The later tests look at how the
 * router's callers are registered, and run whole frames from the input system's update through the
 * dispatch to the router's Update. Time is read from g_now, so repeat intervals come out exact.
 */
#include "engine/ui/QVLScaleformInterfaceInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/graphics/DebugMenu.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputInterfaceSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchpad.h"
#include "engine/ui/ScaleformSystem.h"
#include "platform/input/NullInput.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/MovieScript.h"
#include "platform/uikit/Widget.h"
#include "tests/engine/graphics/NullGraphics.h"

namespace qvl {
namespace {

using Router = QVLScaleformInterfaceInput_c;
using uikit::Event;

// Global because the registry's factory builds the movie without arguments. SetUp points it at the
// fixture's vector and TearDown sets it back to null, which HandleEvent tests for.
std::vector<Event>* g_events = nullptr;

// A movie with a 100 x 100 box at the top left that keeps every event.
class EventMovie : public uikit::MovieScript {
 public:
  bool HandleEvent(const Event& event) override {
    if (g_events) g_events->push_back(event);
    return MovieScript::HandleEvent(event);
  }

 protected:
  // The pointer tests depend on this size: (10, 10) falls inside the box, (500, 400) outside.
  void Build(uikit::DisplayNode& root) override {
    root.AddChild(uikit::DisplayNode::MakeRectangle("box", 100, 100, 0xFFFFFFFFu));
  }
};

class InputScreen_c : public QVLScaleformInterface_c {
 protected:
  const char* GetMoviePath() const override { return "QVLInterfaces/Test/Input.gfx"; }
};

class StillPad : public Gamepad_c {
 public:
  // An empty poll leaves the connected flag and the axes as the test set them when the input
  // system updates.
  void Poll() override {}
};

// Milliseconds for fakeClock. It sits outside the fixture because the router takes the clock as a
// plain function pointer.
std::uint32_t g_now = 0;
std::uint32_t fakeClock() { return g_now; }

class InputRoutingTest : public ::testing::Test {
 protected:
  // Order matters here: the movie is registered before Load asks for it, and the clock can be set
  // only once the screen exists, because the router belongs to the screen.
  void SetUp() override {
    g_events = &events;
    g_now = 1000;
    m_gfx = std::make_unique<NullGraphics>();
    m_input.keyboard = new DXKeyboard_c(m_source);
    m_pad = new StillPad();
    m_pad->connected = true;
    m_input.gamepads[0] = m_pad;
    m_events.reset(InputInterfaceSystem_c::Create());
    // The screen's callers register at level 1, so this level has to be active for input to count
    // as the screen's.
    m_events->activeLevel = 1;
    uikit::MovieEntry entry;
    entry.factory = [] { return std::make_unique<EventMovie>(); };
    m_registry.Register("QVLInterfaces/Test/Input.gfx", entry);
    m_system = ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    m_system->CreateInterface("InputScreen", &m_screen);
    // A failed load ends SetUp here, and gtest then skips the test body.
    ASSERT_TRUE(m_screen->Load(nullptr));
    m_screen->SetAcceptsInput(true);
    router().SetClock(&fakeClock);
  }
  void TearDown() override {
    // The reverse of SetUp: the system with its screen and movie goes first, then the input
    // interfaces, then the graphics. g_events is cleared last, so an event raised on the way still
    // has a vector to land in.
    delete m_system;
    m_events.reset();
    m_gfx.reset();
    g_events = nullptr;
  }
  Router& router() { return m_screen->GetInput(); }
  // Bypasses the dispatch, so no level, device or order of callers plays a part. The router's
  // verdict on the event stays in lastConsumed for the test to read.
  void Send(int device, int type, int index, float x = 0, float y = 0, bool analogue = false,
            float value = 0) {
    InputInformation_c event;
    event.device = device;
    event.type = type;
    event.index = index;
    event.x = x;
    event.y = y;
    event.analogue = analogue;
    event.value = value;
    router().OnInput(&event);
    lastConsumed = event.consumed;
  }
  // The key codes of the key events since the last call, downs positive,
  // ups negative.
  std::vector<long> Keys() {
    std::vector<long> keys;
    for (const Event& e : events) {
      if (e.type == Event::kKeyDown) keys.push_back(static_cast<long>(e.keyCode));
      // Cast before the minus: negating an unsigned code would wrap instead of going below zero.
      if (e.type == Event::kKeyUp) keys.push_back(-static_cast<long>(e.keyCode));
    }
    // Drops pointer and analogue events too, so a test that wants those reads the vector before
    // calling Keys.
    events.clear();
    return keys;
  }

  std::vector<Event> events;
  bool lastConsumed = false;
  std::unique_ptr<NullGraphics> m_gfx;
  // Declared before the input system, whose keyboard is built on it, so it is destroyed after it.
  input::NullInput m_source;
  InputSystem_c m_input;
  StillPad* m_pad = nullptr;  // owned by the input system
  std::unique_ptr<InputInterfaceSystem_c> m_events;
  uikit::MovieRegistry m_registry;
  ScaleformSystem_c* m_system = nullptr;
  InputScreen_c* m_screen = nullptr;
};

// Each pair is a scan code and the kit key it must give: 2 gives '1' and 11 gives '0', since the
// zero comes after the nine in the scan order.
TEST_F(InputRoutingTest, TablesGiveTheKitsCodes) {
  struct Case {
    int scan;
    std::uint32_t key;
  };
  for (const Case& c : {Case{1, 27}, Case{2, '1'}, Case{11, '0'}, Case{28, 13}, Case{57, 32},
                        Case{59, 112}, Case{88, 123}, Case{200, 38}, Case{203, 37}, Case{205, 39},
                        Case{208, 40}, Case{16, 'Q'}, Case{30, 'A'}, Case{50, 'M'}, Case{82, 96},
                        Case{240, 2}, Case{244, 3}, Case{252, 27}, Case{253, 255}, Case{255, 0}}) {
    EXPECT_EQ(Router::KitKeyOf(c.scan), c.key) << c.scan;
  }
  EXPECT_EQ(Router::KitPadKeyOf(PAD_A), 0xFF02u);
  EXPECT_EQ(Router::KitPadKeyOf(PAD_RIGHT), 0xFF0Cu);
  // Index 19 still has a code, while 20 gives 0.
  EXPECT_EQ(Router::KitPadKeyOf(19), 0xFF1Au);
  EXPECT_EQ(Router::KitPadKeyOf(20), 0u);
}

TEST_F(InputRoutingTest, KeysAndActionsReachTheMovieAsTheScreenChose) {
  Send(INPUT_DEVICE_KEYBOARD, INPUT_PRESSED, KEY_RETURN);
  EXPECT_TRUE(Keys().empty());  // keys are off
  m_screen->SetKeyboardInput(true);
  // The event itself carries no modifiers, so the kShift seen by the movie has to come from the
  // keyboard's state.
  m_input.keyboard->shift = true;
  Send(INPUT_DEVICE_KEYBOARD, INPUT_PRESSED, KEY_RETURN);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].modifiers, Event::kShift);
  EXPECT_EQ(Keys(), (std::vector<long>{13}));
  m_screen->SetInputMapping(Router::kMapKeys, KEY_ESCAPE, 1002);
  Send(INPUT_DEVICE_KEYBOARD, INPUT_RELEASED, KEY_ESCAPE);
  // A mapping replaces the table's code on releases as well as presses: Escape goes out as 1002,
  // here negative because it is a release.
  EXPECT_EQ(Keys(), (std::vector<long>{-1002}));

  Send(INPUT_DEVICE_ACTION, INPUT_PRESSED, PAD_RIGHT);
  EXPECT_TRUE(Keys().empty());  // pad buttons are off
  m_screen->SetPadInput(true, false);
  // The game's action numbers are no pad buttons: only mapped actions go.
  Send(INPUT_DEVICE_ACTION, INPUT_PRESSED, PAD_RIGHT);
  m_screen->SetInputMapping(Router::kMapActions, PAD_RIGHT, 1002);
  Send(INPUT_DEVICE_ACTION, INPUT_PRESSED, PAD_RIGHT);
  Send(INPUT_DEVICE_ACTION, INPUT_PRESSED, 25);  // no mapping
  // Three actions were sent with pad input on and one arrives: PAD_RIGHT had no mapping the first
  // time, and 25 has none at all.
  EXPECT_EQ(Keys(), (std::vector<long>{1002}));

  // An axis arrives as an analogue event, with the value 0.75 moved into x. Keys would skip it, so
  // the vector is read directly.
  Send(INPUT_DEVICE_GAMEPAD, INPUT_PRESSED, PAD_AXIS_LEFT_X, 0, 0, true, 0.75f);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, Event::kAnalog);
  EXPECT_EQ(events[0].keyCode, 0xFF1Bu);
  EXPECT_EQ(events[0].x, 0.75f);
}

// Enter raises the menus' accept action as well as its key: a screen that
// maps an action to confirm gets one confirm per press, and the release of
// an action keeps the focus the keys moved.
TEST_F(InputRoutingTest, AKeyAndTheActionItRaisesNavigateOnceAndAReleaseKeepsTheFocus) {
  auto& movie = *m_screen->GetMovie();
  auto button = std::make_shared<uikit::Button>("first", 50, 20, "");
  movie.GetRoot().AddChild(button);
  // A second button gives the focus somewhere else to go, so a release that navigated again could
  // be noticed.
  movie.GetRoot().AddChild(std::make_shared<uikit::Button>("second", 50, 20, ""));
  m_screen->SetKeyboardInput(true);
  m_screen->SetPadInput(true, false);
  m_screen->SetInputMapping(Router::kMapActions, 36, 1001);
  m_screen->SetInputMapping(Router::kMapActions, 29, 1004);
  // One frame: Enter's key, then the action it raises.
  Send(INPUT_DEVICE_KEYBOARD, INPUT_PRESSED, KEY_RETURN);
  Send(INPUT_DEVICE_ACTION, INPUT_PRESSED, 36);
  Send(INPUT_DEVICE_KEYBOARD, INPUT_RELEASED, KEY_RETURN);
  Send(INPUT_DEVICE_ACTION, INPUT_RELEASED, 36);
  // Four events went in and two came out. The mapped action 36 would have sent 1001, but the key
  // of the same frame already stood for the press, and the action's release is held back with it.
  EXPECT_EQ(Keys(), (std::vector<long>{13, -13}));
  // The next frame: the action alone (a pad's), pressed and released.
  router().Update();
  Send(INPUT_DEVICE_ACTION, INPUT_PRESSED, 29);
  Send(INPUT_DEVICE_ACTION, INPUT_RELEASED, 29);
  // Update has ended the frame of the Enter key, so this action is not taken for its echo and both
  // halves go through.
  EXPECT_EQ(Keys(), (std::vector<long>{1004, -1004}));
  EXPECT_EQ(movie.GetFocus(), button.get());
}

TEST_F(InputRoutingTest, PointerInputMustHitTheMovieWhenAsked) {
  Send(INPUT_DEVICE_MOUSE, INPUT_PRESSED, 0, 10, 10);
  EXPECT_TRUE(events.empty());
  m_screen->SetMouseInput(true, uikit::kHitBounds);
  EXPECT_TRUE(router().GetFlags() & Router::kHitTest);
  Send(INPUT_DEVICE_MOUSE, INPUT_PRESSED, 0, 10, 10);
  // A hit is consumed, which keeps it from screens further back.
  EXPECT_TRUE(lastConsumed);
  Send(INPUT_DEVICE_MOUSE, INPUT_RELEASED, 0, 500, 400);  // outside the box
  // A miss is neither consumed nor delivered: the one recorded event is still the press.
  EXPECT_FALSE(lastConsumed);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, Event::kMouseDown);
  events.clear();
  m_screen->SetMouseInput(true, Router::kNoHitTest);
  EXPECT_FALSE(router().GetFlags() & Router::kHitTest);
  // The same release at (500, 400) now arrives, because without the hit test the position no
  // longer matters.
  Send(INPUT_DEVICE_MOUSE, INPUT_RELEASED, 0, 500, 400);
  EXPECT_TRUE(lastConsumed);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, Event::kMouseUp);
}

TEST_F(InputRoutingTest, NothingArrivesWhileNotAcceptingOrWithTheDebugMenuOpen) {
  m_screen->SetKeyboardInput(true);
  m_screen->SetAcceptsInput(false);
  Send(INPUT_DEVICE_KEYBOARD, INPUT_PRESSED, KEY_RETURN);
  EXPECT_TRUE(events.empty());
  // Update's result follows the active level and not whether the screen accepts input: true here
  // at level 1, false at level 0, and true again below with the debug menu open.
  EXPECT_TRUE(router().Update());
  m_events->activeLevel = 0;
  EXPECT_FALSE(router().Update());  // another group is active
  m_events->activeLevel = 1;

  m_screen->SetAcceptsInput(true);
  DebugMenu_c* menu = m_gfx->graphics->GetDebugMenu();
  ASSERT_NE(menu, nullptr);
  menu->SetOpen(true);
  Send(INPUT_DEVICE_KEYBOARD, INPUT_PRESSED, KEY_RETURN);
  m_screen->SetMouseInput(true, Router::kNoHitTest);
  Send(INPUT_DEVICE_MOUSE, INPUT_PRESSED, 0, 10, 10);
  EXPECT_TRUE(lastConsumed);  // answered, not delivered
  EXPECT_TRUE(router().Update());
  EXPECT_TRUE(events.empty());
  menu->SetOpen(false);
}

// The press comes at 1000 ms, the release by 1110, nothing at 1410, and the next press at 1510.
// The interval is counted from press to press, not from the release.
TEST_F(InputRoutingTest, AHeldStickRepeatsEveryHalfSecond) {
  m_screen->SetPadInput(true, true);
  m_screen->SetDirectionRepeat(true);
  // No event is sent for the stick: the router's Update reads the pad's axes itself.
  m_pad->axes[PAD_AXIS_LEFT_X] = 1.0f;
  // Moves the clock before the update, so the router sees the new time in that same step.
  const auto step = [this](std::uint32_t ms) {
    g_now += ms;
    router().Update();
  };
  step(0);
  EXPECT_EQ(Keys(), (std::vector<long>{0xFF0C}));  // pressed at once
  step(50);
  EXPECT_TRUE(Keys().empty());
  step(60);  // 110 ms: released
  EXPECT_EQ(Keys(), (std::vector<long>{-0xFF0C}));
  step(300);
  EXPECT_TRUE(Keys().empty());
  step(100);  // 510 ms after the press: again
  EXPECT_EQ(Keys(), (std::vector<long>{0xFF0C}));
  // Up releases at once and presses on the next frame.
  m_pad->axes[PAD_AXIS_LEFT_X] = 0.0f;
  m_pad->axes[PAD_AXIS_LEFT_Y] = 1.0f;
  // The old direction is let go after 16 ms, without waiting out the hold time, and the new one
  // follows a frame later, so the two are not down together.
  step(16);
  EXPECT_EQ(Keys(), (std::vector<long>{-0xFF0C}));
  step(16);
  EXPECT_EQ(Keys(), (std::vector<long>{0xFF0A}));
  // The pad's own release of the held direction is the repeat's to send.
  Send(INPUT_DEVICE_GAMEPAD, INPUT_RELEASED, PAD_UP);
  EXPECT_TRUE(Keys().empty());
}

TEST_F(InputRoutingTest, CallersFollowTheGroupAndTheLoad) {
  // The interface system has not been updated since the load, so the two callers are still pending
  // instead of active.
  EXPECT_EQ(m_events->GetPendingCallerCount(1), 2);
  m_screen->MoveToInputGroup(2);
  EXPECT_EQ(router().GetInputGroup(), 2);
  EXPECT_EQ(m_events->GetPendingCallerCount(2), 2);
  m_screen->Unload();
  m_events->Update(0.016f);
  // Both counts are added so that a caller left behind in either list would show.
  EXPECT_EQ(m_events->GetActiveCallerCount(2) + m_events->GetPendingCallerCount(2), 0);
}

// Consumes every mouse event, as a screen in front that the pointer hits.
struct MouseTaker {
  // The flag is written through a pointer to const, which works because the field is mutable.
  void Take(const InputInformation_c* event) { event->consumed = true; }
};

// One click of the button shows up twice, as a mouse press and as a touchpad contact. Whichever
// half gets through, in whichever order the frame runs, the movie must see exactly one release.
TEST_F(InputRoutingTest, AClickOfTheMouseAndTheContactItsTouchpadMakesReachesTheMovieOnce) {
  m_input.mouse = new DXMouse_c(m_source);
  m_input.touchpad = new VirtualTouchpad_c();
  m_screen->SetMouseInput(true, Router::kNoHitTest);
  const struct {
    // Handed to SetTouchInput. The sums below take mouse and touch events alike, so both settings
    // are held to the same count.
    bool asMouse;
    bool mouseTakenInFront;  // the touch half alone reaches the movie
    bool routerFirst;        // the router's frame step runs before the dispatch
  } cases[] = {{true, false, false}, {true, true, false}, {true, false, true},
               {false, false, false}, {false, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.asMouse << c.mouseTakenInFront << c.routerFirst);
    m_screen->SetTouchInput(true, c.asMouse, Router::kNoHitTest);
    MouseTaker taker;
    if (c.mouseTakenInFront) {
      // Removed and re-registered behind the taker.
      router().RemoveCallers();
      m_events->Update(0.016f);
      // Takes mouse events and leaves touch alone. It is added after the router's callers are gone
      // and before they return, which puts it in front.
      m_events->AddCaller(&taker, &MouseTaker::Take, 1, INPUT_DEVICE_MOUSE, -1, INPUT_TYPE_ANY,
                          false);
      router().RegisterCallers();
    }
    // The source is set before the input system reads it, and the input system runs before the
    // dispatch that passes its events on.
    const auto frame = [&](bool down) {
      m_source.SetCursor(40, 40);
      m_source.SetMouseButtons(down, false, false);
      m_input.Update(0.016f);
      if (c.routerFirst) router().Update();
      m_events->Update(0.016f);
      if (!c.routerFirst) router().Update();
    };
    // A frame with the button up gives a known starting state, and its events are thrown away.
    frame(false);
    events.clear();
    // Three frames down and two up: a release sent twice, or sent while the button is held, would
    // change the sum.
    for (bool down : {true, true, true, false, false}) frame(down);
    int presses = 0, releases = 0;
    for (const Event& e : events) {
      presses += e.type == Event::kMouseDown || e.type == Event::kTouchBegin;
      releases += e.type == Event::kMouseUp || e.type == Event::kTouchEnd;
    }
    EXPECT_GE(presses, 1);
    EXPECT_EQ(releases, 1);
    // The taker dies at the end of this turn, so its caller has to go first. The update then
    // settles the removal before the next case begins.
    InputInterfaceSystem_c::RemoveCallersOf(&taker, InputInterfaceSystem_c::kNoLevel);
    m_events->Update(0.016f);
  }
}

}  // namespace
}  // namespace qvl
