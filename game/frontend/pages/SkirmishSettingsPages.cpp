/*
 * Edits a match's settings on a working copy while a second copy keeps them as the page received
 * them. Entering a page reads both copies from the pending context, and the page then changes only
 * the working one. Accepting sends the working copy to the create page and backing out sends the
 * untouched one, so no edit needs undoing. The team and map pages add a preset position that wraps
 * over twelve places and keep the player's own choice aside while presets are browsed. The map
 * page also runs a countdown in Update that delays, announces and starts the preview, and it
 * refuses to be left while busy.
 */
#include "game/frontend/pages/SkirmishSettingsPages.h"

#include <memory>

#include "game/campaign/QVLHJSaveGame.h"
#include "game/frontend/pages/ExtrasPages.h"
#include "game/frontend/pages/SettingsSlots.h"
#include "game/frontend/pages/SkirmishSettingsRecord.h"
#include "game/match/VorskManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/PageContexts.h"
#include "platform/script/Console.h"

namespace {

constexpr std::int32_t kSizeOptions = 2;
// The settings are registered under this name just for the preview command, which receives the
// name and not a pointer.
constexpr const char* kPreviewSettingsName = "SkirmishPreviewSettings";

// The field order is that of the rows below. The first row reads as an 800 by 800 level with room
// size 10, deterioration 95, symmetry on, rooms 100, doors 10, windows 100 and cover 50.
struct MapPreset_s {
  std::int32_t width, height, roomSize, deterioration, symmetrical, rooms, doors, windows, cover;
};

// Indexed directly by the map preset 0..9. Positions 10 (custom) and 11 (random) have no row and
// must be handled before the lookup.
constexpr MapPreset_s kMapPresets[10] = {
    {800, 800, 10, 95, 1, 100, 10, 100, 50},  {850, 800, 50, 0, 0, 50, 50, 0, 0},
    {800, 1000, 50, 0, 1, 5, 50, 50, 100},    {1200, 800, 100, 0, 1, 5, 50, 50, 100},
    {900, 1000, 50, 50, 1, 100, 50, 50, 0},   {1000, 900, 100, 50, 0, 50, 100, 100, 50},
    {1200, 800, 50, 50, 0, 50, 10, 50, 50},   {1000, 1000, 10, 95, 0, 5, 100, 100, 100},
    {1100, 1100, 10, 0, 1, 100, 100, 0, 100}, {1200, 1200, 100, 95, 0, 50, 10, 0, 0},
};

// One row per squad preset 0..9 and one column per squad kind, in the order SquadCounts numbers
// them. Both teams get the same row.
constexpr std::int32_t kSquadPresets[10][SquadCounts::kKinds] = {
    {4, 2, 0, 0, 0}, {2, 3, 1, 0, 0}, {1, 1, 1, 1, 1}, {0, 3, 0, 2, 0}, {0, 2, 0, 2, 1},
    {0, 0, 0, 2, 2}, {3, 1, 0, 0, 0}, {0, 0, 2, 1, 1}, {1, 1, 1, 0, 0}, {1, 1, 0, 0, 0},
};

void playMenuMusic() {
  if (SoundManager_c* sounds = SoundManager_c::GetInstance()) sounds->PlayMenuMusic(5000, 3000);
}

bool randomFlag(const MatchSettings& settings, std::uint8_t flag) {
  return (settings.randomFlags & flag) != 0;
}

void setRandomFlag(MatchSettings& settings, std::uint8_t flag, bool on) {
  if (on) {
    settings.randomFlags = static_cast<std::uint8_t>(settings.randomFlags | flag);
  } else {
    settings.randomFlags = static_cast<std::uint8_t>(settings.randomFlags & ~flag);
  }
}

// Gives a reference, so the caller reads the live level. The numbers are those of
// LevelGenSettings::optionTable. Number 4 has no case and would land on cover; the Step methods
// pass 0..3 and 5..8.
std::int32_t& levelValue(LevelGenSettings& level, int option) {
  switch (option) {
    case 0:
      return level.levelWidth;
    case 1:
      return level.levelHeight;
    case 2:
      return level.roomSizePercentage;
    case 3:
      return level.deteriorationPercentage;
    case 5:
      return level.numberOfRoomsPercentage;
    case 6:
      return level.numberOfDoorsPercentage;
    case 7:
      return level.numberOfWindowsPercentage;
    default:
      return level.coverPercentage;
  }
}

}  // namespace

