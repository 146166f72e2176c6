/*
 * Runs the skirmish menus, from the menu page through the create page or the list of special
 * skirmishes to the launch, and registers the page factories with the front end. Pages hand state
 * to each other through contexts: a settings context carries a whole match setup, and a tagged
 * value carries a single number such as a list index. The create page works on its own copy of the
 * settings, sends a copy with each sub-page it opens, and takes the edited one back from the
 * pending context when it is entered again. Launching asks for confirmation first, then sets a
 * busy flag that blocks the page's other ways out.
 */
#include "game/frontend/pages/SkirmishPages.h"

#include <memory>
#include <string>

#include "game/campaign/SpecialSkirmishList.h"
#include "game/frontend/pages/SkirmishEndGamePage.h"
#include "game/frontend/pages/SkirmishSettingsPages.h"
#include "game/frontend/pages/SkirmishSettingsRecord.h"
#include "game/match/GameTypes.h"
#include "game/match/VorskManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/DialogManager.h"
#include "game/ui/LocalisedTextRef.h"
#include "game/ui/PageContexts.h"
#include "game/ui/dialogs/MessageBoxRequest.h"

namespace {

constexpr std::uint32_t kMainPage = 0x5040BCD7u;
constexpr std::uint32_t kActiveGames = 0xE3F296EAu;
constexpr std::uint32_t kLaunchMessage = 0x521EC86Fu;
constexpr std::uint32_t kLaunchTitle = 0x882113FEu;
constexpr std::uint32_t kSpecialLaunchTitle = 0xE3F10C91u;

void playMenuMusic() {
  if (SoundManager_c* sounds = SoundManager_c::GetInstance()) sounds->PlayMenuMusic(5000, 3000);
}

}  // namespace

void SkirmishMenuPage_c::OnEnter() {
  MenuPage_c::OnEnter();
  AddItem(skirmish_item::kInstant, 0, "STR_SKIRMISH_INSTANT_BTN", [this](std::uint32_t, double) {
    GetOwner()->GotoPageWithContext(skirmish_page::kInSimulation,
                                    std::make_unique<InstantSkirmishContext_c>(false));
  });
  AddItem(skirmish_item::kCreate, 0, "STR_SKIRMISH_CREATE_BTN",
          [this](std::uint32_t, double) { GetOwner()->GotoPage(skirmish_page::kCreate); });
  AddItem(skirmish_item::kSpecial, 0, "STR_SKIRMISH_SPECIAL",
          [this](std::uint32_t, double) { GetOwner()->GotoPage(skirmish_page::kSpecialList); });
  AddItem(skirmish_item::kUnitColours, 0, "STR_UNIT_COLOURS", [this](std::uint32_t, double) {
    // The context names this menu as the return page, so the colours page can be told where to go
    // back to.
    GetOwner()->GotoPageWithContext(
        skirmish_page::kUnitColours,
        std::make_unique<TaggedValueContext_c>(context_tag::kReturnPage, skirmish_page::kMenu));
  });
  playMenuMusic();
  if (VorskManager* match = VorskManager::getInstance()) match->customRestart = false;
}

void SkirmishMenuPage_c::OnBack() {
  GetOwner()->GotoPage(kMainPage);
}

SkirmishCreatePage_c::SkirmishCreatePage_c(PageManager_c* owner, bool special)
    : MenuPage_c(owner), m_special(special) {}

