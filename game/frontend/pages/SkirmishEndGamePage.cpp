/*
 * Shows the result of a finished skirmish and carries out the player's choice of what comes next.
 * Entering runs the end-of-match script once, builds the text lines and the four buttons from the
 * match's result fields, and collapses the HUD. While the page is open, each update keeps the last
 * turn replaying behind it. A new map is started in two steps: the dialog's answer clears the
 * match and sets a pending flag, and a later update starts the skirmish once the match's
 * transition is idle. Restart and exit act at once, each clearing the match before changing page.
 */
#include "game/frontend/pages/SkirmishEndGamePage.h"

#include <memory>
#include <string>

#include "engine/core/string/NameHash.h"
#include "engine/system/Localisation.h"
#include "game/campaign/SpecialSkirmishList.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/pages/InSimulationPage.h"
#include "game/frontend/pages/MatchRestart.h"
#include "game/frontend/pages/ResultsPages.h"
#include "game/match/MatchSettings.h"
#include "game/match/VorskManager.h"
#include "game/ui/DialogManager.h"
#include "game/ui/HUDManager.h"
#include "game/ui/PageContexts.h"
#include "game/ui/UISound.h"
#include "platform/script/Console.h"

namespace {

constexpr std::uint32_t kScoreText = 0xC4260806u;
constexpr std::int32_t kOnlineMatch = 3;
constexpr std::uint32_t kSelectSound = qvl::constHashString("Select");

// The text of the id formatted with the value; empty when no table has it.
std::string formatted(std::uint32_t id, std::int32_t value) {
  const qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance();
  qvl::TextString_c text;
  // Callers treat the empty string as "no text": a result line then stays blank, and the score
  // falls back to its bare number.
  if (!texts || !texts->FormatString(id, text, value)) return {};
  return text.Data();
}

// The HUD steps back behind the results.
void collapseHUD() {
  HUDManager_c* hud = getHUDManager();
  hud->SetMainHUDCollapsed(true, true);
  hud->EnableTimeBar(false);
  hud->HideHintBar(true);
}

}  // namespace

void SkirmishEndGamePage_c::OnEnter() {
  // Both flags are dropped first, because a leftover one would make the next Update start a new
  // skirmish instead of replaying the last turn.
  m_newMapPending = false;
  m_newMapKeepSettings = false;
  VorskManager* match = VorskManager::getInstance();
  // The flag lives on the match, not on the page, so entering the page again for the same match
  // does not run the script a second time.
  if (match && !match->endReported) {
    Con::executef(match->getMatchType() == kOnlineMatch ? "UpdateMultiplayerEndGame"
                                                        : "UpdateSkirmishEndGame");
    match->endReported = true;
  }
  if (match) match->visMode = 0;
  AddResultItems();
  collapseHUD();
  if (match) match->resultsShown = true;
}

void SkirmishEndGamePage_c::AddResultItems() {
  const VorskManager* match = VorskManager::getInstance();
  for (std::uint32_t line = 0; line < 3; ++line) {
    AddTextItem(end_game_item::kResultLine + line, 0, "");
    if (!match || match->resultTag[line].empty()) continue;
    const std::string text =
        formatted(qvl::hashString(match->resultTag[line].c_str()), match->resultValue[line]);
    if (!text.empty()) SetItemLabel(end_game_item::kResultLine + line, 0, text.c_str());
  }
  AddTextItem(end_game_item::kMode, 1, "SkirmishMode");
  // Without a match the value 2 is passed, which lies outside announceResult's range: it returns
  // null, no sound plays and no title is added.
  if (const char* title = announceResult(match ? match->getGameResult() : 2))
    AddTextItem(end_game_item::kTitle, 0, title);
  AddTextItem(end_game_item::kGap, 0, "");
  const std::int32_t score = match ? match->endValue : 0;
  std::string scoreLine = formatted(kScoreText, score);
  // Without the text the score shows as its number.
  if (scoreLine.empty()) scoreLine = std::to_string(score);
  AddTextItem(end_game_item::kScore, 0, scoreLine.c_str());
  const bool special = match && match->specialSkirmish != 0;
  // The order has to follow the button constants, since the position is both the item's instance
  // and the value OnButton switches on: index 2 is kRestart. A special skirmish keeps the new map
  // button with an empty label, and AskNewMap ignores a press on it.
  const char* labels[] = {"STR_VIEW_REPLAY", special ? "" : "STR_RESTART_NEW_MAP_UC",
                          "STR_RESTART_SKIRMISH_UC", "STR_EXIT"};
  for (std::int32_t button = 0; button < 4; ++button) {
    AddItem(end_game_item::kButton, button, labels[button],
            [this, button](std::uint32_t, double) { OnButton(button); });
  }
}

