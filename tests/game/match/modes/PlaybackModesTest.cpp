// The playback mode's turn steps at both ends, and a click selecting a unit.
#include <gtest/gtest.h>

#include "game/match/modes/PlaybackMode.h"
#include "tests/game/match/modes/ModeTestSupport.h"

namespace {

class PlaybackModesTest : public ModeTest {
 protected:
  void SetUp() override {
    ModeTest::SetUp();
    playback.setModeNumber(ActionModeBase::kPlaybackMode);
    editor->clearSelection();
  }
  PlaybackMode playback;
};

TEST_F(PlaybackModesTest, TurnStepsPastEitherEndPlayLockedAndChangeNothing) {
  manager->playbackTime = 0.0f;
  const int before = soundCount();
  playback.previousTurn();
  EXPECT_EQ(lastSound(), sound("Locked"));
  EXPECT_FLOAT_EQ(manager->playbackTime, 0.0f);
  playback.nextTurn();  // the playback is on the current turn
  EXPECT_EQ(lastSound(), sound("Locked"));
  EXPECT_FLOAT_EQ(manager->playbackTime, 0.0f);
  EXPECT_EQ(soundCount(), before + 2);
}

TEST_F(PlaybackModesTest, AClickWithoutADragSelectsTheHoveredUnitAndHoldsThePlayToggle) {
  playback.hoverAt({500.0f, 200.0f});
  playback.pressAt({500.0f, 200.0f}, true, false, false);
  playback.releaseAt({500.0f, 200.0f}, true);
  EXPECT_EQ(editor->getSelectedPlayer(), unit(2));
  EXPECT_TRUE(playback.wasSelectedHere());
  const int toggles = input().GetPlaybackRequests(0);
  playback.togglePlay();  // the release's selection holds the toggle back once
  EXPECT_EQ(input().GetPlaybackRequests(0), toggles);
  playback.pressAt({300.0f, 350.0f}, true, false, false);
  playback.togglePlay();
  EXPECT_EQ(input().GetPlaybackRequests(0), toggles + 1);
}

}  // namespace
