// Encounter: the complete set-up of one match as it is stored and exchanged:
// trigger zones, rooms, walls, world objects, the turn clock values and the
// random seed (the units with their plans and the named splits join with the
// unit classes). The match manager owns the live one; scripts edit others
// through ScriptEncounter. The encounter owns everything it lists.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/memory/Ref.h"
#include "game/encounter/PlaneTypes.h"
#include "game/encounter/WallSet.h"
#include "platform/script/StringTable.h"

struct FileMatchData;
class Plan;
class Player;
class PlayerData;
class Trigger;
class WorldObject;

// A unit of the encounter with the plan that was stored with it; the unit's
// own plan stack may hold the same plan.
struct EncounterPlayerEntry {
  Player* unit = nullptr;
  Plan* plan = nullptr;
};
namespace qvl {
class BinaryWriter_c;
class Stream_c;
}  // namespace qvl

class Encounter {
 public:
  static constexpr std::int32_t kCurrentVersion = 18;

  Encounter();
  ~Encounter();
  Encounter(const Encounter&) = delete;
  Encounter& operator=(const Encounter&) = delete;

  // Takes ownership; null is ignored.
  void addTrigger(Trigger* trigger);
  // Deletes every trigger of that name, keeping the order of the rest.
  void removeTriggerByName(const char* name);
  // Deletes every bid zone that is not activated, from the last to the first.
  void deleteUnactivatedBidZones();
  // Takes the trigger at that place out of the list and deletes it.
  void deleteTriggerAt(std::size_t index);
  // Told of every trigger the encounter is about to delete, so that whoever
  // remembers it (the match's worlds) forgets it first. Empty for none.
  using TriggerDeletionListener = std::function<void(const Trigger*)>;
  void setTriggerDeletionListener(TriggerDeletionListener listener) {
    m_triggerDeletionListener = std::move(listener);
  }
  // Tells the listener, then deletes a trigger this encounter no longer lists.
  void deleteTrigger(Trigger* trigger);
  // The first trigger whose name begins with the text, ignoring case.
  Trigger* findTriggerWithPrefix(const char* text) const;
  // The first trigger with exactly that (interned) name; index is its place,
  // or the trigger count when there is none.
  Trigger* findTriggerByName(const char* name, int* index = nullptr) const;
  // Names beginning with prefix A get '2' at the position and become move-2
  // zones; names beginning with prefix B get '1' and become move-1 zones.
  void reverseMoveTriggers(const char* prefixA, const char* prefixB, int position);
  // The free area (zone area minus the walls over it, at least 0).
  float getFreeArea(const Trigger& zone) const;
  // The summed free area of the bid zones.
  float getBidArea() const;
  void addRoom(float x, float y, float width, float height);

  // Adds a unit of the datablock at (x, y) for the team, with a new plan
  // starting there; returns its id (one more than the largest in use).
  std::int32_t addUnit(float x, float y, std::int32_t team, PlayerData* data,
                       const char* attributes);
  // One more than the largest id among the units and world objects; 1 at first.
  std::int32_t getNextFreeId() const;
  // The first unit with the id, or null.
  Player* findUnitById(std::int32_t id) const;
  std::vector<EncounterPlayerEntry*>& getPlayerEntries() { return m_playerEntries; }

  // The encounter file (EncounterFile.cpp). write serialises the encounter
  // in version 18, changing nothing, with the commands, turn records and
  // theme of the file it was read from as a side encounter, else with the
  // live match's. read appends what the stream holds, from its position,
  // to this (freshly made) encounter: storeCommands puts the file's
  // multiplayer commands into the match, keepTurnRecords its turn records,
  // and a side encounter touches neither the match's trigger list nor its
  // game zone, and keeps the file's commands, turn records and theme. A damaged file leaves the encounter empty, changes nothing
  // of the match and gives false with the reason in error.
  bool write(qvl::BinaryWriter_c& writer) const;
  bool read(qvl::Stream_c& stream, bool storeCommands, bool keepTurnRecords, bool sideEncounter,
            std::string* error = nullptr);
  // What a side read keeps of the file for the next write.
  void keepFileMatchData(std::unique_ptr<FileMatchData> data);
  // Deletes every list entry and the walls.
  void clear();
  // Deletes every unit with its entry plan.
  void clearUnits();

