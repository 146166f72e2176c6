/*
 * Turns a zone's name into kind flags and parameters, and those flags, together with the match
 * state, into draw colours. The constructor parses the name once, and the colour code then works
 * from the flags alone. A live zone may register a bare pointer to itself with the match manager;
 * the destructor takes that back, along with the ticker reference and the editor's selection. A
 * zone drawn for an order is marked by orderZoneTag, and findOrderKindFromUnit looks up the
 * orderKind that its colours depend on.
 */
#include "game/encounter/Trigger.h"

#include <cctype>
#include <cstring>
#include <string>

#include "engine/core/io/BinaryWriter.h"
#include "game/campaign/TutorialManager.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/units/Player.h"
#include "platform/script/Console.h"

bool hasPrefixNoCase(const char* text, const char* prefix) {
  if (text == nullptr || prefix == nullptr) return false;
  for (; *prefix != '\0'; ++prefix, ++text) {
    if (*text == '\0') return false;
    if (std::tolower(static_cast<unsigned char>(*text)) !=
        std::tolower(static_cast<unsigned char>(*prefix)))
      return false;
  }
  return true;
}

namespace {

// Token n of the name between single-character separators (not merged).
std::string token(const char* name, char separator, int n) {
  // Token 2 of "event_3_open" is "open"; two separators in a row yield an empty token, and too few
  // separators an empty string.
  const char* p = name;
  for (int i = 0; i < n; ++i) {
    p = std::strchr(p, separator);
    if (p == nullptr) return {};
    ++p;
  }
  const char* end = std::strchr(p, separator);
  return end ? std::string(p, end) : std::string(p);
}

std::int32_t tokenInt(const char* name, char separator, int n) {
  return Con::toInt(token(name, separator, n).c_str());
}

StringTableEntry tokenWord(const char* name, char separator, int n) {
  return StringTable::insert(token(name, separator, n));
}

bool tokenBool(const char* name, char separator, int n) {
  return Con::toBool(token(name, separator, n).c_str());
}

void setAll(Trigger& t, const Colour4& c) {
  t.lineColour = t.fillColour = t.glowColour = c;
}

void setSet(Trigger& t, const VorskManager& m, const char* stem) {
  // A stem of "exitZone" reads the manager's exitZoneLine, exitZoneFill and exitZoneGlow.
  const std::string s(stem);
  t.lineColour = m.colourField((s + "Line").c_str());
  t.fillColour = m.colourField((s + "Fill").c_str());
  t.glowColour = m.colourField((s + "Glow").c_str());
}

}  // namespace

Trigger::Trigger(const char* triggerName, bool notLive) {
  name = StringTable::insert(triggerName ? triggerName : "");
  parseName(notLive);
}

