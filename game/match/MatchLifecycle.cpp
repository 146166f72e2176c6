// The match lifecycle: clearing a match, resetting it for a load, taking a
// new base world and restoring the current world from it, and the console
// entries that run these steps.
#include <strings.h>

#include <cstdio>

#include "game/campaign/TutorialManager.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldObject.h"
#include "game/encounter/WorldState.h"
#include "game/input/InputController.h"
#include "game/levelgen/LevelGenerator.h"
#include "game/match/ConsoleRegistration.h"
#include "game/match/MatchPresentation.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanEditor.h"
#include "game/sim/ConsoleTable.h"
#include "game/sim/MatchRules.h"
#include "game/sim/Pather.h"
#include "game/ui/HUDManager.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleVariables.h"
#include "platform/script/RandomGenerator.h"

CONSOLE_FILE(Con::registerMatchLifecycle);

namespace {

// Input modes the match leaves behind when it is cleared.
constexpr int kInputModeAfterTutorialClear = 20;
constexpr int kInputModeAfterClear = 22;
// The turn-transition state of a level shown as a map preview, and the idle one.
constexpr std::uint32_t kTransitionPreview = 15;
constexpr std::uint32_t kTransitionIdle = 16;
// The creation time of triggers made with the level rather than in a turn.
constexpr float kLevelTriggerTime = -11.1f;
// The one match type for which setBaseWorld turns the encounter's rooms into triggers.
constexpr std::int32_t kCampaignMission = 1;

}  // namespace

namespace {

// Deletes every object still in the list and empties it; an object deleted by
// another one's deletion is skipped.
void deleteListed(std::vector<SimObjectPtr<SimObject>>& list) {
  std::vector<SimObjectPtr<SimObject>> taken;
  // The swap empties the member list before the first deletion, so a deletion that changes that
  // list cannot disturb this loop.
  taken.swap(list);
  for (SimObjectPtr<SimObject>& entry : taken) {
    if (SimObject* object = entry.get()) object->deleteObject();
  }
}

}  // namespace

// Duplicate names are kept, and findNamedObject then answers with the one added first. A null name
// is stored as an empty one.
void VorskManager::addNamedObject(const char* name, SimObject* object) {
  m_namedObjects.push_back({name != nullptr ? name : "", object});
}

// Names compare without regard to case, and a null name finds nothing. The search ends at the
// first matching entry, so the result is null if that entry's object is gone.
SimObject* VorskManager::findNamedObject(const char* name) const {
  for (const NamedObject& entry : m_namedObjects) {
    if (name != nullptr && strcasecmp(entry.name.c_str(), name) == 0) return entry.object.get();
  }
  return nullptr;
}

void VorskManager::deleteNamedObjects() {
  std::vector<NamedObject> taken;
  taken.swap(m_namedObjects);
  for (NamedObject& entry : taken) {
    if (SimObject* object = entry.object.get()) object->deleteObject();
  }
}

