// WorldState: one complete simulated world of a match: units, world objects,
// explosions in progress, the wall set, the kill log and the per-match tallies
// (hostages, boxes, scores, fired events). The match manager keeps a current
// and a base world and stores copies as snapshots; the computer opponent's
// planner copies worlds the same way. It owns its units, objects, explosions,
// kill log and wall set; the trigger zones it refers to belong to the
// encounter.
//
// The spatial queries (WorldQueries.cpp) fill the hit buffer with RayHit
// records; with a wall grid, walls are taken only from the cells a query
// touches. Queries may run on job workers on worlds no other thread changes;
// their scratch lists are kept per worker index (9 slots).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/encounter/KillLog.h"
#include "game/encounter/PlaneTypes.h"
#include "game/encounter/RayHit.h"
#include "platform/script/StringTable.h"

struct MatchClock;
class Plan;
class Player;
class SpawnerOrder;
class TAWOrder;
class Trigger;
class UnitPresenter;
class WallSet;
class WorldObject;

// How many counting zone-watch orders of one team's plans belong to a wait
// group.
struct ZoneUseCount {
  std::int32_t group = 0;
  std::int32_t count = 0;
};

// A spawn group that fires at random times; groupKey is the spawner id.
struct TimedTriggerEvent {
  std::int32_t groupKey = 0;
  float fireTime = 0.0f;
  bool armed = false;
  bool started = false;
  std::vector<Plan*> splits;  // not owned
  SpawnerOrder* spawner = nullptr;
};

class WorldState {
 public:
  static constexpr float kSignature = 12345678.0f;
  static constexpr int kEventCount = 64;
  static constexpr std::size_t kHitBufferCapacity = 512;

  WorldState();
  ~WorldState();
  WorldState(const WorldState&) = delete;
  WorldState& operator=(const WorldState&) = delete;

  // --- Copy and step -------------------------------------------------------
  // Makes destination an independent copy of this world (snapshots, the base
  // world, the planner's worlds). A copy onto itself does nothing.
  void copyTo(WorldState& destination) const;
  // Advances the world by one 32 ms tick.
  void step();
  // Starts every unit's plan, counts the wait groups, schedules the timed
  // events and tells script "gameModeStartGame".
  void startGame();
  // FNV-1a 64 over the simulated state (view state left out).
  std::uint64_t simulationHash() const;

  // The clock of the match that plays the world, handed to each world it
  // makes current; null for a world no match plays. Copies do not take it.
  const MatchClock* clock() const { return m_clock; }
  void setClock(const MatchClock* clock) { m_clock = clock; }
  // The match's next free object id, handed with the clock; null for a world
  // no match plays, which makes no effect objects. Copies do not take it.
  bool hasObjectIds() const { return m_nextObjectId != nullptr; }
  void setObjectIds(std::int32_t* nextObjectId) { m_nextObjectId = nextObjectId; }
  // Takes the next free id; only for a world that has the match's ids.
  std::int32_t takeNextObjectId() { return (*m_nextObjectId)++; }

  // --- Units and objects --------------------------------------------------
  // Appends a unit (null is ignored). Units are world objects of type code 1.
  void addUnit(WorldObject* unit);
  std::vector<WorldObject*>& getUnits() { return m_units; }
  const std::vector<WorldObject*>& getUnits() const { return m_units; }
  std::vector<WorldObject*>& getObjects() { return m_objects; }
  const std::vector<WorldObject*>& getObjects() const { return m_objects; }
  std::vector<WorldObject*>& getExplosions() { return m_explosions; }
  const std::vector<WorldObject*>& getExplosions() const { return m_explosions; }
  // The first unit with that world-object id, or null.
  WorldObject* getUnitById(std::int32_t id) const;
  // The first object of the object list with that id; null for id 0.
  WorldObject* findObjectById(std::int32_t id) const;
  std::int32_t countUnitsOfTeam(std::int32_t team) const;
  void clearUnits();
  void clearObjects();
  void clearExplosions();
  // Takes the object out of the unit, object and explosion lists (not deleted).
  void detach(WorldObject* object);

  // --- Deletion queue ----------------------------------------------------
  // Objects of this world wait here until the next flush, so that nothing
  // deletes an object while a tick still walks the lists holding it. The
  // queue belongs to the world: a world that is deleted or overwritten
  // flushes it first, and no entry outlives its world.
  // Queues an object once; null and objects that left their world are ignored.
  void queueDelete(WorldObject* object);
  // Removes every queued object from the lists and deletes it.
  void flushDeletedObjects();
  // The world is shown now (a seek put it there): every object that carries
  // an effect and has none asks for it at once, instead of at its next live
  // tick.
  void showCarriedEffects();
  std::size_t getQueuedDeleteCount() const { return m_deleteQueue.size(); }

  // --- Zone objects -----------------------------------------------------------
  // With create, a zone object for every tripwire trigger of the match's
  // encounter; then the plan editor gets its stored selection back.
  void createZoneObjects(bool create);

