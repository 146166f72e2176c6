/*
 * Runs the front-end screen renderer on stub screens whose movies are only recorded, and checks
 * which screen a page hash brings up, when it is bound, filled and shown, and when it is dropped.
 * The fixture registers the stub factories before it makes the renderer, and each test then feeds
 * the renderer one ShowPage call per frame, since transitions advance inside that call. The stubs
 * append their callbacks to the shared g_calls log, which the tests compare with names built from
 * screen hashes. The remaining checks read the renderer's cache, history and transition state.
 */
#include "game/ui/FrontEndScreenRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/string/NameHash.h"
#include "game/ui/InterfaceLayerManager.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/RecordingMovie.h"

namespace {

using Renderer = FrontEndScreenRenderer_c;

// Shared by the stub screens of a test and emptied in SetUp, so that counts and exact comparisons
// do not see an earlier test's calls.
std::vector<std::string> g_calls;

class TestScreen_c : public HJMenuInterface {
 public:
  void SetPageItems(const std::vector<std::unique_ptr<FrontEndPageItem>>&) override {
    g_calls.push_back(Name() + " items");
  }
  void OnPageAssigned(std::uint32_t, FrontEndPage_c*) override { g_calls.push_back(Name() + " bound"); }
  void OnActivated() override { g_calls.push_back(Name() + " shown"); }
  void OnActivatedAfterTransition() override { g_calls.push_back(Name() + " shown after"); }
  void PlayInterfaceIntro() override { g_calls.push_back(Name() + " intro"); }
  bool HidesOnLeave(std::uint32_t) const override { return fades; }
  // The last three digits of the handle, so 123456789 gives "789". The tests build the same text
  // from hashString(name) % 1000, which matches because a screen's handle is the hash of its name.
  std::string Name() const { return std::to_string(GetHandle() % 1000); }
  bool fades = false;

 protected:
  const char* GetMoviePath() const override { return "QVLInterfaces/Test/Menu.gfx"; }
};

class TestPage : public FrontEndPage_c {
 public:
  TestPage() : FrontEndPage_c(nullptr) { AddTextItem(1, 0, "STR_ROW"); }
  void OnEnter() override {}
  void OnLeave() override {}
};

// Page hashes as ShowPage takes them; the quoted names are the screens the tests expect for them.
constexpr std::uint32_t kListPage = 0x5040BCD7u;     // "ListMenuInterface"
constexpr std::uint32_t kHubPage = 0x57E180F8u;      // "HubInterface"
constexpr std::uint32_t kOptionsPage = 0xCC909E30u;  // "OptionsInterface"
constexpr std::uint32_t kPausePage = 0x3925BF61u;    // "InGamePause"
constexpr std::uint32_t kInSimulationPage = 0xBD18F608u;
constexpr std::uint32_t kEulaPage = 0xFE05D5B3u;
// Key 0 is what ScreenKeyOf gives for a page outside the table, so it needs a factory too. The
// results key 0xC24A7C46 is left out on purpose: the last test needs a key without one.
const std::uint32_t kTestKeys[] = {Renderer::kBackgroundKey, qvl::hashString("ListMenuInterface"),
                                   qvl::hashString("HubInterface"),
                                   qvl::hashString("OptionsInterface"),
                                   qvl::hashString("InGamePause"), 0};

class FrontEndScreenRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    // The path must equal the one TestScreen_c::GetMoviePath returns, or the stubs would find no
    // movie.
    uikit::RecordingMovie::RegisterAt(m_registry, "QVLInterfaces/Test/Menu.gfx");
    m_system = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    // Factories are registered on the class, not on a renderer, so they outlive m_renderer and
    // TearDown has to take them out again.
    for (std::uint32_t key : kTestKeys) Renderer::RegisterScreen(key, Renderer::Factory<TestScreen_c>());
    m_renderer = std::make_unique<Renderer>();
  }
  void TearDown() override {
    // The renderer goes first, while the layer manager and the UI system it works with still
    // exist.
    m_renderer.reset();
    for (std::uint32_t key : kTestKeys) Renderer::UnregisterScreen(key);
    destroyInterfaceLayerManager();
    delete m_system;
  }
  // Shows a new page object of the hash, and one more frame of it.
  void Show(std::uint32_t pageHash) {
    // The pages stay in m_pages, so back() is the page shown last and a test can change it and
    // show it again.
    m_pages.push_back(std::make_unique<TestPage>());
    m_renderer->ShowPage(pageHash, m_pages.back().get());
    m_renderer->ShowPage(pageHash, m_pages.back().get());
    m_system->Update(0.016f);
  }
  std::uint32_t Cached(const char* name) const {
    return m_renderer->GetCachedScreen(qvl::hashString(name));
  }

  uikit::MovieRegistry m_registry;
  qvl::ScaleformSystem_c* m_system = nullptr;
  std::unique_ptr<Renderer> m_renderer;
  std::vector<std::unique_ptr<TestPage>> m_pages;
};

TEST_F(FrontEndScreenRendererTest, APageIsBoundOnceAndRebuiltWhenDirty) {
  Show(kListPage);
  const std::uint32_t list = qvl::hashString("ListMenuInterface");
  EXPECT_EQ(m_renderer->GetCurrentScreen(), list);
  // Show called ShowPage twice with the same page, yet only the first call binds it.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), std::to_string(list % 1000) + " bound"), 1);
  EXPECT_NE(m_renderer->GetBackgroundScreen(), 0u);
  g_calls.clear();
  m_pages.back()->SetText(3, "changed");
  m_renderer->ShowPage(kListPage, m_pages.back().get());
  // The whole log is compared: a dirty page gets new items but is neither bound nor activated
  // again.
  EXPECT_EQ(g_calls, (std::vector<std::string>{std::to_string(list % 1000) + " items"}));
  EXPECT_FALSE(m_pages.back()->IsDirty());
  // Both are on their layers, the background behind.
  const auto order = getInterfaceLayerManager()->GetDrawOrder();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], m_renderer->GetBackgroundScreen());  // drawn first
}

