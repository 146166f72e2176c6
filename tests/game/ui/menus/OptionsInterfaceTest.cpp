/*
 * Drives the options screen through a recording movie and checks what crosses between the screen,
 * the movie and a bound page. The page supplies items with a kind and a value; callbacks fired
 * from the movie reach the screen, which updates the page and answers with movie calls that the
 * movie logs. The fixture loads the screen before binding the page, so each test starts with the
 * widgets already sent. Tests then compare the movie's log with the page's own list of calls.
 */
#include "game/ui/menus/OptionsInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/system/Localisation.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/ui/MenuPage.h"
#include "game/ui/menus/OptionsTarget.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/RecordingMovie.h"

namespace {

using uikit::Value;

constexpr std::uint32_t kMenuMusic = 0xA524CFD1u;
constexpr std::uint32_t kHintsBar = 0x2304C790u;
constexpr std::uint32_t kChannel = 0x3145313Fu;
constexpr std::uint32_t kLanguage = 0xDE7D359Au;
constexpr std::uint32_t kCredits = 0x11111111u;

// An options page whose items note their activations; a step moves a
// value by the step.
class OptionsPage : public MenuPage_c, public OptionsTarget_c {
 public:
  OptionsPage() : MenuPage_c(nullptr) {
    Add(kMenuMusic, FrontEndPageItem::kSlider, 0.8f);
    Add(kHintsBar, FrontEndPageItem::kSwitch, 1.0f);
    Add(kChannel, FrontEndPageItem::kSwitch, 2.0f);
    // The order of these calls is the order of the widget array, and the first test checks the
    // kinds by index.
    Add(kLanguage, 3, 1.0f);
    Add(kCredits, FrontEndPageItem::kPlain, 0.0f);
  }
  void OnEnter() override {}
  void OnLeave() override {}
  // The call is noted before the item is checked, so an id the page lacks still leaves an entry
  // but moves no value. With the language at 1 and a step of 1, the value becomes 2.
  void ChangeOption(std::uint32_t id, std::int32_t instance, std::int32_t step) override {
    FrontEndPageItem* item = FindItem(id, instance, true);
    calls.push_back("change " + std::to_string(id) + " " + std::to_string(step));
    if (item) item->value += static_cast<float>(step);
  }
  void Add(std::uint32_t id, std::int32_t kind, float value) {
    // The handler captures this page, so the page must stay where it is while its items can be
    // activated. The handler's own item parameter is the activated id and hides the pointer
    // outside.
    FrontEndPageItem* item = AddItem(id, 0, "STR_LABEL", [this](std::uint32_t item, double v) {
      // std::to_string prints a double with six decimals, so 0.25 is noted as 0.250000.
      calls.push_back("activate " + std::to_string(item) + " " + std::to_string(v));
    });
    item->kind = kind;
    item->value = value;
  }
  std::vector<std::string> calls;
};

class OptionsInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvl::MountManager_c::Create()->Mount("Language/", &m_languageFiles, true);
    m_texts = qvl::Localisation_c::Create();
    m_texts->SetBasePath("Language");
    ASSERT_TRUE(m_texts->Init(qvl::LANGUAGE_EN_GB));
    ASSERT_NE(m_texts->AddTable("ui"), nullptr);
    // The callback has to be registered before Load, since it is what hands the test its movie
    // pointer.
    uikit::RecordingMovie::RegisterAt(m_registry, OptionsInterface::kMoviePath,
                                      [this](uikit::RecordingMovie& movie) { m_movie = &movie; });
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    m_handle = m_ui->CreateInterface(OptionsInterface::kInterfaceName, &m_screen);
    ASSERT_TRUE(m_screen->Load(nullptr));
    m_screen->BindPage(0xCC909E30u, &m_page);
  }
  void TearDown() override {
    // The handle is released while the system that issued it still exists, and the language mount
    // goes last, after the texts that use it.
    m_ui->ReleaseHandle(m_handle);
    delete m_ui;
    delete static_cast<qvl::EngineSystem_c*>(m_texts);
    qvl::MountManager_c::GetInstance()->Unmount("Language/");
  }
  // The calls the movie got for the callback.
  std::vector<std::string> Answer(const char* call, std::vector<Value> args) {
    // Both records are emptied first, so a test sees only what this one callback caused, not the
    // calls made at load, at binding or by earlier steps.
    m_movie->ClearLog();
    m_page.calls.clear();
    m_movie->Fire(call, std::move(args));
    std::vector<std::string> lines;
    for (const std::string& line : m_movie->LogLines()) {
      // The prefix "invoke root." is 12 characters long, so cutting it turns "invoke
      // root.SetOptionIndex(int 2)" into "SetOptionIndex(int 2)". Other log lines are skipped.
      if (line.rfind("invoke root.", 0) == 0) lines.push_back(line.substr(12));
    }
    return lines;
  }
  // Writes the item directly, leaving the page's call list alone. The id must be one the page
  // added, as the result is not checked for null.
  void SetValue(std::uint32_t id, float value) { m_page.FindItem(id, 0, true)->value = value; }

  // The expected English words come from the language data in the source tree, so editing that
  // data can change these results.
  qvl::Win7FileSystem_c m_languageFiles{VORSK_SOURCE_DIR "/data/Language"};
  qvl::Localisation_c* m_texts = nullptr;
  uikit::MovieRegistry m_registry;
  uikit::RecordingMovie* m_movie = nullptr;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  OptionsInterface* m_screen = nullptr;
  std::uint32_t m_handle = 0;
  OptionsPage m_page;
};

