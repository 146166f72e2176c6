// Our front-end movies behind the real screens: the methods the screens
// invoke are there, and the player's clicks and keys reach the pages.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/string/NameHash.h"
#include "engine/input/DXInputSystem.h"
#include "engine/input/InputInterfaceSystem.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/input/InputController.h"
#include "game/ui/MenuPage.h"
#include "engine/core/memory/Ref.h"
#include "game/ui/InterfaceLayerManager.h"
#include "game/ui/menus/BasicTextInterface.h"
#include "game/ui/menus/QVLConfirmDialogInterface.h"
#include "game/ui/menus/ListMenuInterface.h"
#include "game/ui/menus/LoadSaveInterface.h"
#include "game/ui/menus/MPEulaInterface.h"
#include "game/ui/menus/MPEulaScreen.h"
#include "game/ui/menus/SkirmishSettingsInterface.h"
#include "game/ui/menus/SkirmishSettingsTarget.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/ScreenMovies.h"
#include "platform/input/NullInput.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/Widget.h"

namespace {

using uikit::Event;
using uikit::Value;

// A page that logs activations as text in the order they arrive and counts the back requests, so a
// test can compare a whole run of input at once.
class RecordingPage : public MenuPage_c {
 public:
  RecordingPage() : MenuPage_c(nullptr) {}
  void OnEnter() override {}
  void OnLeave() override {}
  void OnBack() override { ++backs; }
  // The item's instance comes back as the activation's value: LOAD added with 4 is logged as "LOAD
  // 4". The callback keeps the name's pointer, not a copy of the text, so the name must outlive
  // the page; string literals do.
  void Add(const char* name, std::int32_t instance, const char* label) {
    AddItem(qvl::hashString(name), instance, label, [this, name](std::uint32_t, double value) {
      activated.push_back(std::string(name) + " " + std::to_string(static_cast<int>(value)));
    });
  }
  std::vector<std::string> activated;
  int backs = 0;
};

// Holds the movie registry, the interface system built on it and the handles of the screens a test
// makes. The registry is filled before the kit is created from it.
class FrontEndMoviesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerScreenMovies(m_registry);
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
  }
  void TearDown() override {
    // The terms prompt is opened through its own singleton and has no handle in the list, so it is
    // closed here. Find gives null when no prompt is open.
    if (MPEulaInterface_c* prompt = MPEulaInterface_c::Find()) prompt->Close(false);
    // The screens are released before the system that created them is deleted.
    for (std::uint32_t handle : m_handles) m_ui->ReleaseHandle(handle);
    destroyInterfaceLayerManager();
    delete m_ui;
  }
  // Creates the interface by its registered name, loads it and runs one update before the test
  // gets it. The handle is kept for TearDown, so the test does not release the screen itself.
  template <typename T>
  T* Make(const char* name) {
    T* screen = nullptr;
    m_handles.push_back(m_ui->CreateInterface(name, &screen));
    // An ASSERT cannot be used in a function that returns a value, so a failed load is only
    // reported and the test goes on.
    EXPECT_TRUE(screen->Load(nullptr)) << name;
    m_ui->Update(0.016f);
    return screen;
  }
  // Finds the node by its path and takes the middle of its own rectangle through the world matrix.
  // The result is in the coordinates of the movie's mouse events, wherever the parent panels
  // stand.
  static uikit::Point CentreOf(uikit::Movie& movie, const std::string& path) {
    Value value;
    EXPECT_TRUE(movie.GetVariable(path, value)) << path;
    // The cast gives null for an empty value as well as for an object of another kind; both are
    // reported, and the point falls back to the origin.
    auto* node = dynamic_cast<uikit::DisplayNode*>(value.GetObject().get());
    if (!node) {
      ADD_FAILURE() << path << " is no display node";
      return {};
    }
    return node->WorldMatrix().Apply({node->width / 2, node->height / 2});
  }
  // The pointer is moved to the node first, then pressed and released at the same point.
  static void Click(uikit::Movie& movie, const std::string& path) {
    const uikit::Point at = CentreOf(movie, path);
    movie.HandleEvent(Event::Mouse(Event::kMouseMove, at.x, at.y));
    movie.HandleEvent(Event::Mouse(Event::kMouseDown, at.x, at.y));
    movie.HandleEvent(Event::Mouse(Event::kMouseUp, at.x, at.y));
  }
  // Sends the press and the release together, with no update of the movie between them.
  static void Key(uikit::Movie& movie, std::uint32_t code) {
    movie.HandleEvent(Event::Key(Event::kKeyDown, code));
    movie.HandleEvent(Event::Key(Event::kKeyUp, code));
  }

  uikit::MovieRegistry m_registry;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  std::vector<std::uint32_t> m_handles;
};

