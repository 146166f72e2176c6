/*
 * Steps a page manager through hand-made frames and checks which pages get made, when a context is
 * freed, who holds the input and how a page keeps its items and texts. A request acts on the input
 * level and on any waiting context at once, while the page itself is made in the next Update and
 * then handed to the renderer. Test pages and contexts write to one shared log, so the order of
 * entering, leaving and deleting can be compared as a list. The last test enters a menu page
 * directly, without any switch.
 */
#include "game/ui/PageManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/string/NameHash.h"
#include "engine/input/InputInterfaceSystem.h"
#include "game/match/VorskManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/MenuPage.h"
#include "platform/script/Console.h"
#include "platform/script/Sim.h"

namespace {

// Global because the manager owns the pages and contexts, so a test can't ask them afterwards what
// happened. SetUp empties it, since objects that die with an earlier fixture may still have
// written to it.
std::vector<std::string> g_log;

class LoggingContext : public PageContext_c {
 public:
  ~LoggingContext() override { g_log.push_back("context deleted"); }
};

class TestPage : public FrontEndPage_c {
 public:
  TestPage(PageManager_c* owner, std::string name) : FrontEndPage_c(owner), m_name(std::move(name)) {}
  void OnEnter() override {
    // The context is read through the owner while the page enters: the manager still holds it at
    // this point and frees it only after OnEnter has returned.
    g_log.push_back("enter " + m_name +
                    (GetOwner()->GetPendingContext() ? " with context" : ""));
  }
  void OnLeave() override { g_log.push_back("leave " + m_name); }

 private:
  std::string m_name;
};

class ShowingRenderer : public PageRenderer_c {
 public:
  void ShowPage(std::uint32_t hash, FrontEndPage_c*) override { shown.push_back(hash); }
  std::vector<std::uint32_t> shown;
};

class PageManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    for (const char* name : {"A", "B", "C"}) {
      // The lambda keeps just the pointer to the name. That is enough because string literals live
      // as long as the program, so the factory can be called at any later time.
      manager.RegisterPage(qvl::hashString(name), [name](PageManager_c& owner) {
        return std::make_unique<TestPage>(&owner, name);
      });
    }
  }
  PageManager_c manager;
  ShowingRenderer renderer;
};

TEST_F(PageManagerTest, TheLastRequestOfAFrameIsTheOnlyPageMade) {
  manager.GotoPage(qvl::hashString("A"));
  manager.Update(renderer);
  manager.GotoPage(qvl::hashString("B"));
  manager.GotoPage(qvl::hashString("C"));
  // Checked before the update: the previous page is A, the one on screen, and not B, whose request
  // was merely replaced by the one for C.
  EXPECT_EQ(manager.GetPreviousPageHash(), qvl::hashString("A"));
  manager.Update(renderer);
  EXPECT_EQ(g_log, (std::vector<std::string>{"enter A", "leave A", "enter C"}));
  EXPECT_EQ(renderer.shown,
            (std::vector<std::uint32_t>{qvl::hashString("A"), qvl::hashString("C")}));
  // A page without a factory leaves nothing shown.
  manager.GotoPage(qvl::hashString("Nowhere"));
  // C is dropped although nothing can take its place. The renderer isn't called for the missing
  // page, so its list stays at the two hashes from before.
  manager.Update(renderer);
  EXPECT_EQ(manager.GetCurrentPage(), nullptr);
  EXPECT_EQ(renderer.shown.size(), 2u);
}

TEST_F(PageManagerTest, AContextLivesUntilTheNewPageHasEntered) {
  manager.GotoPageWithContext(qvl::hashString("A"), std::make_unique<LoggingContext>());
  manager.Update(renderer);
  EXPECT_EQ(g_log, (std::vector<std::string>{"enter A with context", "context deleted"}));
  g_log.clear();
  manager.GotoPageWithContext(qvl::hashString("B"), std::make_unique<LoggingContext>());
  manager.GotoPage(qvl::hashString("C"));  // the context goes at once
  // No update has run since the second request, so it was the request itself that freed B's
  // context. C must not enter with a context meant for another page.
  EXPECT_EQ(g_log, (std::vector<std::string>{"context deleted"}));
  manager.Update(renderer);
  EXPECT_EQ(g_log.back(), "enter C");
}

