// VorskManager: the one object that owns a match: the encounter being played,
// the world states (live, base, snapshots), the playback clock and turn times,
// the unit types, the splits, the multiplayer command strings, the zone and
// team colours and two sets of match settings. It is a console class under
// t2dSceneObject: scripts make one instance ("new VorskManager(Match)"), read
// and write its persistent fields and call the console functions registered
// through the table in game/match/console/MatchConsoleFunctions.cpp. Game code
// reaches the registered instance through getInstance.
//
// What the simulated world reads of the match is handed to it, not asked of
// the manager: the clock (the manager's MatchClock part, game/sim/MatchClock.h,
// given to every world it makes current) and the rule switches the scripts
// set (game/sim/MatchRules.h).
//
// Each manager owns its own plan editor, path finder, planner, level-generator
// block store and settings; the process-wide pointers follow the registered
// manager and are cleared by its destructor.
//
// The manager's members are defined by concern, one file each (game/match/):
//   VorskManager.cpp        fields, registration, streaming, the current world
//                           and its registry, lookups, retired plans, colours
//                           by name, the planner's state
//   MatchLifecycle.cpp      clearing, resetting for a load, the base world
//   EncounterAdoption.cpp   loading an encounter and building the world from it
//   ActiveTeamLoad.cpp      loading the turn file of this machine's side
//   CoopPlans.cpp           the co-operative partner's plans
//   TurnSave.cpp            saving the current turn as an encounter file
//   MatchCommands.cpp       the stored multiplayer commands
//   GameModeCommand.cpp     the game mode named among them
//   ManagerTick.cpp         the 32 ms update
//   StepLoop.cpp            the step loop over the current world
//   PlaybackClock.cpp       play, pause and the clock queries
//   PlaybackSeek.cpp        seeking through snapshots and ticks
//   RunThrough.cpp          the run-through that fills the snapshots
//   TurnBoundary.cpp        cutting and joining the plans at a turn boundary
//   TurnTransition.cpp      the fades and level build around a turn's start
//   TurnRecords.cpp         the turn records of the current world
//   StartZonePlacement.cpp  the units put into their start zones
//   PlanEditGate.cpp        the gate every plan edit passes
//   OwnUnitCommands.cpp     one command run for each of the active side's units
//   MatchUnits.cpp          adding, killing and counting units; world bounds
//   MatchZoneRules.cpp      start zones, own zones and match kinds
//   BidZones.cpp            the bid zones
//   MatchEditing.cpp        editing world objects, terrain blocks and triggers
//   TerrainEditing.cpp      dragging and cutting the walls
//   CameraSettings.cpp      the camera and cursor settings
//   GameModeScoring.cpp     the game-mode scoring queries
//   TeamColours.cpp         the sides' and zones' colours
//   ScriptTriggerList.cpp   the scripts' trigger list
//   KillCamShots.cpp        the kill camera's shot choice and script
//   KillCamDirector.cpp     the kill camera's director
// and in game/match/console: setLoadProgress (ProgressBarConsoleFunctions.cpp)
// and isPointInDeployZone (TriggerConsoleFunctions.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/encounter/KillLog.h"
#include "game/match/KillCamShot.h"
#include "game/encounter/MapCheckGrid.h"
#include "game/encounter/PlaneTypes.h"
#include "game/match/PresentedMatch.h"
#include "game/match/Tickers.h"
#include "game/match/WorldSnapshot.h"
#include "game/sim/MatchClock.h"
#include "game/sim/TurnRecordList.h"
#include "platform/script/Tickable.h"
#include "platform/script/t2dSceneObject.h"

class Charon;
class Encounter;
class LevelGenerator;
class MatchSettings;
class Pather;
class Plan;
class PlanEditor;
class PlayerData;
class Player;
class Trigger;
class WallBlock;
class WorldObject;
class WorldState;

namespace qvl {
class Aabb_c;
class BinaryReader_c;
class BinaryWriter_c;
class ConfigVar_c;
}  // namespace qvl

// The manager is the match's clock (its MatchClock part, whose fields it reads
// and writes by name) and hands that clock to each world it makes current.
class VorskManager : public t2dSceneObject, public Tickable, public MatchClock, public PresentedMatch {
  DECLARE_CONSOLE_CLASS(VorskManager, t2dSceneObject)

 public:
  static constexpr std::uint32_t kStreamKey = 0x58584432;  // "2DXX"
  static constexpr std::uint32_t kStreamVersion = 3;
  static constexpr int kCommandSlots = 500;

  VorskManager();
  ~VorskManager() override;
  VorskManager(const VorskManager&) = delete;
  VorskManager& operator=(const VorskManager&) = delete;

  static void initPersistFields();

  // The registered match manager, or null.
  static VorskManager* getInstance();
  // The running match's playback time (ms); 0 without a match.
  static float currentPlaybackTime();
  // The plan editor and path finder of the registered manager.
  static PlanEditor* getPlanEditor();
  static Pather* getPather();
  // Binds "gFocusAim", "gDoubleKill" and "gMoveAndShoot" to the match rules
  // (bindMatchRuleVariables).
  static void bindGameRuleVariables();

  // Takes the process-wide pointers when none is set, seeds the game
  // generator, then runs the parent's onAdd.
  bool onAdd() override;
  void onRemove() override;

  // The parent's record, then u32 key "2DXX" and u32 version 3. A second
  // save in one pass writes nothing.
  bool saveStream(qvl::BinaryWriter_c& writer, std::int32_t pass);
  bool loadStream(qvl::BinaryReader_c& reader);

  // --- Objects and ids ---------------------------------------------------
  std::int32_t takeNextObjectId() { return m_nextObjectId++; }
  std::int32_t getNextObjectId() const { return m_nextObjectId; }
  void setNextObjectId(std::int32_t id) { m_nextObjectId = id; }
  // The match's waypoint serial counter: the serial the next new waypoint takes.
  std::uint32_t& waypointSerialCounter() { return m_waypointSerialCounter; }
  // Appends to the current world's object list; the new count (0 without a world).
  std::int32_t addWorldEntity(WorldObject* object);
  // Appends to the current world's second list (explosions).
  void addWorldEntityToSecondList(WorldObject* object);
  // The current world's unit with that id, or null.
  WorldObject* getUnitById(std::int32_t id) const;

  // --- Deletion queue (the current world's) -------------------------------
  void queueDelete(WorldObject* object);
  void flushDeletedObjects();
  std::size_t getQueuedDeleteCount() const;