// Besides the level size and the turn limit, this also decides whether rocket and grenade counts
// can be changed by hand.
bool isFixedSizeMode(std::int32_t mode) {
  return mode == MatchSettings::kSecure || mode == MatchSettings::kHostage ||
         mode == MatchSettings::kCharge;
}

SkirmishSubPage_c::SkirmishSubPage_c(PageManager_c* owner) : MenuPage_c(owner) {}

// A context of another type, or none, leaves both copies and the special state as they were. Both
// copies start equal, which is what lets OnBack discard edits and StepGameMode return to the entry
// level and squads.
void SkirmishSubPage_c::TakeContext() {
  auto* context = dynamic_cast<MatchSettingsContext_c*>(GetOwner()->GetPendingContext());
  if (!context) return;
  m_settings.copyFrom(context->settings);
  m_entrySettings.copyFrom(context->settings);
  m_special = context->special;
  m_specialIndex = context->specialIndex;
}

// The derived pages call this before reading m_settings, because the context is taken here.
void SkirmishSubPage_c::OnEnter() {
  MenuPage_c::OnEnter();
  TakeContext();
  playMenuMusic();
}

std::uint32_t SkirmishSubPage_c::CreatePage() const {
  return m_special ? skirmish_page::kSpecialCreate : skirmish_page::kCreate;
}

// The two edited flags tell the create page what kind of change arrives; both are false when the
// player backed out. The special index travels along so that the create page keeps its entry.
void SkirmishSubPage_c::HandBack(const MatchSettings& settings, bool settingsEdited,
                                 bool mapEdited) {
  auto context = std::make_unique<MatchSettingsContext_c>(settings);
  context->special = m_special;
  context->specialIndex = m_specialIndex;
  context->settingsEdited = settingsEdited;
  context->mapEdited = mapEdited;
  GetOwner()->GotoPageWithContext(CreatePage(), std::move(context));
}

// Only a custom skirmish is written to the preferences. A special one lives on in the context
// alone.
void SkirmishSubPage_c::Accept() {
  if (!m_special) saveCustomSkirmishSettings(m_settings);
  HandBack(m_settings, true, false);
}

void SkirmishSubPage_c::OnBack() {
  HandBack(m_entrySettings, false, false);
}

void SkirmishSubPage_c::StepTheme(std::int32_t step) {
  // The second modulo lifts a negative remainder back into 0..6: theme 0 with step -1 gives -1,
  // then 6, and theme 6 with step +1 gives 0.
  m_settings.theme = ((m_settings.theme + step) % 7 + 7) % 7;
}

// Random acts as one more position between last and 0. With last = 2, a step of +1 from 2 sets the
// flag, and the next +1 clears it and gives 0; a step of -1 from random gives 2. While the flag is
// set the value may lie one outside the range, so check the flag before using it.
void SkirmishSubPage_c::StepOrRandom(std::int32_t& value, std::uint8_t flag, std::int32_t last,
                                     std::int32_t step) {
  if (randomFlag(m_settings, flag)) {
    setRandomFlag(m_settings, flag, false);
    value = step > 0 ? 0 : last;
    return;
  }
  value += step;
  if (value < 0 || value > last) setRandomFlag(m_settings, flag, true);
}

void SkirmishSubPage_c::StepAIDifficulty(std::int32_t step) {
  StepOrRandom(m_settings.options.aiDifficulty, MatchSettings::kRandomAIDifficulty, 2, step);
}

