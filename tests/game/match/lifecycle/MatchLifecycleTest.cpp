// The match lifecycle: units added and killed, spawn plans, adopting and
// loading encounters, saving the turn, and the generator's seed.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/Stream.h"
#include "engine/core/string/NameHash.h"
#include "game/campaign/TutorialManager.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/EncounterSource.h"
#include "game/encounter/ScriptEncounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/Waypoint.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/sound/SoundManager.h"
#include "tests/game/ui/hud/RecordedHUD.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"
#include "platform/script/RandomGenerator.h"
#include "tests/game/match/clock/ClockTestSupport.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// Registers two unit types that the tests refer to by name. The match's units point at these
// PlayerData objects, so the fixture keeps them in types and deletes them itself, after the
// manager.
class MatchLifecycleTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    for (const char* name : {"Sniper", "Grenadier"}) {
      auto* data = new PlayerData;
      data->name = StringTable::insert(name);
      ASSERT_TRUE(data->registerObject());
      types.push_back(data);
    }
  }
  // Does the whole tear-down without calling the base version. The manager goes first because its
  // units use the types, and Sim is shut down last because deleteObject still needs it. A test
  // that deletes the manager must put another in its place, or the first line here would use a
  // dead pointer.
  void TearDown() override {
    manager->deleteObject();
    for (PlayerData* data : types) data->deleteObject();
    Sim::shutdown();
  }

  // An encounter with a game zone and two units, adopted by the match.
  Encounter* adoptArena() {
    auto* encounter = new Encounter;
    auto* zone = new Trigger("gameZone");
    zone->setRect({0.0f, 0.0f, 500.0f, 400.0f});
    encounter->addTrigger(zone);
    encounter->addUnit(100.0f, 100.0f, 1, types[0], "");
    encounter->addUnit(300.0f, 200.0f, 2, types[1], "");
    // The encounter passes to the match here, so no test deletes it. Calling adoptArena again
    // swaps in a new encounter.
    manager->useEncounter(encounter);
    return encounter;
  }

  std::vector<PlayerData*> types;
};

// On side 2's machine, a unit added for side 2 moves the id counter up to 50 if it is still below
// that. With the counter at 7, the unit gets 50 and the next id is 51. Inside the step loop both
// machines simulate the same spawn, so a jump on one of them would give the same unit two
// different ids.
TEST_F(MatchLifecycleTest, Side2sFirstUnitTakesId50OnlyOutsideTheStepLoop) {
  const struct {
    std::int32_t activeTeam;
    std::int32_t team;
    bool stepping;
    std::int32_t expectedId;
  } cases[] = {
      {2, 2, false, 50},  // side 2's machine adds its own unit
      {2, 1, false, 7},   // side 1's units keep counting
      {1, 2, false, 7},   // side 1's machine adds side 2's unit
      {2, 2, true, 7},    // a unit a timed event spawns: the same id on both machines
  };
  for (const auto& c : cases) {
    manager->activeTeam = c.activeTeam;
    manager->stepping = c.stepping;
    // Set again for each case, because the first one leaves the counter at 51.
    manager->setNextObjectId(7);
    Player* unit = manager->addPlayerUnit(10.0f, 20.0f, c.team, "Sniper", false, nullptr, "");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->getId(), c.expectedId) << c.activeTeam << " " << c.team << " " << c.stepping;
    EXPECT_EQ(manager->getNextObjectId(), c.expectedId + 1);
  }
  manager->stepping = false;
  manager->activeTeam = 2;
  // The jump goes upwards only: a counter already at 60 stays in use and does not fall back to ids
  // that may be taken.
  manager->setNextObjectId(60);
  EXPECT_EQ(manager->addPlayerUnit(0, 0, 2, "Sniper", false, nullptr, "")->getId(), 60);
}

