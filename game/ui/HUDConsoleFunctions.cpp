// The scripts' hold on the HUD: its making for a match without the front
// end, and in-game messages: show a message object on the HUD,
// hide it, and once a campaign mission's opening messages are done, go on
// to the overlay after them; and the bid window's call, which changes
// nothing.
#include "game/campaign/IMSequence.h"
#include "game/campaign/MissionManager.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/ui/ConsoleRegistration.h"
#include "game/ui/HUDManager.h"
#include "platform/os/DebugLog.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleText.h"
#include "platform/script/Sim.h"

CONSOLE_FILE(Con::registerHUDConsoleFunctions);

namespace {

constexpr int kCampaignMatch = 1;
constexpr int kModeResults = 9;
constexpr int kModeAfterIMs = 15;
constexpr int kModeAfterIMsAtEnd = 16;

}  // namespace

CONSOLE_GROUP_BEGIN(IMs, "QVL IM functions.");

// The message object and the flag (the usage names only the message).
CONSOLE_FUNCTION(ims_ShowIM, void, 3, 3, "(msg)") {
  IMMessage* message = nullptr;
  if (!Sim::findObject(argv[1], message) || !message) {
    os::debugLogLine("ims_ShowIM: no message object \"%s\"", argv[1]);
    return;
  }
  const MissionManager_c* missions = MissionManager_c::GetInstance();
  getHUDManager()->ShowIM(message, missions ? missions->GetCurrentMission() : nullptr,
                          Con::toBool(argv[2]));
}

CONSOLE_FUNCTION(ims_HideIM, void, 1, 1, "()") { getHUDManager()->HideIM(); }

CONSOLE_FUNCTION(ims_ShowAfterIMsOverlay, void, 1, 1, "()") {
  const VorskManager* match = VorskManager::getInstance();
  InputController_c* input = InputController_c::Instance();
  if (!match || !input || match->getMatchType() != kCampaignMatch || !match->startSequenceDone ||
      input->GetMode() == kModeResults)
    return;
  input->SetMode(match->endReached ? kModeAfterIMsAtEnd : kModeAfterIMs, 0.0f);
}

CONSOLE_GROUP_END(IMs);

CONSOLE_GROUP_BEGIN(HUD, "QVL HUD functions.");

// The bid window has no screen of its own: the call changes nothing.
CONSOLE_FUNCTION(hud_setBidWindowVisible, void, 2, 2, "hud_setBidWindowVisible(bool)") {}

CONSOLE_GROUP_END(HUD);

// A match started without the front end's pages makes the HUD itself: its
// screens (the overlay, the wheel, the boxes' HUD) answer the player's
// planning. Without a UI system (a headless run) nothing is made.
CONSOLE_FUNCTION(createMatchHUD, void, 1, 1, "()") {
  HUDManager_c* hud = getHUDManager();
  if (!hud->IsCreated()) hud->CreateInterfaces();
}