void SkirmishSubPage_c::StepAIStyle(std::int32_t step) {
  StepOrRandom(m_settings.options.aiStyle, MatchSettings::kRandomAIStyle, 3, step);
}

void SkirmishSubPage_c::StepBaseSpawning(std::int32_t step) {
  // With a random mode the match may still turn out to be an extermination, so the choice stays
  // open.
  if (!randomFlag(m_settings, MatchSettings::kRandomGameMode) &&
      m_settings.getGameMode() != MatchSettings::kExtermination)
    return;
  StepOrRandom(m_settings.options.spawnType, MatchSettings::kRandomBaseSpawning, 1, step);
}

void SkirmishSubPage_c::StepGameMode(std::int32_t step) {
  std::int32_t mode = m_settings.getGameMode();
  // The level and squads are restored before the new mode's defaults are applied. Otherwise
  // changes made for one mode would carry over into the next as the player steps through them.
  m_settings.levelGen.copyFrom(m_entrySettings.levelGen);
  m_settings.squad1 = m_entrySettings.squad1;
  m_settings.squad2 = m_entrySettings.squad2;
  mode += step;
  if (mode > MatchSettings::kCharge) mode = MatchSettings::kExtermination;
  if (mode < MatchSettings::kExtermination) mode = MatchSettings::kCharge;
  // Left set, the flag would draw a new mode over the one shown at launch.
  setRandomFlag(m_settings, MatchSettings::kRandomGameMode, false);
  m_settings.setGameModeDefaults(mode);
}

void SkirmishSubPage_c::OpenMatchTypesManual() {
  constexpr std::int32_t kMatchTypesSection = 4;
  auto context = std::make_unique<ManualSectionContext_c>();
  context->section = kMatchTypesSection;
  context->returnPage = skirmish_page::kOnlineSettings;
  // The working copy goes along, so edits not yet accepted survive the visit to the manual.
  context->settings.copyFrom(m_settings);
  GetOwner()->GotoPageWithContext(extras_page::kManualSection, std::move(context));
}

// The stored opponent names are left alone; the flag is what marks the opponent as random.
void SkirmishSubPage_c::SetRandomOpponent() {
  setRandomFlag(m_settings, MatchSettings::kRandomOpponent, true);
  m_settings.options.friendsOnly = false;
}

void SkirmishSubPage_c::SetOpponent(const std::string& key, const std::string& name) {
  // The random flag and a named opponent exclude each other, so both setters change the flag
  // together with friendsOnly.
  setRandomFlag(m_settings, MatchSettings::kRandomOpponent, false);
  m_settings.options.opponentName = key;
  m_settings.options.extraName = name;
  m_settings.options.friendsOnly = true;
}

// A special match returns before the preferences are touched. A custom one is stored in
// customGameSettings, apart from the skirmishSettings used against the computer, so neither
// overwrites the other.
void SkirmishSubPage_c::AcceptOnline() {
  auto context = std::make_unique<MatchSettingsContext_c>(m_settings);
  context->special = m_special;
  context->specialIndex = m_specialIndex;
  context->settingsEdited = true;
  if (m_special) {
    GetOwner()->GotoPageWithContext(skirmish_page::kOnlineSpecialCreate, std::move(context));
    return;
  }
  if (QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance()) {
    prefs->FinishPendingStep();
    prefs->ReadPrefVariables();
    settingsToSaved(m_settings, prefs->Prefs().customGameSettings);
    prefs->SavePrefsFile(false);
  }
  GetOwner()->GotoPageWithContext(skirmish_page::kOnlineCreate, std::move(context));
}

// HandBack can't serve here, since it leads to the create pages of a match against the computer.
// The edited flags are left at the context's own defaults.
void MatchSettingsPage_c::OnBack() {
  auto context = std::make_unique<MatchSettingsContext_c>(m_entrySettings);
  context->special = m_special;
  context->specialIndex = m_specialIndex;
  GetOwner()->GotoPageWithContext(
      m_special ? skirmish_page::kOnlineSpecialCreate : skirmish_page::kOnlineCreate,
      std::move(context));
}

