// The match's colours: the palette of the sides, civilians and spectators
// (the scripted fields while colour-blind mode is on, fixed values
// otherwise), the team colours a player chooses and applies, the colour of a
// unit's class, of a unit (special units under the visual styles that single
// them out) and of a plan, and the console getters of the side colours.
#include "game/encounter/Geometry.h"
#include "game/match/ConsoleRegistration.h"
#include "game/match/MatchPresentation.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/units/Player.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerTeamColours);

namespace {

constexpr Colour4 kDefaultTeam1Colour{0.3411764f, 1.0f, 1.0f, 1.0f};
constexpr Colour4 kDefaultTeam2Colour{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Colour4 kFriendlyCivilianColour{0.129f, 1.0f, 0.34f, 1.0f};
constexpr Colour4 kEnemyCivilianColour{0.0f, 1.0f, 1.0f, 1.0f};
constexpr Colour4 kSpectatorColour{0.82f, 0.82f, 0.82f, 0.5f};
// Friendly civilians of a co-operative match are dimmed.
constexpr float kCoopCivilianDim = 0.73f;
// Units of class 6 that are not side 1's own plain units.
constexpr std::int32_t kSpecialUnitClass = 6;
constexpr Colour4 kSpecialUnitColour{0.615f, 0.08f, 1.0f, 1.0f};
// The two visual styles that colour those units otherwise.
constexpr std::uint32_t kSpectatorStyleHash = 0x53FAE950u;
constexpr std::uint32_t kSideTwoStyleHash = 0x50FAE419u;
constexpr std::int32_t kCampaignMission = 1;

// Without an attached view the hash is 0, which matches neither style constant, so no style rule
// applies.
std::uint32_t visualStyleHash() {
  const MatchPresentation* view = MatchPresentation::attached();
  return view != nullptr ? view->visualStyleHash() : 0u;
}

}  // namespace

// Outside colour-blind mode the two side colours come from fields, while the civilian and
// spectator colours come from constants.
Colour4 VorskManager::getSide1Colour() const {
  return m_colourBlind ? m_team1Colour : team1DrawColour;
}
Colour4 VorskManager::getSide2Colour() const {
  return m_colourBlind ? m_team2Colour : team2DrawColour;
}
Colour4 VorskManager::getFriendlyCivilianColour() const {
  return m_colourBlind ? m_friendCivColour : kFriendlyCivilianColour;
}
Colour4 VorskManager::getEnemyCivilianColour() const {
  return m_colourBlind ? m_enemyCivColour : kEnemyCivilianColour;
}
Colour4 VorskManager::getSpectatorColour() const {
  return m_colourBlind ? m_specColour : kSpectatorColour;
}

// Only records the choice, at full opacity; it reaches setSideColour when applyTeamColours runs.
void VorskManager::setTeam1Colour(float r, float g, float b) {
  team1ColourChoice = {r, g, b, 1.0f};
}
void VorskManager::setTeam2Colour(float r, float g, float b) {
  team2ColourChoice = {r, g, b, 1.0f};
}

void VorskManager::applyTeamColours() {
  setSideColour(1, team1ColourChoice);
  setSideColour(2, team2ColourChoice);
}

void VorskManager::resetTeamColours() {
  setSideColour(1, kDefaultTeam1Colour);
  setSideColour(2, kDefaultTeam2Colour);
}

Colour4 VorskManager::getDefaultTeam1Colour() {
  return kDefaultTeam1Colour;
}
Colour4 VorskManager::getDefaultTeam2Colour() {
  return kDefaultTeam2Colour;
}

// The four lists run in parallel: one index gives a zone name and its three colours, so an
// addition must extend all of them. A null name is stored as an empty one, and a repeated name
// gets a further entry.
void VorskManager::addZoneNameColour(const char* name, const Colour4& line, const Colour4& fill,
                                     const Colour4& glow) {
  m_zoneColourNames.emplace_back(name != nullptr ? name : "");
  m_zoneLineColours.push_back(line);
  m_zoneFillColours.push_back(fill);
  m_zoneGlowColours.push_back(glow);
}

// The case numbers come from getUnitColourClass, not from the unit's unitClass field. Classes
// without a case, and a null unit, take side 1's colour.
Colour4 VorskManager::getUnitClassColour(const Player* unit) const {
  if (unit == nullptr) return getSide1Colour();
  switch (getUnitColourClass(*unit)) {
    case 0:
      return isCoopMatch() ? scaleColour(getFriendlyCivilianColour(), kCoopCivilianDim)
                           : getFriendlyCivilianColour();
    case 2:
      return getSpectatorColour();
    case 3:
      return getEnemyCivilianColour();
    case 4:
      return getSide2Colour();
    // Same base colour as case 0, but not dimmed in a co-operative match.
    case 6:
      return getFriendlyCivilianColour();
    default:
      return getSide1Colour();
  }
}

// The order matters: the campaign spectator rule comes before the special-unit rule, as a unit of
// class 6 can meet both, and what neither catches gets its class colour.
Colour4 VorskManager::getUnitColour(const Player& unit) const {
  const std::uint32_t style = visualStyleHash();
  if (m_matchType == kCampaignMission && style == kSpectatorStyleHash &&
      (unit.unitClass == kSpecialUnitClass || unit.getId() == 5)) {
    return getSpectatorColour();
  }
  // A class 6 unit passes by this rule only when it is on team 1 with sideUnit and friendlyAI both
  // 0; one on team 2 gets side 2's colour or the special colour, according to the style.
  if (unit.unitClass == kSpecialUnitClass &&
      (unit.getTeam() != 1 || unit.sideUnit != 0 || unit.friendlyAI != 0)) {
    return style == kSideTwoStyleHash ? getSide2Colour() : kSpecialUnitColour;
  }
  return getUnitClassColour(&unit);
}

// Plans know only the two side colours: class 4 gets side 2's, while civilians, spectators and a
// null unit get side 1's.
Colour4 VorskManager::getPlanColour(const Player* unit) const {
  return unit != nullptr && getUnitColourClass(*unit) == 4 ? getSide2Colour() : getSide1Colour();
}

namespace {

// Each side and component pair becomes its own plain function, which the rows below can point to.
// Going through the side getters makes scripts see the colour-blind colours while that mode is on.
template <int Side, float Colour4::*Component>
const char* sideColourComponent(int, const char**) {
  VorskManager* m = VorskManager::getInstance();
  if (m == nullptr) return "";
  const Colour4 colour = Side == 1 ? m->getSide1Colour() : m->getSide2Colour();
  return Con::getFloatArg(colour.*Component);
}

// (name, then line, fill and glow as r, g, b, a each).
const char* addZoneNameColor(int, const char** argv) {
  VorskManager* m = VorskManager::getInstance();
  if (m == nullptr) return "";
  float values[12];
  // All twelve numbers are read before anything is stored, so one unreadable value leaves the zone
  // lists unchanged. argv[0] is the function's name and argv[1] the zone's, hence the offset of 2.
  for (int i = 0; i < 12; ++i) {
    if (!readFloatArgument(argv[0], argv[2 + i], values[i])) return "";
  }
  const auto colourAt = [&values](int first) {
    return Colour4{values[first], values[first + 1], values[first + 2], values[first + 3]};
  };
  m->addZoneNameColour(argv[1], colourAt(0), colourAt(4), colourAt(8));
  return "";
}

// The counts leave out the function's own name: 13 is the zone name plus twelve numbers.
const ConsoleRow kColourRows[] = {
    {"addZoneNameColor", 13, "(name, line rgba, fill rgba, glow rgba)", &addZoneNameColor},
    {"getT1CRed", 0, "()", &sideColourComponent<1, &Colour4::r>},
    {"getT1CGreen", 0, "()", &sideColourComponent<1, &Colour4::g>},
    {"getT1CBlue", 0, "()", &sideColourComponent<1, &Colour4::b>},
    {"getT2CRed", 0, "()", &sideColourComponent<2, &Colour4::r>},
    {"getT2CGreen", 0, "()", &sideColourComponent<2, &Colour4::g>},
    {"getT2CBlue", 0, "()", &sideColourComponent<2, &Colour4::b>},
};

}  // namespace

CONSOLE_FILE_STEP(colourRowsStep, registerConsoleRows(kColourRows));