TEST_F(FrontEndMoviesTest, TheListMenusRowsKeysAndBackButtonReachThePage) {
  auto* menu = Make<ListMenuInterface>(ListMenuInterface::kInterfaceName);
  RecordingPage page;
  page.Add("CAMPAIGN", 0, "Campaign");
  page.Add("LOAD", 4, "Load");
  menu->BindPage(0x12345678u, &page);
  uikit::Movie& movie = *menu->GetMovie();
  Click(movie, "root.panel.rows.row1");
  Key(movie, 1003);  // up from the row clicked
  // Activates the focused row. The click activated LOAD and left the focus there, and the key
  // before this one moved it up to CAMPAIGN, which explains the order expected below.
  Key(movie, 1001);
  Click(movie, "root.panel.back");
  // The back key counts like the back button, which makes two back requests.
  Key(movie, 1002);
  EXPECT_EQ(page.activated, (std::vector<std::string>{"LOAD 4", "CAMPAIGN 0"}));
  EXPECT_EQ(page.backs, 2);

  // The main menu has no back button.
  menu->BindPage(0x5040BCD7u, &page);
  // The page is the same and only the id given to BindPage has changed, yet the key must now leave
  // the count at 2.
  Key(movie, 1002);
  EXPECT_EQ(page.backs, 2);
}

// The mouse's left button reaches a screen twice over, as the mouse's own
// event and as the contact of the touchpad the input system makes from it.
TEST_F(FrontEndMoviesTest, AClickOnAListMenuRowThroughTheInputSystemsActivatesItOnce) {
  auto* source = new input::NullInput();
  std::unique_ptr<qvl::DXInputSystem_c> input(qvl::DXInputSystem_c::Create(source));
  std::unique_ptr<qvl::InputInterfaceSystem_c> events(qvl::InputInterfaceSystem_c::Create());
  auto* menu = Make<ListMenuInterface>(ListMenuInterface::kInterfaceName);
  // Directs the input events to this screen's group.
  events->activeLevel = menu->GetInput().GetInputGroup();
  menu->OnActivated();
  RecordingPage page;
  page.Add("CAMPAIGN", 0, "Campaign");
  page.Add("LOAD", 4, "Load");
  menu->BindPage(0x12345678u, &page);
  uikit::Movie& movie = *menu->GetMovie();
  // The row's centre is used as a cursor position below, which only works while one stage unit is
  // one pixel.
  ASSERT_EQ(movie.GetStageWidth(), static_cast<float>(movie.GetViewport().width));
  const uikit::Point row = CentreOf(movie, "root.panel.rows.row1");
  // Two frames without the button, three with it held and three after its release. The held frames
  // must count as one press.
  for (bool down : {false, false, true, true, true, false, false, false}) {
    source->SetCursor(static_cast<int>(std::lround(row.x)), static_cast<int>(std::lround(row.y)));
    source->SetMouseButtons(down, false, false);
    // The order matters: the devices are read, their events are passed on, and then the interfaces
    // run, so a change reaches the screen within the same frame.
    input->Update(0.016f);
    events->Update(0.016f);
    m_ui->Update(0.016f);
  }
  EXPECT_EQ(page.activated, (std::vector<std::string>{"LOAD 4"}));
}