TEST_F(OptionsInterfaceTest, TheWidgetsCarryEachItemsKindAndValueAndWhetherAMatchIsLoaded) {
  Value widgets;
  // Starts as true so that the check for false passes only if a setWidgets call was really found.
  // The loop keeps the last such call.
  bool inMatch = true;
  for (const auto& entry : m_movie->GetLog()) {
    if (entry.name != "setWidgets") continue;
    widgets = entry.args[0];
    inMatch = entry.args[1].GetBool();
  }
  ASSERT_EQ(widgets.GetArraySize(), 5u);
  EXPECT_FALSE(inMatch);
  const std::uint32_t types[] = {2, 1, 1, 3, 0};
  for (unsigned i = 0; i < 5; ++i) {
    Value desc, type;
    widgets.GetElement(i, desc);
    desc.GetMember("widgetType", type);
    EXPECT_EQ(type.ToNumber(), types[i]) << i;
  }
  Value slider, value;
  widgets.GetElement(0, slider);
  slider.GetMember("value", value);
  EXPECT_FLOAT_EQ(static_cast<float>(value.ToNumber()), 0.8f);
}

TEST_F(OptionsInterfaceTest, AFocusedOptionShowsItsTextOrIndex) {
  // The two switches show different words for the same value: 1 is "On" for one and "Friends" for
  // the other, so the id matters as well as the kind. The slider shows a percentage, 0.5 becoming
  // "50", and the language sends only its index.
  const struct {
    std::uint32_t id;
    float value;
    const char* shown;
  } cases[] = {
      {kHintsBar, 1.0f, "SetOptionText(string \"On\", number 1)"},
      // Only exactly 1 is on.
      {kHintsBar, 0.5f, "SetOptionText(string \"Off\", number 0.5)"},
      {kMenuMusic, 0.5f, "SetOptionText(string \"50\", number 0.5)"},
      {kChannel, 1.0f, "SetOptionText(string \"Friends\", number 1)"},
      {kChannel, 2.0f, "SetOptionText(string \"Top players\", number 2)"},
      {kChannel, 0.0f, "SetOptionText(string \"Anyone\", number 0)"},
      {kLanguage, 2.0f, "SetOptionIndex(int 2)"},
  };
  for (const auto& c : cases) {
    SetValue(c.id, c.value);
    // The id is the second argument here and in OPTION_CHANGED, but the first in SLIDER_CHANGE and
    // BUTTON_PRESS.
    EXPECT_EQ(Answer("BUTTON_FOCUS", {Value(0), Value(c.id), Value(0u)}), std::vector<std::string>{c.shown})
        << c.shown;
  }
  // A plain item has no value to show, so focusing it sends the movie nothing.
  EXPECT_TRUE(Answer("BUTTON_FOCUS", {Value(0), Value(kCredits), Value(0u)}).empty());
}

TEST_F(OptionsInterfaceTest, ChangesGoToThePageAndAnUnknownOneChangesNothing) {
  // The language starts at 1, and the step of 1 is applied before the answer is built, hence index
  // 2.
  EXPECT_EQ(Answer("OPTION_CHANGED", {Value(0), Value(kLanguage), Value(0u), Value(1)}),
            std::vector<std::string>{"SetOptionIndex(int 2)"});
  EXPECT_EQ(m_page.calls, std::vector<std::string>{"change " + std::to_string(kLanguage) + " 1"});

  EXPECT_TRUE(Answer("OPTION_CHANGED", {Value(0), Value(0x12345u), Value(0u), Value(1)}).empty());

  // A slider takes the value, and its item hears the value.
  EXPECT_EQ(Answer("SLIDER_CHANGE", {Value(kMenuMusic), Value(0u), Value(0.25)}),
            std::vector<std::string>{"SetOptionText(string \"25\", number 0.25)"});
  EXPECT_EQ(m_page.calls, std::vector<std::string>{"activate " + std::to_string(kMenuMusic) + " 0.250000"});
  // A slider no item has is dropped.
  EXPECT_TRUE(Answer("SLIDER_CHANGE", {Value(kMenuMusic), Value(3u), Value(0.75)}).empty());
  EXPECT_TRUE(m_page.calls.empty());
  // Still the 0.25 accepted earlier; the dropped 0.75 did not reach the item with the same id.
  EXPECT_FLOAT_EQ(m_page.FindItem(kMenuMusic, 0, true)->value, 0.25f);

  Answer("BUTTON_PRESS", {Value(kCredits), Value(0u)});
  EXPECT_EQ(m_page.calls, std::vector<std::string>{"activate " + std::to_string(kCredits) + " 0.000000"});
}

}  // namespace