TEST_F(MatchLifecycleTest, AUnitWithoutAPlanGetsOneAtItsPlaceKeptInTheSpawnPlans) {
  // The type was registered as "Grenadier"; the lookup ignores case.
  Player* unit = manager->addPlayerUnit(40.0f, 60.0f, 1, "grenadier", false, nullptr, "");
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->getPlayerData(), types[1]);
  EXPECT_EQ(unit->getTeam(), 1);
  EXPECT_EQ(unit->getPosition().x, 40.0f);
  EXPECT_EQ(unit->getPosition().y, 60.0f);
  ASSERT_EQ(world().getUnits().size(), 1u);
  Plan* plan = unit->getFirstPlan();
  ASSERT_NE(plan, nullptr);
  ASSERT_EQ(plan->edges.Count(), 1);
  const Waypoint& start = plan->edges[0]->getStartWaypoint();
  EXPECT_EQ(start.x, 40.0f);
  EXPECT_EQ(start.y, 60.0f);
  // The manager keeps the very Plan the unit follows, not a copy, filed under the unit's id. Both
  // refer to one object, so neither may free it while the other still uses it.
  const std::vector<Plan*>* kept = manager->findSpawnPlans(unit->getId());
  ASSERT_NE(kept, nullptr);
  ASSERT_EQ(kept->size(), 1u);
  EXPECT_EQ((*kept)[0], plan);

  // A given plan is the unit's own and is not kept.
  Plan* given = PlanEditor::newPlanAt(1.0f, 2.0f);
  Player* other = manager->addPlayerUnit(1.0f, 2.0f, 2, "Sniper", false, given, "");
  EXPECT_EQ(other->getFirstPlan(), given);
  EXPECT_EQ(manager->findSpawnPlans(other->getId()), nullptr);

  // The kept plan outlives the unit and goes with the spawn plans.
  const std::int32_t id = unit->getId();
  // The id was read beforehand because the unit is gone after this. Counting the edges through the
  // kept pointer then shows that the plan itself is still alive.
  world().clearUnits();
  EXPECT_EQ(manager->findSpawnPlans(id)->size(), 1u);
  EXPECT_EQ(manager->findSpawnPlans(id)->front()->edges.Count(), 1);
  manager->clearSpawnPlans();
  EXPECT_EQ(manager->findSpawnPlans(id), nullptr);
}

TEST_F(MatchLifecycleTest, AnUnknownTypeAddsNothing) {
  // A refused unit must not use up an id: the counter stays at 5 both for an unknown name and for
  // a null one.
  manager->setNextObjectId(5);
  EXPECT_EQ(manager->addPlayerUnit(1.0f, 1.0f, 1, "Paratrooper", true, nullptr, ""), nullptr);
  EXPECT_EQ(manager->addPlayerUnit(1.0f, 1.0f, 1, nullptr, false, nullptr, ""), nullptr);
  EXPECT_TRUE(world().getUnits().empty());
  EXPECT_EQ(manager->getNextObjectId(), 5);
}

// The first kill records the time and place of death and returns true. Later calls on the same
// unit return false and must leave that record alone.
TEST_F(MatchLifecycleTest, KillingADeadUnitIsRefusedAndChangesNothing) {
  Player* unit = manager->addPlayerUnit(30.0f, 30.0f, 1, "Sniper", false, nullptr, "");
  manager->playbackTime = 640.0f;
  EXPECT_TRUE(manager->killUnit(unit, false, {0.0f, 1.0f}, 3));
  EXPECT_EQ(unit->alive, 0);
  EXPECT_EQ(unit->deathTime, 640.0f);
  EXPECT_EQ(unit->deathX, 30.0f);

  // The clock moves on so that a second kill which rewrote the death time would show up as 960
  // instead of 640.
  manager->playbackTime = 960.0f;
  EXPECT_FALSE(manager->killUnit(unit, false, {0.0f, 1.0f}, 3));
  // Even with the second argument true, a unit that is already dead is not queued for deletion.
  EXPECT_FALSE(manager->killUnit(unit, true, {0.0f, 1.0f}, 3));
  EXPECT_EQ(unit->deathTime, 640.0f);
  EXPECT_EQ(manager->getQueuedDeleteCount(), 0u);
  EXPECT_FALSE(manager->killUnit(nullptr, false, {0.0f, 0.0f}, 0));

  manager->addPlayerUnit(50.0f, 50.0f, 2, "Sniper", false, nullptr, "");
  // The dead unit still exists but no longer counts as in play, which leaves 0 for this side and 1
  // for the other.
  manager->countUnitsInPlay();
  EXPECT_EQ(manager->getOwnUnitsInPlay(), 0);
  EXPECT_EQ(manager->getOtherUnitsInPlay(), 1);
}