// Stepping forward goes from light to dark to random and back to light; stepping backward runs the
// other way. A step of 0 toggles between light and dark, and from random it gives dark. Entering
// random leaves darkMode at its last value.
void SkirmishSubPage_c::StepVisibility(std::int32_t step) {
  bool& dark = m_settings.options.darkMode;
  if (randomFlag(m_settings, MatchSettings::kRandomDarkMode)) {
    setRandomFlag(m_settings, MatchSettings::kRandomDarkMode, false);
    dark = step <= 0;
  } else if (dark) {
    if (step <= 0) {
      dark = false;
    } else {
      setRandomFlag(m_settings, MatchSettings::kRandomDarkMode, true);
    }
  } else if (step >= 0) {
    dark = true;
  } else {
    setRandomFlag(m_settings, MatchSettings::kRandomDarkMode, true);
  }
}

bool SkirmishSubPage_c::CyclesAdjustable() {
  return !isFixedSizeMode(m_settings.getGameMode());
}

void SkirmishSubPage_c::StepCycles(std::int32_t step) {
  // A random game mode lifts the lock, because the mode held at the moment need not be the one
  // played.
  if (!randomFlag(m_settings, MatchSettings::kRandomGameMode) && !CyclesAdjustable()) return;
  std::int32_t& cycles = m_settings.options.cycles;
  if (randomFlag(m_settings, MatchSettings::kRandomTurnLimit)) {
    setRandomFlag(m_settings, MatchSettings::kRandomTurnLimit, false);
    cycles = step <= 0 ? 20 : 5;
    return;
  }
  // Limits run from 5 to 20 in fives. From 20 a step of +1 would give 25, so the flag is set and
  // cycles stays 20; the next +1 clears the flag and gives 5.
  const std::int32_t next = cycles + 5 * step;
  if (next < 5 || next > 20) {
    setRandomFlag(m_settings, MatchSettings::kRandomTurnLimit, true);
  } else {
    cycles = next;
  }
}

// --- Teams ---------------------------------------------------------------------

void SkirmishTeamsPage_c::OnEnter() {
  SkirmishSubPage_c::OnEnter();
  m_squadPreset = m_settings.selection1;
  // A selection outside 0..11 falls back to the empty position, which clears both squads in the
  // call below.
  if (m_squadPreset < 0 || m_squadPreset > kNoPreset) m_squadPreset = kNoPreset;
  StepSquadPreset(0);
}

bool SkirmishTeamsPage_c::RocketsAllowed() {
  // Only online matches of the fixed modes go without them; our settings
  // pages make skirmishes against the computer.
  return true;
}

// Run after a hand edit. The snapshot lets the player browse the presets and find these squads
// again at the custom position.
void SkirmishTeamsPage_c::KeepCustom() {
  m_squadPreset = kCustomPreset;
  m_customSquads = {m_settings.squad1, m_settings.squad2};
  m_settings.selection1 = kCustomPreset;
}

void SkirmishTeamsPage_c::StepSquadPreset(std::int32_t step) {
  // Twelve positions form a ring: 0..9 are table rows, 10 is custom and 11 is empty. From 0 a step
  // of -1 gives 11, and from 11 a step of +1 gives 0.
  const std::int32_t preset = ((m_squadPreset + step) % 12 + 12) % 12;
  SquadCounts* teams[2] = {&m_settings.squad1, &m_settings.squad2};
  // A step of 0 must not clear the squads, because at the custom position they are the very counts
  // the next branch stores.
  if (step != 0) {
    for (SquadCounts* team : teams) team->clear();
  }
  const bool rockets = RocketsAllowed();
  if (preset == kCustomPreset && step == 0) {
    m_customSquads = {m_settings.squad1, m_settings.squad2};
  } else if (preset == kCustomPreset || preset < kCustomPreset) {
    for (int side = 0; side < 2; ++side) {
      for (int kind = 0; kind < SquadCounts::kKinds; ++kind) {
        std::int32_t count = preset == kCustomPreset ? m_customSquads[side].get(kind)
                                                     : kSquadPresets[preset][kind];
        if (!rockets && (kind == SquadCounts::kRocket || kind == SquadCounts::kGrenade)) count = 0;
        teams[side]->set(kind, count);
      }
    }
  } else {
    for (SquadCounts* team : teams) team->clear();
  }
  m_squadPreset = preset;
  m_settings.selection1 = preset;
}