// The settings come from the first source that fits. A pending settings context wins, so that
// edits brought back from a sub-page are not overwritten. Otherwise the ordinary page loads the
// saved custom settings, and the special page takes its list entry from a tagged index. With no
// pending context both casts give null, so the ordinary page loads the saved settings.
void SkirmishCreatePage_c::OnEnter() {
  MenuPage_c::OnEnter();
  PageContext_c* pending = GetOwner()->GetPendingContext();
  if (auto* context = dynamic_cast<MatchSettingsContext_c*>(pending)) {
    m_settings.copyFrom(context->settings);
    if (m_special) m_specialIndex = context->specialIndex;
  } else if (!m_special) {
    loadCustomSkirmishSettings(m_settings);
    // A saved choice of the random map gets new level values on each such load, but not on a
    // return with a settings context, so the map stays the same while the player moves between
    // sub-pages.
    if (m_settings.selection2 == MatchSettings::kRandomMapPreset)
      m_settings.levelGen.randomise(m_settings.getGameMode());
  } else if (auto* tagged = dynamic_cast<TaggedValueContext_c*>(pending);
             tagged && tagged->tag == context_tag::kSpecialIndex) {
    // The index is kept even when the list has no such entry, because the sub-pages, the launch
    // and the way back all use it. An entry replaces just these four values of the settings.
    m_specialIndex = tagged->value;
    if (const SpecialSkirmishEntry* entry = getSpecialSkirmishList()->GetEntry(tagged->value)) {
      m_settings.options.aiStyle = entry->aiStyle;
      m_settings.theme = entry->theme;
      m_settings.options.cycles = entry->turns;
      m_settings.options.darkMode = !entry->visibility;
    }
  }
  playMenuMusic();
  // Builds the press handler for a page id. The id is captured by value because the handler runs
  // long after this function has returned.
  const auto subPage = [this](std::uint32_t page) {
    return [this, page](std::uint32_t, double) { GotoSubPage(page); };
  };
  AddItem(skirmish_item::kMatchSettings, 0, "Match Settings", subPage(skirmish_page::kSettings));
  AddItem(skirmish_item::kMapCreation, 0, "Map Creation",
          subPage(m_special ? skirmish_page::kSpecialMap : skirmish_page::kMap));
  AddItem(skirmish_item::kLaunch, 0, "Launch", [this](std::uint32_t, double) {
    if (!m_busy) AskLaunch();
  });
  AddItem(skirmish_item::kTeamSettings, 0, "Team Settings", subPage(skirmish_page::kTeams));
  // Ends the lock set by a launch, so the page can be used again when the player comes back to it.
  m_busy = false;
}

void SkirmishCreatePage_c::GotoSubPage(std::uint32_t page) {
  if (m_busy) return;
  // The sub-page gets a copy, so its changes reach this page only through a settings context
  // pending at the next OnEnter. The index sent here still counts from 0, unlike the one sent at
  // launch.
  auto context = std::make_unique<MatchSettingsContext_c>(m_settings);
  context->special = m_special;
  context->specialIndex = m_specialIndex;
  GetOwner()->GotoPageWithContext(page, std::move(context));
}

void SkirmishCreatePage_c::AskLaunch() {
  DialogManager_c* dialogs = DialogManager_c::GetInstance();
  if (!dialogs) return;
  MessageBoxRequest request;
  request.title.id = m_special ? kSpecialLaunchTitle : kLaunchTitle;
  request.message.id = kLaunchMessage;
  // Both kinds of skirmish give the same result value and differ only in the button's label, so
  // OnLaunchAnswer has one value to test. The id is cast to signed for the dialog and back to
  // unsigned there, which restores the same bits.
  request.addButton(static_cast<std::int32_t>(kLaunchAnswer),
                    m_special ? kSpecialLaunchAnswer : kLaunchAnswer);
  request.addButton(static_cast<std::int32_t>(kCancelAnswer), kCancelAnswer);
  request.defaultResult = static_cast<std::int32_t>(kLaunchAnswer);
  dialogs->QueueRequestFor(this, &SkirmishCreatePage_c::OnLaunchAnswer, 0, request);
}

void SkirmishCreatePage_c::OnLaunchAnswer(bool cancelled, std::int32_t result, int) {
  // A second confirmation (a double click) launches nothing more.
  if (cancelled || m_busy || static_cast<std::uint32_t>(result) != kLaunchAnswer) return;
  // Set before the page change, so from here on the launch button, the sub-page buttons and OnBack
  // do nothing until the page is entered again.
  m_busy = true;
  auto context = std::make_unique<MatchSettingsContext_c>(m_settings);
  if (m_special) {
    context->special = true;
    // The in-simulation page is given the number counted from 1, which leaves 0 free to mean no
    // special skirmish: the first list row, index 0, is sent as 1. The end-game page's restart
    // passes the same numbering and takes the 1 off again to find the entry.
    context->specialIndex = m_specialIndex + 1;
  }
  GetOwner()->GotoPageWithContext(skirmish_page::kInSimulation, std::move(context));
}