TEST_F(MatchLifecycleTest, ADeathIsHeardOnlyWhileAnEarlierTurnIsWatchedForTheFirstTime) {
  SoundManager_c* sounds = SoundManager_c::Create();
  // Playback stands at 640, well before the turn's start at 3200, so every case takes place in an
  // earlier turn. That leaves the watched flag and the cause to decide whether a sound plays, and
  // the unit class to decide which one.
  manager->turnStartTime = 3200.0f;
  manager->playbackTime = 640.0f;
  const struct {
    bool watched;
    std::int32_t cause;
    std::int32_t unitClass;
    std::uint32_t sound;
  } cases[] = {
      {false, 3, 6, 0},                               // a seek or a run-through
      {true, -1, 6, 0},                               // no cause: removed, not killed
      {true, 3, 6, qvl::hashString("HumanDeath")},    //
      {true, 3, 0, qvl::hashString("RevavarDeath")},  //
  };
  for (const auto& c : cases) {
    Player* unit = manager->addPlayerUnit(30.0f, 30.0f, 2, "Sniper", false, nullptr, "");
    unit->unitClass = c.unitClass;
    manager->trackFirstPlayback = c.watched;
    // The play counter runs on across the cases, so each one compares the difference.
    const int before = sounds->GetPlayCount();
    EXPECT_TRUE(manager->killUnit(unit, false, {0.0f, 1.0f}, c.cause));
    EXPECT_EQ(sounds->GetPlayCount() - before, c.sound != 0 ? 1 : 0) << c.watched << c.cause;
    // Without a new sound, the last effect id would still be the one from an earlier case.
    if (c.sound != 0) {
      EXPECT_EQ(sounds->GetLastEffectId(), c.sound);
    }
  }
  manager->trackFirstPlayback = false;
  SoundManager_c::Destroy();
}

// The count of group 3 tells how many members have yet to run their order. A death must release
// the unit's share if the order has not run, and must not release it twice if it has. Here the
// count goes from 2 to 1 by the order, stays at 1 when the second unit dies, and reaches 0 when
// the first one dies.
TEST_F(MatchLifecycleTest, ADyingUnitNoLongerHoldsUpTheGroupsItHadNotReached) {
  // Two counting members of group 3; the second has run its order already.
  Player* units[2];
  for (Player*& unit : units) {
    Plan* plan = PlanEditor::newPlanAt(10.0f, 10.0f);
    auto* stack = new OrderStack;
    stack->waitTime = 0.0f;
    stack->push(new TAWOrder(3, true, false));
    plan->edges[0]->stacks.PushBack(stack);
    unit = manager->addPlayerUnit(10.0f, 10.0f, 1, "Sniper", false, plan, "");
  }
  // The counts are worked out from the plans of the units in the world, so this has to follow the
  // adding of both.
  world().rebuildBothZoneUseCounts();
  ASSERT_EQ(world().getZoneUseCount(3, 1), 2);
  // Index 0 marks the first stack as already run. Without it the kill below would release the same
  // share again and bring the count to 0 while the first unit is still due.
  units[1]->getFirstPlanProgress()->stackIndex = 0;
  world().releaseZoneUse(TAWOrder(3, true, false), 1);  // as its order ran

  EXPECT_TRUE(manager->killUnit(units[1], false, {0.0f, 1.0f}, 1));
  EXPECT_EQ(world().getZoneUseCount(3, 1), 1);
  EXPECT_TRUE(manager->killUnit(units[0], false, {0.0f, 1.0f}, 1));
  EXPECT_EQ(world().getZoneUseCount(3, 1), 0);
}

TEST_F(MatchLifecycleTest, AdoptingAnEncounterBuildsBothWorldsFromIt) {
  Encounter* encounter = adoptArena();
  EXPECT_EQ(manager->getEncounter(), encounter);
  ASSERT_NE(manager->getGameZone(), nullptr);
  EXPECT_EQ(manager->getGameZone()->rect.width, 500.0f);
  ASSERT_NE(manager->getBaseWorld(), nullptr);
  // The base world holds the start of the turn and the current one is played forward, so they must
  // be separate objects.
  ASSERT_NE(manager->getCurrentWorld(), manager->getBaseWorld());
  for (WorldState* w : {manager->getBaseWorld(), manager->getCurrentWorld()}) {
    ASSERT_EQ(w->getUnits().size(), 2u);
    auto* second = static_cast<Player*>(w->getUnits()[1]);
    EXPECT_EQ(second->getTeam(), 2);
    EXPECT_EQ(second->getPosition().x, 300.0f);
    // The world's units follow copies of the stored plans.
    EXPECT_NE(second->getFirstPlan(), encounter->getPlayerEntries()[1]->plan);
  }
  // The two units took ids 1 and 2. Building the second world uses up no further ids, because its
  // units carry the same ones.
  EXPECT_EQ(manager->getNextObjectId(), 3);
  EXPECT_EQ(manager->playbackTime, 0.0f);
}