  // --- Lookups -----------------------------------------------------------
  // The encounter's first trigger with exactly that (interned) name, or null;
  // index is its place, or the trigger count when there is none.
  Trigger* findTriggerByName(const char* name, int* index = nullptr) const;
  // The first split with that name, or null.
  Plan* findSplitByName(const char* name, int* index = nullptr) const;
  // The unit type of that name, or null.
  PlayerData* findPlayerData(const char* name, int* index = nullptr) const;
  // The first trigger whose name begins with the text (ignoring case).
  Trigger* findFirstTriggerWithPrefix(const char* text) const;
  // Adds a unit type unless it has no name or one of the same interned name
  // is listed (then only a log line, and false); tells script "addPlayerData"
  // the name.
  bool addPlayerData(PlayerData* data);
  std::vector<PlayerData*>& getPlayerDataList() { return m_playerDataList; }
  std::vector<Plan*>& getSplits() { return m_splits; }

  // --- Match objects ------------------------------------------------------
  WorldState* getCurrentWorld() const { return m_currentWorld; }
  // Replaces (and deletes) the current world.
  void setCurrentWorld(WorldState* world);
  WorldState* getBaseWorld() const { return m_baseWorld; }
  Encounter* getEncounter() const { return m_encounter; }
  MatchSettings* getMatchSettings() const { return m_matchSettings; }
  MatchSettings* getCustomMatchSettings() const { return m_customMatchSettings; }
  Charon* getCharon() const { return m_opponentState.get(); }
  // The computer opponent's planner is working on a turn, or has one and is
  // not working: what the world asks of it without knowing the planner.
  bool isPlannerRunning() const;
  bool isPlannerIdle() const;
  PlanEditor* getOwnPlanEditor() const { return m_planEditor.get(); }
  Pather* getOwnPather() const { return m_pather.get(); }
  LevelGenerator* getLevelGenerator() const { return m_levelGenerator.get(); }
  // The last generated-map check (ZoneAdjacency).
  MapCheckGrid& getMapCheck() { return m_mapCheck; }
  const MapCheckGrid& getMapCheck() const { return m_mapCheck; }

  Trigger* getGameZone() const override { return m_gameZone; }
  void setGameZone(Trigger* zone) { m_gameZone = zone; }
  Trigger* getTargetZone() const { return m_targetZone; }
  void setTargetZone(Trigger* zone) { m_targetZone = zone; }
  // The level rectangle outside which the world step deletes objects.
  RectF getLevelRect() const {
    return {m_gameZoneLeft, m_gameZoneTop, m_gameZoneWidth, m_gameZoneHeight};
  }

  bool isEditingTerrain() const { return m_isEditingTerrain; }
  // The planning rules the plan editor reads.
  bool getControlAI() const { return m_controlAI; }
  bool isInBaseViewEditor() const { return m_inBaseViewEditor; }
  bool isIndivMode() const { return m_indivMode; }
  std::int32_t getIndivId() const { return m_indivId; }
  void setIndivMode(bool on, std::int32_t id) {
    m_indivMode = on;
    m_indivId = id;
  }
  std::int32_t getMatchType() const override { return m_matchType; }
  std::int32_t getLevelStyleIndex() const override;
  std::int32_t getGameTurnLimit() const { return m_gameTurnLimit; }
  // The two teams' names as the online match gives them.
  const std::string& getTeam1Name() const { return m_team1Name; }
  const std::string& getTeam2Name() const { return m_team2Name; }
  void setGameTurnLimit(std::int32_t limit) { m_gameTurnLimit = limit; }
  void setMatchType(std::int32_t type) {
    m_matchType = type;
    m_matchTypeCompanion = 0;
  }
  void setSessionFlag(bool flag);
  // 1: the next online Extermination game's sides spawn at their bases (the
  // scripts read it as m_mtExterminationSpawnType).
  void setMTExterminationSpawnType(std::int32_t type) { m_mtExterminationSpawnType = type; }

  // --- Clock, flags and values other areas read ----------------------------
  const MatchClock& clock() const { return *this; }
  std::int32_t activeTeam = 1;
  bool playing = false;
  bool multiStep = false;
  bool wallsDirty = false;
  // Tells script "tripwireTripped" when a unit trips a wire.
  bool tripwireCallback = false;
  // The most units one explosion killed in the counted window (statistics).
  std::int32_t largestExplosionKillCount = 0;
  bool needsRedraw = false;
  bool actionMode = false;
  bool onLoadRunThrough = false;
  bool playingReplay = false;
  bool playingReplayTheatre = false;
  // A downloaded replay is being watched from the in-simulation page.
  bool replayView = false;
  // A completed campaign mission is being played again: the preferences
  // are not saved and only the any-play medals of its progress change.
  bool missionReplay = false;
  // Set only by a save-state machine whose load found no data and whose
  // store cannot save, once the player agreed to go on: the scripts' save
  // request then saves.
  bool deferredSaveFlag = false;
  bool zoneDisplayChanged = false;
  // The last number given to an order zone's name in this match.
  std::int32_t orderZoneCounter = 0;
  std::uint32_t wallHash = 0;
  std::int32_t visMode = 0;
  std::int32_t biddingPhase = 0;
  bool canDeployInBid = false;
  std::int32_t boxStartLimit = 0;
  std::int32_t bidWinner = 0;
  bool symetricalGen = false;
  float symPoint = -1.0f;
  bool isInMapPreview = false;
  // Playback waits for the intro camera and starts when it ends; the intro
  // camera sets introDone then. View state, never hashed.
  bool playbackAtIntro = false;
  bool introDone = false;
  std::int32_t firstSeed = -1;

  std::int32_t arenaNumber = 0;
  // Set by the page that starts generated and special skirmishes from the
  // menu; the result statistics count such skirmishes apart.
  bool randomSkirmish = false;