TEST_F(FrontEndScreenRendererTest, AStepBackUnloadsTheScreenLeftAndALoopForgetsTheHistory) {
  Show(kListPage);
  Show(kHubPage);
  EXPECT_EQ(m_renderer->GetHistory().size(), 2u);  // none, then the list
  Show(kListPage);
  // The list was on top of the history, so showing it counts as a step back: its entry is popped
  // and the hub leaves the cache. The history shrinks from {none, list} to {none}.
  EXPECT_EQ(Cached("HubInterface"), 0u);
  EXPECT_EQ(m_renderer->GetHistory().size(), 1u);
  m_system->Update(0.016f);
  m_renderer->ShowPage(kListPage, m_pages.back().get());  // releases the hub
  EXPECT_EQ(m_system->GetInterface(qvl::hashString("HubInterface"), false), nullptr);

  Show(kHubPage);
  Show(kOptionsPage);
  Show(kListPage);
  // Here the history was {none, list, hub} when the list came up again. The list is not on top, so
  // this is a loop: the history is emptied and the screens passed through stay cached.
  EXPECT_TRUE(m_renderer->GetHistory().empty());
  EXPECT_NE(Cached("HubInterface"), 0u);
  EXPECT_NE(Cached("OptionsInterface"), 0u);
}

TEST_F(FrontEndScreenRendererTest, GroupsUnloadOnlyBetweenNonZeroGroups) {
  Show(kListPage);
  Show(kEulaPage);
  // Going from the list to the EULA page drops neither screen, while going on from there to the
  // simulation drops the EULA screen.
  EXPECT_NE(Cached("ListMenuInterface"), 0u);
  EXPECT_NE(Cached("EULAInterface"), 0u);
  Show(kInSimulationPage);
  EXPECT_EQ(Cached("EULAInterface"), 0u);
  EXPECT_EQ(m_renderer->GetCurrentScreen(), qvl::hashString("InSimulation"));
}

TEST_F(FrontEndScreenRendererTest, LeavingTheSimulationWaitsForItsFinishedOutro) {
  Show(kInSimulationPage);
  TestPage pause;
  m_renderer->ShowPage(kPausePage, &pause);
  EXPECT_EQ(m_renderer->GetTransitionState(), 7);
  // Each ShowPage call moves the transition one state on, 7, 8, 9 and then 0, even without a
  // system update in between.
  for (int state : {8, 9, 0}) {
    m_renderer->ShowPage(kPausePage, &pause);
    EXPECT_EQ(m_renderer->GetTransitionState(), state);
  }
  const std::string name = std::to_string(qvl::hashString("InGamePause") % 1000);
  EXPECT_EQ(m_renderer->GetCurrentScreen(), qvl::hashString("InGamePause"));
  // After a transition the screen gets OnActivatedAfterTransition instead of OnActivated, and its
  // intro comes last.
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), name + " shown after"), g_calls.end());
  EXPECT_EQ(g_calls.back(), name + " intro");
}

TEST_F(FrontEndScreenRendererTest, AFadeWithoutTheGameSceneSwitchesAtOnce) {
  Show(kListPage);
  auto* list = dynamic_cast<TestScreen_c*>(
      m_system->GetInterface(qvl::hashString("ListMenuInterface"), false));
  ASSERT_NE(list, nullptr);
  // From here HidesOnLeave returns true, which sends the next page change through state 1.
  list->fades = true;
  TestPage hub;
  m_renderer->ShowPage(kHubPage, &hub);
  EXPECT_EQ(m_renderer->GetTransitionState(), 1);
  // The old screen is already inactive in state 1; the next call brings in the hub and returns to
  // state 0.
  EXPECT_FALSE(list->IsActive());
  m_renderer->ShowPage(kHubPage, &hub);
  EXPECT_EQ(m_renderer->GetTransitionState(), 0);
  EXPECT_EQ(m_renderer->GetCurrentScreen(), qvl::hashString("HubInterface"));
  EXPECT_EQ(g_calls.back(), std::to_string(qvl::hashString("HubInterface") % 1000) + " shown");
}

TEST_F(FrontEndScreenRendererTest, PagesOutsideTheTableShowOnTheBasicTextScreen) {
  EXPECT_EQ(Renderer::ScreenKeyOf(0x12345678u), 0u);
  EXPECT_STREQ(Renderer::ScreenOf(0).interfaceName, "BasicTextInterface");
  EXPECT_EQ(Renderer::ScreenOf(0).layer, 1026);
  EXPECT_EQ(Renderer::ScreenKeyOf(0x4B35A405u), 0xC24A7C46u);
  EXPECT_STREQ(Renderer::ScreenOf(0xC24A7C46u).interfaceName, "InGameResults");
  Show(0x12345678u);
  EXPECT_EQ(m_renderer->GetCurrentScreen(), qvl::hashString("BasicTextInterface"));
  // A key without a factory shows nothing.
  TestPage results;
  m_renderer->ShowPage(0x4B35A405u, &results);
  // The request for the results page leaves the text screen current instead of clearing it.
  EXPECT_EQ(m_renderer->GetCurrentScreen(), qvl::hashString("BasicTextInterface"));
}

}  // namespace
