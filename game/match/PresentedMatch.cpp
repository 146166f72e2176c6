/*
 * Hands out the manager as its interface; that conversion needs the manager's full definition.
 */
#include "game/match/PresentedMatch.h"

#include "game/match/VorskManager.h"

PresentedMatch* PresentedMatch::current() {
  return VorskManager::getInstance();
}