  // What the HUD and the message boxes read and count; nothing simulated
  // reads them. The playback reached the match's end; the in-game pause
  // page is up; the results are shown; in-game messages open; the boxes'
  // hold on the multiplayer indicator is locked out.
  bool endReached = false;
  // A match is running (the in-simulation page sets it).
  bool inMatch = false;
  // The opponent's primed turn arrived while its notice could not show.
  bool primedNoticePending = false;
  bool inGamePause = false;
  // Set by the input modes while a unit is slid along its path.
  bool slideShown = false;
  bool resultsShown = false;
  // What the skirmish results show, filled by the scripts once per match:
  // whether they were asked yet, three result lines (a text tag and its
  // value) and the value of the score line.
  bool endReported = false;
  std::string resultTag[3];
  std::int32_t resultValue[3] = {0, 0, 0};
  std::int32_t endValue = 0;
  // What a campaign mission's results say beside the title, set by the
  // mission's scripts at its end: the tag of a text (its id is the tag's
  // name hash; empty for none) and the number it is formatted with (empty
  // for none).
  std::string resultText;
  std::string resultTextArg;
  // The skirmish being played: the special skirmish's 1-based number (0 for
  // none), and whether a restart plays the custom settings instead of the
  // current ones.
  std::int32_t specialSkirmish = 0;
  bool customRestart = false;
  // Raised by each pause over the match, lowered as each ends.
  std::int32_t pauseCounter = 0;
  std::int32_t openIMCount = 0;
  // Above 0 the next in-game message waits.
  std::int32_t imBlockCounter = 0;
  bool indicatorLock = false;
  // Keeps a timed overlay message up past its time.
  bool overlayHold = false;
  // The start of a match (its camera and messages) has finished.
  bool startSequenceDone = false;
  // What the plan overlays read; nothing simulated reads them. Which plans
  // show (0: a selected unit's plan shows as selected; otherwise every shown
  // plan's order markers are drawn; 2: the plans of every team are walked);
  // no plan overlay is drawn; a change of the rebuild flag rebuilds every
  // plan line; other teams' plans are hidden during playback; the next
  // added waypoint shows no spawn rings (the overlay clears it); the mouse
  // previews are held back (with the input controller's flag).
  std::int32_t planDisplayMode = 0;
  bool hideOverlays = false;
  bool planLineRebuildFlag = false;
  bool playbackPlanHiding = false;
  bool suppressWaypointSpawn = false;
  bool previewSuppress = false;
  // The input controller finds the pointer over the HUD (or in a mode
  // that keeps the camera still).
  bool pointerOverHUD = false;
  // Message boxes up over the match.
  std::int32_t getOpenDialogCount() const { return m_openDialogCount; }
  void setOpenDialogCount(std::int32_t count) { m_openDialogCount = count; }

  bool isSinglePlayer() const { return m_singlePlayer; }
  void setSinglePlayer(bool singlePlayer) { m_singlePlayer = singlePlayer; }

  // --- Retired plans ------------------------------------------------------
  // A plan that left a unit's plan stack, kept with the stack's reference
  // until the manager lets it go; a plan is listed once.
  void retirePlan(Plan* plan);
  // Drops the list's reference on every retired plan.
  void releaseRetiredPlans();
  // Called by a dying plan.
  void forgetPlan(const Plan* plan);
  const std::vector<Plan*>& getRetiredPlans() const { return m_retiredPlans; }
  // The placement plans of the units the turn-start visibility parked, found
  // by their owner unit id; the list holds one reference on each.
  Plan* findPlacementPlan(std::int32_t unitId) const;
  void addPlacementPlan(Plan* plan) { m_placementPlans.push_back(plan); }
  bool isTurnVisingDisabled() const { return m_disableTurnVising; }
  void setDisableTurnVising(bool disable) { m_disableTurnVising = disable; }

  // --- Multiplayer commands and turn records --------------------------------
  std::int32_t getCommandCount() const { return m_nMPC; }
  // Command slot index; empty outside the slots.
  const std::string& getCommand(int index) const;
  // The text after "$gameMode " in the first stored command holding it, or
  // null (GameModeCommand.cpp).
  const char* findGameModeCommand() const;
  // Stores the commands in slots 0.. (at most kCommandSlots) and sets the
  // count to the number stored.
  void setCommands(const std::vector<std::string>& commands);
  // Writes an empty turn-record block into saved encounters while set.
  bool getTurnRecordsEmpty() const { return m_turnRecordsEmpty; }
  void setTurnRecordsEmpty(bool empty) { m_turnRecordsEmpty = empty; }
  TurnRecordList& getTurnRecords() { return m_turnRecords; }
  const TurnRecordList& getTurnRecords() const { return m_turnRecords; }
  // Turn records of the current world (TurnRecords.cpp). A new record at the
  // playback time; null without a current world.
  std::unique_ptr<TurnRecord> buildTurnRecord(bool kept) const;
  // Appends a record at the playback time unless one of exactly that time is held.
  void addTurnRecordNow(bool kept);
  // The record of the paused position, apart from the list.
  void makeCurrentTurnRecord();
  void deleteCurrentTurnRecord() { m_currentTurnRecord.reset(); }
  const TurnRecord* getCurrentTurnRecord() const { return m_currentTurnRecord.get(); }
  // The current record when it is of the playback time; none at or before
  // time 0; else the first record at or after the playback time, with its
  // index (the list's count when there is none).
  const TurnRecord* findTurnRecordAtPlaybackTime(std::size_t* index = nullptr) const;

  // Refreshes the scripts' split and trigger lists from the current
  // encounter, then the list of triggers with script events and no side,
  // and gives every trigger named in the zone-name colour list its colour.
  void rebuildScriptTriggerList();

  // Zone colours (RGBA), team colours and their "%08X" texts.
  Colour4 colourField(const char* name) const;
  void setZoneColour(int index, const Colour4& colour);
  Colour4 team1DrawColour;
  Colour4 team2DrawColour;
  std::string team1ColourText;
  std::string team2ColourText;
  const std::string& getTeam1ColourText() const { return team1ColourText; }
  const std::string& getTeam2ColourText() const { return team2ColourText; }
  // Sets a side's draw colour and its packed text.
  void setSideColour(int side, const Colour4& colour);
  // Appends a zone name with its line, fill and glow colours; a zone of
  // that name takes them when the script-trigger list is rebuilt.
  void addZoneNameColour(const char* name, const Colour4& line, const Colour4& fill,
                         const Colour4& glow);
  // The zone-name colour lists ("addZoneNameColor").
  const std::vector<std::string>& zoneColourNames() const { return m_zoneColourNames; }
  const std::vector<Colour4>& zoneLineColours() const { return m_zoneLineColours; }
  const std::vector<Colour4>& zoneFillColours() const { return m_zoneFillColours; }
  const std::vector<Colour4>& zoneGlowColours() const { return m_zoneGlowColours; }