  // --- Kill log -------------------------------------------------------------
  // Logs (code, playback time, value) for the pair; a second event with the
  // same time and code is not logged again.
  void recordHit(WorldObject* shooter, WorldObject* victim, std::int32_t code, std::int32_t value);
  // As recordHit, but an entry that knows only the shooter gets the victim.
  void recordHitResolvingVictim(WorldObject* shooter, WorldObject* victim, std::int32_t code,
                                std::int32_t value);
  const std::vector<KillLogEntry>& getKillLog() const { return m_killLog; }

  // --- Boxes ----------------------------------------------------------------
  void setBoxClaimTime(int box, float time);
  void setBoxUnlockTime(int box, float time);
  bool isBoxClaimed(int box) const;
  bool isBoxClaimedBy(int box, float time) const;
  bool isBoxUnlockedBy(int box, float time) const;
  // The time stored for the box (-11.1 for a box open from the start); 0 when
  // none was stored.
  float getBoxUnlockTime(int box) const;

  // --- Events and tallies -----------------------------------------------------
  // False for numbers outside 0..63.
  bool isEventFired(int number) const;
  // Sets an event number's flag; numbers outside 0..63 are refused (false).
  bool setEventFired(int number);
  // --- Wait groups and timed events (ZoneUseCounts.cpp, TimedEvents.cpp) -----
  // Recounts a team's wait groups from the counting zone-watch orders of its
  // units' plans.
  void rebuildZoneUseCounts(int team);
  void rebuildBothZoneUseCounts();
  void addZoneUse(std::int32_t group, int team);
  // One counting order of the group has run (or its unit died).
  void releaseZoneUse(const TAWOrder& order, int team);
  bool isZoneUnused(std::int32_t group, int team) const;
  // The count of a team's wait group; 0 when it has none.
  std::int32_t getZoneUseCount(std::int32_t group, int team) const;
  // Tests every living unit's pending reactions (WorldReactions.cpp): a
  // triggered one releases the order it holds, runs the orders it deferred
  // as a plan at the unit's place, and goes.
  void checkReactions();
  // Rebuilds the wait groups of teams 1 and 2 and the timed events from the
  // match's splits.
  void rebuildZoneUsesAndTimedEvents();
  // Spawns one unit for each split of the event.
  void fireTimedEvent(const TimedTriggerEvent& event);
  // True when a unit of a team other than excludedTeam stands strictly inside
  // the encounter's zone of that name.
  static bool isZoneOccupied(StringTableEntry zoneName, int excludedTeam);
  // Forgets every hacked zone (the encounter they belonged to is gone).
  void forgetHackedZones();
  // Forgets one hacked zone (its trigger is about to be deleted).
  void forgetHackedZone(const Trigger* zone);

  // --- Cover (CoverPoint.cpp) ------------------------------------------------
  // For the computer opponent: a point beside a living enemy whose line from
  // the unit meets a full wall beyond the unit's range, away from the unit's
  // friends, the nearest to the enemy winning. False, and (-1, -1), when there
  // is none. Each call keeps its own candidates, so workers may run it at once
  // on worlds no thread changes.
  bool findCoverPoint(const Player& unit, Vec2& out);

  // --- Indirect fire (IndirectFireTarget.cpp) ---------------------------------
  // For a unit with an indirect weapon: the position of the nearest living
  // enemy in play within the weapon's range, the point its throws and shells
  // go for. False, and out unchanged, when there is none.
  bool findIndirectFireTarget(const Player& unit, Vec2& out) const;

  // --- Visibility (WorldVisibility.cpp) ----------------------------------------
  // Shows and hides the other teams' units and objects for the viewing team
  // and keeps every object's last-seen memory.
  void updateVisibility(int team);
  // At a planning turn's start: the other teams' units stand where the team
  // last saw them, or are parked out of the way.
  void applyTurnStartVisibility(int team);
  void makeAllVisible(int team);
  void collectInHackedZones(int team, std::vector<WorldObject*>& list) const;
  void collectSeenByTeam(int team, std::vector<WorldObject*>& list) const;
  bool isInHackedZone(int team, const WorldObject& object) const;
  // True when a unit of another team sees the unit.
  bool anyEnemyCanSee(const Player& unit) const;

  // --- Unit animation -----------------------------------------------------
  // Pause and play stop and restart the units' model animations. Units have
  // no animated model yet, so there is nothing to stop.
  void freezeUnitAnimations() {}
  void resumeUnitAnimations() {}

  // --- Presentation (UnitPresentation.cpp) -------------------------------------
  // Once a frame, by the view that shows this world: every unit's model, in
  // unit order, hidden while the unit stands outside the wall grid's bounds
  // and has faded in. Nothing while the presenter holds the pass.
  void syncUnitPresentation(UnitPresenter& presenter);


