/*
 * Builds the questions asked before a skirmish is played again and starts the chosen match through
 * script calls. The request builders only fill in string ids and answers and show nothing
 * themselves. The start functions hand the scripts either plain values or, for a custom match, a
 * settings object registered under a fixed name. startNewMapSkirmish chooses its path from the
 * flags on VorskManager, and the customRestart flag it sets steers restartSettings afterwards.
 */
#include "game/frontend/pages/MatchRestart.h"

#include <string>

#include "game/campaign/SpecialSkirmishList.h"
#include "game/frontend/pages/InSimulationPage.h"
#include "game/match/MatchSettings.h"
#include "game/match/VorskManager.h"
#include "platform/os/DebugLog.h"
#include "platform/script/Console.h"

namespace {

constexpr std::uint32_t kNewMapTitle = 0xBC38C1AFu;
constexpr std::uint32_t kNewMapMessage = 0xD3680678u;
constexpr std::uint32_t kConfirmMessage = 0x521EC86Fu;

const char* flagText(bool flag) {
  return flag ? "1" : "0";
}

// Ids above 0x7FFFFFFF, such as kNewSettings, turn negative in the signed cast, so a result must
// go through the same cast before it is compared with one of them.
void addButton(MessageBoxRequest& request, std::uint32_t answer) {
  request.addButton(static_cast<std::int32_t>(answer), answer);
}

}  // namespace

MessageBoxRequest newMapRequest() {
  MessageBoxRequest request;
  request.title.id = kNewMapTitle;
  request.message.id = kNewMapMessage;
  addButton(request, new_map_answer::kSameSettings);
  addButton(request, new_map_answer::kNewSettings);
  addButton(request, new_map_answer::kCancel);
  request.extraResult = static_cast<std::int32_t>(new_map_answer::kSameSettings);
  return request;
}

MessageBoxRequest confirmRequest(std::uint32_t title) {
  MessageBoxRequest request;
  request.title.id = title;
  request.message.id = kConfirmMessage;
  addButton(request, kStrYes);
  addButton(request, kStrNo);
  request.extraResult = static_cast<std::int32_t>(kStrNo);
  return request;
}

void playCustomSkirmish(MatchSettings& settings) {
  const bool registered = settings.registerObject(InSimulationPage::kSettingsObjectName);
  Con::executef("PlayCustomSPMatch", InSimulationPage::kSettingsObjectName);
  // Only a registration made here is undone; after a failed one there is nothing of this call's to
  // remove.
  if (registered) settings.unregisterObject();
}

bool playSpecialSkirmish(std::int32_t number, std::int32_t difficulty) {
  SpecialSkirmishList_c* list = getSpecialSkirmishList();
  // Zero and negative numbers never reach GetEntry, while a number past the end relies on it
  // returning null.
  const SpecialSkirmishEntry* entry = list && number > 0 ? list->GetEntry(number - 1) : nullptr;
  if (!entry) {
    os::debugLogLine("special skirmish %d is not in the list: no match starts", number);
    return false;
  }
  Con::executef("startSinglePlayerSpecial", entry->encounterName, std::to_string(entry->turns),
                flagText(entry->bases), flagText(entry->visibility), std::to_string(difficulty),
                std::to_string(entry->aiStyle));
  return true;
}

MatchSettings* restartSettings() {
  VorskManager* match = VorskManager::getInstance();
  if (!match) return nullptr;
  MatchSettings* custom = match->getCustomMatchSettings();
  return match->customRestart && custom ? custom : match->getMatchSettings();
}

void startNewMapSkirmish(bool keepSettings) {
  VorskManager* match = VorskManager::getInstance();
  if (!match) return;
  MatchSettings* current = match->getMatchSettings();
  MatchSettings* custom = match->getCustomMatchSettings();
  // Both seeds change before a path is chosen, since either settings object may be the one played.
  if (current) current->levelGen.newRandomSeed();
  if (custom) custom->levelGen.newRandomSeed();
  if (match->randomSkirmish) {
    // -1 goes to the script when the difficulty is not kept or there are no current settings to
    // read it from.
    const std::int32_t difficulty = keepSettings && current ? current->options.aiDifficulty : -1;
    Con::executef("playRandomSPMatch", "0", std::to_string(difficulty));
    return;
  }
  if (keepSettings && custom) {
    custom->ResetToRandom();
    playCustomSkirmish(*custom);
    match->customRestart = true;
    return;
  }
  if (MatchSettings* settings = restartSettings()) playCustomSkirmish(*settings);
}