  // --- Calls of the game frame (turn flow and cameras) ----------------------
  // One step of the fade and level-build sequence around the start of a
  // match or a turn (TurnTransition.cpp); scripts start one by writing
  // transitionState (0, 5 or 10), 16 is idle.
  void updateTurnTransition();
  std::uint32_t getTransitionState() const { return m_transitionState; }
  void setTransitionState(std::uint32_t state) { m_transitionState = state; }
  float getLoadProgress() const { return m_loadProgress; }
  // Stores the processing screen's progress and gives it to the HUD's load
  // bar when there is a HUD (ProgressBarConsoleFunctions.cpp).
  void setLoadProgress(float progress);
  // The camera switch's kill finder: a kill-camera shot of the request's
  // mode and unit, from 0 when exact, snapped to turn records with flag.
  bool pickKillCameraSubject(int mode, int unitParameter, bool exact,
                             std::uint8_t flag) override;
  // --- Kill-camera shots (KillCamShots.cpp) ----------------------------------
  // Picks a kill of the watched turn's log (mode 0: the next entry, one
  // with a shot unless victimId is negative; mode 1: the first with a shot
  // at victimId) and writes its script for the turn, from 0 with fromZero,
  // its seeks snapped to turn records with snapToRecords. False, with no
  // shot, when none is found or its script is empty.
  bool chooseKillCamShot(std::int32_t mode, std::int32_t victimId, bool fromZero, bool snapToRecords);
  // Appends the script of the entry for the window [from, to) to the shot.
  void buildShotScript(const KillLogEntry& entry, KillCamShot& shot, float from, float to,
                       bool snapToRecords) const;
  const KillCamShot* getKillCamShot() const { return m_killCamShot.get(); }
  std::int32_t getKillCamShotIndex() const { return m_killCamShotIndex; }
  // The seek time of a kill-camera shot at t: the lead time before it (0
  // at the least), with snapToRecords at the nearest turn record.
  float killCamBackTime(float t, bool snapToRecords) const;
  std::int32_t getUnitCount() const override;
  CameraTarget_s getSavedCameraTarget() const override { return m_savedCameraTarget; }
  void setSavedCamera(float x, float y, float z, float distance) override;
  float getSavedCameraDistance() const override { return m_savedCameraDistance; }
  void setKillCameraFlags(bool on) override { m_killCamera[0] = m_killCamera[1] = on; }
  bool getKillCameraFlag() const override { return m_killCamera[0]; }
  // --- The kill camera's director (KillCamDirector.cpp) ------------------------
  // Plays the shot's current event onto the camera and moves on to the next
  // events whose time has come: seeks, cuts behind the shooter, follows the
  // shot, closes up on the victim and ends the shot.
  void directKillCam(KillCameraRig& camera, KillCamView_s& view, float frameSeconds) override;
  std::int32_t getKillCamEventIndex() const { return m_killCamEventIndex; }
  // What the view asks besides (PresentedMatch).
  PlanEditor* getPresentedPlanEditor() const override { return getPlanEditor(); }
  bool isInGamePauseShown() const override { return inGamePause; }
  bool isMapPreviewShown() const override { return isInMapPreview; }
  // Raised by the scripts each time a map preview's level has loaded.
  std::int32_t getMapPreviewRevision() const { return m_mapPreviewRevision; }
  bool isPlaybackAtIntro() const override { return playbackAtIntro; }
  bool isPlaybackPlaying() const override { return playing; }
  std::int32_t getOpenIMCount() const override { return openIMCount; }
  void setIntroDone() override { introDone = true; }
  Encounter* getPresentedEncounter() const override { return m_encounter; }
  bool isPlannerBusy() const override;
  bool isInMatch() const override { return m_frontEndFlag; }
  bool isSlideShown() const override { return slideShown; }
  void setDeviceReset(bool reset) { m_deviceReset = reset; }
  bool getDeviceReset() const { return m_deviceReset; }
  // The playback time (ms): the match clock presentation runs by.
  float getCurrentTimeMs() const { return playbackTime; }
  bool getNoVoice() const { return m_noVoice; }
  std::int32_t getClearCount() const { return m_clearCount; }

  // --- Match lifecycle (MatchLifecycle.cpp) ---------------------------------
  // Ends and clears the match: worlds, snapshots, turn records, encounter,
  // the objects listed to go with it, splits and flags; leaves empty worlds
  // and a new empty encounter. Without keepTutorial a running tutorial ends.
  void clearMatch(int keepTutorial);
  // Registered objects deleted when the match is cleared; those of the first
  // list also when a match is reset for a load. An object deleted before
  // leaves its list by itself.
  void destroyOnClear(SimObject* object) { m_destroyOnClear.emplace_back(object); }
  void destroyOnClearOnly(SimObject* object) { m_destroyOnClearRefs.emplace_back(object); }
  // Registered objects kept by name for the front end, deleted with the
  // manager; the first of the name (any case), or null.
  void addNamedObject(const char* name, SimObject* object);
  SimObject* findNamedObject(const char* name) const;
  // The front end's record, dropped when the match is cleared.
  const std::vector<std::uint8_t>& getFrontEndRecord() const { return m_frontEndRecord; }
  void setFrontEndRecord(std::vector<std::uint8_t> record) { m_frontEndRecord = std::move(record); }
  // Drops both worlds and the snapshots and takes the turn clock and the
  // first seed from the encounter; the game generator restarts from that
  // seed. With takeWorld the world becomes the base world.
  void resetForLoad(bool takeWorld, WorldState* world);
  // resetForLoad without a world, then two empty worlds.
  void resetGame();
  // "playVorsk": empty worlds, no turn records, the end and replay flags cleared.
  void restartPlayback();
  // The world (owned from now on) becomes the base world and a copy of it
  // the current world, at time 0.
  void setBaseWorld(WorldState* world, bool keepRooms);
  // Fills the world with a copy of the base world at time 0, with the game
  // generator at the first seed and the next free id taken from it.
  void restoreCurrentWorldFrom(WorldState& world);
  // "initialiseGame": the scripts' split and trigger lists again.
  void initialiseGame() { rebuildScriptTriggerList(); }
  // Copies the current world into the base world.
  void storeCurrentAsBase();
  // --- Match editing (MatchEditing.cpp) -------------------------------------
  // At time 0: the object at that index of the current world's list is
  // queued for deletion and leaves the list; the base world takes a copy.
  void deleteWorldObjectAt(std::int32_t index);
  // The ticker definitions and instances (advanced by the per-tick update).
  TickerSet& getTickers() { return m_tickers; }
  // After the walls changed: the grid over the game zone is built again, the
  // remembered sight lines are forgotten, and a selected block that is no
  // longer among the walls is dropped.
  void onTerrainEdited();
  // The plan editor lets its selection go; playback goes to time 0.
  void onTurnStart();
  // "ClearQVLTurnStates": every turn record goes.
  void clearTurnStates();