// Tears the old match down, then builds an empty one, so that afterwards the base world, the
// current world and the encounter all exist again and are new. A nonzero keepTutorial leaves a
// running tutorial alone and selects input mode 20 instead of 22.
void VorskManager::clearMatch(int keepTutorial) {
  if (MatchPresentation* view = MatchPresentation::attached()) {
    view->endStyleAndIntro();
    view->releaseMatchMeshes();
  }
  ++m_clearCount;
  // Objects queued by deleteWorldObjectAt have already left their world's list, so the queue is
  // emptied separately from the worlds.
  flushDeletedObjects();
  clearSnapshots();
  delete m_baseWorld;
  m_baseWorld = nullptr;
  delete m_currentWorld;
  m_currentWorld = nullptr;
  m_turnRecords.deleteAll();
  m_currentTurnRecord.reset();
  // A borrowed encounter belongs to someone else, so only the pointer is dropped. The flag is then
  // reset because the encounter made below is owned here and must be deleted by the next clear.
  if (!m_encounterBorrowed) delete m_encounter;
  m_encounter = nullptr;
  m_encounterBorrowed = false;
  deleteListed(m_destroyOnClear);
  deleteListed(m_destroyOnClearRefs);

  m_splits.clear();
  orderZoneCounter = 0;
  if (m_levelGenerator) m_levelGenerator->clearSourceEncounters();
  if (m_planEditor) m_planEditor->clearSelection();
  // The hint bar empties at once.
  getHUDManager()->SetHintStrings(HintStringList{}, true);

  m_baseWorld = new WorldState;
  adoptCurrentWorld(new WorldState);
  m_encounter = new Encounter;
  watchEncounterTriggers();
  m_introCamDone = false;
  if (isInMapPreview || m_transitionState == kTransitionPreview) {
    m_transitionState = kTransitionIdle;
  }
  matchRules().chargeMode = false;
  // The world the pather was last given may be one deleted above, so it is pointed at the new one.
  if (m_pather) m_pather->setWorld(m_currentWorld, false);

  m_gameOver = false;
  // The next match's results ask the scripts again.
  endReported = false;
  playbackTime = 0.0f;
  playing = false;
  m_inPlanningPhase = false;
  m_replayStarted = false;
  playingReplay = false;
  playingReplayTheatre = false;
  replayView = false;
  m_gameSurrendered = false;
  m_topUnitCount = 0;
  m_ownUnitsInPlay = 0;
  m_otherUnitsInPlay = 0;
  Con::setBoolVariable("$kartContinue", false);
  if (InputController_c* input = InputController_c::Instance()) {
    input->SetMode(keepTutorial != 0 ? kInputModeAfterTutorialClear : kInputModeAfterClear, 0.0f);
    input->SetNoCameraModeRedirect(false);
  }
  m_frontEndRecord.clear();
  if (keepTutorial == 0) {
    TutorialManager_c* tutorial = getTutorialManager();
    if (tutorial != nullptr && tutorial->IsInTutorial()) tutorial->ExitTutorial();
  }
}

// Drops both worlds and takes the turn's times and seed from the encounter, which stays. The world
// passed in may be the present base or current one, so it is spared from the first deletions. With
// takeWorld it becomes the base world; without it, it is deleted at the end and both world
// pointers stay null, so the caller must supply new worlds, as resetGame does.
void VorskManager::resetForLoad(bool takeWorld, WorldState* world) {
  if (m_planEditor) m_planEditor->clearSelection();
  if (world != m_currentWorld) delete m_currentWorld;
  m_currentWorld = nullptr;
  if (world != m_baseWorld) delete m_baseWorld;
  m_baseWorld = nullptr;
  if (m_encounter != nullptr) {
    turnStartTime = m_encounter->turnStartTime;
    // A turn starting at 10 with a length of 5 ends at 15.
    turnEndTime = m_encounter->turnStartTime + m_encounter->turnLength;
    firstSeed = m_encounter->randomSeed;
  }
  // Every run of the loaded turn, the first seek included, starts from the
  // same generator state, whatever drew from the generator before.
  Sim::gameRandom().setSeed(firstSeed);
  clearSnapshots();
  deleteListed(m_destroyOnClear);
  pause();
  playbackTime = 0.0f;
  if (takeWorld) {
    setBaseWorld(world, true);
  } else if (world != nullptr) {
    delete world;
  }
}

void VorskManager::resetGame() {
  resetForLoad(false, nullptr);
  m_baseWorld = new WorldState;
  adoptCurrentWorld(new WorldState);
}

// Starts over with two empty worlds rather than a copy of the old base. The encounter, the turn's
// times and the seed are left as they are.
void VorskManager::restartPlayback() {
  delete m_baseWorld;
  m_baseWorld = nullptr;
  delete m_currentWorld;
  m_currentWorld = nullptr;
  m_turnRecords.deleteAll();
  m_baseWorld = new WorldState;
  adoptCurrentWorld(new WorldState);
  m_currentWorld->createZoneObjects(true);
  m_gameOver = false;
  playingReplay = false;
  m_replayStarted = false;
  playingReplayTheatre = false;
  m_occupancyGridWidth = 0;
  m_topUnitCount = 0;
  m_ownUnitsInPlay = 0;
  m_otherUnitsInPlay = 0;
}

