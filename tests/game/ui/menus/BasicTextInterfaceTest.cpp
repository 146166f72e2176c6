// The basic text list and the confirm dialog over the recording movie.
#include "game/ui/menus/BasicTextInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/string/NameHash.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/ui/MenuPage.h"
#include "game/ui/menus/QVLConfirmDialogInterface.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/RecordingMovie.h"

namespace {

// A login form as a page: each item's callback adds a word to activated, so a test can read off
// which items ran and in which order. Only the user name callback also names a string for the
// typed text.
class LoginPage : public MenuPage_c {
 public:
  LoginPage() : MenuPage_c(nullptr) {
    AddItem(BasicTextInterface::kUserNameItem, 0, "User name", [this](std::uint32_t, double) {
      activated.push_back("username");
      // The target has to be set from inside the callback: the page gets the item first and the
      // text after it, and gives the target up once the text is in.
      SetTextTarget(&userName);
    });
    AddItem(BasicTextInterface::kPasswordItem, 0, "Password", [this](std::uint32_t, double) {
      activated.push_back("password");  // names no target
    });
    AddItem(qvl::hashString("LOGIN"), 2, "Log in",
            [this](std::uint32_t, double value) { activated.push_back("login " + std::to_string(int(value))); });
    // Slots 1 and 2 of the page end up as elements 0 and 1 of the movie's LabelList, so here the
    // slot number is one more than the index.
    SetText(1, "First line");
    SetText(2, "Second line");
  }
  void OnEnter() override {}
  void OnLeave() override {}
  std::vector<std::string> activated;
  qvl::String_c userName;
};

class BasicTextInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* path : {BasicTextInterface::kMoviePath, QVLConfirmDialogInterface_c::kMoviePath}) {
      // Both paths share one callback, so m_movie is null until a screen makes its movie and then
      // points at the newest one. A test that made two screens would lose sight of the first
      // movie.
      uikit::RecordingMovie::RegisterAt(m_registry, path,
                                        [this](uikit::RecordingMovie& movie) { m_movie = &movie; });
    }
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
  }
  void TearDown() override {
    for (std::uint32_t handle : m_handles) m_ui->ReleaseHandle(handle);
    delete m_ui;
  }
  template <typename T>
  T* Make(const char* name) {
    T* screen = nullptr;
    m_handles.push_back(m_ui->CreateInterface(name, &screen));
    EXPECT_TRUE(screen->Load(nullptr));
    return screen;
  }
  int Invoked(const char* method) const {
    int count = 0;
    for (const auto& entry : m_movie->GetLog()) count += entry.name == method;
    return count;
  }
  // Describe puts the type before the value, as in uint 2, so a comparison with its result also
  // fails when a number arrives with the wrong type.
  static std::string Member(const uikit::Value& object, const char* name) {
    uikit::Value value;
    object.GetMember(name, value);
    return value.Describe();
  }

  uikit::MovieRegistry m_registry;
  uikit::RecordingMovie* m_movie = nullptr;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  std::vector<std::uint32_t> m_handles;
};

TEST_F(BasicTextInterfaceTest, OnlyTheUserNameAndPasswordAreTextFieldsAndTheTextsAreLabels) {
  auto* screen = Make<BasicTextInterface>(BasicTextInterface::kInterfaceName);
  LoginPage page;
  screen->BindPage(0x1234, &page);
  EXPECT_EQ(Invoked("resetHighlight"), 1);
  EXPECT_EQ(Invoked("updateWidgets"), 1);
  EXPECT_EQ(Invoked("ReOrderLabels"), 1);
  uikit::Value widgets, labels;
  ASSERT_TRUE(screen->GetRoot().GetMember("widgets", widgets));
  ASSERT_EQ(widgets.GetArraySize(), 3u);
  const char* types[] = {"uint 1", "uint 1", "uint 0"};
  for (unsigned i = 0; i < 3; ++i) {
    uikit::Value desc;
    widgets.GetElement(i, desc);
    EXPECT_EQ(Member(desc, "widgetType"), types[i]) << i;
  }
  uikit::Value login;
  widgets.GetElement(2, login);
  EXPECT_EQ(Member(login, "text"), "string \"Log in\"");
  EXPECT_EQ(Member(login, "instanceID"), "uint 2");
  ASSERT_TRUE(screen->GetRoot().GetMember("LabelList", labels));
  ASSERT_EQ(labels.GetArraySize(), 2u);
  uikit::Value second;
  labels.GetElement(1, second);
  EXPECT_EQ(second, uikit::Value("Second line"));
  // A page with fewer items shrinks the array.
  page.RemoveItem(qvl::hashString("LOGIN"));
  screen->RefreshPage();
  screen->GetRoot().GetMember("widgets", widgets);
  EXPECT_EQ(widgets.GetArraySize(), 2u);
}

TEST_F(BasicTextInterfaceTest, ATextFieldsTextGoesOnlyToTheStringThePageWaitsFor) {
  auto* screen = Make<BasicTextInterface>(BasicTextInterface::kInterfaceName);
  LoginPage page;
  screen->BindPage(0x1234, &page);
  // No target is set yet when this call arrives. The item's callback runs first and points the
  // page at userName, then ada is written there and the target is cleared, so it serves for one
  // submission.
  m_movie->Fire("SUBMIT_TEXT_FIELD", {uikit::Value(BasicTextInterface::kUserNameItem),
                                      uikit::Value(0u), uikit::Value("ada")});
  EXPECT_STREQ(page.userName.Data(), "ada");
  EXPECT_EQ(page.GetTextTarget(), nullptr);
  // The password callback runs but sets no target, and the one from the user name is gone. Had it
  // stayed, secret would now stand in userName.
  m_movie->Fire("SUBMIT_TEXT_FIELD", {uikit::Value(BasicTextInterface::kPasswordItem),
                                      uikit::Value(0u), uikit::Value("secret")});
  EXPECT_STREQ(page.userName.Data(), "ada");  // no target: written nowhere
  m_movie->Fire("ButtonCB", {uikit::Value(qvl::hashString("LOGIN")), uikit::Value(2u)});
  EXPECT_EQ(page.activated, (std::vector<std::string>{"username", "password", "login 2"}));
}

TEST_F(BasicTextInterfaceTest, TheConfirmDialogTakesGroupZeroInputAndAnOutroWithoutCallbackHides) {
  auto* dialog = Make<QVLConfirmDialogInterface_c>("QVLConfirmDialogInterface_c");
  EXPECT_EQ(dialog->GetInput().GetInputGroup(), 0);
  EXPECT_FALSE(dialog->IsVisible());
  MessageBoxRequest request;
  request.buttonCount = 1;
  request.captions[0].literal = "OK";
  // A button reports its result and not its index: button 0 is given 7, and the movie's press
  // below carries 7.
  request.buttonResults[0] = 7;
  dialog->StartBox(request, nullptr);
  EXPECT_TRUE(dialog->IsVisible());
  EXPECT_TRUE(dialog->AcceptsInput());
  m_movie->Fire("BOX_BUTTON_PRESSED", {uikit::Value(7)});
  // Input stops with the press itself, before the movie reports the end of its outro, so a second
  // press can't be taken in between.
  EXPECT_FALSE(dialog->AcceptsInput());
  m_movie->Fire("OUTRO_DONE");
  EXPECT_FALSE(dialog->IsVisible());
  EXPECT_FALSE(dialog->HasCallback());
}

}  // namespace
