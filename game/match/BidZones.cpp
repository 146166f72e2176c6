// Bid zones: a player activates or deactivates the zone under a point (only
// one at a time when the match says so); every change redraws the zones and
// plays "BidOnOff". The zones nobody activated can be deleted.
#include "engine/core/string/NameHash.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/match/ConsoleRegistration.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/sound/SoundManager.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerBidZones);

namespace {

void playBidSound() {
  if (SoundManager_c* sounds = SoundManager_c::GetInstance())
    sounds->PlayEffect({qvl::hashString("BidOnOff")});
}

// Deactivates every activated bid zone; true when one was.
bool deactivateBidZones(Encounter& encounter) {
  bool changed = false;
  for (Trigger* trigger : encounter.getTriggers()) {
    if (trigger->bidZone && trigger->bidActivated) {
      trigger->bidActivated = false;
      changed = true;
    }
  }
  return changed;
}

// (x, y)
const char* flipBidActivation(int, const char** argv) {
  float x = 0.0f;
  float y = 0.0f;
  if (!readFloatArgument(argv[0], argv[1], x) || !readFloatArgument(argv[0], argv[2], y)) return "";
  if (VorskManager* m = VorskManager::getInstance()) m->flipBidZoneAt(x, y);
  return "";
}

const char* deleteUnactivatedBidZones(int, const char** argv) {
  VorskManager* m = VorskManager::getInstance();
  Encounter* encounter = m != nullptr ? m->getEncounter() : nullptr;
  if (encounter == nullptr) {
    logConsoleRefusal(argv[0], "the match has no encounter");
    return "";
  }
  encounter->deleteUnactivatedBidZones();
  return "";
}

const ConsoleRow kBidZoneRows[] = {
    {"flipBidActivation", 2, "(x, y)", &flipBidActivation},
    {"deleteUnactivatedBidZones", 0, "()", &deleteUnactivatedBidZones},
};

}  // namespace

void VorskManager::flipBidZoneAt(float x, float y) {
  if (m_encounter == nullptr) return;
  bool changed = m_onlyOneBidZone && deactivateBidZones(*m_encounter);
  for (Trigger* trigger : m_encounter->getTriggers()) {
    if (trigger->bidZone && trigger->rect.containsStrictly(x, y)) {
      trigger->bidActivated = !trigger->bidActivated;
      changed = true;
      break;
    }
  }
  if (!changed) return;
  needsRedraw = true;
  playBidSound();
}

void VorskManager::clearBidActivations() {
  if (m_encounter == nullptr || !deactivateBidZones(*m_encounter)) return;
  needsRedraw = true;
  playBidSound();
}

CONSOLE_FILE_STEP(bidZoneRowsStep, registerConsoleRows(kBidZoneRows));
