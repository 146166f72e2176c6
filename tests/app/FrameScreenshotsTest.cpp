/*
 * Runs the screenshot key without a window, using a null graphics device and a keyboard state set
 * by hand. A poll notices the key press, and the next presented frame is written as a numbered
 * PNG. The tests then look at the files in a temporary folder and at whether a request is still
 * waiting.
 */
#include "app/FrameScreenshots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/config/ConfigSystem.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/input/Keyboard.h"
#include "platform/gfx/ImageDecoder.h"
#include "platform/gfx/NullDevice.h"

namespace {

namespace fs = std::filesystem;

class FrameScreenshotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_config = qvl::ConfigSystem_c::Create();
    gfx::NullDevice* device = gfx::NullDevice::Create(false);
    // The first test expects the decoded picture to have this same size.
    device->SetBackBufferSize(64, 32);
    m_graphics.reset(qvl::D3DGraphicsSystem_c::Create(device));
    ASSERT_NE(m_graphics, nullptr);
    // Named after the running test so that tests do not share files. Leftovers are removed but the
    // folder is not created, which lets the first test show that a shot makes it.
    m_folder = fs::temp_directory_path() /
               ("vorsk-shots-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(m_folder);
  }
  void TearDown() override {
    // The graphics system goes before the configuration, the reverse of the order in SetUp.
    m_graphics.reset();
    fs::remove_all(m_folder);
    m_config->Shutdown();
    delete m_config;
  }

  // One pass with F12 down or up, then one presented frame.
  void passAndPresent(FrameScreenshots& shots, bool keyDown) {
    m_keyboard.current[FrameScreenshots::kKey] = keyDown ? 1 : 0;
    // The poll must come before the frame, because a press is served by the next frame presented.
    shots.poll(&m_keyboard, m_graphics.get());
    m_graphics->BeginScene(true);
    m_graphics->EndScene(true);
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    // A missing folder counts as empty; iterating over it would throw.
    if (!fs::exists(m_folder)) return names;
    for (const auto& entry : fs::directory_iterator(m_folder))
      names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }

  qvl::ConfigSystem_c* m_config = nullptr;
  std::unique_ptr<qvl::D3DGraphicsSystem_c> m_graphics;
  qvl::Keyboard_c m_keyboard;
  fs::path m_folder;
};

TEST_F(FrameScreenshotsTest, EachPressWritesTheNextPresentedFrameOnceIntoTheFolderMadeForIt) {
  FrameScreenshots shots(m_folder.string());
  // The key goes up, down, down, up, down: two changes from up to down, hence two files.
  passAndPresent(shots, false);
  EXPECT_TRUE(files().empty());
  passAndPresent(shots, true);
  passAndPresent(shots, true);  // held: no second shot
  passAndPresent(shots, false);
  passAndPresent(shots, true);
  EXPECT_EQ(files(), (std::vector<std::string>{"shot-1.png", "shot-2.png"}));

  std::ifstream file(m_folder / "shot-1.png", std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  gfx::DecodedImage_s image;
  std::string error;
  ASSERT_TRUE(gfx::DecodeImage(bytes.data(), bytes.size(), image, error)) << error;
  EXPECT_EQ(image.width, 64);
  EXPECT_EQ(image.height, 32);
}

TEST_F(FrameScreenshotsTest, AShotTakesTheFirstFreeNumberAndKeepsTheEarlierShots) {
  fs::create_directories(m_folder);
  std::ofstream(m_folder / "shot-1.png") << "earlier";
  FrameScreenshots shots(m_folder.string());
  EXPECT_EQ(shots.nextPath(), (m_folder / "shot-2.png").string());
  passAndPresent(shots, true);
  EXPECT_EQ(files(), (std::vector<std::string>{"shot-1.png", "shot-2.png"}));
  // The text "earlier" is 7 bytes long, so an unchanged size shows that the old file was not
  // overwritten.
  EXPECT_EQ(fs::file_size(m_folder / "shot-1.png"), 7u);
}

TEST_F(FrameScreenshotsTest, WithoutAFolderOrWhereNoFolderCanBeMadeNothingIsWritten) {
  FrameScreenshots off{std::string()};
  passAndPresent(off, true);
  EXPECT_FALSE(off.isWaiting());

  // A file where the folder should be: the shot fails, and the next press
  // asks again.
  std::ofstream(m_folder.string()) << "a file";
  // The parent of this path is a regular file, so the folder cannot be created.
  FrameScreenshots shots((m_folder / "shots").string());
  passAndPresent(shots, true);
  // A failed shot is dropped, not tried again on later frames.
  EXPECT_FALSE(shots.isWaiting());
  EXPECT_TRUE(fs::is_regular_file(m_folder));
  // The key has to be seen up before another press counts.
  passAndPresent(shots, false);
  m_keyboard.current[FrameScreenshots::kKey] = 1;
  // Polled without presenting a frame, so the new request is still pending when checked.
  shots.poll(&m_keyboard, m_graphics.get());
  EXPECT_TRUE(shots.isWaiting());
  fs::remove(m_folder);
}

}  // namespace