// A skirmish settings page that notes the steps asked of it.
class StepPage : public RecordingPage, public SkirmishSettingsTarget_c {
 public:
  // Both getters return the same object, so the current settings and those on entry never differ
  // here.
  MatchSettings& GetSettings() override { return settings; }
  MatchSettings& GetEntrySettings() override { return settings; }
  bool IsArena() const override { return false; }
  void StepTheme(std::int32_t step) override { Note("theme", step); }
  void StepAIDifficulty(std::int32_t step) override { Note("difficulty", step); }
  void StepAIStyle(std::int32_t step) override { Note("style", step); }
  void StepBaseSpawning(std::int32_t step) override { Note("spawning", step); }
  void StepVisibility(std::int32_t step) override { Note("visibility", step); }
  void StepCycles(std::int32_t step) override { Note("cycles", step); }
  // Accepting has no step, so it is noted with 0.
  void Accept() override { Note("accept", 0); }
  void Note(const char* what, std::int32_t step) {
    activated.push_back(std::string(what) + " " + std::to_string(step));
  }
  MatchSettings settings;
};

TEST_F(FrontEndMoviesTest, TheSkirmishSettingsRowsStepTheirSettingAndConfirmAccepts) {
  auto* screen = Make<SkirmishSettingsInterface>(SkirmishSettingsInterface::kInterfaceName);
  StepPage page;
  screen->BindPage(0x892ADDDBu, &page);
  uikit::Movie& movie = *screen->GetMovie();
  // The right arrow of the theme row, then left on the row the click focused.
  const uikit::Point row = CentreOf(movie, "root.panel.rows.MODIFY_THEME");
  // The row is taken to be 600 wide, so this is 290 to the right of its centre, 10 inside the edge
  // where the arrow is.
  const float rightArrow = row.x + 600 / 2 - 10;
  movie.HandleEvent(Event::Mouse(Event::kMouseDown, rightArrow, row.y));
  movie.HandleEvent(Event::Mouse(Event::kMouseUp, rightArrow, row.y));
  Key(movie, 1005);  // left
  Key(movie, 1004);  // down to the next row
  // The key before moved the focus to the difficulty row, so this step is noted there and not
  // under the theme.
  Key(movie, 1006);  // right
  Click(movie, "root.panel.confirm");
  EXPECT_EQ(page.activated,
            (std::vector<std::string>{"theme 1", "theme -1", "difficulty 1", "accept 0"}));
}

TEST_F(FrontEndMoviesTest, TheConfirmDialogsButtonsAndBackKeyAnswerTheBox) {
  auto* dialog = Make<QVLConfirmDialogInterface_c>("QVLConfirmDialogInterface_c");
  uikit::Movie& movie = *dialog->GetMovie();
  int owner = 0;
  // Ties the callbacks to an owner that lives as long as the test.
  qvl::RefList_c owners(&owner);
  std::vector<std::string> answers;
  // Opens the box and runs ten updates, half a second in all, so that it is ready for input.
  const auto ask = [&] {
    MessageBoxRequest request;
    request.buttonCount = 2;
    request.captions[0].literal = "Yes";
    request.captions[1].literal = "No";
    request.buttonResults[0] = 11;
    request.buttonResults[1] = 22;
    // The default is the second button, so an answer of 22 without a click shows that the default
    // had the focus.
    request.defaultResult = 22;
    // A cancelled box is logged as a word and not by its result, which keeps it apart from the
    // default's 22.
    dialog->StartBox(request, new MessageBoxCallback(owners, [&](bool cancelled, std::int32_t result) {
                       answers.push_back(cancelled ? "cancel" : std::to_string(result));
                     }));
    for (int frame = 0; frame < 10; ++frame) m_ui->Update(0.05f);
  };
  ask();
  Click(movie, "root.box.button0");
  // Half a second for the box to finish before it is opened again.
  for (int frame = 0; frame < 10; ++frame) m_ui->Update(0.05f);
  ask();
  Key(movie, 1001);  // the default button has the focus
  for (int frame = 0; frame < 10; ++frame) m_ui->Update(0.05f);
  ask();
  Key(movie, 1002);
  for (int frame = 0; frame < 10; ++frame) m_ui->Update(0.05f);
  EXPECT_EQ(answers, (std::vector<std::string>{"11", "22", "cancel"}));
  EXPECT_FALSE(dialog->IsVisible());
  // The callbacks refer to the local list of answers, so the owner's references are cleared while
  // that list still exists.
  owners.Clear();
}