// The number in the trigger's name decides: 0 and 5 begin the groups 0 to 4 and 5 to 9, so these
// boxes are open at time 0. Box 7 stays closed even at 100000, so the passing of time alone does
// not open it.
TEST_F(MatchLifecycleTest, TheFirstBoxOfEachGroupOfFiveIsOpenFromTheStart) {
  auto* encounter = new Encounter;
  for (const char* name : {"targetBox 0", "targetBox 1", "targetBox 5", "targetBox 7"}) {
    auto* box = new Trigger(name);
    box->setRect({10.0f, 10.0f, 30.0f, 30.0f});
    encounter->addTrigger(box);
  }
  manager->useEncounter(encounter);
  for (WorldState* w : {manager->getBaseWorld(), manager->getCurrentWorld()}) {
    EXPECT_TRUE(w->isBoxUnlockedBy(0, 0.0f));
    EXPECT_FALSE(w->isBoxUnlockedBy(1, 0.0f));
    EXPECT_TRUE(w->isBoxUnlockedBy(5, 0.0f));
    EXPECT_FALSE(w->isBoxUnlockedBy(7, 100000.0f));
  }
}

TEST_F(MatchLifecycleTest, ClearingAMatchLeavesEmptyWorldsAndAFreshEncounter) {
  InputController_c* input = InputController_c::Create();
  RecordedHUD hud;
  // Both argument values must empty the match alike; in these checks they differ only in the input
  // mode left behind, 20 when the tutorial is kept and 22 otherwise.
  for (int keepTutorial : {0, 1}) {
    HintStringList hints;
    hints.addText("Move");
    getHUDManager()->SetHintStrings(hints, false);
    // Drops the calls made by setting the hint, so that the checks below do not count them.
    hud.ClearLogs();
    adoptArena();
    manager->playbackTime = 960.0f;
    manager->playing = true;
    input->SetNoCameraModeRedirect(true);
    manager->clearMatch(keepTutorial);
    EXPECT_FALSE(input->GetNoCameraModeRedirect());
    // A cleared match holds an empty encounter, not a null one, so code that asks for it still
    // gets an object. With no triggers in it there is no game zone, and that pointer is null.
    ASSERT_NE(manager->getEncounter(), nullptr);
    EXPECT_TRUE(manager->getEncounter()->getTriggers().empty());
    EXPECT_EQ(manager->getGameZone(), nullptr);
    EXPECT_TRUE(manager->getSplits().empty());
    EXPECT_TRUE(manager->getCurrentWorld()->getUnits().empty());
    EXPECT_TRUE(manager->getBaseWorld()->getUnits().empty());
    EXPECT_EQ(manager->playbackTime, 0.0f);
    EXPECT_FALSE(manager->playing);
    EXPECT_EQ(input->GetMode(), keepTutorial ? 20 : 22);
    // The hint bar is emptied.
    EXPECT_TRUE(hud.Calls(HintBarInterface_c::kMoviePath, "AddHintString").empty());
    EXPECT_EQ(hud.Calls(HintBarInterface_c::kMoviePath, "ResetHintStrings").size(), 1u);
  }

  adoptArena();
  manager->playbackTime = 320.0f;
  manager->resetGame();
  EXPECT_EQ(manager->playbackTime, 0.0f);
  EXPECT_TRUE(manager->getCurrentWorld()->getUnits().empty());
  EXPECT_TRUE(manager->getBaseWorld()->getUnits().empty());
  EXPECT_NE(manager->getEncounter(), nullptr);

  adoptArena();
  // The script command has to empty both worlds just as the direct calls do.
  Con::executef("playVorsk");
  EXPECT_TRUE(manager->getCurrentWorld()->getUnits().empty());
  EXPECT_TRUE(manager->getBaseWorld()->getUnits().empty());
  InputController_c::Destroy();
}