  // --- Units of the match (MatchUnits.cpp) -----------------------------------
  // A new unit of the named type for the team at (x, y) in the current
  // world, with the plan (a one-waypoint plan at its position, kept in the
  // spawn plans, when none is given); null, changing nothing, when no type
  // has that name.
  Player* addPlayerUnit(float x, float y, std::int32_t team, const char* typeName,
                        bool simulateFirst, Plan* plan, const char* attributes);
  // A unit's death; false, changing nothing, for a unit that is not alive.
  bool killUnit(Player* unit, bool deleteNow, Vec2 hitDirection, std::int32_t cause);
  // The encounter's target-box zone of that box number, or null.
  const Trigger* findTargetBoxTrigger(std::int32_t box) const;
  // Lowers the wait-group counts of the counting orders the unit has not yet
  // reached on its first plan.
  void releaseWaitGroupsOf(const Player& unit);
  // Alive units of the active team and of the other sides.
  void countUnitsInPlay();
  std::int32_t getOwnUnitsInPlay() const { return m_ownUnitsInPlay; }
  std::int32_t getOtherUnitsInPlay() const { return m_otherUnitsInPlay; }
  // The unit id's spawn plans become this one plan (one reference kept).
  void storeSpawnPlan(std::int32_t unitId, Plan* plan);
  // Lets every spawn plan go.
  void clearSpawnPlans();
  // The spawn plans kept for a unit id, or null.
  const std::vector<Plan*>* findSpawnPlans(std::int32_t unitId) const;
  // 0..6: own side (1 in play, 0 side unit, 5/6 co-op) or another side (2..4).
  std::int32_t getUnitColourClass(const Player& unit) const;
  // The first unit of the current world whose type has that name (any case).
  Player* findUnitByTypeName(const char* text, bool aliveOnly) const;
  // 1 + the units of its side before it (own side units that are side units
  // or friendly computer units not counted); index is its list place.
  std::int32_t getUnitNumberInTeam(const Player& unit, std::int32_t* index = nullptr) const;
  // Stores the playback time as the box's claim time in the current world.
  void claimBox(std::int32_t boxNumber);
  // A unit-sized rectangle centred on (x, y) overlaps no world object and
  // lies inside the zone (edges included).
  bool isRectFreeForUnit(float x, float y, const Trigger& zone);
  // Gives the render view the game zone's bounds (not while it shows the kill camera).
  void updateWorldBounds() override;

  // --- Turn cycle (TurnBoundary.cpp, StartZonePlacement.cpp, PlanEditGate.cpp)
  // Every alive unit's first plan restarts at the unit's place: the other
  // side's plans are cut there (unless kept), then each gets its turn-wait
  // order; with restoreTimed a plan that already holds one at the playback
  // time only takes that place as its turn boundary.
  void turnBoundaryStuff(bool restoreTimed);
  // Cuts the first plans of the units not to be kept at their places.
  void cutOpponentPlans(bool keepOwnSide);
  // Moves every unit to a free spot of its side's start zones, which leave
  // the encounter.
  void putUnitsInStartZones();
  // Moves the team's units to free points of its deploy zones (and of the
  // activated bid zones when asked); units beyond the free points stay.
  void putUnitsInDeployZones(std::int32_t team, bool includeBidZones);
  // The gate of every plan edit of the selected unit and plan; away from the
  // turn start it seeks there and refuses.
  bool checkPlanEditAllowed();
  // Loads a turn file for the active side: its worlds, its multiplayer
  // commands (each told to script "execMPCommand"), the arena and theme they
  // name, the seek to the turn start and (unless told not to, and never in
  // the opponent process) the turn boundary. False, with the match left as it
  // was and the reason in error, when the file cannot be read.
  bool loadEncounterForActiveTeam(const char* path, bool doTurnBoundary,
                                  std::string* error = nullptr);
  // The active side's units that the other co-op player commands take the
  // plans the partner's turn file gives them from their last edge on
  // (CoopPlans.cpp). False, changing nothing, when the file cannot be read.
  bool loadOtherCoopPlansFrom(const char* path, std::string* error = nullptr);
  // "$arena N" picks entry N of the tutorial list (only an entry the list
  // holds); a "$theme T" from then on gives that entry its theme.
  void applyArenaThemeCommands();
  bool getDisableOrders() const { return m_disableOrders; }
  void setDisableOrders(bool disable) { m_disableOrders = disable; }
  std::int32_t getHostageCanMoveTime() const { return m_hostageCanMoveTime; }

  // --- Terrain editing (TerrainEditing.cpp) -----------------------------------
  // On: the playback goes to the beginning and stops while the walls of the
  // current world are edited. Off: the edited world becomes the turn's start
  // and the block selection goes.
  void setEditingTerrain(bool on);
  WallBlock* getSelectedBlock() const { return m_selectedBlock; }
  void setSelectedBlock(WallBlock* block) { m_selectedBlock = block; }
  // Drags the part of the selected block that blockHandle names (0-3 the
  // corners, 4-7 the edges, 8 nothing, 9 the whole block) by (dx, dy); a
  // side pushed below 2 units stays 2 long where it was.
  void moveBlockHandle(float dx, float dy);
  std::int32_t blockHandle = 0;
  // The handle "terrainEditMove" drags in place of blockHandle.
  std::int32_t scriptBlockHandle = 0;

  // --- Camera settings (CameraSettings.cpp) --------------------------------------
  // How near the cursor snaps to a unit, zoomed in and out (halved while the
  // mouse is the pointer), and how far the cursor may leave the centre
  // before the camera follows.
  float getZoomedInSnapDistance() const;
  float getZoomedOutSnapDistance() const;
  float getCursorUnlockFraction() const;
  // The game zone as a box from (x, 0, y) to (x + w, 100, y + h); false
  // without a game zone.
  bool getGameZoneBox(qvl::Aabb_c& box) const override;

  // --- Game-mode scoring (GameModeScoring.cpp) --------------------------------
  // The score factor for the level difference of the two sides (teamLevel2 -
  // teamLevel1, negated with invert): 1.0 below 20, then stepping up to 2.0
  // (ahead) or down to 0.1 (behind) at 20, 40, 80 and 160.
  float getScoreMultiplier(bool invert) const;
  void switchTeamLevels() { std::swap(m_teamLevel1, m_teamLevel2); }
  std::int32_t getTeamLevel(int side) const { return side == 1 ? m_teamLevel1 : m_teamLevel2; }
  void setTeamLevel(int side, std::int32_t level) {
    (side == 1 ? m_teamLevel1 : m_teamLevel2) = level;
  }
  std::int32_t getTopUnitCount() const { return m_topUnitCount; }

  // --- Colours (TeamColours.cpp) ----------------------------------------------
  // The palette: the scripted colours while colour-blind mode is on, else the
  // sides' draw colours and fixed civilian and spectator colours.
  Colour4 getSide1Colour() const;
  Colour4 getSide2Colour() const;
  Colour4 getFriendlyCivilianColour() const;
  Colour4 getEnemyCivilianColour() const;
  Colour4 getSpectatorColour() const;
  // The colour of the unit's colour class (side 1's for no unit).
  Colour4 getUnitClassColour(const Player* unit) const;
  // The unit's class colour, except for units of class 6, which the visual
  // style can give the spectator's or side 2's colour.
  Colour4 getUnitColour(const Player& unit) const override;
  // Side 2's colour for a unit of another side's class 4, else side 1's.
  Colour4 getPlanColour(const Player* unit) const;
  // The chosen team colours (alpha 1), which applyTeamColours makes the draw colours.
  void setTeam1Colour(float r, float g, float b);
  void setTeam2Colour(float r, float g, float b);
  Colour4 getTeam1Colour() const { return team1ColourChoice; }
  Colour4 getTeam2Colour() const { return team2ColourChoice; }
  void applyTeamColours();
  void resetTeamColours();
  static Colour4 getDefaultTeam1Colour();
  static Colour4 getDefaultTeam2Colour();
  bool isCoopMatch() const { return m_activeCoopPlayer >= 1; }
  // The co-operative player whose plans are shown; -1 outside co-operative play.
  std::int32_t getActiveCoopPlayer() const { return m_activeCoopPlayer; }
  Colour4 team1ColourChoice;
  Colour4 team2ColourChoice;

