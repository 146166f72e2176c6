/*
 * Takes a headless front end through start-up, the splash and the main menu, and checks where the
 * menu's items lead. A page change is a request first: ActivateItem() leaves a pending page and
 * context, and a later Frame() makes that page current. So the tests read GetPendingPage()
 * straight after a press, and GetCurrentPageHash() once frames have run.
 */
#include "game/frontend/pages/MainPages.h"

#include <atomic>
#include <memory>
#include <thread>

#include "engine/core/thread/JobManager.h"
#include "engine/online/SteamNetworkManager.h"
#include "game/ui/PageContexts.h"
#include "tests/game/ui/pages/PagesFixture.h"

namespace {

// Stands in for the online service in a chosen state, and counts connection requests instead of
// making them.
class Network : public qvl::NetworkManager_c {
 public:
  explicit Network(std::int32_t state) { m_serviceState = state; }
  void OnServersConnected() override { ++connects; }
  const char* GetStoreLanguage() const override { return ""; }
  int connects = 0;
};

class MainPagesTest : public PagesTest {};

TEST_F(MainPagesTest, TheStartUpPageWaitsForAPendingSaveThenShowsTheSplash) {
  // One worker, held by a job, keeps the store's save queued. The save is
  // queued only once the worker runs the hold: queued beside it, the save's
  // higher priority would have the worker take it first.
  qvl::JobManager_c* jobs = qvl::JobManager_c::CreateWithWorkers(1);
  std::atomic<bool> holding{false};
  std::atomic<bool> release{false};
  // Captures nothing, so both flags reach it through the job's two void pointers. They are locals
  // of the test, which must therefore outlive the job.
  const auto hold = [](void* started, void* flag) {
    static_cast<std::atomic<bool>*>(started)->store(true);
    while (!static_cast<std::atomic<bool>*>(flag)->load()) std::this_thread::yield();
  };
  jobs->AddJob(0, hold, &holding, &release, nullptr, "hold");
  while (!holding.load()) std::this_thread::yield();
  qvl::SaveGameRequest_c request;
  qvl::SaveGameDesc_c descriptor;
  descriptor.m_texts[0] = "pending";
  const char bytes[] = "save";
  store->SaveAsync(descriptor, bytes, 4, nullptr, request);

  // Several frames, so that a page which merely moved on late would be caught too.
  for (int frame = 0; frame < 3; ++frame) Frame();
  EXPECT_EQ(frontEnd->GetCurrentPageHash(), main_page::kStartUp);
  // Released before the wait below: the single worker is still spinning in hold, so a wait for the
  // save queued behind it would never return.
  release = true;
  store->IsBusy(true);
  request.m_jobCounter.Wait();
  while (store->IsBusy()) std::this_thread::yield();
  Frame();
  Frame();
  EXPECT_EQ(frontEnd->GetCurrentPageHash(), main_page::kSplash);
  delete jobs;
}

TEST_F(MainPagesTest, PressStartBeforeTheGameIsReadyIsActedOnOnceItIs) {
  bool initialised = false;
  int deferredStarts = 0;
  // The first hook tells the front end whether the game is ready; the second counts the starts it
  // makes.
  frontEnd->SetGameStartHooks([&] { return initialised; }, [&] { ++deferredStarts; });
  Goto(main_page::kSplash);
  ASSERT_TRUE(Page()->ActivateItem(main_item::kPressStart, 0));
  for (int frame = 0; frame < 3; ++frame) Frame();
  EXPECT_EQ(frontEnd->GetCurrentPageHash(), main_page::kSplash);
  EXPECT_EQ(deferredStarts, 0);
  initialised = true;
  // No second press is made: the one from before is remembered and acted on in this frame.
  Frame();
  EXPECT_EQ(deferredStarts, 1);
  Frame();
  Frame();
  EXPECT_EQ(frontEnd->GetCurrentPageHash(), main_page::kMain);
  // Still 1 after two more frames, so the remembered press was used up.
  EXPECT_EQ(deferredStarts, 1);
}

TEST_F(MainPagesTest, TheMainMenuLeadsToEachSectionWithItsMatchType) {
  const struct {
    std::uint32_t item;
    std::uint32_t page;
    std::int32_t matchType;
  } cases[] = {
      {main_item::kCampaign, main_page::kCampaign, 1},
      {main_item::kSkirmish, main_page::kSkirmishMenu, 0},
      {main_item::kTutorials, main_page::kTutorialMenu, 2},
      {main_item::kExtras, main_page::kExtras, 1},
  };
  for (const auto& c : cases) {
    Goto(main_page::kMain);
    // Set again for each case, as the item before may have changed it. Campaign and Extras expect
    // this same 1, so for them the check is that the type is left alone.
    manager->setMatchType(1);
    ASSERT_TRUE(Page()->ActivateItem(c.item, 0));
    EXPECT_EQ(frontEnd->GetPendingPage(), c.page) << c.item;
    EXPECT_EQ(manager->getMatchType(), c.matchType) << c.item;
  }
  // The options page is told to come back here.
  Goto(main_page::kMain);
  ASSERT_TRUE(Page()->ActivateItem(main_item::kOptions, 0));
  auto* context = dynamic_cast<ReturnPageContext_c*>(frontEnd->GetPendingContext());
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->returnPage, main_page::kMain);
}

TEST_F(MainPagesTest, MultiplayerConnectsAServiceThatIsNotConnectedAndOpensTheGames) {
  for (const std::int32_t state : {qvl::NetworkManager_c::kStateDisconnected,
                                   qvl::NetworkManager_c::kStateConnected}) {
    Network network(state);
    Goto(main_page::kMain);
    ASSERT_TRUE(Page()->ActivateItem(main_item::kMultiplayer, 0));
    // A disconnected service is asked to connect once, a connected one not at all; both go on to
    // the active games.
    EXPECT_EQ(network.connects, state == qvl::NetworkManager_c::kStateConnected ? 0 : 1);
    EXPECT_EQ(frontEnd->GetPendingPage(), main_page::kActiveGames);
    EXPECT_EQ(manager->getMatchType(), 3);
    // Leaves the pending page while this pass's network object still exists.
    Goto(main_page::kNull);
  }
}

TEST_F(MainPagesTest, QuitAsksFirstAndOnlyYesQuits) {
  Goto(main_page::kMain);
  ASSERT_TRUE(Page()->ActivateItem(main_item::kQuit, 0));
  // The dialog manager shows the question in this frame; Answer() needs the box to be there.
  Frame();
  Answer(kStrNo);
  EXPECT_FALSE(engine.GetQuit());
  // Asked again after No, which shows that a refusal leaves the page usable.
  ASSERT_TRUE(Page()->ActivateItem(main_item::kQuit, 0));
  Frame();
  Answer(kStrYes);
  EXPECT_TRUE(engine.GetQuit());
}

}  // namespace