TEST_F(MatchLifecycleTest, ObjectsListedToGoWithTheMatchGoWhenItIsClearedOrReset) {
  // Returns a guarded pointer that turns null when its object is deleted, which is how the test
  // sees what the manager destroyed.
  const auto made = [] {
    auto* object = new SimObject;
    EXPECT_TRUE(object->registerObject());
    return SimObjectPtr<SimObject>(object);
  };
  SimObjectPtr<SimObject> onReset = made();
  SimObjectPtr<SimObject> onClear = made();
  SimObjectPtr<SimObject> goneBefore = made();
  manager->destroyOnClear(onReset);
  manager->destroyOnClearOnly(onClear);
  manager->destroyOnClear(goneBefore);
  // This object is deleted while still listed. The reset must pass over the entry and not delete
  // it again.
  goneBefore->deleteObject();
  // A reset destroys what was given to destroyOnClear, but leaves the destroyOnClearOnly objects
  // until clearMatch.
  manager->resetGame();
  EXPECT_TRUE(onReset.isNull());
  EXPECT_FALSE(onClear.isNull());
  manager->setFrontEndRecord({1, 2, 3});
  manager->clearMatch(1);
  EXPECT_TRUE(onClear.isNull());
  EXPECT_TRUE(manager->getFrontEndRecord().empty());
  // Listed again after a clear, an object goes with the next one.
  SimObjectPtr<SimObject> next = made();
  manager->destroyOnClearOnly(next);
  manager->clearMatch(1);
  EXPECT_TRUE(next.isNull());
}

TEST_F(MatchLifecycleTest, NamedObjectsAreFoundByNameAndGoWithTheManager) {
  auto* object = new SimObject;
  ASSERT_TRUE(object->registerObject());
  SimObjectPtr<SimObject> kept(object);
  manager->addNamedObject("Lobby", object);
  // Names are matched without regard to case.
  EXPECT_EQ(manager->findNamedObject("LOBBY"), object);
  EXPECT_EQ(manager->findNamedObject("other"), nullptr);
  // Unlike the objects listed to go with a match, a named object stays through a clear and ends
  // with the manager.
  manager->clearMatch(0);
  EXPECT_FALSE(kept.isNull());
  manager->deleteObject();
  EXPECT_TRUE(kept.isNull());
  // TearDown deletes the manager, so there has to be one again.
  manager = new VorskManager;
  ASSERT_TRUE(manager->registerObject());
}

TEST_F(MatchLifecycleTest, ClearingTheMatchEndsARunningTutorialUnlessItIsKept) {
  ScriptCallRecorder recorder;
  recorder.listen("ExitQVLTutorial");
  // The recorder's counts are shared between its users, so they start from zero here.
  ScriptCallRecorder::clear();
  TutorialManager_c* tutorial = TutorialManager_c::Create();
  tutorial->LoadTutorial(2, "tutorials/tutorial2.xml");
  // With 1 the tutorial runs on and the exit script stays silent. With 0 it ends and the script is
  // called once; a further clear finds nothing to end and must not call it again.
  manager->clearMatch(1);
  EXPECT_TRUE(tutorial->IsInTutorial());
  EXPECT_EQ(ScriptCallRecorder::count("ExitQVLTutorial"), 0u);
  manager->clearMatch(0);
  EXPECT_FALSE(tutorial->IsInTutorial());
  EXPECT_EQ(ScriptCallRecorder::count("ExitQVLTutorial"), 1u);
  // No tutorial: nothing to end.
  manager->clearMatch(0);
  EXPECT_EQ(ScriptCallRecorder::count("ExitQVLTutorial"), 1u);
  TutorialManager_c::Destroy();
}

TEST_F(MatchLifecycleTest, AnotherEncounterLeavesNoTurnOfTheOldOneToSeekTo) {
  adoptArena();
  manager->turnStartTime = 3200.0f;
  manager->turnEndTime = 6400.0f;
  // Each call simulates a part of the turn and returns false until the end is reached.
  while (!manager->runThroughTurn()) {
  }
  ASSERT_EQ(manager->getSnapshots().size(), 1u);
  // The snapshot describes a world of the first encounter. Kept, it would let a seek bring that
  // world back into the second one.
  adoptArena();
  EXPECT_TRUE(manager->getSnapshots().empty());
  EXPECT_EQ(manager->playbackTime, 0.0f);
}

