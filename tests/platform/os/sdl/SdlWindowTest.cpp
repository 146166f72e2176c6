#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/os/MessageBox.h"
#include "platform/os/sdl/SdlWindow.h"
#include "tests/platform/gfx/support/SystemLeaks.h"

namespace {

// The window runs on SDL's offscreen driver unless the run names another.
class SdlWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    window.reset(os::SdlWindow::Create(error));
    if (!window) GTEST_SKIP() << "SDL video cannot start here: " << error;
    ASSERT_TRUE(window->Open("test", 640, 480, 10, 20));
  }

  std::unique_ptr<os::SdlWindow> window;
};

TEST_F(SdlWindowTest, OpensHiddenWithTheClientSizeAndPlacesAgain) {
  int width = 0;
  int height = 0;
  window->GetClientSize(width, height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_FALSE(window->IsShown());
  window->Show();
  EXPECT_TRUE(window->IsShown());
  window->Place(30, 40, 800, 600);
  window->GetClientSize(width, height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  const os::ScreenRect_s outer = window->GetOuterRect();
  EXPECT_LE(outer.left, 30);
  EXPECT_GE(outer.right - outer.left, 800);
}

TEST_F(SdlWindowTest, DisplaysHaveBoundsAndADesktopModeAmongTheirModes) {
  const std::vector<os::ScreenRect_s> bounds = window->GetDisplayBounds();
  ASSERT_FALSE(bounds.empty());
  const int display = window->GetDisplayIndex();
  ASSERT_LT(display, static_cast<int>(bounds.size()));
  const os::VideoMode_s desktop = window->GetDesktopMode(display);
  EXPECT_EQ(desktop.width, bounds[display].right - bounds[display].left);
  bool found = false;
  for (const os::VideoMode_s& mode : window->GetDisplayModes(display)) {
    found |= mode.width == desktop.width && mode.height == desktop.height;
  }
  EXPECT_TRUE(found);
}

TEST_F(SdlWindowTest, SdlEventsBecomeWindowEvents) {
  os::WindowEvent_s event;
  while (window->PollEvent(event)) {
  }
  SDL_Event sdl = {};
  sdl.type = SDL_TEXTINPUT;
  SDL_strlcpy(sdl.text.text, "ab", sizeof(sdl.text.text));
  SDL_PushEvent(&sdl);
  sdl = {};
  sdl.type = SDL_MOUSEBUTTONDOWN;
  sdl.button.button = SDL_BUTTON_RIGHT;
  sdl.button.x = 5;
  sdl.button.y = 6;
  SDL_PushEvent(&sdl);
  sdl = {};
  sdl.type = SDL_QUIT;
  SDL_PushEvent(&sdl);

  ASSERT_TRUE(window->PollEvent(event));
  EXPECT_EQ(event.kind, os::WindowEvent_s::Text);
  EXPECT_EQ(event.text, "ab");
  ASSERT_TRUE(window->PollEvent(event));
  EXPECT_EQ(event.kind, os::WindowEvent_s::MouseButton);
  EXPECT_EQ(event.button, 3);
  EXPECT_TRUE(event.down);
  EXPECT_EQ(event.x, 5);
  ASSERT_TRUE(window->PollEvent(event));
  EXPECT_EQ(event.kind, os::WindowEvent_s::Quit);
  EXPECT_FALSE(window->PollEvent(event));
}

// The open window presents the boxes; a driver that cannot show one (the
// offscreen one) leaves the caller's answer, as does a closed window.
TEST_F(SdlWindowTest, ABoxThatCannotBeShownTakesTheCallersAnswer) {
  if (std::string(SDL_GetCurrentVideoDriver()) != "offscreen") GTEST_SKIP() << "a shown box waits for a click";
  EXPECT_EQ(os::showMessageBox("Saving", "Try again?", os::MessageBoxButtons::YesNo, os::MessageBoxResult::No),
            os::MessageBoxResult::No);
  window.reset();
  EXPECT_EQ(os::showMessageBox("Saving", "Go on?", os::MessageBoxButtons::OkCancel, os::MessageBoxResult::Cancel),
            os::MessageBoxResult::Cancel);
}

// On an X display (xvfb-run with SDL_VIDEODRIVER=x11) the open window's box
// is shown with its buttons and answers the one pressed: Return presses the
// first, Escape the last, which is the one that changes nothing.
TEST_F(SdlWindowTest, AShownBoxAnswersTheKeyPressed) {
  if (std::string(SDL_GetCurrentVideoDriver()) != "x11") GTEST_SKIP() << "no X display";
  const struct {
    const char* title;
    const char* key;
    os::MessageBoxButtons buttons;
    os::MessageBoxResult want;
  } cases[] = {
      {"Saving one", "Return", os::MessageBoxButtons::YesNo, os::MessageBoxResult::Yes},
      {"Saving two", "Escape", os::MessageBoxButtons::YesNo, os::MessageBoxResult::No},
      {"Saving three", "Escape", os::MessageBoxButtons::YesNoCancel, os::MessageBoxResult::Cancel},
      {"Saving four", "Return", os::MessageBoxButtons::RetryCancel, os::MessageBoxResult::Retry},
  };
  for (const auto& c : cases) {
    // The box's window has a name and no class, which xdotool's search
    // passes over: xwininfo finds it.
    const std::string press = std::string("for i in $(seq 150); do w=$(xwininfo -root -tree | ") +
                              "awk '/\"" + c.title + "\"/ {print $1; exit}'); " +
                              "[ -n \"$w\" ] && exec xdotool key --window \"$w\" " + c.key +
                              "; sleep 0.2; done; exit 1";
    std::thread presser([&press] { EXPECT_EQ(std::system(press.c_str()), 0) << press; });
    EXPECT_EQ(os::showMessageBox(c.title, "Try again?", c.buttons, os::MessageBoxResult::Ok), c.want)
        << c.title;
    presser.join();
  }
}

}  // namespace