// Takes ownership of the world, with null standing for an empty one. The current world becomes a
// separate copy, so playback can change it while the base keeps the starting state for
// restoreCurrentWorldFrom. Room triggers are added only for a campaign mission with keepRooms
// false; resetForLoad passes true and so adds none.
void VorskManager::setBaseWorld(WorldState* world, bool keepRooms) {
  if (world == nullptr) world = new WorldState;
  if (world != m_baseWorld) delete m_baseWorld;
  m_baseWorld = world;
  // The caller may hand over the current world itself; it has just become the base, so deleting it
  // here would leave m_baseWorld dangling.
  if (m_currentWorld != world) delete m_currentWorld;
  adoptCurrentWorld(new WorldState);
  m_baseWorld->copyTo(*m_currentWorld);
  updateWorldBounds();
  playbackTime = 0.0f;
  m_currentWorld->createZoneObjects(true);
  organiseNextFreeId();
  if (m_matchType != kCampaignMission || keepRooms || m_encounter == nullptr) return;
  const std::vector<RectF> rooms = m_encounter->getRooms();
  for (std::size_t i = 0; i < rooms.size(); ++i) {
    char name[48];
    // The third room gives "hotspot*room*2*0". Even a ten-digit index needs only 26 bytes with the
    // terminator.
    std::snprintf(name, sizeof name, "hotspot*room*%d*0", static_cast<int>(i));
    auto* trigger = new Trigger(StringTable::insert(name));
    // A refused rectangle skips its room without renumbering the others: if room 1 is refused, the
    // names still carry 0 and 2.
    if (!trigger->setRect(rooms[i])) {
      delete trigger;
      continue;
    }
    // deleteTriggerHere deletes only triggers whose startTime equals turnStartTime, so in a turn
    // starting at 0 this value makes it refuse these.
    trigger->startTime = kLevelTriggerTime;
    trigger->team = 0;
    m_encounter->addTrigger(trigger);
  }
}

// The argument is the destination: the base world is copied into it. Time, seed and playing are
// reset as well, so a run from here draws the same random numbers each time. Without a base world
// the argument keeps its contents, but the other steps still run.
void VorskManager::restoreCurrentWorldFrom(WorldState& world) {
  playbackTime = 0.0f;
  if (m_baseWorld != nullptr) m_baseWorld->copyTo(world);
  world.createZoneObjects(true);
  organiseNextFreeId(&world);
  Sim::gameRandom().setSeed(firstSeed);
  world.updateVisibility(activeTeam);
  for (WorldObject* unit : world.getUnits()) unit->setFade(1.0f);
  playing = false;
}

// Call this with the current world at the beginning, as deleteWorldObjectAt does after
// goToTime(0). Otherwise a later moment becomes the state that every restore starts from.
void VorskManager::storeCurrentAsBase() {
  if (m_currentWorld == nullptr) return;
  if (m_baseWorld == nullptr) m_baseWorld = new WorldState;
  m_currentWorld->copyTo(*m_baseWorld);
}

void VorskManager::onTurnStart() {
  if (m_planEditor) m_planEditor->clearSelection();
  goToTime(0.0f);
}

void VorskManager::clearTurnStates() {
  m_turnRecords.deleteAll();
}

// The counts 2, 2 include the method name and the object, so the script passes no arguments of its
// own.
CONSOLE_METHOD(VorskManager, resetGame, void, 2, 2, "()") {
  object->resetGame();
}

CONSOLE_METHOD(VorskManager, initialiseGame, void, 2, 2, "()") {
  object->initialiseGame();
}

CONSOLE_METHOD(VorskManager, ClearQVLTurnStates, void, 2, 2, "()") {
  object->clearTurnStates();
}

CONSOLE_METHOD(VorskManager, onTurnStart, void, 2, 2, "()") {
  object->onTurnStart();
}

namespace {

// These plain functions have no object to act on, so they look up the registered manager and do
// nothing when there is none.
const char* playVorsk(int, const char**) {
  if (VorskManager* manager = VorskManager::getInstance()) manager->restartPlayback();
  return nullptr;
}

const char* redoScriptLists(int, const char**) {
  if (VorskManager* manager = VorskManager::getInstance()) manager->rebuildScriptTriggerList();
  return nullptr;
}

const char* clearSpawnPlans(int, const char**) {
  if (VorskManager* manager = VorskManager::getInstance()) manager->clearSpawnPlans();
  return nullptr;
}

const ConsoleRow kLifecycleRows[] = {
    {"playVorsk", 0, "()", &playVorsk},
    {"redoScriptLists", 0, "()", &redoScriptLists},
    {"clearSpawnPlans", 0, "()", &clearSpawnPlans},
};

}  // namespace

CONSOLE_FILE_STEP(lifecycleRowsStep, registerConsoleRows(kLifecycleRows));