  // --- Zones (TriggerConsoleFunctions.cpp) --------------------------------------
  // Side 1 or 2: the point lies strictly inside a timeless trigger whose
  // name begins with "deploy1" or "deploy2" (case-sensitive).
  bool isPointInDeployZone(std::int32_t side, float x, float y) const;

  // --- Zone rules and lookups (MatchZoneRules.cpp) --------------------------------
  // The first unit whose second name is the text (any case).
  Player* findUnitBySecondName(const char* text, bool aliveOnly) const;
  // The encounter's triggers whose names begin with the prefix (any case).
  std::int32_t countTriggersWithPrefix(const char* prefix) const;
  // The side has a move zone, or may deploy in the bid zones it won.
  bool sideHasStartZone(std::int32_t side) const;
  // The unit stands strictly inside a zone that counts for it: a hostage's
  // "hostage" zone, else its side's move zone (or a won bid zone).
  bool isUnitInOwnZone(const Player& unit) const;
  // Skirmishes read these from the information texts, other matches from
  // the match settings.
  bool isDarkMode() const;
  bool isBaseSpawning() const;

  // --- Commands for the active side's units (OwnUnitCommands.cpp) --------------
  // Every unit of the active side that is neither a friendly computer unit
  // nor a side unit is selected with its first plan in turn, and the input
  // controller's unit command runs for it; runningOwnUnitCommand is set
  // while it runs.
  void runCommandForOwnUnits();
  bool runningOwnUnitCommand = false;

  // --- Bid zones (BidZones.cpp) -------------------------------------------------
  // Inverts the first bid zone holding the point (after deactivating all when
  // only one may be active); a change redraws and plays "BidOnOff".
  void flipBidZoneAt(float x, float y);
  // Deactivates every bid zone; the same redraw and sound when one was active.
  void clearBidActivations();

  // --- Information texts (MatchInfoConsoleFunctions.cpp) ---------------------------
  // Title, then game mode, computer type, computer level and turn limit.
  const std::string& getMatchInfoText(int index) const { return m_matchInfoTexts[index]; }
  void setMatchInfoTexts(const std::array<std::string, 5>& texts) {
    for (int i = 0; i < 5; ++i) m_matchInfoTexts[i] = texts[static_cast<std::size_t>(i)];
  }

  // --- Encounters and turn files (EncounterAdoption.cpp, TurnSave.cpp) -------
  // Loads the encounter file and builds its world; null, with the match
  // left as it was and the reason in error, when it cannot be read.
  WorldState* loadEncounterFile(const char* path, bool readCommands, std::string* error = nullptr);
  // The encounter becomes the match's (owned) and its world is built.
  WorldState* buildWorldFromEncounter(Encounter* encounter);
  // buildWorldFromEncounter, then that world becomes the base world.
  void useEncounter(Encounter* encounter);
  // The two sides' levels, as the last loaded file's game information gave them.
  std::int32_t getTeamLevel1() const { return m_teamLevel1; }
  std::int32_t getTeamLevel2() const { return m_teamLevel2; }
  // Saves the turn as it stood at its start: the base world's units with
  // their plans, the splits, triggers, rooms and walls. The clock, the
  // playing state, the game generator and the next free id stay as they
  // were. A "savegame/" path goes to the save-game store.
  bool saveCurrentTurn(const char* path, const char* infoText);

  // --- Playback clock (StepLoop.cpp, PlaybackClock.cpp, PlaybackSeek.cpp,
  // RunThrough.cpp) ---------------------------------------------------------
  // Told the current world's state hash after every simulated tick.
  using TickHashObserver = std::function<void(float playbackTime, std::uint64_t hash)>;

  // Simulates that many 32 ms ticks of the current world; with
  // visibilityEachTick the active side's visibility is updated after each.
  void step(std::int32_t ticks, bool visibilityEachTick);
  // Set while a test or the main job wants the per-tick hashes; empty for none.
  void setTickHashObserver(TickHashObserver observer) { m_tickHashObserver = std::move(observer); }
  // Set by the step loop while it runs its ticks.
  bool stepping = false;

  void play() override;
  void pause() override;
  void togglePlayState();
  // Seeks to the last tick at or before t (NaN, negative and infinite times
  // mean 0).
  void goToTime(float t) override;
  void goToTurnStart();
  void goToBeginning();
  void goToNextTurnBoundary();
  void goToCurrentTurnStartOfPlayback();
  void goToPreviousTurn(bool resume) override;
  void goToNextTurn(bool resume);
  void rewind(float amount);
  // One turn of the run-through of earlier turns; true when it is done.
  bool runThroughTurn();
  // Refreshes the units' flags after the turn-start visibility and, unless
  // keepPlaying, pauses.
  void applyTurnStartState(bool keepPlaying);

  // Sets the next free object id to 1 + the largest id among the world's
  // units and objects (at least 1); the world defaults to the current one.
  void organiseNextFreeId(const WorldState* world = nullptr);

  // The current turn's length in whole ticks (milliseconds), never 0.
  float getTurnLength() const;
  std::int32_t getPlaybackTurnIndex() const;
  std::int32_t getTurnNumber() const;
  float getTurnFraction() const;
  bool isPastTurnFirstPlayback() const;
  bool isAtTurnEnd(float t) const { return !m_singlePlayer && turnEndTime <= t; }
  // The world of the last snapshot, else the base world.
  WorldState* getLastTurnWorld() const;
  // The kill log of the snapshot turn holding t (a negative t means the
  // playback time) with that turn's bounds and the snapshot's index; else the
  // current world's log with both bounds at the turn start and index -1.
  // Null without a current world.
  const std::vector<KillLogEntry>* findKillLogForTime(float t, float* outStart, float* outEnd,
                                                      int* outIndex = nullptr) const;
  const std::vector<KillLogEntry>* findKillLogBeforeNow(float* outStart, float* outEnd) const {
    return findKillLogForTime(playbackTime - 1.0f, outStart, outEnd);
  }

