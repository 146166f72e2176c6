/*
 * Checks the event loop that joins scripts and program. postEvent queues a record, processEvents
 * dispatches the waiting ones in order, and their handlers advance the simulation, switch cameras,
 * clear the match or stop the loop. Script functions such as setCamera and LevelCleanup take the
 * same path, so their effect comes with a later pass and not inside the call. The last tests cover
 * the choice and reading of the entry script, and the device gate, which turns Alt+Enter into a
 * display reset that it carries out on its next call.
 */
#include "app/ScriptGameInterface.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/ConsoleRegistration.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/thread/TimeHelpers.h"
#include "engine/files/MountManager.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/input/InputSystem.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/match/VorskManager.h"
#include "game/presentation/cameras/GameCameraControllers.h"
#include "game/presentation/cameras/GameCameras.h"
#include "game/presentation/scene/GameRenderView.h"
#include "platform/gfx/NullDevice.h"
#include "platform/input/NullInput.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleVariables.h"
#include "platform/script/Sim.h"

namespace {

// A scheduled script event that posts a game event when it runs.
class PostingEvent : public SimEvent {
 public:
  // Keeps a reference to the interface, which therefore has to outlive the event, and a copy of
  // the record to post.
  PostingEvent(ScriptGameInterface& game, GameEvent_s event) : m_game(game), m_event(event) {}
  void process(SimObject*) override { m_game.postEvent(m_event); }

 private:
  ScriptGameInterface& m_game;
  GameEvent_s m_event;
};

TimeEvent_s timeEvent(std::uint32_t elapsed) {
  TimeEvent_s event;
  event.type = EVENT_TIME;
  // The size is that of the whole record, not of its header. A time record that gives only the
  // header's size is dropped at dispatch.
  event.size = sizeof(TimeEvent_s);
  event.elapsedMs = elapsed;
  return event;
}

CameraEvent_s cameraEvent(int kind, int mode) {
  // Zeroed first, so that a field not set below has a known value.
  CameraEvent_s event = {};
  event.type = EVENT_CAMERA;
  event.size = sizeof(CameraEvent_s);
  event.kind = kind;
  event.mode = mode;
  event.flag = 1;
  return event;
}

// A match manager registered with the simulation, as a script makes one.
class RegisteredManager {
 public:
  // Ties the registration to the object's life, so a test that ends early on a failed assertion
  // still deletes the manager.
  RegisteredManager() : m_manager(new VorskManager) { m_manager->registerObject(); }
  ~RegisteredManager() { m_manager->deleteObject(); }
  // A copy would hold the same pointer, and the manager would be deleted twice.
  RegisteredManager(const RegisteredManager&) = delete;
  RegisteredManager& operator=(const RegisteredManager&) = delete;
  VorskManager* operator->() const { return m_manager; }

 private:
  VorskManager* m_manager;
};

class ScriptGameInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Con::registerProgramEntries();
    Sim::init();
    ScriptGameInterface::bindTimeVariables();
    // Scale 1 and advance 0 are the neutral settings: the simulation then steps by the elapsed
    // time itself. They are set for each test because some tests change them.
    Con::setFloatVariable("timeScale", 1.0f);
    Con::setIntVariable("timeAdvance", 0);
    // The global counter is not reset between tests, so real time is measured as the difference
    // from this value.
    m_counterAtStart = qvl::getGlobalTimeCounter();
  }
  void TearDown() override { Sim::shutdown(); }

  // Posts a time event and dispatches it; returns the simulation step taken.
  std::uint32_t step(std::uint32_t elapsed) {
    // Measures simulation time, which timeScale and timeAdvance can move away from the real time
    // that realTime gives.
    const std::uint32_t before = Sim::getCurrentTime();
    game.postEvent(timeEvent(elapsed));
    game.processEvents();
    return Sim::getCurrentTime() - before;
  }

  // The game's real time since the test began.
  std::uint32_t realTime() const { return qvl::getGlobalTimeCounter() - m_counterAtStart; }

  ScriptGameInterface game;
  std::uint32_t m_counterAtStart = 0;
};

TEST_F(ScriptGameInterfaceTest, TimeEventOfALongStallAdvancesBy1024) {
  // The 5000 ms are cut to 1024 for both clocks, so one long stall cannot make the simulation
  // leap.
  EXPECT_EQ(step(5000), 1024u);
  EXPECT_EQ(realTime(), 1024u);
  // The script's Sim::Time is in seconds and follows the global counter, not the simulation's own
  // time.
  EXPECT_FLOAT_EQ(Con::getFloatVariable("Sim::Time"), qvl::getGlobalTimeCounter() / 1000.0f);
}