TEST_F(PageManagerTest, ASwitchGivesTheFrontEndTheInputUnlessAModalBoxIsOpen) {
  // The manager is never given this object, so creating it is what makes it reachable for the
  // switch.
  std::unique_ptr<qvl::InputInterfaceSystem_c> input(qvl::InputInterfaceSystem_c::Create());
  input->activeLevel = 2;
  manager.GotoPage(qvl::hashString("A"));
  EXPECT_EQ(input->activeLevel, 1) << "no match: no box";

  Sim::init();
  // The Sim has to be running before the match registers. At the end the order is reversed:
  // deleteObject first, then the shutdown.
  auto* match = new VorskManager;
  match->registerObject();
  input->activeLevel = 3;
  match->setOpenDialogCount(1);
  // With one dialog open the request for B leaves level 3 alone. Closing the dialog changes
  // nothing by itself in this test; it is the next request, for C, that sets the level to 1.
  manager.GotoPage(qvl::hashString("B"));
  EXPECT_EQ(input->activeLevel, 3) << "the box keeps the input";
  match->setOpenDialogCount(0);
  manager.GotoPage(qvl::hashString("C"));
  EXPECT_EQ(input->activeLevel, 1);
  match->deleteObject();
  Sim::shutdown();
}

TEST_F(PageManagerTest, ItemsKeepTheirObjectAndTheirOrderAsTheRulesSay) {
  manager.GotoPage(qvl::hashString("A"));
  manager.Update(renderer);
  FrontEndPage_c& page = *manager.GetCurrentPage();
  std::vector<double> values;
  FrontEndPageItem* item =
      page.AddItem(7, 0, "STR_ONE", [&values](std::uint32_t, double v) { values.push_back(v); });
  // Cleared so that the dirty flag seen below can come only from the second AddItem.
  page.SetDirty(false);
  // Id 7 with instance 0 is already there, so the same object comes back with its label changed.
  // Pointers to an item therefore survive adding it again, and the null callback doesn't erase the
  // first one.
  EXPECT_EQ(page.AddItem(7, 0, "STR_TWO", nullptr), item);
  EXPECT_TRUE(page.IsDirty());
  EXPECT_EQ(item->label, "STR_TWO");
  ASSERT_TRUE(item->callback);  // the first callback stays

  // The callback gets the value given, not the instance.
  EXPECT_TRUE(page.ActivateItem(7, 0.98));
  EXPECT_EQ(values, (std::vector<double>{0.98}));
  EXPECT_FALSE(page.ActivateItem(99, 0));

  // A link goes to the page its instance names, on the next update.
  const std::uint32_t b = qvl::hashString("B");
  // The instance is signed, so the hash is cast. A hash above the signed range becomes negative
  // here but keeps its bits, and the link can turn it back into the same page hash.
  page.AddTextItem(8, static_cast<std::int32_t>(b), "STR_GO");
  // A float holds 24 significant bits, so a 32-bit hash passed through it is usually rounded. The
  // exact hash is still pending afterwards, because the link reads its own instance and ignores
  // this value.
  EXPECT_TRUE(page.ActivateItem(8, static_cast<double>(static_cast<float>(b))));
  EXPECT_EQ(manager.GetPendingPage(), b);
  // After this the manager holds another page, so the page has to be fetched again below instead
  // of using the old reference.
  manager.Update(renderer);
  EXPECT_EQ(manager.GetCurrentPageHash(), b);

  // Removing the id of the first and the last of four leaves the middle
  // two, the third now first.
  FrontEndPage_c& next = *manager.GetCurrentPage();
  next.AddTextItem(1, 0, "a");
  next.AddTextItem(2, 0, "b");
  next.AddTextItem(3, 0, "c");
  next.AddTextItem(1, 1, "d");
  // The items are a(1), b(2), c(3), d(1). The result c, b fits a gap being filled from the end:
  // a's place takes d, which has the same id and goes too, then c. Callers can't rely on the order
  // of adding after a removal.
  next.RemoveItem(1);
  ASSERT_EQ(next.GetItems().size(), 2u);
  EXPECT_EQ(next.GetItems()[0]->id, 3u);
  EXPECT_EQ(next.GetItems()[1]->id, 2u);
  std::size_t index = 0;
  // Item 2 was added with instance 0, so asking for instance 5 finds it only while the third
  // argument is false. When it is true the search fails, and the index is then the item count, 2.
  EXPECT_EQ(next.FindItem(2, 5, false, &index), next.GetItems()[1].get());
  EXPECT_EQ(index, 1u);
  EXPECT_EQ(next.FindItem(2, 5, true, &index), nullptr);
  EXPECT_EQ(index, 2u);
}

