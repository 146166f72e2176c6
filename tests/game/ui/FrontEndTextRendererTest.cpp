/*
 * Checks the plain text renderer for front-end pages without drawing anything. Requests are queued
 * with Request and take effect in the next ShowPage, so the tests alternate the two and then read
 * the selection, the item values or the callbacks the page recorded. Lines turns a page into
 * positioned, coloured text, which is compared directly. The last test counts the input callers a
 * renderer registers and checks that they go away with it.
 */
#include "game/ui/FrontEndTextRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/input/InputInterfaceSystem.h"

namespace {

using Renderer = FrontEndTextRenderer_c;

// A page of the given number of items with ids from 100 up, which records activations and back
// steps. The label holds a tab so that the tests on Lines can see it turned into a space.
class ListPage : public FrontEndPage_c {
 public:
  explicit ListPage(int items) : FrontEndPage_c(nullptr) {
    for (int i = 0; i < items; ++i) {
      // The callback captures this, so a ListPage must stay where it was built; a copy would still
      // report to the original.
      AddItem(static_cast<std::uint32_t>(100 + i), 0, "STR\tROW",
              [this](std::uint32_t id, double value) { activated.push_back({id, value}); });
    }
  }
  void OnEnter() override {}
  void OnLeave() override {}
  void OnBack() override { ++backs; }
  std::vector<std::pair<std::uint32_t, double>> activated;
  int backs = 0;
};

TEST(FrontEndTextRendererTest, MovesWrapAsUnsignedSelections) {
  Renderer renderer;
  ListPage page(3);
  renderer.ShowPage(1, &page);
  renderer.Request(Renderer::kPageUp);
  renderer.ShowPage(1, &page);
  EXPECT_EQ(renderer.GetSelection(), 2u);  // (0 + 3 - 5) mod 2^32 mod 3
  renderer.Request(Renderer::kPageUp);
  // Were both applied, the selection would end on 1 instead of 0.
  renderer.Request(Renderer::kDown);  // page up wins
  renderer.ShowPage(1, &page);
  EXPECT_EQ(renderer.GetSelection(), 0u);  // (2 + 4294967294) mod 3
  renderer.Request(Renderer::kUp);
  renderer.ShowPage(1, &page);
  EXPECT_EQ(renderer.GetSelection(), 2u);
  renderer.Request(Renderer::kPageDown);
  renderer.ShowPage(1, &page);
  // Page down adds 5: (2 + 5) mod 3 is 1.
  EXPECT_EQ(renderer.GetSelection(), 1u);
}

TEST(FrontEndTextRendererTest, SlidersStepAndStayWithinTheirRange) {
  Renderer renderer;
  ListPage page(1);
  FrontEndPageItem& slider = *page.GetItems()[0];
  slider.kind = FrontEndPageItem::kSlider;
  slider.value = 0.98f;
  for (int i = 0; i < 2; ++i) {
    renderer.Request(Renderer::kRight);
    renderer.ShowPage(1, &page);
    // The first step is cut off at 1.0 and the second has no room left, but both still call the
    // item's callback, hence two activations.
    EXPECT_EQ(slider.value, 1.0f);
  }
  EXPECT_EQ(page.activated.size(), 2u);
  renderer.Request(Renderer::kLeft);
  renderer.Request(Renderer::kRight);  // right wins
  renderer.ShowPage(1, &page);
  // Had left won, the value would have dropped below 1.0.
  EXPECT_EQ(slider.value, 1.0f);

  slider.kind = FrontEndPageItem::kSwitch;
  renderer.Request(Renderer::kSelect);
  renderer.ShowPage(1, &page);
  // Select flips a switch, here from 1 to 0. The four activations are two steps right, the left
  // and right pair counted once, and this flip.
  EXPECT_EQ(slider.value, 0.0f);
  EXPECT_EQ(page.activated.size(), 4u);
}

TEST(FrontEndTextRendererTest, AStepBackRestoresTheSelectionAndALoopForgetsIt) {
  Renderer renderer;
  ListPage a(4), b(4), c(4);
  renderer.ShowPage(1, &a);
  renderer.Request(Renderer::kDown);
  renderer.ShowPage(1, &a);
  renderer.Request(Renderer::kDown);
  renderer.ShowPage(1, &a);
  renderer.ShowPage(2, &b);
  EXPECT_EQ(renderer.GetSelection(), 0u);
  renderer.ShowPage(1, &a);
  // The selection of 2 was stored with page 1 when page 2 replaced it, and it is taken back out of
  // the history here.
  EXPECT_EQ(renderer.GetSelection(), 2u);
  EXPECT_TRUE(renderer.GetHistory().empty());

  renderer.ShowPage(2, &b);
  renderer.ShowPage(3, &c);
  renderer.ShowPage(1, &a);
  // Page 1 comes back from two pages further on, which is a loop and not a step back, so its old
  // selection is dropped.
  EXPECT_EQ(renderer.GetSelection(), 0u);
  EXPECT_TRUE(renderer.GetHistory().empty());
}

TEST(FrontEndTextRendererTest, APageWithoutItemsShowsItsTextsAndGoesBack) {
  Renderer renderer;
  ListPage empty(0);
  empty.SetText(9, "Hello\tthere");
  // With no items there is nothing to select, and the request must pass without effect, while back
  // still reaches the page.
  renderer.Request(Renderer::kSelect);
  renderer.Request(Renderer::kBack);
  renderer.ShowPage(1, &empty);
  EXPECT_EQ(empty.backs, 1);
  const auto lines = renderer.Lines(empty, 1280, 720, 10);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Hello there");
  // Texts are placed at half the width, 1280 / 2, and start 20 below the top.
  EXPECT_EQ(lines[0].x, 640);
  EXPECT_EQ(lines[0].y, 20);
}

TEST(FrontEndTextRendererTest, LinesMarkTheSelectionAndKeepItInView) {
  Renderer renderer;
  ListPage page(40);
  page.GetItems()[1]->value = -1.0f;
  page.GetItems()[2]->kind = FrontEndPageItem::kSlider;
  page.GetItems()[2]->value = 0.5f;
  renderer.ShowPage(1, &page);
  auto lines = renderer.Lines(page, 1280, 200, 10);  // line height 12
  EXPECT_EQ(lines[0].text, "STR ROW *");
  EXPECT_EQ(lines[0].colour, 0xFF0000FFu);
  EXPECT_EQ(lines[0].y, 20);
  // The negative value set above gives an item its own colour.
  EXPECT_EQ(lines[1].colour, 0xFF606060u);
  EXPECT_EQ(lines[2].text, "STR ROW   <0.50> ");
  for (int i = 0; i < 30; ++i) {
    renderer.Request(Renderer::kDown);
    renderer.ShowPage(1, &page);
  }
  lines = renderer.Lines(page, 1280, 200, 10);
  // The selected line (30) is the last that shows: 200 - 12 * 30 - 12.
  const auto selected =
      std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.colour == 0xFF0000FFu; });
  ASSERT_NE(selected, lines.end());
  EXPECT_EQ(selected->y, 188);
  // Lines that would lie wholly above the top edge are left out.
  EXPECT_GT(lines.front().y + 12, 0);
}

TEST(FrontEndTextRendererTest, LeftAndRightListenInTheFrontEndGroup) {
  std::unique_ptr<qvl::InputInterfaceSystem_c> input(qvl::InputInterfaceSystem_c::Create());
  {
    // The inner scope destroys the renderer while its callers are still pending, so the update
    // below must find none of the 16 to activate.
    Renderer overlay;
    overlay.SetFont(nullptr, 0);
    EXPECT_EQ(input->GetPendingCallerCount(0), 12);
    EXPECT_EQ(input->GetPendingCallerCount(1), 4);
  }
  input->Update(0.016f);
  EXPECT_EQ(input->GetActiveCallerCount(0) + input->GetActiveCallerCount(1), 0);
}

}  // namespace
