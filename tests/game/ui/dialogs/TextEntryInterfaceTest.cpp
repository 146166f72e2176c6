/*
 * Feeds a text entry popup from a fake keyboard and checks the text it shows and the text it
 * finally reports. Starting the box shows the keyboard and takes the input; each Update then
 * copies the typed text, filtered or masked, into the movie. Once the keyboard closes or the
 * player cancels, a countdown of frames runs before the callback gets the result and the input
 * level is restored. The popup finds the keyboard through the input system, so a test that wants
 * one must build both before it starts the box.
 */
#include "game/ui/dialogs/TextEntryInterface.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/input/InputInterfaceSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/VirtualKeyboard.h"
#include "engine/ui/ScaleformSystem.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/RecordingMovie.h"

namespace {

using uikit::Value;

// A keyboard the test types on: while active it reports the text typed so
// far; closing it (Enter) hands the text out once more.
class TestKeyboard_c : public qvl::VirtualKeyboard_c {
 public:
  bool Show(const qvl::TextEntryRequest_s& request) override {
    shown = request;
    active = true;
    text = request.initialText.Data();
    return true;
  }
  // Hiding also drops the pending text, so nothing can be fetched afterwards. Close keeps it for
  // one more read.
  bool Hide() override {
    active = false;
    pending = false;
    return true;
  }
  bool IsActive() const override { return active; }
  bool GetText(qvl::TextString_c& out) override {
    // After Close the text can be read once: the first call clears the pending flag and the next
    // one returns false.
    if (!active && !pending) return false;
    out = text.c_str();
    pending = false;
    return true;
  }
  void Close() {
    active = false;
    pending = true;
  }
  bool active = false;
  bool pending = false;
  std::string text;
  qvl::TextEntryRequest_s shown;
};

class TestInput_c : public qvl::InputSystem_c {
 public:
  // The popup is never handed this object, so constructing it is what makes the keyboard
  // reachable. It has to stay alive for as long as the box is being updated.
  explicit TestInput_c(qvl::VirtualKeyboard_c* keyboard) { m_virtualKeyboard = keyboard; }
};

struct Result_s {
  bool unchanged;
  std::string text;
};

class TextEntryInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uikit::RecordingMovie::RegisterAt(m_registry, TextEntryInterface_c::kMoviePath,
                                      [this](uikit::RecordingMovie& movie) { m_movie = &movie; });
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    m_levels = qvl::InputInterfaceSystem_c::Create();
    m_levels->activeLevel = 2;
    m_handle = m_ui->CreateInterface("TextEntryInterface_c", &m_popup);
    // Loading creates the movie and so fills m_movie. If it fails, the test body doesn't run.
    ASSERT_TRUE(m_popup->Load(nullptr));
  }
  void TearDown() override {
    m_ui->ReleaseHandle(m_handle);
    delete m_ui;
    delete m_levels;
  }
  // An empty filter is the default and leaves the text as typed. The callback stores into the
  // fixture, so the results must be cleared before a second run within one test.
  void Start(const char* initial, std::function<std::string(const std::string&)> filter = {}) {
    TextEntryRequest request;
    request.title = "Slot name";
    request.initialText = initial;
    request.maximumLength = 16;
    request.filter = std::move(filter);
    m_popup->StartBox(new TextEntryCallback([this](bool unchanged, const std::string& text) {
                        results.push_back({unchanged, text});
                      }),
                      request);
  }
  // Frames until the callback runs (at most 20); their number.
  int FramesToCompletion() {
    for (int frame = 1; frame <= 20; ++frame) {
      m_popup->Update(1.0f / 60.0f);
      // Looks at the results only after an update, so a callback that ran earlier would be counted
      // as frame 1.
      if (!results.empty()) return frame;
    }
    return -1;
  }
  std::vector<std::string> Calls(const char* method) const {
    std::vector<std::string> found;
    for (const auto& entry : m_movie->GetLog())
      if (entry.name == method) found.push_back(entry.args.empty() ? "" : entry.args[0].GetString());
    return found;
  }

  uikit::MovieRegistry m_registry;
  uikit::RecordingMovie* m_movie = nullptr;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  qvl::InputInterfaceSystem_c* m_levels = nullptr;
  TextEntryInterface_c* m_popup = nullptr;
  std::uint32_t m_handle = 0;
  std::vector<Result_s> results;
};