void SkirmishCreatePage_c::OnBack() {
  if (m_busy) return;
  if (m_special) {
    // The list gets its own index back, counted from 0, so it can add the selection item for the
    // entry the player came from.
    GetOwner()->GotoPageWithContext(
        skirmish_page::kSpecialList,
        std::make_unique<TaggedValueContext_c>(context_tag::kSpecialIndex, m_specialIndex));
  } else {
    GetOwner()->GotoPage(skirmish_page::kMenu);
  }
}

void SpecialSkirmishListPage_c::OnEnter() {
  MenuPage_c::OnEnter();
  SpecialSkirmishList_c* list = getSpecialSkirmishList();
  list->Load();
  for (std::int32_t i = 0; i < list->GetCount(); ++i) {
    std::string label = LocalisedTextRef{list->GetEntry(i)->listText, {}}.Resolve();
    // A row without text still gets a label and is not skipped, so each item's instance keeps
    // matching its index in the list.
    if (label.empty()) label = "UNKNOWN_LIST_STRING";
    // The entry's index arrives as the value of the press; the loop counter is not captured.
    // m_arenaMode is read through the page when the row is pressed, so setting it further down,
    // after the rows are added, still decides which create page opens.
    AddItem(skirmish_item::kSpecialEntry, i, label.c_str(), [this](std::uint32_t, double value) {
      const auto index = static_cast<std::int32_t>(value);
      GetOwner()->GotoPageWithContext(
          m_arenaMode ? skirmish_page::kOnlineSpecialCreate : skirmish_page::kSpecialCreate,
          std::make_unique<TaggedValueContext_c>(context_tag::kSpecialIndex, index));
    });
  }
  if (auto* tagged = dynamic_cast<TaggedValueContext_c*>(GetOwner()->GetPendingContext())) {
    // kArenaListSelect does two jobs: it turns on arena mode and also carries a selected index, as
    // kSpecialIndex does. kArenaList turns on the mode alone, and its value is not used.
    if (tagged->tag == context_tag::kArenaList || tagged->tag == context_tag::kArenaListSelect)
      m_arenaMode = true;
    if (tagged->tag == context_tag::kSpecialIndex || tagged->tag == context_tag::kArenaListSelect)
      AddTextItem(skirmish_item::kSpecialSelection, tagged->value, "");
  }
  AddTextItem(skirmish_item::kSpecialHeading, 1,
              m_arenaMode ? "STR_ARENA_MATCHES" : "STR_SKIRMISH_SPECIAL");
}

void SpecialSkirmishListPage_c::OnBack() {
  // The way back depends on where the list was opened from: arena mode returns to the active
  // games, otherwise to the skirmish menu.
  GetOwner()->GotoPage(m_arenaMode ? kActiveGames : skirmish_page::kMenu);
}

// Each page id gets a factory that builds the page for the manager passed to it. The create page
// is registered under two ids, and the flag given to its constructor, false or true, makes it the
// ordinary or the special one. A new page that is reached by its id needs an entry of this kind.
void registerSkirmishPages(PageManager_c& frontEnd) {
  const auto add = [&frontEnd](std::uint32_t page, auto make) { frontEnd.RegisterPage(page, make); };
  add(skirmish_page::kMenu,
      [](PageManager_c& owner) { return std::make_unique<SkirmishMenuPage_c>(&owner); });
  add(skirmish_page::kCreate,
      [](PageManager_c& owner) { return std::make_unique<SkirmishCreatePage_c>(&owner, false); });
  add(skirmish_page::kSpecialCreate,
      [](PageManager_c& owner) { return std::make_unique<SkirmishCreatePage_c>(&owner, true); });
  add(skirmish_page::kSettings,
      [](PageManager_c& owner) { return std::make_unique<SkirmishSubPage_c>(&owner); });
  add(skirmish_page::kOnlineSettings,
      [](PageManager_c& owner) { return std::make_unique<MatchSettingsPage_c>(&owner); });
  add(skirmish_page::kTeams,
      [](PageManager_c& owner) { return std::make_unique<SkirmishTeamsPage_c>(&owner); });
  add(skirmish_page::kMap,
      [](PageManager_c& owner) { return std::make_unique<SkirmishMapPage_c>(&owner); });
  add(skirmish_page::kSpecialList,
      [](PageManager_c& owner) { return std::make_unique<SpecialSkirmishListPage_c>(&owner); });
  add(skirmish_page::kEndGame,
      [](PageManager_c& owner) { return std::make_unique<SkirmishEndGamePage_c>(&owner); });
}