// In a match the box opens on the commit key's press. That key's release
// reaches the box as an action and clears the focus, and Return still
// answers with the default button.
TEST_F(FrontEndMoviesTest, ReturnAnswersTheConfirmDialogWithItsDefaultAfterAReleaseClearedTheFocus) {
  auto* source = new input::NullInput();
  std::unique_ptr<qvl::DXInputSystem_c> input(qvl::DXInputSystem_c::Create(source));
  std::unique_ptr<qvl::InputInterfaceSystem_c> events(qvl::InputInterfaceSystem_c::Create());
  // The fixture knows nothing of the input controller, so this test creates it and destroys it at
  // its end.
  InputController_c::Create()->Init();
  auto* dialog = Make<QVLConfirmDialogInterface_c>("QVLConfirmDialogInterface_c");
  events->activeLevel = dialog->GetInput().GetInputGroup();
  uikit::Movie& movie = *dialog->GetMovie();
  int owner = 0;
  qvl::RefList_c owners(&owner);
  std::vector<std::int32_t> answers;
  MessageBoxRequest request;
  request.buttonCount = 2;
  request.captions[0].literal = "Commit";
  request.captions[1].literal = "Cancel";
  request.buttonResults[0] = 11;
  request.buttonResults[1] = 22;
  request.defaultResult = 11;
  // One frame of the whole chain from device to screen. The interfaces get a longer step than the
  // input, so ten frames give the box half a second to open or close.
  const auto frame = [&] {
    input->Update(0.016f);
    events->Update(0.016f);
    m_ui->Update(0.05f);
  };
  // A cancel is logged as -1, a value neither button returns.
  dialog->StartBox(request, new MessageBoxCallback(owners, [&](bool cancelled, std::int32_t result) {
                     answers.push_back(cancelled ? -1 : result);
                   }));
  for (int i = 0; i < 10; ++i) frame();
  // The box must have a focus first, or finding none after the click would prove nothing.
  ASSERT_NE(movie.GetFocus(), nullptr);
  // A click beside the buttons: the pointer's release clears the focus.
  source->SetCursor(2, 2);
  source->SetMouseButtons(true, false, false);
  frame();
  source->SetMouseButtons(false, false, false);
  frame();
  EXPECT_EQ(movie.GetFocus(), nullptr) << "the release cleared the focus";
  // The key is held for one frame and then released. Both changes pass through the input systems,
  // and the single answer expected below shows that they count once.
  source->SetKey(28, true);  // Return
  frame();
  source->SetKey(28, false);
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(answers, std::vector<std::int32_t>{11});
  EXPECT_FALSE(dialog->IsVisible());
  owners.Clear();
  InputController_c::Destroy();
}

TEST_F(FrontEndMoviesTest, TheBasicTextListsPasswordIsMaskedAndSubmittedWhole) {
  auto* screen = Make<BasicTextInterface>(BasicTextInterface::kInterfaceName);
  RecordingPage page;
  page.Add("password", 0, "Password");
  page.Add("LOGIN", 0, "Log in");
  qvl::String_c typed;
  // The page hands the submitted text over through this string.
  page.SetTextTarget(&typed);
  screen->BindPage(0x1234, &page);
  uikit::Movie& movie = *screen->GetMovie();
  Click(movie, "root.panel.rows.field0");
  // The keys are sent by their codes without Shift, so A and B arrive as small letters and the
  // text is "ab1".
  for (std::uint32_t key : {'A', 'B', '1'}) Key(movie, key);
  Value label;
  // The field's label shows one star for each character typed, while the text itself stays
  // unmasked for the page.
  ASSERT_TRUE(movie.GetVariable("root.panel.rows.field0.label", label));
  EXPECT_EQ(dynamic_cast<uikit::DisplayNode*>(label.GetObject().get())->text, "***");
  // Submitting writes the text to the target and also activates the password item, which is the
  // first entry expected below.
  Key(movie, 1001);
  EXPECT_STREQ(typed.Data(), "ab1");
  // The number in the path is the item's place in the whole list, so the only button is button1,
  // after field0.
  Click(movie, "root.panel.rows.button1");
  EXPECT_EQ(page.activated, (std::vector<std::string>{"password 0", "LOGIN 0"}));
}