TEST_F(TextEntryInterfaceTest, TheTypedTextReachesTheCallbackOnTheSixthFrameAfterTheKeyboardCloses) {
  auto* keys = new TestKeyboard_c();
  TestInput_c input(keys);
  Start("Slot 1", [](const std::string& text) {
    std::string upper = text;
    // toupper is undefined for negative values, which a plain char can have, hence the cast to
    // unsigned first.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
  });
  EXPECT_EQ(keys->shown.maximumLength, 16);
  EXPECT_STREQ(keys->shown.title.Data(), "Slot name");
  EXPECT_EQ(m_levels->activeLevel, 0);
  EXPECT_TRUE(m_popup->IsVisible());

  keys->text = "ab1c";
  m_popup->Update(1.0f / 60.0f);
  EXPECT_EQ(Calls("SetBoxText").back(), "AB1C");
  keys->text = "ab1cd";
  // The last letter arrives and the keyboard closes between two frames. The popup never saw
  // "ab1cd" while the keyboard was active, so it must fetch the final text after the close.
  keys->Close();
  // Leaves only the calls of the closing frame in the log, so they can be counted exactly.
  m_movie->ClearLog();
  m_popup->Update(1.0f / 60.0f);
  // The box closes on the first frame, with the text the keyboard ended on.
  EXPECT_EQ(Calls("CloseTextBox").size(), 1u);
  EXPECT_EQ(Calls("SetBoxText"), std::vector<std::string>{"AB1CD"});
  // One frame has already run above, so five more make six.
  EXPECT_EQ(FramesToCompletion() + 1, 6);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].unchanged);
  EXPECT_EQ(results[0].text, "AB1CD");
  EXPECT_EQ(m_levels->activeLevel, 2);
  EXPECT_FALSE(m_popup->IsVisible());
  EXPECT_FALSE(m_popup->HasCallback());
  // -1 means that no closing is under way.
  EXPECT_EQ(m_popup->GetCloseCountdown(), -1);
}

TEST_F(TextEntryInterfaceTest, CancellingOrTypingTheSameTextReportsItUnchanged) {
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "cancelled" : "typed the same");
    // Without this the second round would find the first one's result and end after a single
    // frame.
    results.clear();
    auto* keys = new TestKeyboard_c();
    TestInput_c input(keys);
    Start("Heavy");
    keys->text = "Heavy squad";
    m_popup->Update(1.0f / 60.0f);
    if (cancel) {
      // Button 1 cancels. The text typed so far was already on screen, but the callback must get
      // the initial "Heavy" back.
      m_movie->Fire("BOX_BUTTON_PRESSED", {Value(1)});
      EXPECT_FALSE(keys->IsActive());
      // Input is refused during the countdown, so a second press can't disturb a box that is
      // already closing.
      EXPECT_FALSE(m_popup->AcceptsInput());
    } else {
      keys->text = "Heavy";
      // The text was changed and then changed back. What counts is the final text compared with
      // the initial one, not whether anything was typed.
      keys->Close();
    }
    EXPECT_EQ(FramesToCompletion(), 6);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].unchanged);
    EXPECT_EQ(results[0].text, "Heavy");
  }
}

TEST_F(TextEntryInterfaceTest, WithoutAKeyboardTheEntryEndsAtOnceUnchanged) {
  Start("Slot 3");
  // No update has run: with no keyboard to wait for, StartBox calls back before it returns. A
  // caller must be ready for its callback that early.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].unchanged);
  EXPECT_EQ(results[0].text, "Slot 3");
  EXPECT_FALSE(m_popup->IsVisible());
  EXPECT_EQ(m_levels->activeLevel, 2);
}

TEST_F(TextEntryInterfaceTest, APasswordIsShownMasked) {
  auto* keys = new TestKeyboard_c();
  TestInput_c input(keys);
  TextEntryRequest request;
  request.password = 1;
  // A null callback is allowed, as this test only looks at what is displayed.
  m_popup->StartBox(nullptr, request);
  keys->text = "secret";
  m_popup->Update(1.0f / 60.0f);
  // One star for each of the six letters. The keyboard is told about the password as well.
  EXPECT_EQ(Calls("SetBoxText").back(), "******");
  EXPECT_EQ(keys->shown.password, 1);
}

}  // namespace
