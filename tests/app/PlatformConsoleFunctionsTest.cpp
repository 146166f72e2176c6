/*
 * Checks functions that scripts call by name through Con::executef, whose results come back as
 * text, and two neighbours: the sound of the user interface and the control prompt table that
 * Game::update chooses. The tests put up just the objects they need, not the whole program.
 * Singletons made with Create are paired with Destroy in the same test, so the next one starts
 * without them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/ConsoleRegistration.h"
#include "app/Game.h"
#include "app/ScriptGameInterface.h"
#include "engine/core/string/NameHash.h"
#include "engine/input/DXInputSystem.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/sound/SoundManager.h"
#include "tests/game/ui/hud/RecordedHUD.h"
#include "platform/input/NullInput.h"
#include "platform/script/Console.h"

namespace {

TEST(PlatformConsoleFunctions, SquareCountsOncePerPress) {
  Con::registerProgramEntries();
  input::NullInput* pads = new input::NullInput();
  pads->PlugXPad(0, input::Guid_s());
  std::unique_ptr<qvl::DXInputSystem_c> system(qvl::DXInputSystem_c::Create(pads));
  // One call stands for one frame: the new pad state counts only once Update has read it.
  auto square = [&](bool down) {
    input::XPadState_s state;
    state.buttons = down ? input::XPAD_X : 0;
    pads->SetXPad(0, state);
    system->Update(0.0f);
  };
  square(false);
  EXPECT_STREQ(Con::executef("isSquarePressed"), "0");
  square(true);
  // Asking uses up the press. The answer is 1 once, then 0 until the button has been released and
  // pressed again.
  EXPECT_STREQ(Con::executef("isSquarePressed"), "1");
  EXPECT_STREQ(Con::executef("isSquarePressed"), "0");  // still held
  square(false);
  EXPECT_STREQ(Con::executef("isSquarePressed"), "0");
  square(true);
  EXPECT_STREQ(Con::executef("isSquarePressed"), "1");
}

TEST(PlatformConsoleFunctions, WithoutADemoArgumentNoDemoFlags) {
  Con::registerProgramEntries();
  EXPECT_STREQ(Con::executef("IsDemo"), "0");
  EXPECT_STREQ(Con::executef("IsGamescomDemo"), "0");
  EXPECT_STREQ(Con::executef("createCanvas", "Vorsk"), "1");
}

TEST(PlayUiSound, PlaysTheEffectNamedByItsHash) {
  SoundManager_c* sound = SoundManager_c::Create();
  playUiSound("Back");
  // The manager knows the effect by the hash of its name, so the test hashes the same text to
  // compare.
  EXPECT_EQ(sound->GetLastEffectId(), qvl::hashString("Back"));
  EXPECT_EQ(sound->GetPlayCount(), 1);
  SoundManager_c::Destroy();
  playUiSound("Back");  // no sound manager: nothing happens
}

TEST(GameUpdate, ControlPromptTablesFollowThePreferenceFlagChanges) {
  Game::create();
  Game* game = Game::getInstance();
  ASSERT_NE(game, nullptr);
  QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::Create();
  game->update();
  EXPECT_EQ(game->getControlsTable(), "");  // the flag did not change
  auto hud = std::make_unique<RecordedHUD>();
  HintStringList hints;
  hints.addText("old hint");
  getHUDManager()->SetHintStrings(hints, false);
  // Drops the calls made by setting the old hint, so that the lists below hold only what the
  // switch causes.
  hud->ClearLogs();
  prefs->Prefs().padHints = true;
  game->update();
  // The switch clears the hint bar at once.
  EXPECT_TRUE(hud->Calls(HintBarInterface_c::kMoviePath, "AddHintString").empty());
  EXPECT_EQ(hud->Calls(HintBarInterface_c::kMoviePath, "StartNewHintStrings"),
            std::vector<std::string>{"bool true"});
  // The HUD goes before the second switch, so changing the table must also work without one.
  hud.reset();
  EXPECT_TRUE(game->getGamepadControls());
  EXPECT_EQ(game->getControlsTable(), "Controls");
  // Back to the value the test began with, yet the table is now Controls_key and not empty: only a
  // change picks a table.
  prefs->Prefs().padHints = false;
  game->update();
  EXPECT_EQ(game->getControlsTable(), "Controls_key");
  QVLHJSaveGame_c::Destroy();
  game->shutdown();
  Game::destroy();
  EXPECT_EQ(Game::getInstance(), nullptr);
}

}  // namespace