void SkirmishTeamsPage_c::ChangeSquadCount(std::int32_t team, std::int32_t kind,
                                           std::int32_t delta) {
  if (team != 1 && team != 2) return;
  if (kind < 0 || kind >= SquadCounts::kKinds) return;
  const bool rocketKind = kind == SquadCounts::kRocket || kind == SquadCounts::kGrenade;
  if (!randomFlag(m_settings, MatchSettings::kRandomGameMode) &&
      isFixedSizeMode(m_settings.getGameMode()) && rocketKind)
    return;
  SquadCounts& squad = team == 1 ? m_settings.squad1 : m_settings.squad2;
  const std::int32_t count = squad.get(kind) + delta;
  const std::int32_t total = squad.total() + delta;
  // The cast turns a negative count into a huge number, so one comparison covers both ends: 0 - 1
  // becomes 4294967295 and is refused. The total is limited to 10 as well, so a full squad must
  // lose a member before another kind can grow. A refused change leaves the preset as it was.
  if (static_cast<std::uint32_t>(count) > 10 || total > 10 || total < 0) return;
  squad.set(kind, count);
  KeepCustom();
}

void SkirmishTeamsPage_c::CopyTeam1ToTeam2() {
  m_settings.squad2 = m_settings.squad1;
  KeepCustom();
}

std::string SkirmishTeamsPage_c::GetTeamSlotName(int slot) const {
  return settings_slots::teamSlotName(slot);
}

// The counts come from the slot itself and not from the preset table. The stored preset only sets
// the position shown, and a value outside 0..11 becomes custom.
void SkirmishTeamsPage_c::LoadTeamSlot(int slot) {
  const SquadPreset* saved = settings_slots::teamSlot(slot);
  if (!saved) return;
  const bool rockets = RocketsAllowed();
  SquadCounts* teams[2] = {&m_settings.squad1, &m_settings.squad2};
  const std::array<std::uint8_t, 5>* counts[2] = {&saved->side1, &saved->side2};
  for (int side = 0; side < 2; ++side) {
    teams[side]->clear();
    for (int kind = 0; kind < SquadCounts::kKinds; ++kind) {
      const bool heavy = kind == SquadCounts::kRocket || kind == SquadCounts::kGrenade;
      teams[side]->set(kind, heavy && !rockets ? 0 : (*counts[side])[static_cast<std::size_t>(kind)]);
    }
  }
  const std::int32_t preset = static_cast<std::int32_t>(saved->value);
  m_squadPreset = preset >= 0 && preset <= kNoPreset ? preset : kCustomPreset;
  m_settings.selection1 = m_squadPreset;
  // For any other preset the earlier custom squads are kept.
  if (m_squadPreset == kCustomPreset) m_customSquads = {m_settings.squad1, m_settings.squad2};
}

void SkirmishTeamsPage_c::SaveTeamSlot(int slot, const std::string& name) {
  settings_slots::saveTeamSlot(slot, name, m_squadPreset, m_settings.squad1, m_settings.squad2);
}

// --- Map -----------------------------------------------------------------------

std::string SkirmishMapPage_c::GetMapSlotName(int slot) const {
  return settings_slots::mapSlotName(slot);
}

