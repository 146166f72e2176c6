/*
 * Keeps the hint bar hidden by hiding it before each base update, so hints set by refreshHints
 * last no longer than the next one; hideInterface also disables the time bar.
 */
#include "game/match/modes/FreeViewMode.h"

#include "game/ui/HUDManager.h"

void FreeViewMode::update() {
  getHUDManager()->HideHintBar(true);
  ActionModeBase::update();
}

void FreeViewMode::hideInterface() {
  HUDManager_c* hud = getHUDManager();
  hud->HideHintBar(true);
  hud->EnableTimeBar(false);
}

void FreeViewMode::refreshHints() {
  HintStringList hints;
  hints.displayTime = HintStringList::kUntilCleared;
  hints.addText("Arrows: move the camera");
  hints.addText("-/=: zoom");
  hints.addText("Space: play or pause");
  hints.addText("Escape: menu");
  getHUDManager()->SetHintStrings(hints, false);
}
