/*
 * Changes settings on the options page and checks the item values, the range limits and when the
 * preferences reach the store. Enter() opens the page with a context naming the page to go back
 * to, ChangeOption() alters an item, and leaving the page is what writes. SetUp() therefore starts
 * from a store without preferences, so that Saved() tells whether the test itself caused a write.
 */
#include "game/frontend/pages/OptionsPage.h"

#include <memory>

#include "game/frontend/pages/MainPages.h"
#include "game/ui/PageContexts.h"
#include "tests/game/ui/pages/PagesFixture.h"

namespace {

constexpr std::uint32_t kOptions = 0xCC909E30u;

class OptionsPageTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    store->Remove(QVLHJSaveGame_c::GetInstance()->PrefsDescriptor());
  }
  // Returns null if the page that became current is not an OptionsPage. The frame is needed, as
  // the request alone leaves the old page current.
  OptionsPage* Enter() {
    frontEnd->GotoPageWithContext(kOptions, std::make_unique<ReturnPageContext_c>(main_page::kExtras));
    Frame();
    return dynamic_cast<OptionsPage*>(Page());
  }
  // Follows the found item without a check, so the id must be on the page now; items hidden during
  // a match are not.
  float Value(std::uint32_t id) { return Page()->FindItem(id, 0, true)->value; }
  bool Saved() { return store->Exists(QVLHJSaveGame_c::GetInstance()->PrefsDescriptor()); }
};

TEST_F(OptionsPageTest, AVolumeStepsByHundredthsUpToOne) {
  OptionsPage* page = Enter();
  ASSERT_NE(page, nullptr);
  for (const std::int32_t step : {1, 2}) {
    // One hundredth more would be 1.005 and two would be 1.015; both stop at 1. The value is put
    // back for each pass so that the second starts below the limit as well.
    page->FindItem(options_item::kMenuMusic, 0, true)->value = 0.995f;
    page->ChangeOption(options_item::kMenuMusic, 0, step);
    EXPECT_FLOAT_EQ(Value(options_item::kMenuMusic), 1.0f) << step;
  }
  // 150 hundredths is more than the whole range, so the value ends at 0 wherever it began.
  page->ChangeOption(options_item::kSfx, 0, -150);
  EXPECT_FLOAT_EQ(Value(options_item::kSfx), 0.0f);
}

TEST_F(OptionsPageTest, SwitchesToggleAndFullScreenComesBackAfterTwoSteps) {
  OptionsPage* page = Enter();
  const float fullScreen = Value(options_item::kFullScreen);
  page->ChangeOption(options_item::kFullScreen, 0, 1);
  EXPECT_NE(Value(options_item::kFullScreen), fullScreen);
  page->ChangeOption(options_item::kFullScreen, 0, 1);
  EXPECT_EQ(Value(options_item::kFullScreen), fullScreen);
  // Halfway is neither on nor off; a toggle still has to land on a whole value, here 1.
  page->FindItem(options_item::kHintsBar, 0, true)->value = 0.5f;
  page->ChangeOption(options_item::kHintsBar, 0, 1);
  EXPECT_EQ(Value(options_item::kHintsBar), 1.0f);
}

TEST_F(OptionsPageTest, AMatchHidesTheDisplayAndLanguageItems) {
  for (const bool inMatch : {true, false}) {
    manager->inMatch = inMatch;
    Enter();
    // Three of the nine items go during a match.
    EXPECT_EQ(Page()->GetItems().size(), inMatch ? 6u : 9u) << inMatch;
    Goto(main_page::kNull);
  }
}

TEST_F(OptionsPageTest, LeavingWritesThePreferencesOnlyAfterAChange) {
  Enter();
  // Nothing was changed, so going back leads to the page named in the context and writes nothing.
  Page()->OnBack();
  Frame();
  EXPECT_EQ(frontEnd->GetCurrentPageHash(), main_page::kExtras);
  EXPECT_FALSE(Saved());

  OptionsPage* page = Enter();
  page->ChangeOption(options_item::kUnitMarkers, 0, 1);
  Goto(main_page::kNull);
  EXPECT_TRUE(Saved());
  // One step turned the markers off, so they are on in fresh preferences.
  EXPECT_FALSE(QVLHJSaveGame_c::GetInstance()->Prefs().unitIndicators);
}

TEST_F(OptionsPageTest, AChoiceOutsideItsListChangesNothing) {
  OptionsPage* page = Enter();
  const float language = Value(options_item::kLanguage);
  // One below the first index, then 6 and 99 past the end. An index outside the list is dropped,
  // not clamped to the nearest choice.
  for (const std::int32_t index : {-1, 6, 99}) {
    page->ChangeOption(options_item::kLanguage, 0, index);
    EXPECT_EQ(Value(options_item::kLanguage), language) << index;
    page->ChangeOption(options_item::kDisplayMode, 0, index);
    EXPECT_EQ(Value(options_item::kDisplayMode), 0.0f) << index;
  }
  Goto(main_page::kNull);
  // A refused choice does not count as a change, so leaving has nothing to write.
  EXPECT_FALSE(Saved());
}

}  // namespace
