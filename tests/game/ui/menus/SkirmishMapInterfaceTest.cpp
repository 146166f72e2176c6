/*
 * Tests the map settings screen and the showMapPreview helper. A fake page supplies the settings
 * and a busy flag and writes down each operation asked of it, while a recording movie keeps what
 * the screen sends. Movie events such as spinner steps, slot choices and buttons are fired by name
 * and followed to the page; changes to the page's state are followed back to the movie's
 * availability flags and wait popup. The preview test needs no page and works on the movie's
 * display nodes.
 */
#include "game/ui/menus/SkirmishMapInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ScaleformSystem.h"
#include "game/ui/DialogManager.h"
#include "game/ui/InterfaceLayerManager.h"
#include "game/ui/MenuPage.h"
#include "game/ui/menus/SkirmishMapTarget.h"
#include "game/match/ConsoleRegistration.h"
#include "platform/script/Sim.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/RecordingMovie.h"

namespace {

using uikit::Value;

// A map page that holds settings and records the operations asked of it.
class MapPage : public MenuPage_c, public SkirmishMapTarget_c {
 public:
  // With no random flag set, the game mode stored in the settings is the one that counts, which
  // the availability test depends on.
  MapPage() : MenuPage_c(nullptr) { settings.randomFlags = 0; }
  void OnEnter() override {}
  void OnLeave() override {}
  MatchSettings& GetSettings() override { return settings; }
  std::int32_t GetMapPreset() const override { return 3; }
  bool IsBusy() const override { return busy; }
  // Records the step and leaves the settings as they are, so a changed flag on the screen comes
  // from what the test wrote.
  void StepOption(int option, std::int32_t step) override {
    calls.push_back("option " + std::to_string(option) + " " + std::to_string(step));
  }
  void StepMapPreset(std::int32_t step) override { calls.push_back("preset " + std::to_string(step)); }
  void NewSeed() override { calls.push_back("seed"); }
  void LoadMapSlot(int slot) override { calls.push_back("load " + std::to_string(slot)); }
  void SaveMapSlot(int slot, const std::string& name) override {
    calls.push_back("save " + std::to_string(slot) + " " + name);
  }
  void Accept() override { calls.push_back("accept"); }

  MatchSettings settings;
  bool busy = false;
  std::vector<std::string> calls;
};

class SkirmishMapInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Con::registerGameMatchEntries();
    Sim::init();
    uikit::RecordingMovie::RegisterAt(m_registry, SkirmishMapInterface::kMoviePath,
                                      [this](uikit::RecordingMovie& movie) { m_movie = &movie; });
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    m_dialogs = DialogManager_c::Create();
    m_handle = m_ui->CreateInterface(SkirmishMapInterface::kInterfaceName, &m_screen);
    ASSERT_TRUE(m_screen->Load(nullptr));
  }
  // Releases the screen first, while the UI system and dialogs it was created with still exist;
  // Sim goes last because SetUp started it before the screen.
  void TearDown() override {
    m_ui->ReleaseHandle(m_handle);
    delete m_dialogs;
    destroyInterfaceLayerManager();
    delete m_ui;
    Sim::shutdown();
  }
  // Keeps the bare function name: in "invoke root.setTitle(" the parenthesis is at 20, and 20
  // minus 12 leaves the 8 letters of "setTitle".
  std::vector<std::string> Invoked() const {
    std::vector<std::string> lines;
    for (const std::string& entry : m_movie->LogLines())
      if (entry.rfind("invoke root.", 0) == 0) lines.push_back(entry.substr(12, entry.find('(') - 12));
    return lines;
  }
  // The availability the last "SetAvailableSpinners" sent.
  std::string Available() const {
    std::string flags;
    for (const auto& entry : m_movie->GetLog()) {
      if (entry.name != "SetAvailableSpinners" || entry.args.empty()) continue;
      // Starting over at each matching call leaves the flags of the last one, one character per
      // spinner.
      flags.clear();
      for (unsigned i = 0; i < entry.args[0].GetArraySize(); ++i) {
        Value flag;
        entry.args[0].GetElement(i, flag);
        flags += flag.GetBool() ? "1" : "0";
      }
    }
    return flags;
  }

  uikit::MovieRegistry m_registry;
  uikit::RecordingMovie* m_movie = nullptr;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  DialogManager_c* m_dialogs = nullptr;
  SkirmishMapInterface* m_screen = nullptr;
  std::uint32_t m_handle = 0;
  MapPage m_page;
};

