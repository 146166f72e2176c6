/*
 * Starts the whole program once through Game::create and Game::init, then checks the running
 * result: the order of the systems, the type trees, the window and cursor, the resize path, the
 * input mode, the profiler names and the save folder. The tests talk to process-wide singletons
 * and not to objects of their own, so what one test leaves behind, such as a screen size, an input
 * mode or a save folder, is still there for the next. Each test first asserts s_started, so a
 * failed start-up ends it before it reaches a system that may not exist.
 */
#include "app/Game.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/components/GameObject.h"
#include "engine/components/ResourceSystem.h"
#include "engine/core/thread/JobManager.h"
#include "engine/core/thread/Profiler.h"
#include "engine/core/thread/SystemDialogManager.h"
#include "engine/files/SaveGame.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/VisualEffects.h"
#include "engine/graphics/Win7WindowSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/online/FriendsManager.h"
#include "engine/online/SteamNetworkManager.h"
#include "engine/online/TrophyManager.h"
#include "engine/system/Engine.h"
#include "engine/system/FlowSystem.h"
#include "engine/system/Localisation.h"
#include "game/campaign/GameAwardSystem.h"
#include "game/campaign/StatReportSystem.h"
#include "game/campaign/StatisticsListenerSystem.h"
#include "game/campaign/StatisticsManager.h"
#include "game/input/InputController.h"
#include "game/presentation/cameras/GameCameraControllers.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/ui/DialogManager.h"
#include "platform/os/Process.h"
#include "script/ConsoleTypeRecords.h"

namespace {

// One start-up for the whole suite: the engine exists once per process.
class GameTest : public ::testing::Test {
 protected:
  // The result of init is kept and not asserted here, so a failed start is reported by the tests
  // themselves. The client size given here, 960 by 544, is what the window and cursor tests count
  // on.
  static void SetUpTestSuite() {
    Game::create();
    s_started = Game::getInstance()->init(nullptr, 960, 544);
  }
  // The order matters: shutdown is called through the instance, which is gone once destroy has
  // run.
  static void TearDownTestSuite() {
    Game::getInstance()->shutdown();
    Game::destroy();
  }

  // Gives the place of the first registered system that is a T or derives from T, or -1 when there
  // is none. Because the match is a dynamic_cast, asking for a base class also finds a platform's
  // subclass of it.
  template <typename T>
  static int registrationIndex() {
    const auto& systems = qvl::Engine_c::GetInstance()->GetSystems();
    for (int i = 0; i < systems.Count(); ++i) {
      if (dynamic_cast<T*>(systems[i])) return i;
    }
    return -1;
  }