  const std::vector<WorldSnapshot>& getSnapshots() const { return m_snapshots; }
  // Deletes every snapshot (a match cleared or reloaded).
  void clearSnapshots() { m_snapshots.clear(); }

  bool isGameOver() const { return m_gameOver; }
  // The plans of units other than the selected one are hidden.
  bool isHidingOtherPlans() const { return m_hideOtherPlans; }
  // What the input modes read and set of the planning state: the turn is
  // primed, planning is on, the front end holds the input, hovering is
  // suspended, the selected waypoint's handle is under the pointer, and the
  // frames left before the HUD is refreshed.
  bool isTurnPrimed() const { return m_turnPrimed; }
  void setTurnPrimed(bool primed) { m_turnPrimed = primed; }
  bool isInPlanningPhase() const { return m_inPlanningPhase; }
  void setInPlanningPhase(bool planning) { m_inPlanningPhase = planning; }
  bool isFrontEndBusy() const { return m_frontEndBusy; }
  bool isHoverSuspended() const { return m_hoverSuspended; }
  bool isWaypointHandleHot() const { return m_waypointHandleHot; }
  void setWaypointHandleHot(bool hot) { m_waypointHandleHot = hot; }
  void setHudRefreshCountdown(std::int32_t frames) { m_hudRefreshCountdown = frames; }
  // The opponent's turn came in while the player was asked to commit; the
  // intro camera has run; the match's result (-1 lost, 0 draw, 1 won); why
  // the last prime failed.
  bool isOpponentTurnReady() const { return m_opponentTurnReady; }
  void setOpponentTurnReady(bool ready) { m_opponentTurnReady = ready; }
  bool isIntroCamDone() const { return m_introCamDone; }
  std::int32_t getGameResult() const { return m_gameResult; }
  // The campaign mission's medal, 0 to 3.
  std::int32_t getMedalScore() const { return m_medalScore; }
  std::int32_t getPrimeError() const { return m_primeError; }
  bool isPlaybackStartedByPlay() const { return m_playbackStartedByPlay; }
  void tickHudRefreshCountdown() {
    if (m_hudRefreshCountdown > 0) --m_hudRefreshCountdown;
  }
  bool isGameSurrendered() const { return m_gameSurrendered; }
  void setGameSurrendered(bool surrendered) { m_gameSurrendered = surrendered; }
  std::int32_t getScoreTotal() const { return m_scoreTotal; }
  void setGameOver(bool over) { m_gameOver = over; }
  bool isEndplay() const { return m_isEndplay; }
  bool getDisableMostOrders() const { return m_disableMostOrders; }
  bool getCheckEndCons() const { return m_checkEndCons; }
  void setCheckEndCons(bool check) { m_checkEndCons = check; }
  bool getDisableTurnPause() const { return m_disableTurnPause; }
  void setDisableTurnPause(bool disable) { m_disableTurnPause = disable; }
  bool isPlayingDisabled() const { return m_disablePlaying; }
  void requestPause() { m_pauseRequested = true; }
  // The kill camera's frame count, the review's view (0, 1, 2) and whether
  // the front end lays an overlay over the match.
  void resetKillCamFrameCounter() {
    m_killCamFrameCounter = 0;
    m_killCamFrameSeconds = 0.0f;
  }
  std::int32_t getReviewCounter() const { return m_reviewCounter; }
  void setReviewCounter(std::int32_t counter) { m_reviewCounter = counter; }
  bool isFrontEndOverlay() const { return m_frontEndOverlay; }
  void setFrontEndOverlay(bool overlay) { m_frontEndOverlay = overlay; }

  // --- Per-tick update (ManagerTick.cpp) -------------------------------------
  // The 32 ms update: scheduled script calls, the planner's idle counter,
  // deletions, one playback tick while playing, the HUD tick.
  void tick();
  void processTick() override { tick(); }
  // Appends a scheduled call of the script function after delayMs; the new count.
  std::int32_t scheduleCall(const char* function, std::int32_t delayMs);
  std::size_t getScheduledCallCount() const { return m_scheduledCallNames.size(); }

  // --- The planner's simulations (game/ai) -----------------------------------
  // Makes world current without deleting the one it replaces, which it
  // returns; the planner puts that one back when its simulation is done.
  WorldState* exchangeCurrentWorld(WorldState* world);
  // Takes the per-tick hash observer away (the planner's worlds are not the
  // match's); the planner hands it back with setTickHashObserver.
  TickHashObserver takeTickHashObserver() { return std::exchange(m_tickHashObserver, {}); }

 private:
  template <auto Member>
  static void addColourField(const char* name);
  static void addTurnEndField();
  // Every unit of the current world refreshes its icon flags. Aims are left
  // alone: they are simulated state, and what one viewer sees must not change
  // what the other side's units do.
  void refreshUnitFlagsForActiveTeam();
  // Replaces the current world by a copy of the source (the old one goes first).
  void replaceCurrentWorldWithCopyOf(WorldState* source);
  // The encounter tells the match of every trigger it deletes.
  void watchEncounterTriggers();
  // Every world of the match (current, base, snapshots) forgets the zone.
  void forgetTrigger(const Trigger* zone);
  // Deletes the named objects that still exist and empties the list.
  void deleteNamedObjects();
  void resetTurnAndScore();

  // The parent's record value written with the object stream.
  std::uint32_t m_streamValue = 0;
  std::int32_t m_writePass = -1;