void SkirmishEndGamePage_c::OnLeave() {
  if (FrontEndManager_c* frontEnd = FrontEndManager_c::GetInstance()) frontEnd->LeaveResultsPage();
}

void SkirmishEndGamePage_c::Update() {
  VorskManager* match = VorskManager::getInstance();
  if (!match) return;
  if (!IsNewMapPending()) {
    replayLastTurnBehindResults();
    return;
  }
  // Checked again on every update until the transition is over; the last turn is not replayed in
  // the meantime.
  if (match->getTransitionState() != InSimulationPage::kTransitionIdle) return;
  startNewMapSkirmish(m_newMapKeepSettings);
  GetOwner()->GotoPage(frontend_page::kInSimulation);
  // Cleared only after the flag has been passed to startNewMapSkirmish, and before the next
  // update, which would otherwise start another skirmish.
  m_newMapPending = false;
  m_newMapKeepSettings = false;
}

void SkirmishEndGamePage_c::OnButton(std::int32_t button) {
  switch (button) {
    case end_game_item::kViewReplay: return watchMatchAgain(*GetOwner());
    case end_game_item::kNewMap: return AskNewMap();
    case end_game_item::kRestart: return Restart();
    case end_game_item::kExit: return Exit();
    default: return;
  }
}

void SkirmishEndGamePage_c::AskNewMap() {
  const VorskManager* match = VorskManager::getInstance();
  if (match && match->specialSkirmish != 0) return;
  playUIEffect(kSelectSound);
  if (DialogManager_c* dialogs = DialogManager_c::GetInstance())
    dialogs->QueueRequestFor(this, &SkirmishEndGamePage_c::OnNewMapAnswer, 0, newMapRequest());
}

void SkirmishEndGamePage_c::OnNewMapAnswer(bool cancelled, std::int32_t result, int) {
  const auto answer = static_cast<std::uint32_t>(result);
  // Cancelling, or any result other than the two known answers, leaves the match untouched and
  // only marks the page dirty.
  if (cancelled || (answer != new_map_answer::kSameSettings && answer != new_map_answer::kNewSettings)) {
    SetDirty(true);
    return;
  }
  collapseHUD();
  // The old match is cleared here, but nothing new is started yet; Update does that when the
  // transition allows.
  if (VorskManager* match = VorskManager::getInstance()) match->clearMatch(1);
  Con::executef("triggerEncProgressBarOn");
  if (answer == new_map_answer::kNewSettings) {
    m_newMapKeepSettings = true;
  } else {
    m_newMapPending = true;
  }
}

void SkirmishEndGamePage_c::Restart() {
  playUIEffect(kSelectSound);
  collapseHUD();
  VorskManager* match = VorskManager::getInstance();
  if (!match) return;
  // specialSkirmish and randomSkirmish are read after this call to choose the context, so clearing
  // with 1 has to leave them in place.
  match->clearMatch(1);
  match->setSessionFlag(false);
  match->inMatch = false;
  Con::executef("triggerEncProgressBarOn");
  std::unique_ptr<PageContext_c> context;
  // The first case that fits decides what is played again: a special skirmish, then a random one,
  // then the stored restart settings, and last a context with default settings.
  if (match->specialSkirmish != 0) {
    auto special = std::make_unique<MatchSettingsContext_c>();
    special->specialIndex = match->specialSkirmish;
    special->special = true;
    if (const MatchSettings* settings = match->getMatchSettings())
      special->settings.copyFrom(*settings);
    SpecialSkirmishList_c* list = getSpecialSkirmishList();
    // The match numbers special skirmishes from 1, with 0 for none, while the list counts from 0:
    // skirmish 3 reads entry 2. The entry's values go over the copied match settings, and without
    // an entry the copy is used as it is.
    if (const SpecialSkirmishEntry* entry = list ? list->GetEntry(match->specialSkirmish - 1) : nullptr) {
      special->settings.options.aiStyle = entry->aiStyle;
      special->settings.theme = entry->theme;
      special->settings.options.cycles = entry->turns;
      // The entry stores visibility and the option stores darkness, hence the negation.
      special->settings.options.darkMode = !entry->visibility;
    }
    context = std::move(special);
  } else if (match->randomSkirmish) {
    context = std::make_unique<InstantSkirmishContext_c>(true);
  } else if (MatchSettings* settings = restartSettings()) {
    context = std::make_unique<MatchSettingsContext_c>(*settings);
  } else {
    context = std::make_unique<MatchSettingsContext_c>();
  }
  GetOwner()->GotoPageWithContext(frontend_page::kInSimulation, std::move(context));
}

void SkirmishEndGamePage_c::Exit() {
  playUIEffect(kSelectSound);
  if (VorskManager* match = VorskManager::getInstance()) match->clearMatch(0);
  if (FrontEndManager_c* frontEnd = FrontEndManager_c::GetInstance()) frontEnd->ReturnFromSkirmish();
}
