/*
 * Fills the summary screen shown before a skirmish or match is launched, and turns its button
 * presses into page items. The ordinary screen builds its lines from the page's match settings;
 * the special one takes its texts and teams from an entry of the special skirmish list, picked by
 * the page's index. Both send the movie a title, a four-part summary, team icons with colours, and
 * button captions. A press comes back as a button index, which ItemOfButton translates into the
 * item to activate on the page.
 */
#include "game/ui/menus/SkirmishCreateGameInterface.h"

#include <string>

#include "engine/core/math/Colour.h"
#include "engine/core/string/NameHash.h"
#include "engine/system/Localisation.h"
#include "game/campaign/SpecialSkirmishList.h"
#include "game/match/VorskManager.h"
#include "game/ui/FrontEndPage.h"
#include "game/ui/LocalisedText.h"
#include "game/ui/menus/MatchSettingsHolder.h"
#include "platform/uikit/Movie.h"

namespace {

constexpr std::uint32_t kOptionSelect = qvl::constHashString("OPTION_SELECT");
constexpr std::uint32_t kRandomWord = 0x998C6CA9u;
constexpr std::int32_t kCustomPreset = 10;

// Looks the text up by the tag's hash and falls back to the tag itself, so a missing text shows
// as, say, "STR_THEME_3" instead of a blank.
std::string tagged(const std::string& tag) {
  const std::string text = localisedText(qvl::hashString(tag.c_str()));
  return text.empty() ? tag : text;
}

std::string themeText(const MatchSettings& settings) {
  if (settings.theme == MatchSettings::kRandomTheme) return localisedText(kRandomWord);
  return tagged("STR_THEME_" + std::to_string(settings.theme));
}

std::string presetText(std::int32_t preset) {
  if (preset == MatchSettings::kRandomMapPreset) return localisedText(kRandomWord);
  return tagged("STR_MAP_PRESET_" + std::to_string(preset));
}

// One entry per unit, the unit type's index, types in squad order.
uikit::Value iconArray(qvl::QVLScaleformInterface_c& screen, const SquadCounts& squad) {
  uikit::Value array;
  // If no array can be made, the unfilled value is returned and the caller still sends it.
  if (!screen.CreateArray(array)) return array;
  unsigned at = 0;
  for (int kind = 0; kind < SquadCounts::kKinds; ++kind) {
    // Counts become repeated kind numbers: two units of kind 0, none of kind 1 and one of kind 2
    // give 0, 0, 2. The shared index keeps the array free of gaps.
    for (std::int32_t n = 0; n < squad.get(kind); ++n) array.SetElement(at++, uikit::Value(kind));
  }
  return array;
}

std::uint32_t packed(const Colour4& colour) {
  return qvl::Colour_c(colour.r, colour.g, colour.b, colour.a).ToARGB();
}

}  // namespace

// Null when there is no page or when the page holds no match settings, so callers must test the
// result.
MatchSettingsHolder_c* SkirmishCreateGameInterface::Holder() const {
  return dynamic_cast<MatchSettingsHolder_c*>(GetPage());
}

void SkirmishCreateGameInterface::Invoke(const char* method, const uikit::Value* args,
                                         unsigned count) {
  if (uikit::Movie* movie = GetMovie()) movie->Invoke(std::string("root.") + method, args, count);
}

void SkirmishCreateGameInterface::SendTeamIcons(const SquadCounts& team1, const SquadCounts& team2) {
  const VorskManager* manager = VorskManager::getInstance();
  // Without a match manager the default team colours are used, so the icons have colours either
  // way.
  const Colour4 colour1 = manager ? manager->getTeam1Colour() : VorskManager::getDefaultTeam1Colour();
  const Colour4 colour2 = manager ? manager->getTeam2Colour() : VorskManager::getDefaultTeam2Colour();
  const uikit::Value args[5] = {iconArray(*this, team1), iconArray(*this, team2),
                                uikit::Value(kIconSet), uikit::Value(packed(colour1)),
                                uikit::Value(packed(colour2))};
  Invoke("setTeamIcons", args, 5);
}