// The prefixes are tested independently, so one name can set several flags: "move1renderquiet"
// sets move1 as well, while "disputeExit" does not set exit, because the match starts at the first
// character.
void Trigger::parseName(bool notLive) {
  const char* n = name;
  deploy = hasPrefixNoCase(n, "deploy");
  gameZone = hasPrefixNoCase(n, "gameZone");
  move1 = hasPrefixNoCase(n, "move1");
  move1RenderQuiet = hasPrefixNoCase(n, "move1renderquiet");
  move2 = hasPrefixNoCase(n, "move2");
  start1 = hasPrefixNoCase(n, "start1");
  start2 = hasPrefixNoCase(n, "start2");
  darken = hasPrefixNoCase(n, "darken");
  room = hasPrefixNoCase(n, "room");
  exit = hasPrefixNoCase(n, "exit");
  disputeExit = hasPrefixNoCase(n, "disputeExit");
  hostage = hasPrefixNoCase(n, "hostage");
  bidZone = hasPrefixNoCase(n, "BidZone");
  area = hasPrefixNoCase(n, "area");
  failedBid = hasPrefixNoCase(n, "failedBid");
  noBid = hasPrefixNoCase(n, "nobid");
  targetBox = hasPrefixNoCase(n, "targetBox");
  if (targetBox) {
    // "targetBox 3 1" gives box 3 and takes the flag from "1"; other zones get -1, which
    // computeRenderColours reads as no box.
    boxIndex = tokenInt(n, ' ', 1);
    boxFlag = tokenBool(n, ' ', 2);
  } else {
    boxIndex = -1;
    boxFlag = false;
  }
  power = hasPrefixNoCase(n, "power");
  noSpawn = hasPrefixNoCase(n, "noSpawn");
  notZone = hasPrefixNoCase(n, "not_");
  tripWire = hasPrefixNoCase(n, "tripWire");
  boomZone = hasPrefixNoCase(n, "triggerEvent_") || hasPrefixNoCase(n, "boomZone");
  // Assigned here and only raised further down, by triggerEvent, attackZone and defendZone, so
  // this line has to come first.
  shown = tripWire || targetBox || failedBid || exit || disputeExit || hostage || bidZone ||
          move1 || move2 || hasPrefixNoCase(n, "vipExitZone");
  baked = hasPrefixNoCase(n, "BAKED");
  recurse = hasPrefixNoCase(n, "RECURSE");
  recBaked = hasPrefixNoCase(n, "RECBAKED");
  wiggle = hasPrefixNoCase(n, "WIGGLE");
  delWallsHere = hasPrefixNoCase(n, "DELWALLSHERE");
  generatorMode = recurse || recBaked || wiggle || baked;
  // The four generator prefixes share one number field: "WIGGLE_4" gives 4.
  if (generatorMode) generatorNumber = tokenInt(n, '_', 1);
  spawnGroup = hasPrefixNoCase(n, "spawngroup");
  if (spawnGroup) {
    spawnGroupNumber = tokenInt(n, '_', 1);
    spawnGroupName = tokenWord(n, '_', 2);
  }
  isInstance = hasPrefixNoCase(n, "inst_");
  spawnArea = hasPrefixNoCase(n, "spawnArea");
  if (spawnArea) spawnGroupNumber = tokenInt(n, '_', 1);
  static const char* const kTutorialPrefixes[] = {
      "tutMakeWPHere", "tutMakeWPHere2",  "TutSelectWPIn", "TutCreateMAOIn",
      "tutMoveWPHere", "TutCreateCMAOIn", "IgnoreInTrig"};
  for (const char* prefix : kTutorialPrefixes)
    tutorialZone = tutorialZone || hasPrefixNoCase(n, prefix);
  nudge = hasPrefixNoCase(n, "nudge");
  hotspot = hasPrefixNoCase(n, "hotspot");
  // The number is the third part, so "hotspot*a*7" gives 7.
  if (hotspot) hotspotNumber = tokenInt(n, '*', 2);
  TutorialManager_c* tutorial = getTutorialManager();
  // Unlike the prefixes this is an exact, case-sensitive match, and it is decided here once, from
  // whether the tutorial is running at that moment.
  focus = tutorial != nullptr && tutorial->IsInTutorial() &&
          (std::strcmp(n, "FocusTrigger01") == 0 || std::strcmp(n, "FocusMachineGunnersRoom") == 0);
  timedEvent = hasPrefixNoCase(n, "timedEvent");
  if (timedEvent) {
    timedEventTime = tokenInt(n, '*', 1);
    timedEventName = tokenWord(n, '*', 2);
  }
  triggerEvent = hasPrefixNoCase(n, "triggerEvent");
  // "triggerEvent_2_1000_1" gives number 2, start time 1000 and team filter 1.
  if (triggerEvent) {
    shown = true;
    eventNumber = tokenInt(n, '_', 1);
    eventStartTime = tokenInt(n, '_', 2);
    eventTeamFilter = tokenInt(n, '_', 3);
  }
  isEvent = hasPrefixNoCase(n, "event");
  if (isEvent) {
    eventNumber = tokenInt(n, '_', 1);
    eventAction = tokenWord(n, '_', 2);
    eventArgument = tokenWord(n, '_', 3);
  }
  targetZone = hasPrefixNoCase(n, "targetZone");
  if (hasPrefixNoCase(n, "attackZone") || hasPrefixNoCase(n, "defendZone")) shown = true;
  blockHole = hasPrefixNoCase(n, "blockHole");

  bidActivated = false;
  defaultOn = true;
  // The manager is given a pointer to this very object, so a temporary zone has to be built
  // not-live or it would take the place of the current game or target zone.
  if (!notLive) {
    if (VorskManager* manager = VorskManager::getInstance()) {
      if (targetZone) manager->setTargetZone(this);
      if (gameZone) manager->setGameZone(this);
    }
  }
}

// Each Trigger destructor releases one reference, so copying has to add one, or the ticker could
// go while another copy still uses it.
SharedTicker::SharedTicker(const SharedTicker& other) : m_instance(other.m_instance) {
  TickerSet::addRef(m_instance);
}