TEST_F(MatchLifecycleTest, ALoadSeedsTheGeneratorFromTheFirstSeed) {
  adoptArena();
  // As the scripts do after adopting a level.
  manager->firstSeed = 4242;
  manager->turnEndTime = 3200.0f;
  ASSERT_TRUE(manager->saveCurrentTurn("memory:lifecycle/seed.enc", ""));
  // Moves the generator to another seed and advances it, so that finding 4242 afterwards proves
  // the load put it there.
  Sim::gameRandom().setSeed(99);
  Sim::gameRandom().next();
  WorldState* loaded = manager->loadEncounterFile("memory:lifecycle/seed.enc", false);
  ASSERT_NE(loaded, nullptr);
  manager->resetForLoad(true, loaded);
  EXPECT_EQ(manager->firstSeed, 4242);
  EXPECT_EQ(Sim::gameRandom().getSeed(), 4242);
  // The length of the turn comes back from the file as well.
  EXPECT_EQ(manager->turnEndTime - manager->turnStartTime, 3200.0f);
  // The loaded world itself becomes the base world, while the current world is filled with its own
  // two units.
  EXPECT_EQ(manager->getBaseWorld(), loaded);
  EXPECT_EQ(manager->getCurrentWorld()->getUnits().size(), 2u);
}

TEST_F(MatchLifecycleTest, TheTeamLevelsComeFromTheGameInformationOfTheFile) {
  // Fields counted from 0: 2 the host, 19 and 20 the levels, 21 this player.
  auto info = [](std::size_t count, const char* host, const char* player) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) text += '\t';
      text += i == 2 ? host : i == 19 ? "4" : i == 20 ? "9" : i == 21 ? player : "x";
    }
    return text;
  };
  // A text of 23 fields is long enough to be read and one of 22 is not, although it already holds
  // both levels and the player. When host and player have the same name, 4 and 9 swap to 9 and 4.
  // The short and empty texts follow that case, so their zeros also show that levels from an
  // earlier load are not kept.
  const struct {
    std::string text;
    std::int32_t level1;
    std::int32_t level2;
  } cases[] = {
      {info(23, "ann", "bob"), 4, 9},
      {info(23, "ann", "ann"), 9, 4},  // this machine hosts: the levels change places
      {info(22, "ann", "bob"), 0, 0},
      {"", 0, 0},
  };
  adoptArena();
  for (const auto& c : cases) {
    ASSERT_TRUE(manager->saveCurrentTurn("memory:lifecycle/info.enc", c.text.c_str()));
    WorldState* loaded = manager->loadEncounterFile("memory:lifecycle/info.enc", false);
    ASSERT_NE(loaded, nullptr);
    manager->resetForLoad(true, loaded);
    EXPECT_EQ(manager->getTeamLevel1(), c.level1) << c.text;
    EXPECT_EQ(manager->getTeamLevel2(), c.level2) << c.text;
  }
}

TEST_F(MatchLifecycleTest, TheWorldBoundsFollowTheGameZoneOutsideTheKillCamera) {
  // The view exists before the encounter is adopted, since adopting is what hands it the bounds.
  GameRenderView_c view;
  adoptArena();
  // A reference into the view, so the later checks read the updated values without asking again.
  const GameRenderView_c::CameraBounds_s& bounds = view.GetCameraBounds();
  EXPECT_EQ(bounds.min[0], 0.0f);
  EXPECT_EQ(bounds.min[2], -100.0f);  // the top padding's default
  EXPECT_EQ(bounds.max[0], 500.0f);
  EXPECT_EQ(bounds.max[1], 10000.0f);
  EXPECT_EQ(bounds.max[2], 400.0f);
  manager->getGameZone()->setRect({10.0f, 10.0f, 20.0f, 20.0f});
  // While the kill camera is active the update leaves the bounds alone, so the old right edge of
  // 500 stays although the zone has shrunk. After the switch back, the same call gives 10 + 20 =
  // 30.
  view.SetCameraType(CAM_KILL);
  manager->updateWorldBounds();
  EXPECT_EQ(bounds.max[0], 500.0f);
  view.SetCameraType(CAM_TOP_DOWN);
  manager->updateWorldBounds();
  EXPECT_EQ(bounds.max[0], 30.0f);
}