void SkirmishMapPage_c::LoadMapSlot(int slot) {
  const LevelPreset* saved = settings_slots::mapSlot(slot);
  if (!saved) return;
  settings_slots::applyMapSlot(*saved, m_settings.levelGen);
  m_mapPreset = kCustomPreset;
  m_settings.selection2 = kCustomPreset;
  // Copied after the slot has been applied, so stepping away and back to the custom position finds
  // the loaded map.
  m_customLevel.copyFrom(m_settings.levelGen);
  RequestPreview();
}

void SkirmishMapPage_c::SaveMapSlot(int slot, const std::string& name) {
  settings_slots::saveMapSlot(slot, name, m_settings.levelGen);
}

void SkirmishMapPage_c::OnEnter() {
  SkirmishSubPage_c::OnEnter();
  m_mapPreset = m_settings.selection2;
  if (m_mapPreset < 0 || m_mapPreset > kRandomPreset) m_mapPreset = kRandomPreset;
  // Whatever the preset, the level received becomes the custom one until an edit or a loaded slot
  // replaces it.
  m_customLevel.copyFrom(m_settings.levelGen);
  if (VorskManager* match = VorskManager::getInstance()) match->isInMapPreview = true;
  RequestPreview();
  // Skips most of the usual delay. The Update below lowers 30 to 29, which is within the busy
  // lead, so an idle page is busy from its first frame and generates 29 updates later.
  m_regenCountdown = kBusyLead;
  Update();
}

void SkirmishMapPage_c::OnLeave() {
  if (VorskManager* match = VorskManager::getInstance()) {
    match->clearMatch(0);
    match->isInMapPreview = false;
  }
}

void SkirmishMapPage_c::OnBack() {
  if (!m_busy) HandBack(m_entrySettings, false, false);
}

// Reports a map edit and no settings edit, the reverse of the other pages' Accept.
void SkirmishMapPage_c::Accept() {
  if (m_busy) return;
  if (!m_special) saveCustomSkirmishSettings(m_settings);
  HandBack(m_settings, false, true);
}

// Finds the current value's place in the option's table and moves from there. A value not in the
// table counts as one past its end: with five entries the position is 5, and a step of -1 gives 4,
// the last entry. Positions outside the table are left to setOption.
void SkirmishMapPage_c::StepLevelOption(int option, std::int32_t step, bool size) {
  if (size && isFixedSizeMode(m_settings.getGameMode())) return;
  const LevelGenSettings::OptionTable table = LevelGenSettings::optionTable(option);
  std::int32_t& value = levelValue(m_settings.levelGen, option);
  int position = table.count;
  for (int i = 0; i < table.count; ++i) {
    if (table.values[i] == value) {
      position = i;
      break;
    }
  }
  m_settings.levelGen.setOption(option, position + step);
  m_mapPreset = kCustomPreset;
  m_settings.selection2 = kCustomPreset;
  m_customLevel.copyFrom(m_settings.levelGen);
  RequestPreview();
}

// The screen's numbers skip symmetry, so from 4 on they are one lower than the level options:
// screen option 4 is rooms, which is level option 5.
void SkirmishMapPage_c::StepOption(int option, std::int32_t step) {
  switch (option) {
    case 0: StepWidth(step); break;
    case 1: StepHeight(step); break;
    case 2: StepRoomSize(step); break;
    case 3: StepDeterioration(step); break;
    case 4: StepRooms(step); break;
    case 5: StepDoors(step); break;
    case 6: StepWindows(step); break;
    case 7: StepCover(step); break;
    default: break;
  }
}