  static inline bool s_started = false;
};

TEST_F(GameTest, StartsTheSystemsInTheirOrder) {
  ASSERT_TRUE(s_started);
  EXPECT_TRUE(Game::getInstance()->isInitialised());
  // The expected order of registration. The systems need not stand next to each other in the
  // engine's list: another system may lie between two of these, as long as the indices grow.
  const int order[] = {
      registrationIndex<qvl::Localisation_c>(),
      registrationIndex<qvl::JobManager_c>(),
      registrationIndex<qvl::SystemDialogManager_c>(),
      registrationIndex<qvl::NetworkManager_c>(),
      registrationIndex<qvl::GraphicsSystem_c>(),
      registrationIndex<qvl::StatisticsManager_c>(),
      registrationIndex<qvl::FlowSystem_c>(),
      registrationIndex<qvl::InputSystem_c>(),
      registrationIndex<DialogManager_c>(),
      registrationIndex<qvl::FriendsManager_c>(),
      registrationIndex<GameAwardSystem_c>(),
      registrationIndex<StatReportSystem_c>(),
      registrationIndex<StatisticsListenerSystem_c>(),
      registrationIndex<qvl::VisualEffects_c>(),
  };
  // Presence is asserted before order because a missing system has index -1, which would count as
  // lower than its successor's index and let the comparison in the next round pass.
  for (std::size_t i = 0; i < std::size(order); ++i) {
    ASSERT_GE(order[i], 0) << i;
    if (i > 0) {
      EXPECT_LT(order[i - 1], order[i]) << i;
    }
  }
  EXPECT_STREQ(qvl::TrophyManager_c::GetInstance()->GetTrophyName(29), "TROPHY_QUORVEL");
  EXPECT_FLOAT_EQ(qvl::InputSystem_c::GetInstance()->stickDeadZone, 0.25f);
  ASSERT_NE(GameRenderView_c::GetInstance(), nullptr);
}

TEST_F(GameTest, BuildsAGameObjectThroughItsOwnRegistrations) {
  ASSERT_TRUE(s_started);
  qvl::GameObject_c object;
  // Nothing but the constructor has run on the object, so a transform here must have been attached
  // while it was being built.
  ASSERT_NE(object.GetTransform(), nullptr);
  qvl::ResourceSystem_c* resources = qvl::ResourceSystem_c::GetInstance();
  ASSERT_NE(resources, nullptr);
  // The resource types of the graphics, audio and animation systems are
  // taken: registering one again is refused.
  for (const char* type : {"D3DTexture_c", "Material_c", "Font_c", "TextureAtlas_c",
                           "XAUDIO2Sound_c", "Skeleton_c", "Animation_c"}) {
    // A result of -1 means the name is taken, which shows that a system registered it without
    // asking which one. The call is a real registration: were a name still free, this would take
    // it for the rest of the suite.
    EXPECT_EQ(resources->RegisterResourceType(type), -1) << type;
  }
}

TEST_F(GameTest, TypeTreeHoldsTheProgramsClasses) {
  ASSERT_TRUE(s_started);
  const qvl::TypeRecord_s& consoleRoot = ConsoleTypeRecords::root();
  const qvl::TypeRecord_s* simObject = ConsoleTypeRecords::find("SimObject");
  ASSERT_NE(simObject, nullptr);
  // Each class lies below its parent and below the root, not below its
  // siblings.
  struct Case {
    const char* name;
    const char* parent;
  };
  // The pairs also test depth: HTTPObject lies below TCPObject, which lies below SimObject, so its
  // check against the root has to hold through several levels.
  for (Case c :
       {Case{"Array", "SimObject"}, Case{"FileObject", "SimObject"}, Case{"GameState", "SimObject"},
        Case{"PlayerData", "SimObject"}, Case{"SQLiteObject", "SimObject"},
        Case{"ScriptObject", "SimObject"}, Case{"SimDataBlock", "SimObject"},
        Case{"SimSet", "SimObject"}, Case{"SimGroup", "SimSet"}, Case{"t2dSceneGraph", "SimSet"},
        Case{"TCPObject", "SimObject"}, Case{"HTTPObject", "TCPObject"},
        Case{"t2dSceneObject", "SimObject"}}) {
    const qvl::TypeRecord_s* record = ConsoleTypeRecords::find(c.name);
    const qvl::TypeRecord_s* parent = ConsoleTypeRecords::find(c.parent);
    ASSERT_NE(record, nullptr) << c.name;
    ASSERT_NE(parent, nullptr) << c.parent;
    EXPECT_NE(record->index, 0) << c.name;
    EXPECT_TRUE(qvl::isTypeOf(*record, *parent)) << c.name;
    EXPECT_TRUE(qvl::isTypeOf(*record, consoleRoot)) << c.name;
    // The reverse question must fail. Without it, a tree in which parent and child counted as the
    // same type would pass the two checks above.
    EXPECT_FALSE(qvl::isTypeOf(*parent, *record)) << c.name;
  }
  // Both classes descend from SimObject but through different branches, SimSet and SimObject
  // itself, so sharing an ancestor must not be enough.
  EXPECT_FALSE(
      qvl::isTypeOf(*ConsoleTypeRecords::find("SimGroup"), *ConsoleTypeRecords::find("TCPObject")));

  // The camera controllers lie under their own root, apart from the console
  // classes.
  const qvl::TypeRecord_s& cameraRoot = CameraControllerBase_c::s_typeRecord;
  // The controllers are built as objects because isA asks the object for its record, while
  // isTypeOf compares two records directly.
  KillCameraController_c kill;
  TopDownCameraController_c topDown;
  OrbitalCameraController_c orbital;
  EXPECT_TRUE(qvl::isA(&kill, CameraController_c::s_typeRecord));
  EXPECT_TRUE(qvl::isA(&kill, cameraRoot));
  EXPECT_FALSE(qvl::isA(&kill, TopDownCameraController_c::s_typeRecord));
  EXPECT_TRUE(qvl::isA(&topDown, TopDownCameraController_c::s_typeRecord));
  // Every camera type has a record of its own, in its parent's range.
  StanceCameraController_c stance;
  // The addresses are compared, so a class that merely inherited its parent's record would fail
  // here although the range checks would still hold for it.
  EXPECT_EQ(orbital.GetTypeRecord(), &OrbitalCameraController_c::s_typeRecord);
  EXPECT_TRUE(qvl::isA(&orbital, CameraController_c::s_typeRecord));
  EXPECT_FALSE(qvl::isA(&orbital, TopDownCameraController_c::s_typeRecord));
  EXPECT_TRUE(qvl::isA(&stance, FixedCameraController_c::s_typeRecord));
  // The stance controller descends from FixedCameraController_c, a branch apart from
  // CameraController_c. Code that holds a base pointer therefore has to test the type before it
  // uses the target or distance of a CameraController_c.
  EXPECT_FALSE(qvl::isA(&stance, CameraController_c::s_typeRecord));
  EXPECT_FALSE(qvl::isTypeOf(cameraRoot, consoleRoot));
  EXPECT_FALSE(qvl::isTypeOf(*simObject, cameraRoot));
}

TEST_F(GameTest, BackgroundJobsAreIdleAndWaitingReturns) {
  ASSERT_TRUE(s_started);
  EXPECT_TRUE(Game::getInstance()->isBackgroundIdle());
  // With no job running the wait must come back by itself; a wait that needs a job to wake it
  // would hang the test here.
  Game::getInstance()->waitForBackgroundJobs();
  EXPECT_TRUE(Game::getInstance()->isBackgroundIdle());
}

TEST_F(GameTest, WindowGetsTheRequestedClientArea) {
  ASSERT_TRUE(s_started);
  float size[2];
  Game::getInstance()->getClientSize(size);
  // These are the width and height passed to init, so the client area has to be that size without
  // the window's frame.
  EXPECT_FLOAT_EQ(size[0], 960.0f);
  EXPECT_FLOAT_EQ(size[1], 544.0f);
  qvl::Win7WindowSystem_c* window = qvl::Win7WindowSystem_c::GetInstance();
  EXPECT_TRUE(window->IsShown());
  EXPECT_FALSE(window->IsCursorVisible());
  EXPECT_TRUE(window->GetAspectLock().on);
}

TEST_F(GameTest, CursorStaysOffTheClientAreasRightAndBottomEdges) {
  ASSERT_TRUE(s_started);
  Game* game = Game::getInstance();
  qvl::Win7WindowSystem_c* window = qvl::Win7WindowSystem_c::GetInstance();
  window->SetCursorPos(100, 100);
  int x = 0;
  int y = 0;
  // The move would end at 5100 on both axes. It is held to the last pixel inside the client area:
  // 960 - 1 = 959 and 544 - 1 = 543.
  game->moveCursorBy(5000.0f, 5000.0f);
  window->GetCursorPos(x, y);
  EXPECT_EQ(x, 959);
  EXPECT_EQ(y, 543);
  game->moveCursorBy(-5000.0f, -5000.0f);
  window->GetCursorPos(x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  GameRenderView_c::GetInstance()->SetLastMouse(0.0f, 0.0f);
  game->warpCursorTo(30.0f, 40.0f);
  window->GetCursorPos(x, y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  game->showCursor(true);
  EXPECT_TRUE(window->IsCursorVisible());
  // The window is shared by the suite and WindowGetsTheRequestedClientArea expects a hidden
  // cursor, so it is hidden again, whatever order the tests run in.
  game->showCursor(false);
}

TEST_F(GameTest, ResizeAsksTheGraphicsSystemForAReset) {
  ASSERT_TRUE(s_started);
  qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance();
  // Deals with a reset still pending from earlier, so that the checks below see only what
  // windowResized asks for.
  ASSERT_TRUE(graphics->HandleDeviceReset());
  // One zero dimension is enough for the size to be ignored, even though the height differs from
  // the current one.
  Game::windowResized(0, 720);
  EXPECT_FALSE(graphics->IsResetPending());
  // A message that repeats the current size must not cost a device reset.
  Game::windowResized(graphics->GetScreenWidth(), graphics->GetScreenHeight());
  EXPECT_FALSE(graphics->IsResetPending());
  Game::windowResized(1280, 720);
  EXPECT_TRUE(graphics->IsResetPending());
  // The new width can be read at once, while the reset itself is still pending.
  EXPECT_EQ(graphics->GetScreenWidth(), 1280);
}

TEST_F(GameTest, SelectClickSwitchesToTheSelectMode) {
  ASSERT_TRUE(s_started);
  // Starts from a mode other than 1, so that the 1 found afterwards must come from the click.
  InputController_c::Instance()->SetMode(4, 0.0f);
  Game::getInstance()->onSelectClick();
  EXPECT_EQ(InputController_c::Instance()->GetMode(), 1);
}

TEST_F(GameTest, NamesTheProfilerSlots) {
  ASSERT_TRUE(s_started);
  Game::registerProfileSamples();
  qvl::Profiler_c* profiler = qvl::Profiler_c::GetInstance();
  EXPECT_STREQ(profiler->GetName(0), "Init time");
  // Names are cut to the slot's 31 characters.
  EXPECT_STREQ(profiler->GetName(8), "runEntryScript - OP_FUNC_DECL");
  // Slots are found by number, so the table's order is part of the contract. A name added before
  // slot 88 that pushed the others along would show up here or at 89 and 104.
  EXPECT_STREQ(profiler->GetName(88), "runEntryScript - OP_INVALID");
  EXPECT_STREQ(profiler->GetName(89), "Console Function");
  EXPECT_STREQ(profiler->GetName(104), "PSP2FileStream: Read");
}

// The save folder comes from the user's command line: it may be absolute and
// outside the working folder, and is made with its parents.
TEST_F(GameTest, AbsoluteSaveFolderIsMadeAndUsed) {
  ASSERT_TRUE(s_started);
  // The process id keeps test processes that run at the same time out of each other's folders.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("vorsk-saves-" + std::to_string(os::processId()));
  // None of these three levels exists yet, so making the folder also has to make its parents.
  const std::filesystem::path folder = root / "made" / "with" / "parents";
  Game::getInstance()->setSaveGameFolder(folder.c_str());
  ASSERT_TRUE(std::filesystem::is_directory(folder));
  qvl::SaveGame_c* store = qvl::SaveGame_c::GetInstance();
  ASSERT_NE(store, nullptr);
  qvl::SaveGameDesc_c slot;
  slot.m_texts[0] = "slot";
  slot.m_texts[1] = "campaign";
  ASSERT_EQ(store->Write(slot, "abc", 3), qvl::SAVEGAME_OK);
  // The file name is the second text, an underscore and the first text: "campaign" and "slot" give
  // campaign_slot. On disk the three bytes of data are joined by the store's header.
  EXPECT_EQ(std::filesystem::file_size(folder / "campaign_slot"),
            3u + qvl::SaveGame_c::kHeaderSize);
  std::uint8_t back[3];
  EXPECT_EQ(store->ReadVerify(slot, back, 3), qvl::SAVEGAME_OK);
  // The buffer holds exactly three bytes and no terminator, so the string is built from a range.
  EXPECT_EQ(std::string(back, back + 3), "abc");
  // Removes from the top folder, since removing only the innermost one would leave its parents
  // behind.
  std::filesystem::remove_all(root);
}

}  // namespace
