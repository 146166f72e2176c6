/*
 * Plays the sound for a match result and controls both replays of the finished match: the one the
 * player asks for and the one running behind the results. Both work on the single VorskManager by
 * seeking to time 0 and making sure playback runs. They do nothing to playback when there is no
 * match.
 */
#include "game/frontend/pages/ResultsPages.h"

#include "engine/core/string/NameHash.h"
#include "game/frontend/FrontEndManager.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/ui/HUDManager.h"
#include "game/ui/UISound.h"

namespace {

constexpr std::int32_t kReplayInputMode = 9;

}  // namespace

const char* announceResult(std::int32_t result) {
  struct Result_s {
    const char* title;
    std::uint32_t sound;
  };
  static constexpr Result_s kResults[] = {
      {"STR_DEFEAT_UC", qvl::constHashString("Failure_sfx")},
      {"STR_DRAW_UC", qvl::constHashString("Draw_sfx")},
      {"STR_VICTORY_UC", qvl::constHashString("Success_sfx")},
  };
  // The range check guards the table index below: -1 reads row 0 (defeat), 0 row 1 and 1 row 2.
  if (result < -1 || result > 1) return nullptr;
  playUIEffect(kResults[result + 1].sound);
  return kResults[result + 1].title;
}

void watchMatchAgain(PageManager_c& pages) {
  playUIEffect(qvl::constHashString("Select"));
  VorskManager* match = VorskManager::getInstance();
  getHUDManager()->ShowMainHUD(true);
  if (!match) return;
  match->playingReplay = true;
  match->goToTime(0.0f);
  pages.GotoPage(frontend_page::kInSimulation);
  match->play();
  if (InputController_c* input = InputController_c::Instance()) input->SetMode(kReplayInputMode, 0.0f);
}

void replayLastTurnBehindResults() {
  VorskManager* match = VorskManager::getInstance();
  // Meant to be called repeatedly: after the seek to 0 the playback time is behind the turn start
  // again, so later calls return here until it catches up.
  if (!match || match->playbackTime < match->turnStartTime) return;
  match->setDisableTurnPause(true);
  match->goToTime(0.0f);
  getHUDManager()->FadeOutOverlay();
  if (InputController_c* input = InputController_c::Instance()) input->SetDragging(false);
  if (!match->playing) match->play();
}
