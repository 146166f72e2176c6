/*
 * Tests the window system over a headless platform window: sizing limits, event handling, cursor
 * visibility, the placement kept between runs and cursors loaded from files. Tests queue platform
 * events with PushEvent, and nothing happens to them until Update pumps the queue, so each check
 * follows an Update. The engine's tick is set by the test, which makes the timed cursor hiding
 * exact. The engine has to exist before the window system is created, and destroyEngine ends the
 * setup after each fixture test. Pure sizing rules are tested as static functions without a
 * window.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/config/ConfigSystem.h"

#include "engine/core/thread/EventSystem.h"
#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "engine/graphics/Win7WindowSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/system/Engine.h"
#include "engine/system/EngineEvents.h"
#include "platform/gfx/ImageEncoder.h"
#include "platform/os/HeadlessWindow.h"
#include "platform/os/SettingsStore.h"

namespace {

using qvl::Win7WindowSystem_c;
using qvl::WindowRect_s;

// An engine whose millisecond tick the test sets.
class ClockedEngine : public qvl::Engine_c {
 public:
  // Time stands still unless a test changes now, so waits of seconds cost nothing and land on the
  // exact millisecond.
  std::uint32_t GetTickCountMs() override { return now; }
  std::uint32_t now = 1000;
};

os::WindowEvent_s windowEvent(os::WindowEvent_s::Kind_e kind, int x = 0, int y = 0) {
  os::WindowEvent_s event;
  event.kind = kind;
  event.x = x;
  event.y = y;
  return event;
}

// The ratio is height over width: 640 * 0.5625 = 360, so the minimum size itself satisfies the
// aspect.
const Win7WindowSystem_c::SizingLimits_s kGameLimits = {640, 360, true, 0.5625};

// The game's sizing limits over a frame of 8 pixels at the sides and the
// bottom and 31 above the client area.
TEST(WindowSizingTest, DraggedEdgesKeepTheMinimumSizeAndTheAspect) {
  constexpr int kSide = 8;
  constexpr int kTop = 31;
  struct Case_s {
    const char* what;
    int edge;
    int clientWidth;
    int clientHeight;
    int wantWidth;
    int wantHeight;
  };
  // A side edge sets the height from the width: 500 is raised to 640, which gives 360. The top or
  // bottom edge sets the width from the height: 720 / 0.5625 = 1280. A corner grows whichever side
  // is too small, so 800 x 900 becomes 1600 x 900 and 1600 x 400 does too. With no edge the size
  // is left alone, even below the minimum.
  const Case_s cases[] = {
      {"right edge to a 500-pixel client", Win7WindowSystem_c::EdgeRight, 500, 400, 640, 360},
      {"right edge widening", Win7WindowSystem_c::EdgeRight, 1280, 400, 1280, 720},
      {"bottom edge alone", Win7WindowSystem_c::EdgeBottom, 900, 720, 1280, 720},
      {"top edge below the minimum", Win7WindowSystem_c::EdgeTop, 900, 100, 640, 360},
      {"corner, too tall", Win7WindowSystem_c::EdgeBottomRight, 800, 900, 1600, 900},
      {"corner, too wide", Win7WindowSystem_c::EdgeTopLeft, 1600, 400, 1600, 900},
      {"corner below the minimum", Win7WindowSystem_c::EdgeBottomLeft, 100, 100, 640, 360},
      {"no edge", 0, 100, 100, 100, 100},
  };
  for (const Case_s& c : cases) {
    // The limits apply to the client area but the rectangle is the outer one, so the frame is
    // added here and taken off again from the result.
    const WindowRect_s proposed = {100, 50, 100 + c.clientWidth + 2 * kSide,
                                   50 + kTop + c.clientHeight + kSide};
    const WindowRect_s result =
        Win7WindowSystem_c::ApplySizingLimits(c.edge, proposed, kSide, kTop, kGameLimits);
    EXPECT_EQ(result.right - result.left - 2 * kSide, c.wantWidth) << c.what;
    EXPECT_EQ(result.bottom - result.top - kTop - kSide, c.wantHeight) << c.what;
  }
}

TEST(WindowSizingTest, OnlyTheDraggedSidesMove) {
  // Client 500 x 400: raised to 640 wide, then widened to 400 / 0.5625.
  const WindowRect_s proposed = {100, 50, 616, 489};
  const WindowRect_s left =
      Win7WindowSystem_c::ApplySizingLimits(Win7WindowSystem_c::EdgeTopLeft, proposed, 8, 31,
                                            kGameLimits);
  EXPECT_EQ(left.right, proposed.right);
  EXPECT_EQ(left.bottom, proposed.bottom);
  // The client's right side stays at 616 - 8 = 608. The width becomes 400 / 0.5625 = 711 in whole
  // pixels and the frame takes another 8, so the left edge ends at -111.
  EXPECT_EQ(left.left, 608 - 711 - 8);
  // The height of 400 already meets the limits, so the dragged top has no reason to move.
  EXPECT_EQ(left.top, 50);
}

TEST(WindowSizingTest, FirstStartSizeFollowsTheDesktop) {
  struct Case_s {
    int desktopWidth;
    int desktopHeight;
    int width;
    int height;
  };
  // Width and height are chosen separately: 1440 or 640 wide, 900 or 480 high. A desktop exactly
  // 1440 wide still gets 1440, while one 899 high falls back to 480, so mixed sizes such as 640 x
  // 900 are possible.
  for (const Case_s& c : {Case_s{1920, 1080, 1440, 900}, Case_s{1366, 768, 640, 480},
                          Case_s{1280, 1024, 640, 900}, Case_s{1440, 899, 1440, 480}}) {
    int width = 0;
    int height = 0;
    Win7WindowSystem_c::GetDefaultClientSize(c.desktopWidth, c.desktopHeight, width, height);
    EXPECT_EQ(width, c.width) << c.desktopWidth << "x" << c.desktopHeight;
    EXPECT_EQ(height, c.height) << c.desktopWidth << "x" << c.desktopHeight;
  }
}

// The resize callback is a plain function without a context argument, so what it receives is kept
// in globals. SetUp resets only the count; the last size means something only after a resize.
int g_resizes = 0;
int g_lastWidth = 0;
int g_lastHeight = 0;
void noteResize(int width, int height) {
  ++g_resizes;
  g_lastWidth = width;
  g_lastHeight = height;
}

int g_deviceChanges = 0;
bool countDeviceChange(qvl::ChangeWindowsDeviceEvent_c*) {
  ++g_deviceChanges;
  return true;
}

class WindowSystemTest : public testing::Test {
 protected:
  // The engine and the event managers come before the window, which reports through them. The
  // listener is added before the window exists, and the counters are cleared last so that nothing
  // from creation is counted.
  void SetUp() override {
    engine = new ClockedEngine();
    qvl::EventSystem_c::Create();
    qvl::ChangeWindowsDeviceEventManager_t::Create()->AddListener(&countDeviceChange);
    platform = new os::HeadlessWindow();
    platform->SetDisplay({1920, 1080, 60}, {{1920, 1080, 60}});
    window = Win7WindowSystem_c::Create(1, platform);
    ASSERT_NE(window, nullptr);
    g_resizes = 0;
    g_deviceChanges = 0;
  }
  // The test deletes none of its pointers itself; the engine, platform and window all end with
  // this call.
  void TearDown() override { qvl::destroyEngine(); }

  ClockedEngine* engine = nullptr;
  os::HeadlessWindow* platform = nullptr;
  Win7WindowSystem_c* window = nullptr;
};

TEST_F(WindowSystemTest, FirstStartIsCentredByTheClientSize) {
  const WindowRect_s outer = window->GetWindowRect();
  // The position comes from the client size alone: (1920 - 1440) / 2 = 240 and (1080 - 900) / 2 =
  // 90.
  EXPECT_EQ(outer.left, (1920 - 1440) / 2);
  EXPECT_EQ(outer.top, (1080 - 900) / 2);
  const WindowRect_s client = window->GetClientRect();
  EXPECT_EQ(client.right, 1440);
  EXPECT_EQ(client.bottom, 900);
  EXPECT_TRUE(window->IsShown());
}

TEST_F(WindowSystemTest, ResizeEventsAreLimitedAndReported) {
  window->SetMinClientSize(640, 360);
  window->SetAspectLock(true, 0.5625);
  window->SetResizeCallback(&noteResize);
  // The width of 500 is raised to 640 and the height follows from the aspect as 360, so the 900
  // asked for is dropped. The callback must come once, with the corrected size and not the one in
  // the event.
  platform->PushEvent(windowEvent(os::WindowEvent_s::Resized, 500, 900));
  window->Update(0.0f);
  EXPECT_EQ(g_resizes, 1);
  EXPECT_EQ(g_lastWidth, 640);
  EXPECT_EQ(g_lastHeight, 360);
  const WindowRect_s client = window->GetClientRect();
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 360);
}

TEST_F(WindowSystemTest, QuitSetsTheEnginesQuitFlagAndStopsThePump) {
  platform->PushEvent(windowEvent(os::WindowEvent_s::Quit));
  // Queued behind the quit, so the first Update must leave it in the queue.
  platform->PushEvent(windowEvent(os::WindowEvent_s::MouseMotion, 10, 20));
  window->Update(0.0f);
  EXPECT_TRUE(engine->GetQuit());
  int x = 0;
  int y = 0;
  window->GetCursorPos(x, y);
  // The cursor position starts at -100 and keeps that value until a motion event is handled.
  EXPECT_EQ(x, -100);
  // The event was held back and not lost: the next Update delivers it.
  window->Update(0.0f);
  window->GetCursorPos(x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
}

TEST_F(WindowSystemTest, OneDeviceChangeEventPerDeviceMessage) {
  platform->PushEvent(windowEvent(os::WindowEvent_s::DeviceAdded));
  platform->PushEvent(windowEvent(os::WindowEvent_s::DeviceRemoved));
  platform->PushEvent(windowEvent(os::WindowEvent_s::DeviceAdded));
  window->Update(0.0f);
  // Adding and removing both count, and messages handled in the same Update are not merged into
  // one.
  EXPECT_EQ(g_deviceChanges, 3);
}

TEST_F(WindowSystemTest, TypedTextGoesToTheInputSystem) {
  // The window is not given this object; it has to find the input system by itself. The pointer is
  // released at the end of the test, before TearDown ends the engine.
  std::unique_ptr<qvl::InputSystem_c> input(new qvl::InputSystem_c());
  os::WindowEvent_s text = windowEvent(os::WindowEvent_s::Text);
  text.text = "h\xC3\xA9";
  platform->PushEvent(text);
  text.text = "\xEF\x80\x80";  // private use: not typed
  platform->PushEvent(text);
  window->Update(0.0f);
  // The accented letter arrives as its two UTF-8 bytes, and the text refused after it leaves
  // nothing behind.
  EXPECT_STREQ(input->typedText.Data(), "h\xC3\xA9");
}

TEST_F(WindowSystemTest, WithoutAlwaysShowTheCursorIsHiddenOverTheClientArea) {
  EXPECT_TRUE(window->GetAlwaysShowCursor());
  // Two separate switches decide the result here: the cursor shows only when it is both set
  // visible and always shown. Each is remembered while the other hides the cursor, which is why
  // turning always-show back on brings it back the first time and not the second.
  window->SetAlwaysShowCursor(false);
  EXPECT_FALSE(platform->IsCursorVisible());
  window->SetCursorVisible(true);
  EXPECT_FALSE(platform->IsCursorVisible()) << "the rule holds over a shown cursor";
  window->SetAlwaysShowCursor(true);
  EXPECT_TRUE(platform->IsCursorVisible());
  window->SetCursorVisible(false);
  window->SetAlwaysShowCursor(true);
  EXPECT_FALSE(platform->IsCursorVisible()) << "a hidden cursor stays hidden";
}

TEST_F(WindowSystemTest, TheDesktopAspectIsTheWidestModesAndKeptUntilARefresh) {
  platform->SetDisplay({1920, 1080, 60}, {{1280, 1024, 60}, {2560, 1080, 60}, {2560, 1440, 60}});
  // Two modes are 2560 wide; the expected ratio is that of the 1080-line one, which is listed
  // first.
  EXPECT_FLOAT_EQ(window->GetDesktopAspect(false), 2560.0f / 1080.0f);
  platform->SetDisplay({1600, 1200, 60}, {});
  // The display has changed, but without a refresh the first answer is kept.
  EXPECT_FLOAT_EQ(window->GetDesktopAspect(false), 2560.0f / 1080.0f);
  // With an empty mode list the refreshed value comes from the display's current mode.
  EXPECT_FLOAT_EQ(window->GetDesktopAspect(true), 1600.0f / 1200.0f);
}

TEST_F(WindowSystemTest, AutoHideHidesTheCursorAfterFiveSecondsWithoutMovement) {
  window->SetAutoHideCursor(true);
  platform->PushEvent(windowEvent(os::WindowEvent_s::MouseMotion, 100, 100));
  window->Update(0.0f);
  EXPECT_TRUE(platform->IsCursorVisible());
  // Stops one millisecond short of the limit, counted from the motion at tick 1000.
  engine->now += 4999;
  platform->PushEvent(windowEvent(os::WindowEvent_s::MouseMotion, 101, 101));  // 2 pixels: no activity
  window->Update(0.0f);
  EXPECT_TRUE(platform->IsCursorVisible());
  // Exactly 5000 ms after the first motion. Had the small movement restarted the wait, the cursor
  // would still be visible here.
  engine->now += 1;
  window->Update(0.0f);
  EXPECT_FALSE(platform->IsCursorVisible());
  // Three pixels on from the last event is enough to count as movement and shows the cursor again.
  platform->PushEvent(windowEvent(os::WindowEvent_s::MouseMotion, 104, 101));
  window->Update(0.0f);
  EXPECT_TRUE(platform->IsCursorVisible());
  engine->now += 6000;
  window->Update(0.0f);
  EXPECT_FALSE(platform->IsCursorVisible());
  // Turning the feature off shows a cursor it had hidden at once, without waiting for an Update.
  window->SetAutoHideCursor(false);
  EXPECT_TRUE(platform->IsCursorVisible());
}

// The placement kept between runs, in a configuration folder of the test's
// own.
class WindowPlacementTest : public testing::Test {
 protected:
  void SetUp() override {
    // One folder per case: ctest runs the cases at once.
    folder = std::filesystem::path(VORSK_BINARY_DIR) / "window-placement-test" /
             testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what an earlier run left, since a stored placement would change how the window
    // starts.
    std::filesystem::remove_all(folder);
    // Set before the engine and window are created, so that the settings store reads and writes in
    // this folder and not in the user's own.
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    engine = new ClockedEngine();
    // Must match the name given to SettingsStore in Saved and Save; otherwise the test and the
    // window would use different stores.
    engine->SetName("Placement Test");
    config = qvl::ConfigSystem_c::Create();
  }
  void TearDown() override {
    qvl::destroyEngine();
    unsetenv("XDG_CONFIG_HOME");
  }

  // Whatever the window should find, saved bytes or settings, has to be in place before this call.
  // A test may call it again; platform then refers to the newest window.
  Win7WindowSystem_c* Start(int show = 1) {
    platform = new os::HeadlessWindow();
    platform->SetDisplay({1920, 1080, 60}, {{1920, 1080, 60}});
    return Win7WindowSystem_c::Create(show, platform);
  }
  // Gives an empty vector when nothing is stored, which the tests use as the sign that no
  // placement was saved.
  std::vector<std::uint8_t> Saved() {
    std::vector<std::uint8_t> bytes;
    os::SettingsStore("Placement Test").Read("WindowData", bytes, 1024);
    return bytes;
  }
  void Save(const qvl::WindowPlacement_s& placement) {
    // ASSERT_TRUE returns from the enclosing function, so it works only in a void helper, and a
    // failure here does not stop the calling test.
    ASSERT_TRUE(os::SettingsStore("Placement Test").Write("WindowData", qvl::WriteWindowPlacement(placement)));
  }
  // Stores raw bytes, so that a test can supply placements WriteWindowPlacement would not produce.
  void SaveBytes(std::vector<std::uint8_t> bytes) {
    ASSERT_TRUE(os::SettingsStore("Placement Test").Write("WindowData", bytes));
  }

  std::filesystem::path folder;
  ClockedEngine* engine = nullptr;
  qvl::ConfigSystem_c* config = nullptr;
  os::HeadlessWindow* platform = nullptr;
};

TEST_F(WindowPlacementTest, QuittingSavesTheNormalOrMaximisedPlacementAndNotAMinimisedOne) {
  Win7WindowSystem_c* window = Start();
  window->SetWindowPos(100, 50, 800, 600, 0);
  platform->PushEvent(windowEvent(os::WindowEvent_s::Moved, 100, 50));
  platform->PushEvent(windowEvent(os::WindowEvent_s::Minimised));
  // The window is minimised at this quit, so nothing may be written.
  platform->PushEvent(windowEvent(os::WindowEvent_s::Quit));
  window->Update(0.0f);
  EXPECT_TRUE(Saved().empty());

  platform->PushEvent(windowEvent(os::WindowEvent_s::Restored));
  // The restore is handled in an Update of its own before the window is maximised.
  window->Update(0.0f);
  platform->Maximise();
  platform->PushEvent(windowEvent(os::WindowEvent_s::Maximised));
  platform->PushEvent(windowEvent(os::WindowEvent_s::Quit));
  window->Update(0.0f);
  const std::vector<std::uint8_t> bytes = Saved();
  // 44 bytes is the size of the Win32 WINDOWPLACEMENT structure.
  ASSERT_EQ(bytes.size(), 44u);
  qvl::WindowPlacement_s placement;
  const char* reason = nullptr;
  ASSERT_TRUE(qvl::ReadWindowPlacement(bytes.data(), bytes.size(), {{0, 0, 1920, 1080}}, placement,
                                       reason));
  // 3 is the Win32 show command for a maximised window. The rectangle stored beside it is still
  // the one from before maximising, 100 to 100 + 800, so that a later restore has a size to return
  // to.
  EXPECT_EQ(placement.showCommand, 3u);
  EXPECT_EQ(placement.normal.left, 100);
  EXPECT_EQ(placement.normal.right, 900);
}

TEST_F(WindowPlacementTest, ASavedPlacementIsAppliedBeforeTheWindowIsShown) {
  qvl::WindowPlacement_s saved;
  saved.showCommand = 1;
  saved.normal = {200, 100, 1000, 700};
  Save(saved);
  // Started with show command 0, the window stays hidden, yet its rectangle must already be the
  // saved one. That way it does not appear in one place and jump to another.
  Win7WindowSystem_c* hidden = Start(0);
  EXPECT_TRUE(hidden->RestoredPlacement());
  EXPECT_FALSE(hidden->IsShown());
  EXPECT_EQ(hidden->GetWindowRect().left, 200);
  EXPECT_EQ(hidden->GetClientRect().right, 800);
  // Even with 0 passed again, the window ends up shown and keeps the saved rectangle.
  hidden->Show(0);
  EXPECT_TRUE(hidden->IsShown());
  EXPECT_EQ(hidden->GetWindowRect().bottom, 700);
}

TEST_F(WindowPlacementTest, ARefusedPlacementLeavesTheDefaultWindowAndIsReplacedAtQuit) {
  qvl::WindowPlacement_s offScreen;
  offScreen.showCommand = 1;
  // Starts at x = 3000, beyond the single display that is 1920 pixels wide.
  offScreen.normal = {3000, 100, 3800, 700};
  struct Case_s {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> badLength = qvl::WriteWindowPlacement(offScreen);
  // The first byte is the low byte of the length field, which now disagrees with the 44 bytes
  // stored.
  badLength[0] = 40;
  const Case_s cases[] = {
      {"too short", std::vector<std::uint8_t>(43, 0)},
      {"too long", std::vector<std::uint8_t>(45, 0)},
      {"a length field of 40", badLength},
      {"on no display", qvl::WriteWindowPlacement(offScreen)},
  };
  for (const Case_s& c : cases) {
    SaveBytes(c.bytes);
    Win7WindowSystem_c* window = Start();
    EXPECT_FALSE(window->RestoredPlacement()) << c.what;
    // The default position and size show that no part of the refused placement was used.
    EXPECT_EQ(window->GetWindowRect().left, (1920 - 1440) / 2) << c.what;
    EXPECT_EQ(window->GetClientRect().right, 1440) << c.what;
    platform->PushEvent(windowEvent(os::WindowEvent_s::Quit));
    window->Update(0.0f);
    // The quit writes a full record over the refused one, so the 43 and 45 byte cases also end at
    // 44.
    EXPECT_EQ(Saved().size(), 44u) << c.what;
  }
}

TEST_F(WindowPlacementTest, WindowSettingsSizeTheClientAndAreRaisedToTheMinimum) {
  config->GetOrCreateVariable("WindowWidth", "Graphics")->SetInt(960);
  // A float setting is accepted and loses its fraction: 544.9 gives 544.
  config->GetOrCreateVariable("WindowHeight", "Graphics")->SetFloat(544.9f);
  config->GetOrCreateVariable("WindowXPos", "Graphics")->SetInt(10);
  Win7WindowSystem_c* window = Start();
  EXPECT_EQ(window->GetClientRect().right, 960);
  EXPECT_EQ(window->GetClientRect().bottom, 544);
  EXPECT_EQ(window->GetWindowRect().left, 10);
  // No y position is set, so the default one applies. It is worked out from the default height of
  // 900 and not from the 544 configured.
  EXPECT_EQ(window->GetWindowRect().top, (1080 - 900) / 2);

  config->GetOrCreateVariable("WindowWidth", "Graphics")->SetInt(100);
  config->GetOrCreateVariable("WindowHeight", "Graphics")->SetInt(100);
  // The settings are read when a window is created, so the new values need a second start.
  window = Start();
  EXPECT_EQ(window->GetClientRect().right, 640);
  EXPECT_EQ(window->GetClientRect().bottom, 360);
}

TEST_F(WindowPlacementTest, DeletingTheSavedPlacementRemovesIt) {
  qvl::WindowPlacement_s saved;
  saved.showCommand = 1;
  saved.normal = {200, 100, 1000, 700};
  Save(saved);
  Win7WindowSystem_c* window = Start();
  // No quit event follows, because quitting would store the placement again.
  window->DeleteSavedPlacement();
  EXPECT_TRUE(Saved().empty());
}

// A headless window that notes the cursors given to it and refuses them
// when told to.
class CursorWindow : public os::HeadlessWindow {
 public:
  bool SetColourCursor(const std::uint8_t* rgba, int width, int height, int hotX,
                       int hotY) override {
    // A refusal returns before anything is noted, so the fields keep describing the last cursor
    // accepted.
    if (refuse) return false;
    ++installed;
    // The pixels are copied, four bytes each, so the test can compare them after the caller's
    // buffer is gone. The cast comes first so that the product is computed as size_t.
    pixels.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    size = {width, height, hotX, hotY};
    return true;
  }
  bool refuse = false;
  int installed = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<int> size;
};

// A cursor file of one 2 x 1 PNG image, red then clear, pointing with its
// second pixel.
std::string pngCursorFile() {
  const std::uint8_t bgra[8] = {0, 0, 255, 255, 0, 0, 0, 0};
  std::vector<std::uint8_t> png;
  std::string error;
  EXPECT_TRUE(gfx::EncodePng(2, 1, bgra, png, error)) << error;
  // The length is given because the header contains zero bytes; without it the string would end at
  // the first one.
  std::string file("\0\0\2\0\1\0\2\1\0\0\1\0\0\0", 14);
  // The image's byte count and its offset follow, each as four bytes with the lowest first. The
  // offset is 22 because the 14 bytes above and these 8 come before the image.
  for (std::uint32_t value : {static_cast<std::uint32_t>(png.size()), 22u}) {
    for (int b = 0; b < 4; ++b) file += static_cast<char>(value >> (8 * b));
  }
  return file + std::string(png.begin(), png.end());
}

class CursorFromFileTest : public testing::Test {
 protected:
  // The RAM folder is mounted at the root, so a relative path such as "WinCursors/..." is found in
  // it. The window gets the recording platform, whose fields the tests read directly.
  void SetUp() override {
    engine = new ClockedEngine();
    qvl::MountManager_c::Create()->Mount("/", &files, true);
    platform = new CursorWindow();
    window = Win7WindowSystem_c::Create(1, platform);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    // The file system is a member of the fixture, so it must be taken out of the mount manager
    // before it is destroyed.
    qvl::MountManager_c::GetInstance()->RemoveFileSystem(&files);
    qvl::destroyEngine();
  }
  void Put(const char* path, const std::string& bytes) {
    files.CreateDirectory("WinCursors");
    // The stream closes when the helper returns, so the file is complete before the window loads
    // it.
    std::unique_ptr<qvl::Stream_c> stream(files.OpenWrite(path, false, 0));
    ASSERT_NE(stream, nullptr) << path;
    stream->Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  }

  qvl::RamFileSystem_c files;
  ClockedEngine* engine = nullptr;
  CursorWindow* platform = nullptr;
  Win7WindowSystem_c* window = nullptr;
};

TEST_F(CursorFromFileTest, TheFileImageBecomesTheCursorWithItsHotspot) {
  Put("WinCursors/MousePointer.cur", pngCursorFile());
  EXPECT_TRUE(window->SetCursorFromFile("WinCursors/MousePointer.cur"));
  EXPECT_EQ(platform->installed, 1);
  // Width 2, height 1 and the hotspot at (1, 0), the second pixel.
  EXPECT_EQ(platform->size, (std::vector<int>{2, 1, 1, 0}));
  // The platform receives RGBA, so the red pixel that was encoded as 0, 0, 255, 255 must arrive
  // with its first and third bytes exchanged.
  EXPECT_EQ(platform->pixels, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 0, 0}));
}

TEST_F(CursorFromFileTest, AFileThatDoesNotLoadKeepsTheCursorBeforeIt) {
  Put("WinCursors/MousePointer.cur", pngCursorFile());
  ASSERT_TRUE(window->SetCursorFromFile("WinCursors/MousePointer.cur"));
  const std::vector<std::uint8_t> before = platform->pixels;
  std::string truncated = pngCursorFile();
  // The entry still states the full image size, so the file ends five bytes before the image it
  // promises.
  truncated.resize(truncated.size() - 5);
  Put("WinCursors/Truncated.cur", truncated);
  Put("WinCursors/Text.cur", "not a cursor");
  EXPECT_FALSE(window->SetCursorFromFile("WinCursors/Missing.cur"));
  EXPECT_FALSE(window->SetCursorFromFile("WinCursors/Truncated.cur"));
  EXPECT_FALSE(window->SetCursorFromFile("WinCursors/Text.cur"));
  EXPECT_FALSE(window->SetCursorFromFile(nullptr));
  // The file itself is good this time; it is the platform that turns the cursor down, and the call
  // must report that as a failure too.
  platform->refuse = true;
  EXPECT_FALSE(window->SetCursorFromFile("WinCursors/MousePointer.cur"));
  // Still one installation, so none of the five failures reached the platform with a replacement
  // or cleared the first cursor.
  EXPECT_EQ(platform->installed, 1);
  EXPECT_EQ(platform->pixels, before);
}

}  // namespace