void SkirmishCreateGameInterface::OnPageAssigned(std::uint32_t, FrontEndPage_c*) {
  MatchSettingsHolder_c* holder = Holder();
  if (!holder || !GetMovie()) return;
  MatchSettings& settings = holder->GetSettings();
  const bool online = holder->IsMultiplayer();
  const std::string theme = themeText(settings);
  const std::string spawning = settings.getChoiceText(MatchSettings::kBaseSpawningText);
  const std::string visibility = settings.getChoiceText(MatchSettings::kDarkModeText);
  const std::string cycles = settings.getNumberOrRandomText();
  std::string settingsLine;
  // A match between players has no AI to describe, so its line takes four values. The offline line
  // takes six, with difficulty and style after the theme. The argument order belongs to the
  // localised text and must change together with it.
  if (online) {
    settingsLine = formattedText(0xE85B9D2Du, theme.c_str(), spawning.c_str(), visibility.c_str(),
                                 cycles.c_str());
  } else {
    const std::string difficulty = settings.getChoiceText(MatchSettings::kAIDifficultyText);
    const std::string style = settings.getChoiceText(MatchSettings::kAIStyleText);
    settingsLine = formattedText(0x132F74C7u, theme.c_str(), difficulty.c_str(), style.c_str(),
                                 spawning.c_str(), visibility.c_str(), cycles.c_str());
  }
  std::string mapLine;
  // A custom map has no preset name, so its line is put together from size, rooms and cover. Any
  // other value is shown by name: preset 4 looks up STR_MAP_PRESET_4, and the random preset shows
  // the word for random.
  if (settings.selection2 == kCustomPreset) {
    const std::string size = settings.getLevelSizeText();
    const std::string rooms = settings.getPercentageText(MatchSettings::kRoomsText);
    const std::string cover = settings.getPercentageText(MatchSettings::kCoverText);
    mapLine = formattedText(0x2935F25Au, size.c_str(), rooms.c_str(), cover.c_str());
  } else {
    mapLine = presetText(settings.selection2);
  }
  const std::string mode = settings.getChoiceText(MatchSettings::kGameModeText);
  // Only the online line names the game mode; offline a fixed text is shown.
  const std::string gameTypeLine =
      online ? formattedText(0xF0B732D3u, mode.c_str()) : localisedText(0x88979018u);
  const uikit::Value summary[4] = {uikit::Value(settingsLine), uikit::Value(mapLine),
                                   uikit::Value(gameTypeLine),
                                   uikit::Value(localisedText(0x7EBDD1ADu))};
  Invoke("setSummary", summary, 4);
  SendTeamIcons(settings.squad1, settings.squad2);
  // The title goes out as a string tag, whereas the special skirmish screen sends text already
  // localised.
  const uikit::Value title(online ? "STR_CREATE_MATCH" : "STR_CREATE_SKIRMISH");
  Invoke("setTitle", &title, 1);
  const uikit::Value buttons[4] = {
      uikit::Value(localisedText(0x2167BDE0u)), uikit::Value(localisedText(0x5C01F6CFu)),
      uikit::Value(localisedText(0x30B98246u)), uikit::Value(localisedText(0xCFEE6214u))};
  Invoke("setButtonStrings", buttons, 4);
}

// The indexes follow the order of the captions sent with setButtonStrings, so the two must change
// together. 0 means that no item belongs to the index.
std::uint32_t SkirmishCreateGameInterface::ItemOfButton(std::int64_t index) const {
  switch (index) {
    case 0: return kLaunchItem;
    case 1: return kMapCreationItem;
    case 2: return kTeamSettingsItem;
    case 3: return kMatchSettingsItem;
    default: return 0;
  }
}

bool SkirmishCreateGameInterface::HandleCallback(std::uint32_t hash, const uikit::Value* args,
                                                 unsigned count) {
  if (hash != kOptionSelect) return HJMenuInterface::HandleCallback(hash, args, count);
  FrontEndPage_c* page = GetPage();
  // A call without an argument becomes -1, which has no item, so nothing is activated. The call
  // still counts as handled.
  const std::int64_t index = count > 0 ? static_cast<std::int64_t>(args[0].ToNumber()) : -1;
  if (const std::uint32_t item = ItemOfButton(index); page && item != 0) page->ActivateItem(item, 0);
  return true;
}

void SpecialSkirmishCreateGameInterface::OnPageAssigned(std::uint32_t, FrontEndPage_c*) {
  MatchSettingsHolder_c* holder = Holder();
  SpecialSkirmishList_c* list = getSpecialSkirmishList();
  // A page without settings, a missing list and an index without an entry all end in a null entry,
  // and the screen is then left as it was.
  const SpecialSkirmishEntry* entry = holder && list ? list->GetEntry(holder->GetSpecialIndex()) : nullptr;
  if (!entry || !GetMovie()) return;
  // The holder needs no test of its own here: an entry is looked up only when the holder exists.
  const bool online = holder->IsMultiplayer();
  const uikit::Value title(localisedText(online ? 0x90C91380u : 0xE3F10C91u));
  Invoke("setTitle", &title, 1);
  const uikit::Value titleSummary(localisedText(online ? 0xE257494Eu : 0x3E5C7C36u));
  Invoke("setTitleSummary", &titleSummary, 1);
  const uikit::Value squadTitle(localisedText(0xD926C6ECu));
  Invoke("setSquadTitle", &squadTitle, 1);
  // The first part, where the ordinary screen puts its settings line, is left blank; the entry's
  // location description and summary take the next two.
  const uikit::Value summary[4] = {
      uikit::Value(""), uikit::Value(localisedText(entry->locationDescriptionText)),
      uikit::Value(localisedText(entry->summaryText)), uikit::Value(localisedText(0x60652521u))};
  Invoke("setSummary", summary, 4);
  // The teams come from the list entry, not from the squads in the page's settings.
  SendTeamIcons(entry->playerTeam, entry->enemyTeam);
  const uikit::Value buttons[4] = {uikit::Value(localisedText(0x2167BDE0u)),
                                   uikit::Value(localisedText(0x29D01FF9u)),
                                   uikit::Value(localisedText(0xCFEE6214u)), uikit::Value("")};
  Invoke("setButtonStrings", buttons, 4);
}

// There is no team settings button here, so match settings moves up from index 3 to 2, and the
// fourth caption is blank.
std::uint32_t SpecialSkirmishCreateGameInterface::ItemOfButton(std::int64_t index) const {
  switch (index) {
    case 0: return kLaunchItem;
    case 1: return kMapCreationItem;
    case 2: return kMatchSettingsItem;
    default: return 0;
  }
}