TEST_F(ScriptGameInterfaceTest, TimeAdvanceFixesTheStep) {
  Con::setIntVariable("timeAdvance", 16);
  // The fixed step replaces the elapsed time in both directions: 5 ms grow to 16 and 900 ms shrink
  // to 16, while the real time adds up to 5 + 900 = 905.
  EXPECT_EQ(step(5), 16u);
  EXPECT_EQ(step(900), 16u);
  // The game's real time still follows the elapsed time.
  EXPECT_EQ(realTime(), 905u);
}

TEST_F(ScriptGameInterfaceTest, TimeScaleCutsTowardZero) {
  Con::setFloatVariable("timeScale", 0.5f);
  // 33 * 0.5 is 16.5, and the fraction is dropped, not rounded up. Real time is not scaled.
  EXPECT_EQ(step(33), 16u);
  EXPECT_EQ(realTime(), 33u);
}

TEST_F(ScriptGameInterfaceTest, EventPostedDuringDispatchWaitsForTheNextPass) {
  const GameEvent_s quit = {EVENT_QUIT, sizeof(GameEvent_s)};
  // Due at 10 ms, inside the 20 ms step posted next, so it runs while that time event is being
  // dispatched.
  Sim::postEvent(nullptr, new PostingEvent(game, quit), 10);
  game.postEvent(timeEvent(20));
  game.processEvents();
  // The script event ran during this pass; its quit waits in the other list.
  EXPECT_EQ(Sim::getCurrentTime(), 20u);
  EXPECT_TRUE(game.isRunning());
  // The quit is still pending: an event posted during a pass is not added to the list being
  // walked, so handlers that post cannot keep a pass going without end.
  EXPECT_EQ(game.getPendingCount(), 1);
  game.processEvents();
  EXPECT_FALSE(game.isRunning());
  EXPECT_EQ(game.getPendingCount(), 0);
}

TEST_F(ScriptGameInterfaceTest, EventsRunInPostingOrder) {
  game.postEvent(timeEvent(10));
  const GameEvent_s quit = {EVENT_QUIT, sizeof(GameEvent_s)};
  game.postEvent(quit);
  game.postEvent(timeEvent(10));
  game.processEvents();
  EXPECT_FALSE(game.isRunning());
  // Both time events ran, 10 + 10 = 20, so a quit does not cut short the pass it is found in;
  // events behind it are still dispatched.
  EXPECT_EQ(Sim::getCurrentTime(), 20u);
}

TEST_F(ScriptGameInterfaceTest, QuitFromAScriptStopsTheLoopAtItsNextPass) {
  Con::executef("quit");
  EXPECT_TRUE(game.isRunning());  // the script itself goes on
  game.processPass();
  EXPECT_FALSE(game.isRunning());
}

// There are two checks at two places: a size below the header's is refused on posting, while a
// record that is whole as a header but too short for its type is accepted and dropped later.
TEST_F(ScriptGameInterfaceTest, RecordsShorterThanTheirHeaderAreRefused) {
  GameEvent_s bad = {EVENT_QUIT, 2};
  game.postEvent(bad);
  EXPECT_EQ(game.getPendingCount(), 0);
  // A time record too short for its payload is dropped at dispatch.
  GameEvent_s shortTime = {EVENT_TIME, sizeof(GameEvent_s)};
  game.postEvent(shortTime);
  game.processEvents();
  EXPECT_EQ(Sim::getCurrentTime(), 0u);
}

TEST_F(ScriptGameInterfaceTest, MouseMoveStoresTheLastPosition) {
  // The view is not handed to the interface; constructing it is enough for the mouse event to find
  // it.
  GameRenderView_c view;
  MouseMoveEvent_s move;
  move.type = EVENT_MOUSE_MOVE;
  move.size = sizeof(MouseMoveEvent_s);
  move.x = 12;
  // A negative coordinate must arrive as it is, not held to 0.
  move.y = -3;
  game.postEvent(move);
  game.processEvents();
  EXPECT_FLOAT_EQ(view.GetLastMouseX(), 12.0f);
  EXPECT_FLOAT_EQ(view.GetLastMouseY(), -3.0f);
}