// Loading must not touch the match until the file has been read successfully. The test notes the
// encounter, both worlds, the zone and the seeds, then tries a file that does not exist and one
// cut to half its length.
TEST_F(MatchLifecycleTest, AFailedLoadLeavesTheMatchAsItWas) {
  Encounter* encounter = adoptArena();
  WorldState* base = manager->getBaseWorld();
  WorldState* current = manager->getCurrentWorld();
  Trigger* zone = manager->getGameZone();
  manager->firstSeed = 17;
  Sim::gameRandom().setSeed(555);
  const char* damaged = "memory:lifecycle/damaged.enc";
  ASSERT_TRUE(manager->saveCurrentTurn(damaged, ""));
  // The same file cut short.
  std::unique_ptr<qvl::Stream_c> whole(Encounter::loadFrom(damaged));
  ASSERT_TRUE(whole);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(whole->GetSize()) / 2);
  // The whole file was opened for its size, so the reading position is set explicitly before the
  // first half is copied.
  whole->Seek(0, qvl::Stream_c::kSeekStart);
  whole->Read(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  ASSERT_TRUE(saveEncounterBytes("memory:lifecycle/short.enc", bytes.data(),
                                 static_cast<std::int32_t>(bytes.size()), false));

  std::string error;
  for (const char* path : {"memory:lifecycle/none.enc", "memory:lifecycle/short.enc"}) {
    // Failure is reported twice, by a null world and by a text in error.
    EXPECT_EQ(manager->loadEncounterFile(path, false, &error), nullptr) << path;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(manager->getEncounter(), encounter);
    EXPECT_EQ(manager->getBaseWorld(), base);
    EXPECT_EQ(manager->getCurrentWorld(), current);
    EXPECT_EQ(manager->getGameZone(), zone);
    EXPECT_EQ(manager->firstSeed, 17);
    // Reseeding belongs to a load that succeeded; after a failed one the generator must go on from
    // 555.
    EXPECT_EQ(Sim::gameRandom().getSeed(), 555);
    EXPECT_EQ(current->getUnits().size(), 2u);
  }
}

// Saving writes the turn's starting state while the match may be halfway through playback.
// Whatever the save does on the way, the clock, the playing flag, the generator and the id counter
// must be as before, or playback would go on differently.
TEST_F(MatchLifecycleTest, SavingDuringPlaybackKeepsTheClockTheGeneratorAndTheIds) {
  adoptArena();
  manager->firstSeed = 4242;
  manager->playbackTime = 1280.0f;
  manager->playing = true;
  Sim::gameRandom().setSeed(777);
  manager->setNextObjectId(31);
  ASSERT_TRUE(manager->saveCurrentTurn("memory:lifecycle/mid.enc", "info"));
  EXPECT_EQ(manager->playbackTime, 1280.0f);
  EXPECT_TRUE(manager->playing);
  EXPECT_EQ(Sim::gameRandom().getSeed(), 777);
  EXPECT_EQ(manager->getNextObjectId(), 31);

  // A unit that has let its plans go is stored standing where it is.
  static_cast<Player*>(manager->getBaseWorld()->getUnits()[0])->plans.releaseAll();
  // The second save starts from a paused match, so a save that simply switched playback on
  // afterwards would be noticed.
  manager->playing = false;
  ASSERT_TRUE(manager->saveCurrentTurn("memory:lifecycle/paused.enc", ""));
  EXPECT_FALSE(manager->playing);
  Encounter standing;
  // Read into an encounter of its own, so the running match is not replaced. The unit without
  // plans still gets a plan with a single edge.
  ASSERT_TRUE(standing.load("memory:lifecycle/paused.enc", false, false, true));
  ASSERT_EQ(standing.getPlayerEntries().size(), 2u);
  EXPECT_EQ(standing.getPlayerEntries()[0]->plan->edges.Count(), 1);

  // The file holds the turn as it stood at its start.
  Encounter saved;
  ASSERT_TRUE(saved.load("memory:lifecycle/mid.enc", false, false, true));
  EXPECT_EQ(saved.getPlayerEntries().size(), 2u);
  // The stored seed is the match's first seed, not the 777 the generator held while saving.
  EXPECT_EQ(saved.randomSeed, 4242);
  EXPECT_STREQ(saved.name, "info");
  // A null path is refused with false.
  EXPECT_FALSE(manager->saveCurrentTurn(nullptr, ""));
}

TEST_F(MatchLifecycleTest, SeedsGivenToTheGeneratorFallInsideItsRange) {
  // The state stays between 1 and 2147483646. Zero and 2147483647 fall just outside and become 1,
  // while the negative seeds tried here, down to INT_MIN, become 2147483646.
  const struct {
    std::int32_t seed;
    std::int32_t state;
  } cases[] = {
      {0, 1},          {1, 1},           {2147483646, 2147483646},
      {2147483647, 1}, {-1, 2147483646}, {INT_MIN, 2147483646},
  };
  for (const auto& c : cases) {
    Sim::gameRandom().setSeed(c.seed);
    EXPECT_EQ(Sim::gameRandom().getSeed(), c.state) << c.seed;
  }
}

