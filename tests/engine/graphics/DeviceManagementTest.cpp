/*
 * Covers display mode selection, error texts, device start-up and the handling of device resets,
 * using a null device and a headless window. The tests show a two-step protocol: a mode change, a
 * lost device or a move to another display marks a reset as pending, and HandleDeviceReset() later
 * carries it out, telling registered handlers of the loss before it and of the restored device
 * after it. The window and the configuration are created before the graphics system. A reset that
 * fails full screen falls back to windowed mode, while one that fails windowed ends the engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/config/ConfigSystem.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/D3DResetHandler.h"
#include "engine/graphics/Win7WindowSystem.h"
#include "engine/system/Engine.h"
#include "platform/gfx/NullDevice.h"
#include "platform/os/HeadlessWindow.h"

namespace qvl {
namespace {

// Holds the clock at 0, so that elapsed time plays no part in the tests.
class QuietEngine : public Engine_c {
 public:
  std::uint32_t GetTickCountMs() override { return 0; }
};

// A handler that counts what it is told.
class CountingHandler : public D3DResetHandler_c {
 public:
  void OnLostDevice() override {
    ++lost;
    // Leaves the handler list from inside the notification, while the graphics system is still
    // telling handlers about the loss.
    if (unregisterWhenLost) D3DGraphicsSystem_c::GetD3DGraphicsSystem()->RemoveResetHandler(this);
  }
  void OnResetDevice() override { ++reset; }
  int lost = 0;
  int reset = 0;
  bool unregisterWhenLost = false;
};

Vector_c<DisplayMode_s> modesOf(std::initializer_list<DisplayMode_s> list) {
  Vector_c<DisplayMode_s> modes;
  for (const DisplayMode_s& mode : list) modes.PushBack(mode);
  return modes;
}

// A mode fits when it exceeds the request in neither size nor refresh rate, and a requested rate
// of 0 sets no bound. Refresh rate ranks above size: for 1600x900 at 60, the 1280x720 mode at 60
// beats 1600x900 at 59. If nothing fits, the largest mode is taken, and an empty list leaves the
// request as it was.
TEST(FindBestDisplayModeTest, ChoosesTheHighestRefreshThatFitsOrTheLargestFallback) {
  struct Case_s {
    const char* what;
    Vector_c<DisplayMode_s> modes;
    DisplayMode_s request;
    DisplayMode_s chosen;
  };
  const Case_s cases[] = {
      {"highest refresh among the fitting",
       modesOf({{1280, 720, 60}, {1600, 900, 59}, {1920, 1080, 60}}), {1600, 900, 60},
       {1280, 720, 60}},
      {"only larger modes: the fallback",
       modesOf({{1024, 768, 60}, {1280, 720, 75}, {1920, 1080, 60}}), {800, 600, 60},
       {1920, 1080, 60}},
      {"an equal mode", modesOf({{1280, 720, 60}, {1600, 900, 60}}), {1600, 900, 60},
       {1600, 900, 60}},
      {"no refresh asked: any refresh fits", modesOf({{1280, 720, 60}, {1280, 720, 144}}),
       {1920, 1080, 0}, {1280, 720, 144}},
      {"equal refresh: the larger", modesOf({{1280, 720, 60}, {1280, 800, 60}, {1024, 768, 60}}),
       {1600, 900, 60}, {1280, 800, 60}},
      {"no modes", modesOf({}), {800, 600, 60}, {800, 600, 60}},
  };
  for (const Case_s& c : cases) {
    // The function writes its choice back through the arguments, so it works on a copy and the
    // table stays intact.
    DisplayMode_s mode = c.request;
    D3DGraphicsSystem_c::FindBestDisplayMode(c.modes, mode.width, mode.height, mode.refreshRate);
    EXPECT_EQ(mode.width, c.chosen.width) << c.what;
    EXPECT_EQ(mode.height, c.chosen.height) << c.what;
    EXPECT_EQ(mode.refreshRate, c.chosen.refreshRate) << c.what;
  }
}

// The first argument selects the message. A code is appended in parentheses as lower-case
// hexadecimal, so 255 becomes (0xff), while a detail text is appended unchanged.
TEST(WindowErrorBoxTest, TheTextNamesTheMessageAndTheCode) {
  EXPECT_STREQ(Win7WindowSystem_c::FormatErrorCode(2, 255).Data(),
               "An error has occurred\n\nD3D CAPS failed.  Try restarting application.\n\n(0xff)");
  EXPECT_STREQ(Win7WindowSystem_c::FormatErrorText(0, "detail").Data(),
               "An error has occurred\n\nFailed to create DirectX9 device.  Try restarting "
               "application.\n\ndetail");
}

class DeviceManagementTest : public testing::Test {
 protected:
  void SetUp() override {
    engine = new QuietEngine();
    config = ConfigSystem_c::Create();
    platform = new os::HeadlessWindow();
    window = Win7WindowSystem_c::Create(1, platform);
    device = gfx::NullDevice::Create(false);
    // Given out of order, with index 0 marking 1920x1080 as the desktop mode. This has to happen
    // before Create so that the graphics system starts with these modes.
    device->SetDisplayModes({{1920, 1080, 60}, {1280, 720, 60}, {1600, 900, 59}}, 0);
    graphics = D3DGraphicsSystem_c::Create(device);
    ASSERT_NE(graphics, nullptr);
  }
  void TearDown() override {
    destroyEngine();
  }

  QuietEngine* engine = nullptr;
  ConfigSystem_c* config = nullptr;
  os::HeadlessWindow* platform = nullptr;
  Win7WindowSystem_c* window = nullptr;
  gfx::NullDevice* device = nullptr;
  D3DGraphicsSystem_c* graphics = nullptr;
};

TEST_F(DeviceManagementTest, ModesAreSortedAndTheDesktopOneIsFound) {
  // Returns the desktop mode's index after sorting: sorted by width, 1920x1080 moves from 0 to 2.
  EXPECT_EQ(graphics->EnumerateDisplayModes(), 2);
  const Vector_c<DisplayMode_s>& modes = graphics->GetSortedDisplayModes();
  ASSERT_EQ(modes.Count(), 3);
  EXPECT_EQ(modes[0].width, 1280);
  EXPECT_EQ(modes[1].width, 1600);
  EXPECT_EQ(modes[2].width, 1920);
}

TEST_F(DeviceManagementTest, FullScreenInTheCurrentModeRequestsNoReset) {
  graphics->SetFullScreenMode(1280, 720, 60, true);
  // The graphics and window systems change their state at once, but the platform window and the
  // screen size are checked after HandleDeviceReset(), which applies the request.
  EXPECT_TRUE(graphics->IsResetPending());
  EXPECT_FALSE(window->IsWindowed());
  ASSERT_TRUE(graphics->HandleDeviceReset());
  EXPECT_TRUE(graphics->IsFullScreen());
  EXPECT_TRUE(platform->IsFullScreen());
  EXPECT_FALSE(platform->IsScreenSaverEnabled());
  EXPECT_EQ(graphics->GetScreenWidth(), 1280);
  // Asks for the mode already in use, so there is nothing to reset.
  graphics->SetFullScreenMode(1280, 720, 60, true);
  EXPECT_FALSE(graphics->IsResetPending());
  int width = 0;
  int height = 0;
  int refresh = 0;
  graphics->GetFullScreenMode(width, height, refresh);
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(refresh, 60);
}

TEST_F(DeviceManagementTest, StoringTheModeWithoutApplySwitchesNothing) {
  graphics->SetFullScreenMode(1920, 1080, 60, false);
  EXPECT_FALSE(graphics->IsResetPending());
  EXPECT_FALSE(graphics->IsFullScreen());
}

TEST_F(DeviceManagementTest, TwoTogglesBeforeAFrameLeaveOneRequestAndWindowedPresentation) {
  graphics->ToggleFullScreen();
  EXPECT_TRUE(graphics->IsFullScreen());
  graphics->ToggleFullScreen();
  EXPECT_FALSE(graphics->IsFullScreen());
  // The toggles cancel out in state, but the request made by the first one stays. It is carried
  // out once, as a windowed reset, and the screen width then follows the window's client area.
  EXPECT_TRUE(graphics->IsResetPending());
  EXPECT_TRUE(window->IsWindowed());
  ASSERT_TRUE(graphics->HandleDeviceReset());
  EXPECT_FALSE(platform->IsFullScreen());
  EXPECT_EQ(device->GetResetCount(), 1);
  EXPECT_EQ(graphics->GetScreenWidth(), window->GetClientRect().right);
}

// The leaving handler hears of the loss and removes itself, so it gets no matching reset call. The
// staying one must not be skipped because of that removal: it is told of both halves, and of the
// second reset too.
TEST_F(DeviceManagementTest, AHandlerThatLeavesWhileLostIsNotToldAgain) {
  CountingHandler leaving;
  CountingHandler staying;
  leaving.unregisterWhenLost = true;
  leaving.Register();
  staying.Register();
  graphics->RequestReset();
  ASSERT_TRUE(graphics->HandleDeviceReset());
  EXPECT_EQ(leaving.lost, 1);
  EXPECT_EQ(leaving.reset, 0);
  EXPECT_EQ(staying.lost, 1);
  EXPECT_EQ(staying.reset, 1);
  graphics->RequestReset();
  ASSERT_TRUE(graphics->HandleDeviceReset());
  EXPECT_EQ(leaving.lost, 1);
  EXPECT_EQ(staying.lost, 2);
}

TEST_F(DeviceManagementTest, AMinimisedWindowDrawsNothingAndLeavesTheDeviceAlone) {
  CountingHandler handler;
  handler.Register();
  graphics->RequestReset();
  platform->SetMinimised(true);
  // While minimised, the request stays open and the device is not reset. Handlers hear of the loss
  // on the first attempt and not again on later ones, so the count is still 1 when the restored
  // window lets the reset finish.
  EXPECT_FALSE(graphics->HandleDeviceReset());
  EXPECT_FALSE(graphics->HandleDeviceReset());
  EXPECT_EQ(device->GetResetCount(), 0);
  EXPECT_EQ(handler.lost, 1);
  platform->SetMinimised(false);
  EXPECT_TRUE(graphics->HandleDeviceReset());
  EXPECT_EQ(handler.lost, 1);
  EXPECT_EQ(handler.reset, 1);
}

TEST_F(DeviceManagementTest, ALostDeviceAtPresentIsResetWithEveryHandlerToldOnce) {
  CountingHandler first;
  CountingHandler second;
  first.Register();
  second.Register();
  device->LoseDeviceAtNextPresent();
  graphics->BeginScene(true);
  // Ending the scene presents the frame, which is where the loss is noticed. It just marks a reset
  // as pending; the handlers are told in HandleDeviceReset().
  graphics->EndScene(true);
  EXPECT_TRUE(graphics->IsResetPending());
  ASSERT_TRUE(graphics->HandleDeviceReset());
  EXPECT_FALSE(graphics->IsResetPending());
  for (CountingHandler* handler : {&first, &second}) {
    EXPECT_EQ(handler->lost, 1);
    EXPECT_EQ(handler->reset, 1);
  }
  // A second frame shows that the reset device presents normally and raises no new request.
  graphics->BeginScene(true);
  graphics->EndScene(true);
  EXPECT_FALSE(graphics->IsResetPending());
}

TEST_F(DeviceManagementTest, AFailedFullScreenResetFallsBackToWindowed) {
  graphics->ToggleFullScreen();
  device->SetResetFails(true);
  // The call reports failure for this frame, but it switches to windowed mode and leaves a new
  // request pending, so the next call can recover. The device does not count as failed yet.
  EXPECT_FALSE(graphics->HandleDeviceReset());
  EXPECT_FALSE(graphics->IsFullScreen());
  EXPECT_TRUE(graphics->IsResetPending());
  EXPECT_FALSE(graphics->HasDeviceFailed());
  device->SetResetFails(false);
  EXPECT_TRUE(graphics->HandleDeviceReset());
  EXPECT_FALSE(platform->IsFullScreen());
}

// In windowed mode there is no simpler mode left to fall back to, so the failure is final: the
// message box shows the reset error with its code, and the engine is told to quit.
TEST_F(DeviceManagementTest, AFailedWindowedResetShowsTheErrorAndQuitsTheEngine) {
  device->SetResetFails(true);
  graphics->RequestReset();
  EXPECT_FALSE(graphics->HandleDeviceReset());
  EXPECT_TRUE(graphics->HasDeviceFailed());
  EXPECT_TRUE(engine->GetQuit());
  EXPECT_EQ(platform->GetLastMessage(),
            std::string(Win7WindowSystem_c::FormatErrorCode(1, gfx::NullDevice::kResetRefused).Data()));
}

TEST_F(DeviceManagementTest, TheGettersListTheSortedModesWithTheDesktopIndex) {
  ASSERT_EQ(graphics->GetDisplayModeCount(), 3);
  EXPECT_EQ(graphics->GetDisplayMode(0).width, 1280);
  EXPECT_EQ(graphics->GetDisplayMode(2).width, 1920);
  EXPECT_EQ(graphics->GetDefaultDisplayModeIndex(), 2);
  // With three modes, index 3 is one past the end and yields a mode of width 0.
  EXPECT_EQ(graphics->GetDisplayMode(3).width, 0);
}

TEST_F(DeviceManagementTest, TheGraphicsSettingsHaveTheirDefaultsAndTheScreenSize) {
  const struct {
    const char* name;
    int value;
  } cases[] = {{"VSyncInterval", 2},      {"DisplayWidth", 1920},     {"DisplayHeight", 1080},
               {"DisplayBufferCount", 2}, {"CreateDepthStencil", 0},  {"FullScreen", 0},
               {"FullScreenWidth", 1920}, {"FullScreenHeight", 1080}, {"FullScreenRefreshRate", 60}};
  for (const auto& c : cases) {
    // FindVariable reports a missing setting as null, whereas the configuration's typed getters
    // would create it with the default passed in and hide the gap. Switches such as FullScreen
    // read as 0 through GetInt.
    ConfigVar_c* setting = config->FindVariable(c.name, "Graphics");
    ASSERT_NE(setting, nullptr) << c.name;
    EXPECT_EQ(setting->GetInt(), c.value) << c.name;
  }
  EXPECT_EQ(graphics->GetScreenWidthF(), static_cast<float>(graphics->GetScreenWidth()));
  EXPECT_EQ(graphics->GetScreenHeightF(), static_cast<float>(graphics->GetScreenHeight()));
}

TEST_F(DeviceManagementTest, MovingTheWindowToAnotherDisplayResetsTheDevice) {
  os::WindowEvent_s moved;
  moved.kind = os::WindowEvent_s::Moved;
  platform->PushEvent(moved);
  // A move within the same display needs no reset; a changed display index does.
  window->Update(0.0f);
  EXPECT_FALSE(graphics->IsResetPending());
  platform->SetDisplayIndex(1);
  platform->PushEvent(moved);
  window->Update(0.0f);
  EXPECT_TRUE(graphics->IsResetPending());
  EXPECT_TRUE(graphics->HandleDeviceReset());
  // The reset has taken note of the new display, so checking again finds no change.
  graphics->CheckMonitor();
  EXPECT_FALSE(graphics->IsResetPending());
}

// The start-up of the graphics system on a device of its own, without the
// fixture's.
class DeviceStartTest : public testing::Test {
 protected:
  void SetUp() override {
    engine = new QuietEngine();
    config = ConfigSystem_c::Create();
    platform = new os::HeadlessWindow();
    window = Win7WindowSystem_c::Create(1, platform);
  }
  void TearDown() override { destroyEngine(); }

  QuietEngine* engine = nullptr;
  ConfigSystem_c* config = nullptr;
  os::HeadlessWindow* platform = nullptr;
  Win7WindowSystem_c* window = nullptr;
};

// The low word of a version holds major and minor number: 0x0200 is 2.0 and 0x0201 is 2.1. One
// shader type below 3.0 is enough for Create to return null, even if the other meets it. In the
// last row the failed capability query is reported by its own code, ahead of the zero versions.
TEST_F(DeviceStartTest, ADeviceBelowShaderModelThreeOrWithoutCapabilitiesIsRefused) {
  const struct {
    std::uint32_t vertex, pixel, failure;
    const char* message;
  } cases[] = {
      {0xFFFE0200u, 0xFFFF0300u, 0, "Version Mismatch: VS 0xFFFE0200 PS 0xFFFF0300"},
      {0xFFFE0300u, 0xFFFF0201u, 0, "Version Mismatch: VS 0xFFFE0300 PS 0xFFFF0201"},
      {0, 0, 0x8876086Au, "GetDeviceCaps() failed 0x8876086A"},
  };
  for (const auto& c : cases) {
    gfx::NullDevice* device = gfx::NullDevice::Create(false);
    device->SetShaderVersions(c.vertex, c.pixel);
    if (c.failure != 0) device->SetCapabilitiesFail(c.failure);
    EXPECT_EQ(D3DGraphicsSystem_c::Create(device), nullptr) << c.message;
    EXPECT_EQ(platform->GetLastMessage(), std::string(Win7WindowSystem_c::FormatErrorText(2, c.message).Data()));
  }
}

TEST_F(DeviceStartTest, FullScreenAtStartUpPresentsFullScreenFromTheFirstFrame) {
  // Creates the setting as true before the graphics system exists, so that Create finds this value
  // instead of its own default of off.
  config->GetBool("FullScreen", "Graphics", true, false, false);
  gfx::NullDevice* device = gfx::NullDevice::Create(false);
  device->SetDisplayModes({{1920, 1080, 60}}, 0);
  D3DGraphicsSystem_c* graphics = D3DGraphicsSystem_c::Create(device);
  ASSERT_NE(graphics, nullptr);
  EXPECT_TRUE(graphics->IsFullScreen());
  EXPECT_FALSE(window->IsWindowed());
  // Create already reports full screen, but the platform window is checked after this first
  // HandleDeviceReset(), which comes before a frame is drawn.
  ASSERT_TRUE(graphics->HandleDeviceReset());
  EXPECT_TRUE(platform->IsFullScreen());
  EXPECT_EQ(graphics->GetScreenWidth(), 1920);
}

}  // namespace
}  // namespace qvl
