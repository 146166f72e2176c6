#include <gtest/gtest.h>

#include "app/ConsoleRegistration.h"
#include "app/Game.h"
#include "app/ScriptGameInterface.h"
#include "engine/core/string/NameHash.h"
#include "engine/input/InputSystem.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/sound/SoundManager.h"
#include "game/ui/HUDManager.h"
#include "platform/script/Console.h"

namespace {

TEST(PlatformConsoleFunctions, SquareCountsOncePerPress) {
  Con::registerProgramEntries();
  qvl::InputSystem_c input;
  input.SetGamepadAttached(true);
  EXPECT_STREQ(Con::executef("isSquarePressed"), "0");
  input.SetPadButton(qvl::PAD_SQUARE, true);
  EXPECT_STREQ(Con::executef("isSquarePressed"), "1");
  EXPECT_STREQ(Con::executef("isSquarePressed"), "0");  // still held
  input.SetPadButton(qvl::PAD_SQUARE, false);
  EXPECT_STREQ(Con::executef("isSquarePressed"), "0");
  input.SetPadButton(qvl::PAD_SQUARE, true);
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
  HUDManager_c* hud = HUDManager_c::Create();
  HintStringList hints;
  hints.count = 1;
  hints.hints[0] = "old hint";
  hud->SetHintStrings(hints, false);
  prefs->SetGamepadControls(true);
  game->update();
  // The switch clears the hint bar.
  EXPECT_EQ(hud->GetHintStrings().count, 0);
  EXPECT_TRUE(hud->GetHintStrings().forced);
  destroyHUDManager();
  EXPECT_TRUE(game->getGamepadControls());
  EXPECT_EQ(game->getControlsTable(), "Controls");
  prefs->SetGamepadControls(false);
  game->update();
  EXPECT_EQ(game->getControlsTable(), "Controls_key");
  QVLHJSaveGame_c::Destroy();
  game->shutdown();
  Game::destroy();
  EXPECT_EQ(Game::getInstance(), nullptr);
}

}  // namespace