Trigger::~Trigger() {
  releaseManagerReferences();
}

void Trigger::releaseManagerReferences() {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr) return;
  manager->getTickers().release(flashTicker);
  flashTicker = nullptr;
  brightnessCurve = nullptr;
  // The identity tests let a destroyed copy leave the original registered, while the registered
  // zone itself clears the pointer that would otherwise dangle.
  if (manager->getGameZone() == this) manager->setGameZone(nullptr);
  if (manager->getTargetZone() == this) manager->setTargetZone(nullptr);
  if (PlanEditor* editor = VorskManager::getPlanEditor();
      editor != nullptr && editor->getSelectedZone() == this) {
    // Edits a copy of the selection so that only its zone is cleared and the rest stays selected.
    PlanEditor::Selection selection = editor->getSelection();
    selection.zone = nullptr;
    editor->select(selection);
  }
}

bool Trigger::isRectUsable(const RectF& r) {
  return r.isWellFormed();
}

bool Trigger::setRect(const RectF& r) {
  if (!isRectUsable(r)) return false;
  rect = r;
  return true;
}

bool Trigger::write(qvl::BinaryWriter_c& writer) const {
  // A deploy zone belongs to no side in the file.
  const std::int32_t storedTeam = hasPrefixNoCase(name, "deploy") ? 0 : team;
  // The kind flags are not written; they come from the name, which is.
  writer.WriteU32(static_cast<std::uint32_t>(storedTeam));
  writer.WriteFloat(startTime);
  writer.WriteFloat(rect.x);
  writer.WriteFloat(rect.y);
  writer.WriteFloat(rect.width);
  writer.WriteFloat(rect.height);
  writer.WriteBool(ended);
  writer.WriteFloat(endTime);
  writer.WriteU32(static_cast<std::uint32_t>(orderZoneTag));
  writer.WriteU32(static_cast<std::uint32_t>(orderKind));
  writer.WriteShortString(name ? name : "");
  return writer.IsOk();
}

void Trigger::end(bool withOrders) {
  ended = true;
  VorskManager* manager = VorskManager::getInstance();
  // Every call overwrites the time, so a second end moves it; without a manager it is 0.
  endTime = manager ? manager->playbackTime : 0.0f;
  if (orderZoneTag == -1 || !withOrders) return;
  // Taking the zone's orders out of the units' plans belongs to the plans.
}

namespace {

// The zone an order of the zone kinds names, or null.
StringTableEntry zoneNameOf(const Order* order) {
  if (const auto* ignore = dynamic_cast<const IgnoreZoneOrder*>(order)) return ignore->triggerName;
  if (const auto* target = dynamic_cast<const TargetZoneOrder*>(order)) return target->triggerName;
  return nullptr;
}

}  // namespace

bool Trigger::findOrderKindFromUnit(const Player* unit) {
  if (unit == nullptr || orderZoneTag == -1) return false;
  VorskManager* manager = VorskManager::getInstance();
  const Plan* plan = unit->getFirstPlan();
  if (manager == nullptr || plan == nullptr) return false;
  for (const PlanEdge* edge : plan->edges) {
    for (const OrderStack* stack : edge->stacks) {
      for (const Order* order : stack->orders) {
        if (order->typeCode < 44 || order->typeCode > 54) continue;
        const StringTableEntry zone = zoneNameOf(order);
        // Compares the zone found rather than the names: of two zones with the same name, only the
        // one findTriggerByName returns can match.
        if (zone != nullptr && manager->findTriggerByName(zone) == this) {
          orderKind = order->typeCode;
          return true;
        }
      }
    }
  }
  return false;
}

bool Trigger::isPresentAt(float t) const {
  // The start is included and the end is not: a zone from 1000 to 3000 is present at 1000 but not
  // at 3000. endTime counts only once ended is set.
  return startTime <= t && (!ended || t < endTime);
}

