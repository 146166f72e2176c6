// ScriptEncounter: the scripts' handle on one encounter. Scripts make one,
// give it a new or loaded encounter, edit it and save it. It owns the
// encounter it holds unless it was handed over (ownsEncounter clear).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/memory/Ref.h"
#include "game/encounter/Hotspot.h"
#include "game/encounter/PlaneTypes.h"
#include "game/sim/Pather.h"
#include "platform/script/SimObject.h"

class Encounter;
class Trigger;
class WallBlock;
class WorldState;

class ScriptEncounter : public SimObject {
  DECLARE_CONSOLE_CLASS(ScriptEncounter, SimObject)

 public:
  ScriptEncounter() = default;
  ~ScriptEncounter() override;
  ScriptEncounter(const ScriptEncounter&) = delete;
  ScriptEncounter& operator=(const ScriptEncounter&) = delete;

  // The held encounter; after actuallyLoad the match's, while the match keeps it.
  Encounter* getEncounter() const;
  bool ownsEncounter() const { return m_ownsEncounter; }
  // Drops the held encounter (deleted when owned) and holds this one.
  void holdEncounter(Encounter* encounter, bool owns);
  // Holds a new empty encounter of its own.
  void newEncounter();
  // Hands the held encounter to the match, which adopts it and builds its
  // world from it; the object keeps a reference that clears when the match
  // lets the encounter go.
  void actuallyLoad();

  // The held encounter's triggers whose names begin with "ep", filled by a
  // load; not owned.
  std::vector<Trigger*> entryZones;

  // Wall-wise placement (ScriptEncounterSpawn.cpp). Chooses spots beside the
  // encounter's walls for the named units, the first team1Count of side 1,
  // the rest of side 2; walls lying in zone 1 serve side 1 and walls lying in
  // zone 2 side 2 (null zones: every wall). Works only once the map check
  // accepted the map (or in campaign missions). False without an encounter or
  // a game zone.
  bool spawnWallWise(float minDist, const std::vector<const char*>& names, int team1Count,
                     Trigger* zone1, Trigger* zone2);
  // Moves the units of every "wallwise" or "wallwiseMindLOS" spawn group to
  // spots beside the walls of the group's spawn areas (MultiZoneSpawn.cpp).
  void doAdvDeployment();
  // One unit's spot beside one wall; on a symmetric level the unit and its
  // mirror for the other side are added at once.
  bool AddPlayer(WorldState& world, const Trigger& gameZone, float minDist, const char* name,
                 int side, const WallBlock& wall, const std::vector<Trigger*>& noSpawnZones,
                 bool firstPass);
  // The spots the last wall-wise placement chose for each side.
  std::vector<Vec2> spawnPoints1;
  std::vector<Vec2> spawnPoints2;

  // Generation stage (ScriptEncounterHotspots.cpp): the pather gets a world
  // over the encounter's walls and builds its graph; the hotspot zones are
  // gathered by number with the splits of each phase, all of them free.
  void preGenStage();
  // The hotspot at the index, or null (and a log line naming the function)
  // outside the list; null too once the encounter is gone.
  HotspotRecord* hotspotAt(std::int32_t index, const char* function) const;
  // The free hotspots whose zone lies inside the named zone (all free ones
  // when no zone has that name).
  std::vector<HotspotRecord*> freeHotspotsIn(const char* zoneName) const;
  // The place of the record in hotspots, or -1.
  std::int32_t indexOf(const HotspotRecord* record) const;
  // Drops every reference to a trigger that is about to be deleted: the
  // entry-zone list and the zone of its hotspots (which leave the free list).
  void forgetTrigger(const Trigger* trigger);

  // Imported prefabs (ScriptEncounterImport.cpp): the nudge zones take what
  // lies in them along to the nearest free place; BAKED areas are moved at
  // random inside their WIGGLE areas, the frames around them recursed into by
  // the script function "advCsRecurse", and every wall is protected.
  void organiseNudgeZones();
  void doAdvancedImportStuff();
  // What doAdvancedImportStuff found inside a nudge zone; moved with it.
  struct NudgeContents {
    const Trigger* nudge = nullptr;
    std::vector<Trigger*> triggers;
    std::vector<WallBlock*> walls;
  };
  std::vector<NudgeContents> nudgeContents;

  // Route finder over the encounter's walls, set up by preGenStage.
  Pather pather;
  std::vector<std::unique_ptr<HotspotRecord>> hotspots;
  std::vector<HotspotRecord*> freeHotspots;  // not owned
  std::vector<CoverPoint> coverPoints;

 private:
  Encounter* m_encounter = nullptr;
  bool m_ownsEncounter = true;
  qvl::Ref_c m_handedOver;
};

// The ScriptEncounter a script names (name, id or path), or null when the
// object is of another class.
ScriptEncounter* findScriptEncounter(const char* text);