TEST_F(SkirmishMapInterfaceTest, TheShowSendsValuesStringsAndTheWaitPopupAndTheSizeIsFixedByTheMode) {
  m_page.settings.options.gameMode = MatchSettings::kHostage;
  m_page.busy = true;
  m_screen->BindPage(0xDF1B5CE4u, &m_page);
  EXPECT_EQ(Invoked(), (std::vector<std::string>{"updateValues", "SetAvailableSpinners", "setTitle",
                                                 "setButtonStrings", "setTextEntryStrings", "SetupWaitPopup",
                                                 "ShowWaitPopUp"}));
  // Hostage fixes the map size, so the first two spinners are off and the other six stay on.
  EXPECT_EQ(Available(), "00111111");
  m_page.busy = false;
  m_page.settings.options.gameMode = MatchSettings::kDisputed;
  m_movie->ClearLog();
  // A refresh reacts to the end of the busy state and sends nothing else, though the mode has
  // changed as well.
  m_screen->RefreshPage();
  EXPECT_EQ(Invoked(), std::vector<std::string>{"HideWaitPopUp"});
  // The step makes the screen send its values again. The page ignores the step itself, so the two
  // flags turn on because of the mode set above.
  m_movie->Fire("spinnerStep_0HF_Eb", {Value(1), Value(1)});
  EXPECT_EQ(Available(), "11111111");
}

TEST_F(SkirmishMapInterfaceTest, SpinnersSlotsAndTheNameEntryReachThePage) {
  m_screen->BindPage(0xDF1B5CE4u, &m_page);
  m_movie->Fire("spinnerStep_0HF_Eb", {Value(0), Value(1)});
  // The size of a step is dropped and its sign kept: -3 reaches the page as -1.
  m_movie->Fire("spinnerStep_0HF_Eb", {Value(7), Value(-3)});
  // Index -1 is no option but the map preset, so it goes to StepMapPreset.
  m_movie->Fire("spinnerStep_0HF_Eb", {Value(-1), Value(-1)});
  m_movie->Fire("spinnerStep_0HF_Eb", {Value(8), Value(1)});  // no such option
  m_movie->Fire("slotChosen_081vOd", {Value(1), Value(4)});    // not a choice
  // Loads slot 4 and also remembers it; the save further down names no slot and uses this one.
  m_movie->Fire("slotChosen_081vOd", {Value(0), Value(4)});
  m_movie->Fire("OPTION_SELECT", {Value(1)});
  // Saving takes several events: this button, the name being entered and the text entry being
  // closed. Together they must give a single "save 4 Wide halls".
  m_movie->Fire("OPTION_SELECT", {Value(5)});
  m_screen->OnNameEntered(false, "Wide halls", 0);
  m_movie->Fire("textEntry_01mTQG", {Value(0)});
  m_movie->Fire("OPTION_SELECT", {Value(0)});
  EXPECT_EQ(m_page.calls, (std::vector<std::string>{"option 0 1", "option 7 -1", "preset -1", "load 4", "seed",
                                                    "save 4 Wide halls", "accept"}));
  EXPECT_EQ(m_screen->GetChosenSlot(), 4);
  // Without a page nothing reaches one.
  m_screen->ClearPage();
  m_movie->Fire("OPTION_SELECT", {Value(0)});
  // Seven calls were recorded before the page was cleared, and the count must not grow.
  EXPECT_EQ(m_page.calls.size(), 7u);
}

TEST_F(SkirmishMapInterfaceTest, ThePreviewFillsThePlaceholderAt480By272AndAnEmptyImageChangesNothing) {
  // The preview goes into a clip of this name, which the test has to add to the movie's root
  // itself.
  m_movie->GetRoot().AddChild(uikit::DisplayNode::MakeContainer("placeholderMap"));
  uikit::DisplayNode* clip = m_movie->GetRoot().FindChild("placeholderMap");
  // A zero width or height counts as an empty image; each is tried alone, and neither may add a
  // child.
  showMapPreview(m_movie, "MapPreview2", 0, 272);
  showMapPreview(m_movie, "MapPreview2", 960, 0);
  EXPECT_TRUE(clip->GetChildren().empty());
  showMapPreview(m_movie, "MapPreview2", 960, 544);
  // The same preview again must not stack a second image, hence the single child expected next.
  showMapPreview(m_movie, "MapPreview2", 960, 544);
  ASSERT_EQ(clip->GetChildren().size(), 1u);
  const uikit::DisplayNode& image = *clip->GetChildren()[0];
  EXPECT_EQ(image.image, "MapPreview2");
  // Size times scale is the size on screen, so the check holds however the two are split. For a
  // 960 by 544 image kept at its own size, both scales are 0.5.
  EXPECT_FLOAT_EQ(image.width * image.matrix.a, 480.0f);
  EXPECT_FLOAT_EQ(image.height * image.matrix.d, 272.0f);
  // There is nothing to draw on, and the call just has to return.
  showMapPreview(nullptr, "MapPreview2", 960, 544);
}

}  // namespace