// Colours are laid on in layers, so the order of the steps is their priority: a later one
// overwrites an earlier one. A false return leaves the stored colours as they were.
bool Trigger::computeRenderColours() {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr) return false;
  PlanEditor* editor = VorskManager::getPlanEditor();
  // Has to precede the exclusions below, which would hide a selected room or hotspot.
  if ((room || hotspot || focus) && editor != nullptr && editor->getSelectedZone() == this) {
    lineColour = {0.0f, 0.0f, 0.0f, 1.0f};
    fillColour = glowColour = {0.0f, 0.0f, 0.0f, 0.0f};
    return true;
  }
  if (!shown || room || area || noBid || timedEvent || isEvent || hotspot || isInstance ||
      blockHole || targetZone)
    return false;
  const float now = manager->playbackTime;
  const bool campaign = manager->getMatchType() == 1;
  const WorldState* world = manager->getCurrentWorld();
  // A box is hidden before the start limit, while claimed, and, outside the campaign, when it has
  // neither its flag nor an unlock. Without a world it counts as unclaimed but also as not
  // unlocked.
  if (targetBox && boxIndex != -1) {
    if (now < static_cast<float>(manager->boxStartLimit)) return false;
    if (world != nullptr && world->isBoxClaimedBy(boxIndex, now)) return false;
    if (!campaign && !boxFlag && !(world != nullptr && world->isBoxUnlockedBy(boxIndex, now)))
      return false;
  }
  // For the move zones these stand for the active side and the opposing side, not for teams 1 and
  // 2: with activeTeam 2 a move2 zone gets team1DrawColour.
  const Colour4 own = manager->team1DrawColour;
  const Colour4 other = manager->team2DrawColour;
  if (tutorialZone) setSet(*this, *manager, "tutZone");
  if (bidZone) {
    // Among the bid branches this blue survives only for an activated zone with bidWinner above 0;
    // the others replace it.
    lineColour = {0.0f, 0.0f, 1.0f, 0.5f};
    if (bidActivated) {
      if (manager->bidWinner <= 0) setAll(*this, own);
    } else if (manager->bidWinner <= 0) {
      setSet(*this, *manager, "bidZoneUnactivated");
    } else if (manager->bidWinner == manager->activeTeam) {
      setAll(*this, own);
    } else {
      setAll(*this, other);
    }
  }
  if (failedBid) setSet(*this, *manager, "failedBid");
  if (disputeExit) setSet(*this, *manager, "exitZone");
  if (exit) setAll(*this, {0.16078432f, 0.6509804f, 0.11372549f, 0.33f});
  // While deploying in the bidding phase is allowed, only move2 is coloured here; move1 keeps the
  // colours it already had.
  if (manager->biddingPhase != 0 && manager->canDeployInBid) {
    if (move2) setSet(*this, *manager, "bidPhaseSpawn");
  } else if (move1RenderQuiet) {
    lineColour = own;
    fillColour = glowColour = {0.0f, 0.0f, 0.0f, 0.0f};
  } else if ((move1 && manager->activeTeam == 1) || (move2 && manager->activeTeam == 2)) {
    setAll(*this, own);
  } else if (move1 || move2) {
    setAll(*this, other);
  }
  if (targetBox) {
    setSet(*this, *manager, "targetBox");
    if (!campaign && boxFlag) setAll(*this, boxIndex == manager->activeTeam ? own : other);
  }
  if (tripWire) setAll(*this, {1.0f, 1.0f, 0.0f, 0.5f});
  // Scaling comes before the palette, hostage and order colours, so those are not dimmed by the
  // curve.
  if (brightnessCurve != nullptr) {
    const float v = *brightnessCurve;
    lineColour = scaleColour(lineColour, v);
    fillColour = scaleColour(fillColour, v);
    glowColour = scaleColour(glowColour, v);
  }
  if (colourIndex >= 0) {
    const std::size_t i = static_cast<std::size_t>(colourIndex);
    // The three lists are checked separately; where one is too short, that colour stays as set
    // above.
    if (i < manager->zoneLineColours().size()) lineColour = manager->zoneLineColours()[i];
    if (i < manager->zoneFillColours().size()) fillColour = manager->zoneFillColours()[i];
    if (i < manager->zoneGlowColours().size()) glowColour = manager->zoneGlowColours()[i];
  }
  if (hostage) setAll(*this, {0.9098039f, 0.5450981f, 0.16078432f, 0.33f});
  // Comes last, so it overrides everything above: kind 54 gives white (1.0), other kinds dark grey
  // (0.2).
  if (orderZoneTag != -1) {
    const float w = orderKind == 54 ? 1.0f : 0.2f;
    fillColour = {w, w, w, 0.5f};
    lineColour = {w, w, w, 0.7f};
    glowColour = {w, w, w, 0.2f};
  }
  return true;
}