  // Loading and saving by path (EncounterLoad.cpp). load reads a plain
  // encounter file, or merges the two turns of a turn archive, into this
  // (freshly made) encounter; false, with the reason, when the path opens
  // nowhere or the file is damaged, the encounter then left empty.
  bool load(const char* path, bool storeCommands, bool keepTurnRecords, bool sideEncounter,
            std::string* error = nullptr);
  // A stream over the encounter bytes at the path ("memory:" first, then the
  // save-game store for "savegame/" paths, then the mounted files), or null.
  static qvl::Stream_c* loadFrom(const char* path);
  // The header of the file at the path: a turn archive's "Header.txt" (at
  // most 511 bytes), else the encounter's name; empty when it opens nowhere.
  static StringTableEntry readHeader(const char* path);
  // Serialises into the fixed 2 MiB block and writes it to the destination
  // in one piece; false when the encounter does not fit or the destination
  // takes less.
  bool writeToStream(qvl::Stream_c& destination) const;
  // Saves to "memory:", or with toStore to the save-game store when the path
  // contains "savegame/"; true when all of it was written.
  bool saveTo(const char* path, bool toStore) const;

  // Placement and generation (EncounterMirror.cpp, ZonePlacement.cpp,
  // TargetBoxes.cpp, SpawnZones.cpp).
  // Reflects walls, zones, rooms and plans about the game zone's centre line,
  // once; nothing without a game zone.
  void mirror();
  // Moves the units added since the last call into free 30 x 30 cells of
  // their side's zones (names beginning with one of the side's prefixes).
  void putUnitsInZones(const std::vector<std::string>& team1Prefixes,
                       const std::vector<std::string>& team2Prefixes);
  // Replaces the target boxes by new ones: five in the game zone's centre
  // and 5 x count - 5 spread over its four quadrants; none for count < 1,
  // and count at most 205, so that no box is numbered above the last.
  void addRandomTargetBoxes(std::int32_t count);
  // A free 30 x 30 box in the area (origin, extent) for box number S, kept
  // apart from the boxes of the same group of five; false after 75 tries.
  bool findRandomSpot(Vec2 origin, Vec2 extent, RectF& box, Vec2 spread,
                      std::int32_t boxNumber) const;
  // Unlocks the next box of the trigger's group of five in the current world.
  static void unlockNextTargetBox(const Trigger& box);
  // New zones named name1 (and name2 for the second team) over the
  // rectangles of randomly chosen groups of "area" zones; opposite takes the
  // two groups farthest apart.
  void addRandomSpawnZones(std::int32_t count, bool twoTeams, const char* name1, const char* name2,
                           bool opposite);
  // The weak references that clear when the encounter goes.
  qvl::RefList_c& refList() { return m_refs; }

  // Moves the members (units already in the encounter, side 1 and side 2)
  // to spots beside the walls of their sides' areas (MultiZoneSpawn.cpp):
  // names[i] is the type of the i-th member, the first team1Count of side 1.
  // mindLOS keeps each spot hidden from the other side behind a full wall.
  // True when every name got a spot.
  bool SpawnUnitsWallWiseMultiZone(float minDist, const std::vector<const char*>& names,
                                   int team1Count, const std::vector<Trigger*>& areas1,
                                   const std::vector<Trigger*>& areas2, bool mindLOS,
                                   const std::vector<Player*>& members1,
                                   const std::vector<Player*>& members2);

  std::vector<Trigger*>& getTriggers() { return m_triggers; }
  const std::vector<Trigger*>& getTriggers() const { return m_triggers; }
  std::vector<RectF>& getRooms() { return m_rooms; }
  std::vector<WorldObject*>& getWorldObjects() { return m_worldObjects; }
  // The named splits; deleted with the encounter while ownsSplits is set.
  std::vector<Plan*>& getSplits() { return m_splits; }
  WallSet& getWalls() { return m_walls; }
  const WallSet& getWalls() const { return m_walls; }

  std::uint8_t mirrored = 0;
  std::uint8_t turnFlowFlag = 0;
  StringTableEntry name = nullptr;
  float turnStartTime = 0.0f;
  float turnLength = 0.0f;
  float replayStartTime = 0.0f;
  std::int32_t randomSeed = 0;
  std::int32_t version = kCurrentVersion;
  std::int32_t stampedBlockCount = 0;
  std::int32_t hotspotIndexBase = 0;
  std::int32_t placedUnitCount = 0;
  std::uint8_t ownsSplits = 1;
  std::uint8_t keptByGenerator = 0;

 private:
  qvl::RefList_c m_refs{this};
  std::vector<EncounterPlayerEntry*> m_playerEntries;
  std::vector<Plan*> m_splits;
  std::vector<Trigger*> m_triggers;
  TriggerDeletionListener m_triggerDeletionListener;
  std::vector<RectF> m_rooms;
  std::vector<WorldObject*> m_worldObjects;
  WallSet m_walls;
  std::unique_ptr<FileMatchData> m_fileMatchData;
};
