// Trigger: a named rectangle of the map. The name decides what the zone is: a
// fixed table of case-insensitive prefixes sets its kind flags, and some kinds
// read numbers or words from further parts of the name. A live "gameZone" or
// "targetZone" zone becomes the match manager's game or target zone until it
// is destroyed.
#pragma once

#include <cstdint>

#include "game/encounter/PlaneTypes.h"
#include "platform/script/StringTable.h"

namespace qvl {
class BinaryWriter_c;
}

class Player;
struct TickerInstance;

// A trigger's flash ticker: a copy of the trigger shares it and takes a
// reference of its own; the match's ticker set lets each reference go.
class SharedTicker {
 public:
  SharedTicker() = default;
  SharedTicker(const SharedTicker& other);
  SharedTicker& operator=(const SharedTicker&) = delete;
  SharedTicker& operator=(TickerInstance* instance) {
    m_instance = instance;
    return *this;
  }
  operator TickerInstance*() const { return m_instance; }
  TickerInstance* operator->() const { return m_instance; }

 private:
  TickerInstance* m_instance = nullptr;
};

// A copy of a trigger copies every field; the fields say how (the flash
// ticker takes a reference), so that a field added is copied with the rest.
class Trigger {
 public:
  static constexpr std::int32_t kOrderZoneTag = 287454020;  // 0x11223344
  // The highest box number a "targetBox N" zone may name: far above any
  // level, and it bounds the box tables a world keeps.
  static constexpr std::int32_t kLastBoxNumber = 1024;

  // Builds the zone from its name; a not-live zone never becomes the match
  // manager's game or target zone.
  explicit Trigger(const char* name, bool notLive = false);
  Trigger(const Trigger& other) = default;
  Trigger& operator=(const Trigger&) = delete;
  ~Trigger();

  // True when the rectangle has finite values and no negative size.
  static bool isRectUsable(const RectF& rect);
  // Sets the rectangle; a malformed one is refused (false, nothing changes).
  bool setRect(const RectF& rect);

  // The trigger record: team, start time, rectangle, ended, end time, order
  // tag, order kind, name.
  bool write(qvl::BinaryWriter_c& writer) const;
  void setOrderZoneTag(std::int32_t value) { orderZoneTag = value; }
  // Ends the zone at the playback time.
  void end(bool withOrders);
  // For a zone drawn for a plan order: the kind of the first ignore-zone or
  // target-zone order of the unit's first plan that names this zone becomes
  // orderKind (true); false without such an order or for a map zone.
  bool findOrderKindFromUnit(const Player* unit);
  // True when the zone exists at playback time t.
  bool isPresentAt(float t) const;
  // Decides whether the zone is drawn and in which colours.
  bool computeRenderColours();
  // Runs an "event" zone's action: the "Trigger" sound while the match plays
  // live, then the presentation is asked to refresh.
  void fireEvent();

  std::int32_t colourIndex = -1;
  RectF rect;
  StringTableEntry name = nullptr;
  std::int32_t timedEventTime = 0;
  StringTableEntry timedEventName = nullptr;
  std::int32_t eventStartTime = 0;
  std::int32_t eventTeamFilter = 0;
  std::int32_t team = 0;
  float startTime = 0.0f;
  std::int32_t eventNumber = 0;
  StringTableEntry eventAction = nullptr;
  StringTableEntry eventArgument = nullptr;

  bool isEvent = false;
  bool isInstance = false;
  bool noSpawn = false;
  bool noBid = false;
  bool defaultOn = false;
  bool boxFlag = false;
  bool tripWire = false;
  bool shown = false;
  bool timedEvent = false;
  bool triggerEvent = false;
  bool darken = false;
  bool gameZone = false;
  bool deploy = false;
  bool move1 = false;
  bool move2 = false;
  bool start1 = false;
  bool start2 = false;
  bool room = false;
  bool exit = false;
  bool hostage = false;
  bool bidZone = false;
  bool area = false;
  bool failedBid = false;
  bool disputeExit = false;
  bool tutorialZone = false;
  bool notZone = false;
  bool targetZone = false;
  bool bidActivated = false;
  bool power = false;
  bool hotspot = false;
  bool focus = false;
  bool move1RenderQuiet = false;
  bool generatorMode = false;
  bool recurse = false;
  bool recBaked = false;
  bool wiggle = false;
  bool baked = false;
  bool delWallsHere = false;
  bool spawnGroup = false;
  bool spawnArea = false;
  bool blockHole = false;
  bool nudge = false;
  bool targetBox = false;

  std::int32_t boxIndex = -1;
  Colour4 lineColour;
  Colour4 fillColour;
  Colour4 glowColour;
  std::int32_t hotspotNumber = 0;
  std::int32_t generatorNumber = 0;
  // "area" zones: the generated level's block number the zone was stamped
  // with (1000 more for a symmetric copy).
  std::int32_t areaNumber = 0;
  std::int32_t spawnGroupNumber = 0;
  StringTableEntry spawnGroupName = nullptr;
  bool boomZone = false;
  std::int32_t orderKind = 0;
  std::int32_t orderZoneTag = -1;
  bool ended = false;
  float endTime = 0.0f;
  // The brightness curve's current value scales the colours (1 without one).
  const float* brightnessCurve = nullptr;
  // The flash ticker whose value the brightness curve reads, shared by
  // reference count with the trigger's copies.
  SharedTicker flashTicker;

  // What the zone display keeps on the zone, never hashed or stored: whether
  // the zone is drawn with walls, and the order that links the zone to the
  // plan element the player hovers or selects (its type code, -1 for none).
  bool walls = true;
  std::int32_t linkedOrderType = -1;
  std::uint8_t hoveredLink = 0;
  std::uint8_t selectedLink = 0;

 private:
  void parseName(bool notLive);
  void releaseManagerReferences();
};

// True when `text` begins with `prefix`, ignoring case.
bool hasPrefixNoCase(const char* text, const char* prefix);