class CameraEventTest : public ScriptGameInterfaceTest {
 protected:
  // Camera events switch among the cameras the view holds, so it needs a set before the first
  // event.
  CameraEventTest() { view.SetCameras(std::make_unique<GameCameras_c>()); }
  void camera(int kind, int mode = 0) {
    game.postEvent(cameraEvent(kind, mode));
    game.processEvents();
  }
  GameRenderView_c view;
  RegisteredManager manager;
};

TEST_F(CameraEventTest, SwitchesToEachKind) {
  // Each case must differ from the one before it, since asking for the current kind changes
  // nothing and would leave the flag set. Kind 7 stands for an unknown number and ends in
  // CAM_NONE. CAM_KILL is left to its own test because it needs a subject.
  const struct {
    int kind;
    int type;
  } cases[] = {
      {CAM_ORBITAL, CAM_ORBITAL},
      {CAM_STANCE, CAM_STANCE},
      {CAM_TOP_DOWN, CAM_TOP_DOWN},
      {CAM_DEBUG, CAM_DEBUG},
      {7, CAM_NONE},
  };
  for (const auto& c : cases) {
    // Set again for every case, so that finding it cleared shows this very switch did it.
    manager->setKillCameraFlags(true);
    camera(c.kind);
    EXPECT_EQ(view.GetCameraType(), c.type) << c.kind;
    if (c.kind >= CAM_ORBITAL && c.kind <= CAM_STANCE) {
      EXPECT_FALSE(manager->getKillCameraFlag()) << c.kind;
      EXPECT_NE(view.GetCameraController(), nullptr);
    }
  }
}

TEST_F(CameraEventTest, SameKindChangesNothing) {
  camera(CAM_ORBITAL);
  CameraControllerBase_c* controller = view.GetCameraController();
  // Set after the first switch. A second real switch would clear it, so the flag and the unchanged
  // controller pointer both show that nothing was rebuilt.
  manager->setKillCameraFlags(true);
  camera(CAM_ORBITAL);
  EXPECT_EQ(view.GetCameraController(), controller);
  EXPECT_TRUE(manager->getKillCameraFlag());
}

TEST_F(CameraEventTest, TopDownInModeOneFocusesOnTheSavedKillCameraTarget) {
  // The arguments are x, y, z and distance. The top-down camera takes over x = 3, z = 5 and the
  // distance 42; the height is not checked.
  manager->setSavedCamera(3.0f, 4.0f, 5.0f, 42.0f);
  camera(CAM_TOP_DOWN, 1);
  CameraController_c* controller = asCameraController(view.GetCameraController());
  ASSERT_NE(controller, nullptr);
  const CameraTarget_s target = controller->GetTarget();
  EXPECT_FLOAT_EQ(target.x, 3.0f);
  EXPECT_FLOAT_EQ(target.z, 5.0f);
  EXPECT_FLOAT_EQ(controller->GetDistance(), 42.0f);
}

TEST_F(CameraEventTest, KillCameraSavesTheCurrentTargetAndStaysWithoutASubject) {
  camera(CAM_TOP_DOWN);
  // FocusOn takes x, z and distance, so 7, 9 and 11 must come back below as saved x, saved z and
  // saved distance.
  asTopDownCameraController(view.GetCameraController())->FocusOn(7.0f, 9.0f, 11.0f);
  camera(CAM_KILL, 1);
  // There is no unit to show, so the view keeps its top-down camera although the target has
  // already been saved.
  EXPECT_EQ(view.GetCameraType(), CAM_TOP_DOWN);
  const VorskManager::CameraTarget_s saved = manager->getSavedCameraTarget();
  EXPECT_FLOAT_EQ(saved.x, 7.0f);
  EXPECT_FLOAT_EQ(saved.z, 9.0f);
  EXPECT_FLOAT_EQ(manager->getSavedCameraDistance(), 11.0f);
  EXPECT_FALSE(manager->getKillCameraFlag());
  camera(CAM_KILL, 0);
  EXPECT_EQ(view.GetCameraType(), CAM_TOP_DOWN);
}