  std::vector<SimObjectPtr<SimObject>> m_destroyOnClear;
  std::vector<SimObjectPtr<SimObject>> m_destroyOnClearRefs;
  struct NamedObject {
    std::string name;
    SimObjectPtr<SimObject> object;
  };
  std::vector<NamedObject> m_namedObjects;
  std::vector<std::uint8_t> m_frontEndRecord;
  std::unique_ptr<KillCamShot> m_killCamShot;
  std::int32_t m_killCamShotIndex = -1;
  std::int32_t m_killCamEventIndex = -1;
  std::int32_t m_killCamLeadTime = 1440;
  WorldState* m_currentWorld = nullptr;
  // Makes the world current (null for none) and hands it the clock; returns
  // the world that was current, which the caller keeps or deletes.
  WorldState* adoptCurrentWorld(WorldState* world);
  WorldState* m_baseWorld = nullptr;
  std::int32_t m_mapPreviewRevision = 0;
  Encounter* m_encounter = nullptr;
  bool m_encounterBorrowed = false;
  std::vector<Plan*> m_splits;
  std::vector<Plan*> m_retiredPlans;
  std::vector<Plan*> m_placementPlans;
  bool m_singlePlayer = true;
  std::int32_t m_openDialogCount = 0;
  // The close-up's count of 1/60 s steps, and the time left over towards
  // the next step.
  std::int32_t m_killCamFrameCounter = 0;
  float m_killCamFrameSeconds = 0.0f;
  std::int32_t m_reviewCounter = 0;
  std::int32_t m_occupancyGridWidth = 0;
  std::int32_t m_occupancyGridHeight = 0;
  std::int32_t m_primeError = 0;
  std::vector<std::uint8_t> m_occupancyGrid;
  bool m_gameOver = false;
  bool m_resumeAfterWait = false;
  bool m_turnPrimed = false;
  bool m_frontEndOverlay = false;
  bool m_waypointHandleHot = false;
  bool m_gameSurrendered = false;
  bool m_opponentTurnReady = false;
  bool m_hoverSuspended = false;
  bool m_turnRecordsEmpty = false;
  bool m_introCamDone = false;
  bool m_inPlanningPhase = false;
  bool m_replayStarted = false;
  std::vector<PlayerData*> m_playerDataList;
  bool m_pauseRequested = false;
  std::int32_t m_gameTurnLimit = 0;
  std::int32_t m_topUnitCount = 0;
  std::int32_t m_ownUnitsInPlay = 0;
  std::int32_t m_otherUnitsInPlay = 0;
  std::int32_t m_gameResult = 0;
  std::int32_t m_scoreElement[3] = {0, 0, 0};
  std::int32_t m_scoreTotal = 0;
  std::string m_scoreElementName[3];
  std::int32_t m_medalScore = 0;
  std::string m_nextRankHint;
  std::string m_nextRankHintVal;
  std::int32_t m_opponentScoreElement[3] = {0, 0, 0};
  std::int32_t m_opponentScoreTotal = 0;
  std::string m_opponentScoreElementName[3];
  std::int32_t m_teamLevel1 = 0;
  std::int32_t m_teamLevel2 = 0;
  float m_gameZoneLeft = -5000.0f;
  float m_gameZoneTop = -5000.0f;
  float m_gameZoneWidth = 10000.0f;
  float m_gameZoneHeight = 10000.0f;
  std::string m_mpCommands[kCommandSlots];
  std::int32_t m_nMPC = 0;
  TurnRecordList m_turnRecords;
  std::unique_ptr<TurnRecord> m_currentTurnRecord;
  bool m_checkEndCons = false;
  bool m_isEndplay = false;
  std::string m_team1Name = "Team 1";
  std::string m_team2Name = "Team 2";
  std::string m_team1CurName = "Unknown";
  std::string m_team2CurName = "Unknown";
  std::vector<Trigger*> m_scriptTriggers;
  bool m_disablePlaying = false;
  bool m_disableOrders = false;
  std::unique_ptr<Charon> m_opponentState;
  bool m_dontDeleteOppPlans = false;
  std::int32_t m_showAllPlansBrightly = 0;
  bool m_disableMostOrders = false;
  bool m_disableDragging = false;
  bool m_onlyDragTimebar = false;
  std::int32_t m_penetrationStartTime = 0;
  bool m_runThrough = false;
  qvl::ConfigVar_c* m_cameraVars[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  bool m_dropBoxOnDeath = false;
  bool m_inBaseViewEditor = false;
  std::int32_t m_hostageCanMoveTime = 0;
  bool m_frontEndBusy = false;
  bool m_frontEndFlag = false;
  std::int32_t m_matchType = 0;
  bool m_isEditingTerrain = false;
  WallBlock* m_selectedBlock = nullptr;
  bool m_triggerEditor = false;
  Trigger* m_gameZone = nullptr;
  Trigger* m_targetZone = nullptr;
  bool m_hideOtherPlans = false;
  bool m_indivMode = false;
  std::int32_t m_indivId = 0;
  bool m_onlySelectAimToken = false;
  bool m_onlyDragAimHandle = false;
  Colour4 m_zoneColours[33];
  Colour4 m_team1Colour;
  Colour4 m_team2Colour;
  Colour4 m_specColour;
  Colour4 m_friendCivColour;
  Colour4 m_enemyCivColour;
  std::vector<std::string> m_zoneColourNames;
  std::vector<Colour4> m_zoneLineColours;
  std::vector<Colour4> m_zoneFillColours;
  std::vector<Colour4> m_zoneGlowColours;
  bool m_grandServer = false;
  bool m_disableTurnPause = false;
  bool m_colourBlind = false;
  bool m_onlyOneBidZone = false;
  bool m_disableTurnVising = false;
  bool m_snapcam = false;
  bool m_controlAI = false;
  bool m_aiProcess = false;
  bool m_disableVorskTicking = false;
  bool m_opponentSliceSimulating = false;
  std::int32_t m_activeCoopPlayer = -1;
  bool m_casting = false;
  std::int32_t m_frontEndValues[6] = {-1, 256, -1, -1, 0, 0};
  std::int32_t m_hudRefreshCountdown = 0;
  std::uint32_t m_transitionState = 16;
  float m_loadProgress = 0.0f;
  bool m_playbackStartedByPlay = false;
  // The title, then game mode, AI type, AI level and turn limit, each "NOT
  // SET" until the scripts set them.
  std::string m_matchInfoTexts[5] = {"", "NOT SET", "NOT SET", "NOT SET", "NOT SET"};
  std::int32_t m_mtExterminationSpawnType = 0;
  MatchSettings* m_matchSettings = nullptr;
  MatchSettings* m_customMatchSettings = nullptr;
  std::uint8_t m_matchTypeCompanion = 0;

  // Owned members that later work fills in.
  std::unique_ptr<PlanEditor> m_planEditor;
  std::unique_ptr<Pather> m_pather;
  std::unique_ptr<LevelGenerator> m_levelGenerator;
  MapCheckGrid m_mapCheck;

  std::int32_t m_nextObjectId = 1;
  std::uint32_t m_waypointSerialCounter = 1;

  struct SpawnPlanEntry {
    std::int32_t unitId;
    std::vector<Plan*> plans;
  };
  std::vector<SpawnPlanEntry> m_spawnPlans;
  // Playback clock and per-tick update.
  std::vector<WorldSnapshot> m_snapshots;
  TickerSet m_tickers;
  TickHashObserver m_tickHashObserver;
  std::vector<StringTableEntry> m_scheduledCallNames;
  std::vector<std::int32_t> m_scheduledCallDelays;

  // Frame state the camera switches and the exit path use.
  CameraTarget_s m_savedCameraTarget = {0.0f, 0.0f, 0.0f, 0.0f};
  float m_savedCameraDistance = 0.0f;
  std::int32_t m_clearCount = 0;
  bool m_killCamera[2] = {false, false};
  bool m_deviceReset = false;
  bool m_noVoice = false;
};