// Writes the answer to an integer of the test. The listener itself is handed over to the prompt,
// so the test keeps no object it could ask later.
struct Answer : EulaListener_c {
  explicit Answer(int* into) : into(into) {}
  void OnEulaAnswered(bool accepted) override { *into = accepted ? 1 : 0; }
  int* into;
};

TEST_F(FrontEndMoviesTest, TheTermsAreAnsweredWithTheirButtonsAfterTheFades) {
  for (const char* button : {"root.panel.accept", "root.panel.decline"}) {
    // -1 stands for no answer yet; the listener writes 1 or 0.
    int answer = -1;
    MPEulaInterface_c::GetInstance()->Open(std::make_unique<Answer>(&answer));
    MPEulaScreen_c* screen = MPEulaInterface_c::Find()->GetScreen();
    ASSERT_NE(screen, nullptr);
    // 20 updates of 0.05 are one second, enough for the fade in. The screen must take input by
    // then, or the click would be lost.
    for (int frame = 0; frame < 20; ++frame) m_ui->Update(0.05f);
    EXPECT_TRUE(screen->AcceptsInput());
    Click(*screen->GetMovie(), button);
    // Stops at the first answer. If none comes within a second, the value stays -1 and fails the
    // check for either button.
    for (int frame = 0; frame < 20 && answer < 0; ++frame) m_ui->Update(0.05f);
    EXPECT_EQ(answer, std::string(button) == "root.panel.accept" ? 1 : 0) << button;
    // Gives the prompt one more update after its answer before the next round opens it again.
    m_ui->Update(0.05f);
  }
}

TEST_F(FrontEndMoviesTest, EveryMethodTheSmallScreensInvokeIsInTheirMovies) {
  auto* spinner = Make<LoadSaveInterface_c>("LoadSaveInterface_c");
  EXPECT_NE(spinner->GetMovie(), nullptr);
  // No listener is needed, as nothing is answered here; TearDown closes the prompt.
  MPEulaInterface_c::GetInstance()->Open(nullptr);
  uikit::Movie* terms = MPEulaInterface_c::Find()->GetScreen()->GetMovie();
  ASSERT_NE(terms, nullptr);
  for (const char* method : {"setEULABodyText", "setAcceptCB", "setDeclineCB", "SetEULAStrings",
                             "PlayInterfaceIntro", "PlayInterfaceOutro"})
    EXPECT_TRUE(terms->Invoke(std::string("root.") + method, nullptr, 0)) << method;
}

}  // namespace

// The paged list screens (lobby, leaderboards, replay list) page by their
// first and last shown rows only.
TEST(PagedListRequest, DownOnTheLastShownRowAndUpOnTheFirstPageTheList) {
  uikit::Widget first("first", 1, 1, ""), middle("middle", 1, 1, ""), last("last", 1, 1, "");
  using uikit::NavKey;
  // One key press on a list: the key, the focused row, the last row shown, the list's position and
  // length, and the first row to ask for. An expected -1 means that no page is requested.
  struct Case {
    NavKey key;
    const uikit::Widget* focus;
    const uikit::Widget* lastShown;
    int firstRow, total, expected;
  } cases[] = {
      {NavKey::kDown, &last, &last, 0, 20, 8},     // the next page
      {NavKey::kDown, &last, &last, 8, 16, -1},    // no rows follow
      {NavKey::kDown, &middle, &last, 0, 20, -1},  // not on the last row
      {NavKey::kDown, &last, nullptr, 0, 20, -1},  // nothing shown
      {NavKey::kUp, &first, &last, 8, 20, 0},      // the page before
      {NavKey::kUp, &first, &last, 3, 20, 0},      // never before the start
      {NavKey::kUp, &first, &last, 0, 20, -1},     // already at the start
      {NavKey::kLeft, &last, &last, 0, 20, -1},    // not a paging key
  };
  // Each page has 8 rows. Down from row 0 of 20 asks for row 8, but from row 8 of 16 the next page
  // would start at 16, past the last row. Up from row 3 would give -5 and is held at 0.
  for (const Case& c : cases)
    EXPECT_EQ(pagedListRequest(c.key, c.focus, &first, c.lastShown, c.firstRow, 8, c.total),
              c.expected)
        << "first row " << c.firstRow << " of " << c.total;
}