TEST_F(PageManagerTest, TextsChangeOnlyWhenTheyDiffer) {
  manager.GotoPage(qvl::hashString("A"));
  manager.Update(renderer);
  FrontEndPage_c& page = *manager.GetCurrentPage();
  page.SetText(5, "hello");
  page.SetDirty(false);
  page.SetText(5, "hello");
  EXPECT_FALSE(page.IsDirty());
  // The text is stored under the hash of its own name. Here the stored text is the name itself,
  // and together with text 5 that makes two entries.
  page.AddText("STR_TITLE");
  EXPECT_TRUE(page.IsDirty());
  ASSERT_NE(page.FindText(qvl::hashString("STR_TITLE")), nullptr);
  EXPECT_EQ(*page.FindText(qvl::hashString("STR_TITLE")), "STR_TITLE");
  EXPECT_EQ(page.GetTexts().size(), 2u);
}

class PlainMenuPage : public MenuPage_c {
 public:
  using MenuPage_c::MenuPage_c;
  void OnLeave() override {}
};

TEST(MenuPageTest, EnteringPlaysTheTransitionAndDeliveredTextReachesItsTarget) {
  // Entering plays a sound through the singleton, so it must exist before OnEnter.
  SoundManager_c::Create();
  PageManager_c manager;
  PlainMenuPage page(&manager);
  page.OnEnter();
  EXPECT_EQ(SoundManager_c::GetInstance()->GetLastEffectId(), MenuPage_c::kTransitionSound);
  qvl::String_c name;
  page.SetTextTarget(&name);
  // The text is written through the raw pointer, which is then cleared. The target string must
  // therefore stay alive until delivery, and a further delivery needs a new target.
  page.DeliverText("Ana");
  EXPECT_EQ(name, "Ana");
  EXPECT_EQ(page.GetTextTarget(), nullptr);
  // Without an on-screen keyboard the target is let go.
  page.SetTextTarget(&name);
  page.Update();
  EXPECT_EQ(page.GetTextTarget(), nullptr);
  ASSERT_NE(page.FindText(MenuPage_c::kConnectionText), nullptr);
  EXPECT_EQ(*page.FindText(MenuPage_c::kConnectionText), "");
  // The page looks for this command while updating. In the update before, it wasn't registered and
  // the connection text was empty; now it answers "1" and the text is filled in.
  Con::addCommand(nullptr, "GetIsConnected", [](SimObject*, int, const char**) { return "1"; },
                  "GetIsConnected()", 1, 1);
  page.Update();
  EXPECT_EQ(*page.FindText(MenuPage_c::kConnectionText), "connected to HJ server");
  SoundManager_c::Destroy();
}

}  // namespace