TEST_F(CameraEventTest, SetCameraPostsOnlyKnownNames) {
  // The rows build on each other: a name that is not accepted posts nothing, so the type expected
  // is the one the last accepted row left. CAM_DEBUG is refused here although a camera event of
  // that kind works, and the names compare with case.
  const struct {
    const char* name;
    const char* type;
  } cases[] = {
      {"CAM_ORBITAL", "CAM_ORBITAL"},   {"CAM_DEBUG", "CAM_ORBITAL"}, {"cam_stance", "CAM_ORBITAL"},
      {"CAM_TOP_DOWN", "CAM_TOP_DOWN"}, {"CAM_STANCE", "CAM_STANCE"}, {"", "CAM_STANCE"},
  };
  for (const auto& c : cases) {
    Con::executef("setCamera", c.name);
    game.processEvents();
    EXPECT_STREQ(Con::executef("getCameraType"), c.type) << c.name;
  }
  // Goes straight to the view, as no script name leads to CAM_NONE; that type reads as an empty
  // text.
  view.SetCameraType(CAM_NONE);
  EXPECT_STREQ(Con::executef("getCameraType"), "");
}

TEST_F(ScriptGameInterfaceTest, ClearMatchEventClearsTheMatch) {
  RegisteredManager manager;
  const GameEvent_s clear = {EVENT_CLEAR_MATCH, sizeof(GameEvent_s)};
  game.postEvent(clear);
  game.processEvents();
  EXPECT_EQ(manager->getClearCount(), 1);
}

TEST_F(ScriptGameInterfaceTest, LevelCleanupClearsTheMatchAtTheNextPass) {
  RegisteredManager manager;
  Con::executef("LevelCleanup");
  EXPECT_EQ(manager->getClearCount(), 0) << "not while the script runs";
  // The script function only queues the clear event, so the match objects stay valid until the
  // script has returned.
  EXPECT_EQ(game.getPendingCount(), 1);
  game.processEvents();
  EXPECT_EQ(manager->getClearCount(), 1);
}

// Files in the test's working folder, which the disk file system serves. The
// tests run in parallel processes in one folder, so each uses names of its own.
class EntryScriptTest : public ::testing::Test {
 protected:
  // Entry scripts are looked up through the mount manager, so it has to exist before a test reads
  // one.
  void SetUp() override { qvl::MountManager_c::Create(); }
  void TearDown() override {
    for (const std::string& name : m_written) std::remove(name.c_str());
  }
  void write(const char* name, const char* text) {
    // Noted before the file is opened, so TearDown removes it however the writing ends.
    m_written.push_back(name);
    // Binary mode keeps the line end as the single byte the tests compare with, on Windows too.
    std::FILE* file = std::fopen(name, "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(text, file);
    std::fclose(file);
  }
  static std::string choose(const char* first, std::string* refusal = nullptr) {
    // Builds the arguments as main receives them: writable strings and a closing null. Without a
    // first argument the count is 1, so the empty string in the second place is not looked at.
    char program[] = "vorsk";
    std::string copy = first ? first : "";
    char* argv[] = {program, copy.data(), nullptr};
    return ScriptGameInterface::chooseEntryScript(first ? 2 : 1, argv, refusal);
  }

 private:
  std::vector<std::string> m_written;
};

TEST_F(EntryScriptTest, AnEmptyEntryScriptReadsAsAnEmptyScript) {
  write("entry_read_full.cs", "echo(1);\n");
  write("entry_read_empty.cs", "");
  // Filled beforehand, to show that the function replaces the old text even when the script is
  // empty.
  std::string text = "left over";
  EXPECT_TRUE(ScriptGameInterface::readEntryScript("entry_read_empty.cs", text));
  EXPECT_EQ(text, "");
  EXPECT_TRUE(ScriptGameInterface::readEntryScript("entry_read_full.cs", text));
  EXPECT_EQ(text, "echo(1);\n");
  EXPECT_FALSE(ScriptGameInterface::readEntryScript("missing.cs", text));
  // The text still held the full script before this call, so a failed read clears it as well.
  EXPECT_EQ(text, "");
  EXPECT_FALSE(ScriptGameInterface::readEntryScript("", text));
}

TEST_F(EntryScriptTest, FirstArgumentReplacesMainOnlyWhenItIsANonEmptyFile) {
  write("entry_test_full.cs", "echo(1);\n");
  write("entry_test_empty.cs", "");
  EXPECT_EQ(choose("entry_test_full.cs"), "entry_test_full.cs");
  // The file exists but has nothing to run, so the choice falls back to main.cs, unlike a missing
  // file, which gives no script.
  EXPECT_EQ(choose("entry_test_empty.cs"), "main.cs");
  EXPECT_EQ(choose("missing.cs"), "") << "a missing script is an error, not main.cs";
  EXPECT_EQ(choose("missing.CS"), "");
  EXPECT_EQ(choose("missing"), "") << "a name without .cs is a script name too";
  // No such file exists here either, yet the result is main.cs and not an error: an argument with
  // an equals sign or a leading dash is not taken for a script name.
  EXPECT_EQ(choose("GfxDevice=fail"), "main.cs");
  EXPECT_EQ(choose("-dontusepackages"), "main.cs");
  EXPECT_EQ(choose(""), "main.cs");
  EXPECT_EQ(choose(nullptr), "main.cs");
}

TEST_F(EntryScriptTest, AFolderOrAMissingNameIsRefusedWithItsReason) {
  struct Case {
    const char* first;
    const char* refusal;
  };
  const Case cases[] = {
      {".", "the entry script . is a folder"},
      {"missing_entry", "no such entry script: missing_entry"},
      {"missing_entry.cs", "no such entry script: missing_entry.cs"},
  };
  // The empty result says that no script was chosen, and the text says why. The folder exists, so
  // it needs a reason other than "no such entry script".
  for (const Case& c : cases) {
    std::string refusal;
    EXPECT_EQ(choose(c.first, &refusal), "") << c.first;
    EXPECT_EQ(refusal, c.refusal) << c.first;
  }
}

}  // namespace