  // --- Queries (WorldQueries.cpp) ----------------------------------------------
  bool collectAtPoint(float x, float y, bool wallsOnly);
  bool collectInRect(const RectF& rect, bool wallsOnly, bool bypassGrid);
  bool collectInRadius(float x, float y, float radius, bool wallsOnly, bool stopAtFirst);
  bool castSegment(float x0, float y0, float x1, float y1, const WorldObject* ignored,
                   bool wallsOnly, bool firstOnly, float unitRadius);
  bool castSegmentInto(RayHitBuffer& hits, float x0, float y0, float x1, float y1,
                       const WorldObject* ignored, bool wallsOnly, bool firstOnly,
                       float unitRadius);
  bool castBetweenRects(const RectF& a, const RectF& b, const WorldObject* ignored,
                        float unitRadius, bool wallsOnly, RayHitBuffer* hits);
  WorldObject* findFirstBlocker(float x0, float y0, float x1, float y1, const WorldObject* ignored,
                                bool wallsOnly);
  void collectAllCandidates(std::vector<WorldObject*>& list, const WorldObject* ignored,
                            bool wallsOnly) const;
  void collectCandidatesAtPoint(std::vector<WorldObject*>& list, const WorldObject* ignored,
                                float x, float y, bool wallsOnly) const;
  void collectCandidatesAlongSegment(std::vector<WorldObject*>& list, const WorldObject* ignored,
                                     float x0, float y0, float x1, float y1, bool wallsOnly) const;
  void collectCandidatesInRect(std::vector<WorldObject*>& list, const WorldObject* ignored,
                               const RectF& rect, bool wallsOnly) const;
  // The same cast over every candidate without the grid: the reference the
  // grid is measured and tested against.
  bool castSegmentPlain(RayHitBuffer& hits, float x0, float y0, float x1, float y1,
                        const WorldObject* ignored, bool wallsOnly, float unitRadius);
  RayHitBuffer& getHitBuffer() { return m_hitBuffer; }

  // --- Placement (WorldPlacement.cpp) ---------------------------------------------
  // A finite point whose 16 x 16 box at (x - 6.4, y - 6.4) lies inside the
  // zone (any point when no zone is given).
  static bool isPointInPlacementZone(float x, float y, const Trigger* zone);
  // That, and no object of this world but the ignored one comes within 8 of
  // (x, y).
  bool isPointPlaceable(float x, float y, const Trigger* zone, const WorldObject* ignored = nullptr);
  // The first placeable point (world test only) on the way from (x, y) along
  // the step, at most kPlaceSearchSteps steps out; (x, y) when none is.
  static constexpr int kPlaceSearchSteps = 20;
  Vec2 findPlaceablePoint(float stepX, float stepY, float x, float y);
  // The corridor test: both copies of the segment shifted 8 units to either
  // side must be clear of walls (units move aside; walls do not). A
  // zero-length segment is tested unshifted. firstBlockerOnly answers
  // without filling the hit buffer.
  bool isSegmentClear(float x0, float y0, float x1, float y1, bool firstBlockerOnly);

  // --- Walls --------------------------------------------------------------
  WallSet* getWalls() const { return m_walls; }
  // Replaces the wall link without deleting the old set (borrowed sets).
  void setWallsLink(WallSet* walls) { m_walls = walls; }

  float signature = kSignature;
  bool copying = false;
  bool turnStartVisibilityApplied = false;
  std::int32_t seenEnemyCount = 0;
  std::int32_t hostagesRescued = 0;
  std::int32_t hostagesKilled = 0;
  Vec2 closestPenetration = {-100000.0f, -100000.0f};
  float closestTargetDistanceSq = 10000000.0f;
  float teamScores[3] = {0.0f, 0.0f, 0.0f};
  std::array<std::uint8_t, kEventCount> eventFired{};
  std::array<std::vector<ZoneUseCount>, 3> zoneUseCounts;
  std::vector<TimedTriggerEvent> timedEvents;
  std::array<std::vector<Trigger*>, 3> hackedZones;

 private:
  KillLogEntry& entryFor(std::int32_t shooterId, std::int32_t victimId);
  void addHitEvent(KillLogEntry& entry, WorldObject* shooter, WorldObject* victim,
                   std::int32_t code, std::int32_t value);
  bool castCandidates(RayHitBuffer& hits, const std::vector<WorldObject*>& candidates, float x0,
                      float y0, float x1, float y1, float unitRadius) const;

  // The timed-event step (step 5) and the border test (step 6).
  void stepTimedEvents();
  void scheduleObjectsOutsideLevel();
  // While the turn replay is watched outside the kill camera, a replay mark
  // at the playback time keeps a turn record there (turn records are view
  // state, never hashed).
  void keepTurnRecordAtReplayMark();

  std::vector<WorldObject*> m_units;
  std::vector<WorldObject*> m_deleteQueue;
  std::vector<WorldObject*> m_objects;
  std::vector<WorldObject*> m_explosions;
  std::vector<KillLogEntry> m_killLog;
  RayHitBuffer m_hitBuffer;
  WallSet* m_walls = nullptr;
  const MatchClock* m_clock = nullptr;
  std::int32_t* m_nextObjectId = nullptr;
  std::vector<float> m_boxClaimTimes;
  std::vector<float> m_boxUnlockTimes;
};