// Uses the same ring of twelve as the squads, with random at 11. The custom level is only read
// here, so browsing presets doesn't lose it. Each arrival at random draws a new level, and every
// position gets a new seed, custom included.
void SkirmishMapPage_c::StepMapPreset(std::int32_t step) {
  const std::int32_t preset = ((m_mapPreset + step) % 12 + 12) % 12;
  LevelGenSettings& level = m_settings.levelGen;
  const std::int32_t mode = m_settings.getGameMode();
  if (preset == kRandomPreset) {
    level.randomise(mode);
  } else if (preset == kCustomPreset) {
    level.copyFrom(m_customLevel);
  } else {
    const MapPreset_s& p = kMapPresets[preset];
    // In these modes the level keeps its width and height, and the preset supplies the rest.
    if (!isFixedSizeMode(mode)) {
      level.levelWidth = p.width;
      level.levelHeight = p.height;
    }
    level.roomSizePercentage = p.roomSize;
    level.deteriorationPercentage = p.deterioration;
    level.symmetrical = static_cast<std::uint8_t>(p.symmetrical);
    level.numberOfRoomsPercentage = p.rooms;
    level.numberOfDoorsPercentage = p.doors;
    level.numberOfWindowsPercentage = p.windows;
    level.coverPercentage = p.cover;
  }
  m_mapPreset = preset;
  m_settings.selection2 = preset;
  level.newRandomSeed();
  RequestPreview();
}

void SkirmishMapPage_c::NewSeed() {
  // With a preview already waiting, the press only shortens the wait to the busy lead and keeps
  // the seed.
  if (!m_regenPending) {
    if (m_mapPreset == kRandomPreset) Randomise();
    m_settings.levelGen.newRandomSeed();
    RequestPreview();
  }
  m_regenCountdown = kBusyLead;
}

void SkirmishMapPage_c::Randomise() {
  m_settings.levelGen.randomise(m_settings.getGameMode());
  m_mapPreset = kRandomPreset;
  m_settings.selection2 = kRandomPreset;
  RequestPreview();
}

// Each call restarts the full delay, so a burst of changes leads to one generation after the last
// of them. Once the page is busy, the running countdown is left alone.
void SkirmishMapPage_c::RequestPreview() {
  if (m_busy) return;
  m_regenPending = true;
  m_regenCountdown = kPreviewDelay;
}

void SkirmishMapPage_c::OnPlayerInput() {
  if (m_regenPending && !m_busy) m_regenCountdown = kPreviewDelay;
}

// After a request the countdown starts at 90. The 61st update brings it to 29 and marks the page
// busy, and the 90th brings it to 0 and generates. Input or another change before the busy phase
// starts the count again.
void SkirmishMapPage_c::Update() {
  MenuPage_c::Update();
  if (m_regenCountdown > 0) --m_regenCountdown;
  VorskManager* match = VorskManager::getInstance();
  if (m_regenPending) {
    if (!m_busy && m_regenCountdown > 0 && m_regenCountdown < kBusyLead) {
      m_busy = true;
      SetDirty(true);
      // Returning here leaves frames in which the busy state can be drawn before the generation
      // starts.
      return;
    }
    if (m_regenCountdown == 0) GeneratePreview();
    return;
  }
  // Any change of the revision since GeneratePreview noted it means the preview is done, and
  // Accept and OnBack work again.
  if (m_busy && match && match->getMapPreviewRevision() != m_generationSeen) {
    m_generationSeen = match->getMapPreviewRevision();
    m_busy = false;
    SetDirty(true);
  }
}

void SkirmishMapPage_c::GeneratePreview() {
  VorskManager* match = VorskManager::getInstance();
  // Noted before the command runs, so a revision that changes during the call is still noticed by
  // Update.
  m_generationSeen = match ? match->getMapPreviewRevision() : 0;
  m_regenPending = false;
  m_busy = true;
  if (match) match->clearMatch(0);
  // Only the preview's level: submitting a game is the create page's.
  const bool registered = m_settings.registerObject(kPreviewSettingsName);
  Con::executef("PlayCustomSPMatch", kPreviewSettingsName);
  // Only a registration that succeeded is undone. This frees the name for the next preview.
  if (registered) m_settings.unregisterObject();
  // Without a match manager no revision would ever change, and the page would stay busy and could
  // not be left through OnBack or Accept.
  if (!match) m_busy = false;
}