namespace {

TEST(DeviceGate, AltEnterTogglesFullScreenAndTheResetUpdatesTheGame) {
  qvl::ConfigSystem_c::Create();
  std::unique_ptr<qvl::D3DGraphicsSystem_c> graphics(
      qvl::D3DGraphicsSystem_c::Create(gfx::NullDevice::Create(false)));
  ASSERT_NE(graphics, nullptr);
  input::NullInput keys;
  qvl::InputSystem_c input;
  input.keyboard = new qvl::DXKeyboard_c(keys);
  qvl::MountManager_c::Create();
  qvl::SaveGame_c* store = qvl::SaveGameWin32_c::Create();
  ASSERT_EQ(store->SetFolder("memory:devicegate"), qvl::SAVEGAME_OK);
  QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::Create();
  prefs->Prefs().fullScreen = false;
  // Removed first, so that finding the preferences in the store later proves that the reset saved
  // them.
  store->Remove(prefs->PrefsDescriptor());
  GameRenderView_c view;
  // Locals are destroyed in reverse order, so the manager declared after this is deleted while the
  // simulation is still up.
  struct SimRun {
    SimRun() { Sim::init(); }
    ~SimRun() { Sim::shutdown(); }
  } sim;
  RegisteredManager manager;
  ScriptGameInterface game;

  // A first pass with no key down: the gate lets the frame go on and asks for nothing.
  EXPECT_TRUE(game.deviceGate());
  EXPECT_FALSE(graphics->IsResetPending());

  keys.SetKey(qvl::KEY_LMENU, true);
  keys.SetKey(qvl::KEY_RETURN, true);
  // The gate reads the keys as the input system last saw them, so the update has to come between
  // pressing them and calling it.
  input.Update(0.0f);
  EXPECT_TRUE(game.deviceGate());
  // The toggle only asks for the reset; the device and the game's objects are brought up to date
  // by the next gate.
  EXPECT_TRUE(graphics->IsResetPending());
  EXPECT_TRUE(graphics->IsFullScreen());
  // Released before the next gate, so that it deals with the reset alone and no held key can ask
  // for another toggle.
  keys.SetKey(qvl::KEY_LMENU, false);
  keys.SetKey(qvl::KEY_RETURN, false);
  input.Update(0.0f);

  // The reset: the preferences keep the new mode, the view the screen size.
  EXPECT_TRUE(game.deviceGate());
  EXPECT_FALSE(graphics->IsResetPending());
  // Was set to false at the start, so the true value must have been copied from the graphics
  // system during the reset.
  EXPECT_TRUE(prefs->Prefs().fullScreen);
  EXPECT_TRUE(store->Exists(prefs->PrefsDescriptor())) << "the preferences were saved";
  EXPECT_EQ(view.GetWidth(), graphics->GetScreenWidth());
  EXPECT_TRUE(manager->getDeviceReset());
  QVLHJSaveGame_c::Destroy();
}

}  // namespace