TEST_F(MatchLifecycleTest, AHandedOverEncounterIsTheMatchsUntilTheMatchLetsItGo) {
  auto* script = new ScriptEncounter;
  ASSERT_TRUE(script->registerObject());
  script->newEncounter();
  Encounter* encounter = script->getEncounter();
  encounter->addUnit(20.0f, 20.0f, 1, types[0], "");
  // Hands the encounter to the match. The script object can still reach it but no longer owns it,
  // so only one side will delete it.
  script->actuallyLoad();
  EXPECT_EQ(manager->getEncounter(), encounter);
  EXPECT_FALSE(script->ownsEncounter());
  EXPECT_EQ(script->getEncounter(), encounter);
  EXPECT_EQ(manager->getCurrentWorld()->getUnits().size(), 1u);

  manager->clearMatch(0);
  // The match has let go of the encounter, so the script object's pointer must read null and not
  // lead to a deleted object.
  EXPECT_EQ(script->getEncounter(), nullptr);
  EXPECT_NE(manager->getEncounter(), nullptr);
  EXPECT_TRUE(manager->getCurrentWorld()->getUnits().empty());
  script->actuallyLoad();  // nothing held: nothing happens
  script->deleteObject();
}

TEST_F(MatchLifecycleTest, UnitNumbersAndColourClassesFollowTheSides) {
  manager->activeTeam = 1;
  Player* a = manager->addPlayerUnit(0, 0, 1, "Sniper", false, nullptr, "");
  // The "sideUnit" part of this text marks a unit that is left out of the numbering and has a
  // colour class of its own.
  Player* side = manager->addPlayerUnit(0, 0, 1, "Sniper", false, nullptr, "none*0*sideUnit");
  Player* b = manager->addPlayerUnit(0, 0, 1, "Grenadier", false, nullptr, "");
  Player* enemy = manager->addPlayerUnit(0, 0, 2, "Sniper", false, nullptr, "");
  std::int32_t index = -1;
  EXPECT_EQ(manager->getUnitNumberInTeam(*a), 1);
  EXPECT_EQ(manager->getUnitNumberInTeam(*b, &index), 2);
  // The number and the index differ: b is the second numbered unit of its team, but stands at
  // position 2 in the list, counted from 0, because the side unit lies between.
  EXPECT_EQ(index, 2);
  EXPECT_EQ(manager->getUnitNumberInTeam(*enemy), 1);
  EXPECT_EQ(manager->getUnitColourClass(*a), 1);
  EXPECT_EQ(manager->getUnitColourClass(*side), 0);
  EXPECT_EQ(manager->getUnitColourClass(*enemy), 4);
  // Being untargetable moves an enemy from class 4 to class 3.
  enemy->untargetable = 1;
  EXPECT_EQ(manager->getUnitColourClass(*enemy), 3);
  EXPECT_EQ(manager->findUnitByTypeName("GRENADIER", true), b);
  b->alive = 0;
  // With true the search passes over dead units; with false it still finds them.
  EXPECT_EQ(manager->findUnitByTypeName("grenadier", true), nullptr);
  EXPECT_EQ(manager->findUnitByTypeName("grenadier", false), b);
}

TEST_F(MatchLifecycleTest, ARectangleIsFreeWhenNothingOverlapsItInsideTheZone) {
  Trigger zone("start1", true);
  zone.setRect({0.0f, 0.0f, 100.0f, 100.0f});
  EXPECT_TRUE(manager->isRectFreeForUnit(50.0f, 50.0f, zone));
  // The unit's rectangle reaches 5 to each side: at 5 it touches the zone's edge at 0 and fits, at
  // 4 it would begin at -1 and does not.
  EXPECT_TRUE(manager->isRectFreeForUnit(5.0f, 5.0f, zone));  // edges included
  EXPECT_FALSE(manager->isRectFreeForUnit(4.0f, 50.0f, zone));
  manager->addPlayerUnit(50.0f, 50.0f, 1, "Sniper", false, nullptr, "");
  // Only 5 away from the unit at 50, so the rectangles overlap; at 80 there is room again.
  EXPECT_FALSE(manager->isRectFreeForUnit(55.0f, 55.0f, zone));
  EXPECT_TRUE(manager->isRectFreeForUnit(80.0f, 80.0f, zone));
}

}  // namespace
