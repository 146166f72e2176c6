// Explosions, tripwires, mines, noises and wall smoulders in a world.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/campaign/GameAwardSystem.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Explosion.h"
#include "game/encounter/NoiseObject.h"
#include "game/encounter/ProximityMine.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/TripWire.h"
#include "game/encounter/WallSmoulder.h"
#include "game/encounter/WorldObjectFactory.h"
#include "game/units/FireRequest.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleVariables.h"
#include "platform/script/ScriptInterpreter.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

using TimedEntitiesTest = CombatWorldTest;

// Counts over all entries of the log, since one code can turn up for several pairs of shooter and
// victim.
int countEventsOfCode(const WorldState& world, int code) {
  int n = 0;
  for (const KillLogEntry& entry : world.getKillLog()) {
    for (const KillLogEvent& event : entry.events) n += event.code == code ? 1 : 0;
  }
  return n;
}

// The phase grows by 32 ms over the lifetime each tick and stops at the last step that does not
// pass 1: 31 steps of 0.032 make 0.992, and 15 steps of 0.064 make 0.96. The radius is the sine of
// the phase times 1.57, a quarter turn, times the full radius.
TEST_F(TimedEntitiesTest, ExplosionRadiusFollowsAQuarterSineOverItsLifetime) {
  struct Case {
    float lifetime;
    int growthTicks;
    float finalPhase;
  };
  for (const Case& c : {Case{1000.0f, 31, 0.992f}, Case{500.0f, 15, 0.96f}}) {
    Explosion* blast = Explosion::explode(world(), 0.0f, 0.0f, 100.0f, 0.0f, c.lifetime, nullptr, 0, 0);
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->getCurrentRadius(), 0.0f);
    // The blast is ticked directly and not through tickWorld, so the delete queue can be looked at
    // before it is flushed.
    blast->tick(world());
    EXPECT_NEAR(blast->getCurrentRadius(), std::sin(0.032f * 1000.0f / c.lifetime * 1.57f) * 100.0f,
                1e-3f);
    for (int i = 1; i < c.growthTicks; ++i) blast->tick(world());
    const float grown = blast->getCurrentRadius();
    EXPECT_NEAR(blast->getGrowthPhase(), c.finalPhase, 1e-4f);
    EXPECT_NEAR(grown, std::sin(c.finalPhase * 1.57f) * 100.0f, 1e-2f);
    EXPECT_EQ(manager->getQueuedDeleteCount(), 0u);
    // The tick after growth keeps the radius and ends the explosion.
    blast->tick(world());
    EXPECT_EQ(blast->getCurrentRadius(), grown);
    // The box follows the radius and is as wide as the circle.
    EXPECT_EQ(blast->getBox().width, 2.0f * grown);
    EXPECT_EQ(manager->getQueuedDeleteCount(), 1u);
    manager->flushDeletedObjects();
    EXPECT_TRUE(world().getExplosions().empty());
  }
  EXPECT_NEAR(std::sin(0.032f * 1.57f), 0.0502f, 1e-4f);
}

// The blast reaches 100 and has an inner radius of 60. Distance decides first; between 60 and 100
// a wall in the line of sight saves the unit, and below 60 it does not.
TEST_F(TimedEntitiesTest, ExplosionKillsTheUnitsInReachThatItSees) {
  Player* owner = addUnit(-500.0f, 0.0f, 1);
  Player* atEdge = addUnit(100.0f, 0.0f, 2);
  Player* inside = addUnit(0.0f, 99.0f, 2);
  Player* hiddenNear = addUnit(-70.0f, 0.0f, 2);
  Player* hiddenClose = addUnit(0.0f, -40.0f, 2);
  Player* exempt = addUnit(10.0f, 10.0f, 2);
  exempt->explosionExempt = 1;
  // This unit is 70 away, so the wall counts.
  addWall(-30.0f, -20.0f, 10.0f, 40.0f);  // between the blast and hiddenNear
  // This one is only 40 away, so the wall does not help.
  addWall(-20.0f, -30.0f, 40.0f, 5.0f);   // between the blast and hiddenClose

  Explosion* blast = Explosion::explode(world(), 0.0f, 0.0f, 100.0f, 60.0f, 1000.0f, owner, 1, 0);
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->getTeam(), 1);
  EXPECT_EQ(atEdge->alive, 1) << "a unit exactly at the radius is out of reach";
  EXPECT_EQ(inside->alive, 0);
  EXPECT_EQ(hiddenNear->alive, 1) << "beyond the inner radius a wall shields";
  EXPECT_EQ(hiddenClose->alive, 0) << "inside the inner radius no wall shields";
  EXPECT_EQ(exempt->alive, 1);
  EXPECT_EQ(owner->alive, 1);
  // Just the two units killed are credited to the owner, in the order in which they were added.
  // The exempt unit was in reach but is not among them.
  ASSERT_EQ(owner->hitUnitIds.Count(), 2);
  EXPECT_EQ(owner->hitUnitIds[0], inside->getId());
  EXPECT_EQ(owner->hitUnitIds[1], hiddenClose->getId());
  ASSERT_EQ(world().getExplosions().size(), 1u);
  EXPECT_EQ(world().getExplosions()[0], blast);
}

// The trophy needs three kills by one blast of the unit's own, in the first playback and not in a
// replay. The cases change one condition at a time.
TEST_F(TimedEntitiesTest, AnOwnBlastKillingThreeOnTheTurnsFirstPlaybackEarnsItsTrophy) {
  GameAwardSystem_c* awards = GameAwardSystem_c::Create();
  // The kills themselves may earn other trophies: count this one only.
  const auto multiKillTrophies = [awards] {
    const std::vector<int>& unlocked = awards->GetUnlockedTrophies();
    return std::count(unlocked.begin(), unlocked.end(), 24);
  };
  manager->activeTeam = 1;
  manager->turnStartTime = 4992.0f;
  manager->turnEndTime = 9984.0f;
  manager->playbackTime = 1000.0f;
  manager->trackFirstPlayback = true;
  manager->livePlayback = true;
  const struct {
    const char* what;
    int victims;
    bool replay;
    bool trophy;
  } cases[] = {
      {"three kills", 3, false, true},
      {"two kills", 2, false, false},
      {"three kills in a replay", 3, true, false},
  };
  for (const auto& c : cases) {
    // Survivors and bodies of the case before must not add to the number of kills.
    world().clearUnits();
    Player* owner = addUnit(-500.0f, 0.0f, 1);
    // The victims stand at 0, 10 and 20, all inside the radius of 100, while the owner at -500 is
    // far outside.
    for (int i = 0; i < c.victims; ++i) addUnit(10.0f * static_cast<float>(i), 0.0f, 2);
    manager->playingReplay = c.replay;
    const auto before = multiKillTrophies();
    Explosion::explode(world(), 0.0f, 0.0f, 100.0f, 0.0f, 1000.0f, owner, 1, 0);
    // Compared with the count before the blast, since the list keeps what earlier cases unlocked.
    EXPECT_EQ(multiKillTrophies(), before + (c.trophy ? 1 : 0)) << c.what;
  }
  manager->playingReplay = false;
  delete static_cast<qvl::EngineSystem_c*>(awards);
}

// The hostage belongs to team 1. A blast of team 2 spares it unless it has been freed; one of its
// own team, or one without an owner, kills it.
TEST_F(TimedEntitiesTest, AHostageIsSparedOnlyByAnEnemyBlast) {
  data->isHostage = true;
  struct Case {
    int ownerTeam;  // 0: no owner
    int freed;
    bool survives;
  };
  for (const Case& c :
       {Case{2, 0, true}, Case{1, 0, false}, Case{0, 0, false}, Case{2, 1, false}}) {
    Player* hostage = addUnit(0.0f, 0.0f, 1);
    hostage->hostageFreed = static_cast<std::uint8_t>(c.freed);
    // The owner stands far outside the blast's radius of 50. Units of earlier cases stay in the
    // world, and only the hostage just added is checked.
    Player* owner = c.ownerTeam != 0 ? addUnit(900.0f, 900.0f, c.ownerTeam) : nullptr;
    Explosion::explode(world(), 5.0f, 0.0f, 50.0f, 0.0f, 1000.0f, owner, 1, 0);
    EXPECT_EQ(hostage->alive == 1, c.survives) << c.ownerTeam << " " << c.freed;
  }
}

TEST_F(TimedEntitiesTest, ABlastOfNoSizeDoesNothing) {
  Player* unit = addUnit(0.0f, 0.0f, 2);
  EXPECT_EQ(Explosion::explode(world(), 0.0f, 0.0f, 0.0f, 0.0f, 1000.0f, nullptr, 0, 0), nullptr);
  EXPECT_EQ(Explosion::explode(world(), 0.0f, 0.0f, -5.0f, 0.0f, 1000.0f, nullptr, 0, 0), nullptr);
  // NaN is neither above nor below 0, so the radius has to be tested as greater than 0; a test for
  // zero or less would let it through.
  EXPECT_EQ(Explosion::explode(world(), 0.0f, 0.0f, NAN, 0.0f, 1000.0f, nullptr, 0, 0), nullptr);
  EXPECT_EQ(unit->alive, 1);
  EXPECT_TRUE(world().getExplosions().empty());
}

// A blast trips a wire when its square, half the radius to each side, touches the wire. The first
// blast reaches 150 and so the wire that starts at 140. That wire blows up at both ends, 140 and
// 240, with radius 130, and the square around 240 reaches 305, past the second wire's start at
// 300.
TEST_F(TimedEntitiesTest, AnExplosionSetsOffATripwireItTouchesAndTheChainGoesOn) {
  Trigger first("tripWire1");
  first.rect = {140.0f, 0.0f, 100.0f, 0.0f};  // its square (side 300) touches x = 150
  Trigger second("tripWire2");
  second.rect = {300.0f, 0.0f, 50.0f, 0.0f};  // reached only by the first wire's blasts
  Trigger far("tripWire3");
  far.rect = {2000.0f, 0.0f, 50.0f, 0.0f};
  auto* wire1 = new TripWire(&first);
  auto* wire2 = new TripWire(&second);
  auto* wire3 = new TripWire(&far);
  for (TripWire* wire : {wire1, wire2, wire3}) manager->addWorldEntity(wire);
  EXPECT_TRUE(first.shown);

  Explosion::explode(world(), 0.0f, 0.0f, 300.0f, 0.0f, 1000.0f, nullptr, 0, 0);
  EXPECT_TRUE(wire1->isSpent());
  EXPECT_TRUE(wire2->isSpent());
  // Nothing in the chain comes near 2000.
  EXPECT_FALSE(wire3->isSpent());
  EXPECT_FALSE(first.shown);
  EXPECT_FALSE(second.shown);
  EXPECT_TRUE(far.shown);
  // The first wire's two, the second wire's two, then the first blast.
  ASSERT_EQ(world().getExplosions().size(), 5u);
  // The first blast enters the list only after its effects have run, so the blasts it caused stand
  // before it.
  const auto* end = static_cast<const Explosion*>(world().getExplosions()[0]);
  EXPECT_EQ(end->getPosition().x, 140.0f);
  EXPECT_EQ(end->getMaxRadius(), 130.0f);
  EXPECT_EQ(end->getKind(), Explosion::kKindThrown);
  // The two spent wires wait for deletion. The explosions are not queued, as they have yet to
  // grow.
  EXPECT_EQ(manager->getQueuedDeleteCount(), 2u);

  // A wire without its zone (read from a file) never goes off.
  auto* loose = static_cast<TripWire*>(createWorldObject(kTypeTripWire));
  manager->addWorldEntity(loose);
  addUnit(0.0f, 0.0f, 1);
  Explosion::explode(world(), 0.0f, 0.0f, 50.0f, 0.0f, 1000.0f, nullptr, 0, 0);
  loose->tick(world());
  EXPECT_FALSE(loose->isSpent());
  EXPECT_EQ(world().getExplosions().size(), 6u);
}

TEST_F(TimedEntitiesTest, AUnitCrossingATripwireTripsItOnce) {
  Trigger zone("tripWireA");
  zone.rect = {0.0f, 0.0f, 200.0f, 0.0f};
  auto* wire = new TripWire(&zone);
  manager->addWorldEntity(wire);
  addWall(150.0f, -90.0f, 8.0f, 60.0f);  // within the cut square of the far end
  Player* bystander = addUnit(100.0f, 0.0f, 1);
  bystander->triggersMines = 0;
  tickWorld();
  EXPECT_FALSE(wire->isSpent()) << "a unit that does not trip mines passes";

  Player* first = addUnit(100.0f, 0.0f, 1);
  addUnit(104.0f, 0.0f, 1);
  // The wire is ticked directly, so its two blasts do not grow and the queue is not flushed before
  // the checks.
  wire->tick(world());
  EXPECT_TRUE(wire->isSpent());
  EXPECT_EQ(world().getExplosions().size(), 2u);
  // Two units are on the wire, but it is spent after the first one, so one event is logged, for
  // the unit added first.
  EXPECT_EQ(countEventsOfCode(world(), 9), 1);
  EXPECT_EQ(world().getKillLog()[0].victimId, first->getId());
  EXPECT_TRUE(world().getWalls()->getWalls().empty()) << "the wall by the end was cut away";
  // Cutting walls changes the world's geometry, and this flag tells the rest of the game so.
  EXPECT_TRUE(manager->wallsDirty);
  manager->flushDeletedObjects();
  EXPECT_TRUE(objectsBesideDeathMarks().empty());
}

// The script appends the team each time it is called, so a second call would show as 22 and not 2.
TEST_F(TimedEntitiesTest, ATrippedWireTellsTheScriptsOnlyWhenAskedAndInTheWindow) {
  script::InitInterpreter();
  ASSERT_TRUE(script::Evaluate("function tripwireTripped(%team) { $tripped = $tripped @ %team; }",
                               "tripwire.cs"));
  Con::setVariable("$tripped", "");
  manager->turnStartTime = 5000.0f;
  manager->turnEndTime = 10000.0f;  // told from 0 on
  struct Case {
    bool asked;
    float time;
    const char* told;
  };
  // Being asked is not enough: time 0 is the edge of the window and does not count, while one tick
  // later, at 32, it does.
  for (const Case& c : {Case{false, 1000.0f, ""}, Case{true, 0.0f, ""}, Case{true, 32.0f, "2"}}) {
    Trigger zone("tripWireE");
    zone.rect = {0.0f, 0.0f, 50.0f, 0.0f};
    auto* wire = new TripWire(&zone);
    manager->addWorldEntity(wire);
    addUnit(20.0f, 0.0f, 2);
    manager->tripwireCallback = c.asked;
    manager->playbackTime = c.time;
    // Cleared for each case, because the function only ever appends.
    Con::setVariable("$tripped", "");
    wire->tick(world());
    EXPECT_STREQ(Con::getVariable("$tripped"), c.told) << c.asked << " " << c.time;
    manager->flushDeletedObjects();
  }
}

TEST_F(TimedEntitiesTest, ATripwireFollowsItsZoneAndStandsHighInTheMiddle) {
  Trigger zone("tripWireB");
  zone.rect = {10.0f, 20.0f, 100.0f, 40.0f};
  TripWire wire(&zone);
  EXPECT_EQ(wire.getType(), kTypeTripWire);
  EXPECT_EQ(wire.getOwnerId(), -1);
  float p[3];
  wire.getPosition3D(p);
  // The middle of the zone: 10 + 100 / 2 is 60 and 20 + 40 / 2 is 40. The height, 230, stands
  // between them.
  EXPECT_EQ(p[0], 60.0f);
  EXPECT_EQ(p[1], 230.0f);
  EXPECT_EQ(p[2], 40.0f);
  zone.shown = false;
  wire.syncTrigger();
  // A wire that is not spent shows its zone again, whatever has hidden it.
  EXPECT_TRUE(zone.shown);
}

// The zone of team 1 and the one whose name does not begin as a tripwire's get no wire. Repeated
// calls must not add a second one for the same zone.
TEST_F(TimedEntitiesTest, TheWorldMakesOneWirePerTripwireZoneOfNoTeam) {
  ASSERT_NE(manager->getEncounter(), nullptr);
  auto* zone = new Trigger("tripWire_a");
  zone->rect = {10.0f, 10.0f, 100.0f, 0.0f};
  auto* owned = new Trigger("tripWire_b");
  owned->team = 1;
  manager->getEncounter()->addTrigger(zone);
  manager->getEncounter()->addTrigger(owned);
  manager->getEncounter()->addTrigger(new Trigger("gameZoneX"));
  world().createZoneObjects(true);
  world().createZoneObjects(true);
  world().createZoneObjects(false);
  ASSERT_EQ(world().getObjects().size(), 1u);
  const auto* wire = dynamic_cast<const TripWire*>(world().getObjects()[0]);
  ASSERT_NE(wire, nullptr);
  EXPECT_EQ(wire->getTrigger(), zone);
  // The wire's box takes its width from the zone.
  EXPECT_EQ(wire->getBox().width, 100.0f);
  EXPECT_TRUE(zone->shown);
}

TEST_F(TimedEntitiesTest, AMineIsHarmlessForItsFirst62Ticks) {
  Player* thrower = addUnit(500.0f, 500.0f, 1);
  Player* victim = addUnit(30.0f, 0.0f, 2);
  auto* mine = new ProximityMine;
  FireRequest request;
  request.world = &world();
  request.shooter = thrower;
  request.kind = 4;
  ASSERT_TRUE(mine->launch(request));
  EXPECT_EQ(mine->getOwnerId(), thrower->getId());
  EXPECT_EQ(mine->getTeam(), 1);
  // The mine logs the same missing-shot event as a throw does.
  EXPECT_EQ(countEventsOfCode(world(), 6), 1);
  // 62 ticks of 32 ms are 1984 ms. The victim stands within reach all that time, and the 63rd tick
  // sets the mine off.
  for (int i = 0; i < 62; ++i) tickWorld();
  EXPECT_EQ(victim->alive, 1);
  EXPECT_EQ(mine->getArmedTime(), 62.0f * 32.0f);
  tickWorld();
  EXPECT_EQ(victim->alive, 0);
  EXPECT_TRUE(objectsBesideDeathMarks().empty());
  ASSERT_EQ(world().getExplosions().size(), 1u);
  // The blast carries the team of the thrower, which the mine took over at its launch.
  EXPECT_EQ(world().getExplosions()[0]->getTeam(), 1);
}

// The sound reaches 100 from the origin. The unit at 50 hears it, the wall stands between it and
// the second unit, and the third, at 150, is out of range.
TEST_F(TimedEntitiesTest, ANoiseIsHeardWithinItsRadiusInSightAndEndsAfterItsLife) {
  Player* near = addUnit(50.0f, 0.0f, 1);
  Player* behindWall = addUnit(0.0f, 50.0f, 1);
  Player* far = addUnit(150.0f, 0.0f, 1);
  addWall(-20.0f, 20.0f, 40.0f, 8.0f);
  NoiseObject* noise = NoiseObject::makeNoise(world(), 0.0f, 0.0f, 100.0f, 3.0f, 300.0f);
  ASSERT_NE(noise, nullptr);
  // The box is twice the radius wide.
  EXPECT_EQ(noise->getBox().width, 200.0f);
  EXPECT_TRUE(noise->isVisibilityTracked());
  EXPECT_EQ(near->heardNoise, 3);
  EXPECT_EQ(behindWall->heardNoise, 0);
  EXPECT_EQ(far->heardNoise, 0);
  // Nine ticks are 288 ms, inside the life of 300; the tenth makes 320.
  for (int i = 0; i < 9; ++i) tickWorld();
  EXPECT_EQ(world().getObjects().size(), 1u);
  tickWorld();
  EXPECT_TRUE(world().getObjects().empty());
}

TEST_F(TimedEntitiesTest, AWallSmoulderEndsTenSecondsAfterItsStart) {
  auto* smoulder = static_cast<WallSmoulder*>(createWorldObject(kTypeWallSmoulder));
  ASSERT_NE(smoulder, nullptr);
  // The first argument is the start, so the end falls at 11000.
  smoulder->setPoints(1000.0f, {WallSmoulder::Point{{1, 2, 3, 4}}});
  manager->addWorldEntity(smoulder);
  // One tick before the end: 10984 + 32 is 11016, the first time past 11000.
  manager->playbackTime = 10984.0f;
  tickWorld();  // 11016
  EXPECT_TRUE(world().getObjects().empty());
}

TEST_F(TimedEntitiesTest, ACopiedExplosionCarriesItsStateAndLeavesTheWorldAlone) {
  Player* unit = addUnit(500.0f, 0.0f, 2);
  Explosion* blast = Explosion::explode(world(), 0.0f, 0.0f, 100.0f, 0.0f, 1000.0f, nullptr, 1, 1);
  blast->setId(7);
  blast->tick(world());
  // The unit steps into reach only after the blast. If copying ran the explosion again, it would
  // die here.
  unit->setPosition(10.0f, 0.0f);
  WorldObject* copy = cloneWorldObject(kTypeExplosion, *blast);
  ASSERT_NE(copy, nullptr);
  const auto* copied = dynamic_cast<const Explosion*>(copy);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->getId(), 7);
  EXPECT_EQ(copied->getCurrentRadius(), blast->getCurrentRadius());
  EXPECT_EQ(copied->getValue(), 1);
  EXPECT_EQ(unit->alive, 1);
  // The copy is not put into the world, which is why it is deleted at the end.
  EXPECT_EQ(world().getExplosions().size(), 1u);
  // The factory gives null for a bare explosion.
  EXPECT_EQ(createWorldObject(kTypeExplosion), nullptr);
  delete copy;
}

// The zone's name holds the order: an action word, read without regard to case, and for a blast
// its radius. Zero or text in place of the radius gives no blast.
TEST_F(TimedEntitiesTest, EventZonesExplodeOrSwitchOffTheTripwires) {
  Player* unit = addUnit(150.0f, 140.0f, 1);
  addWall(100.0f, 100.0f, 100.0f, 8.0f);
  Trigger blast("event_1_EXPLODE_100");
  blast.rect = {100.0f, 100.0f, 100.0f, 100.0f};
  blast.fireEvent();
  ASSERT_EQ(world().getExplosions().size(), 1u);
  const auto* explosion = static_cast<const Explosion*>(world().getExplosions()[0]);
  // The blast is set at the middle of the zone, 100 + 100 / 2.
  EXPECT_EQ(explosion->getPosition().x, 150.0f);
  EXPECT_EQ(explosion->getMaxRadius(), 100.0f);
  EXPECT_EQ(explosion->getKind(), 0);
  EXPECT_EQ(unit->alive, 0);
  // The near side of this wall is 42 from the middle at 150, 150.
  EXPECT_TRUE(world().getWalls()->getWalls().empty()) << "the walls within 60 were cut";
  EXPECT_TRUE(manager->needsRedraw);

  Trigger none("event_2_explode_0");
  none.fireEvent();
  Trigger bad("event_3_explode_abc");
  bad.fireEvent();
  EXPECT_EQ(world().getExplosions().size(), 1u);

  Trigger wireZone("tripWireC");
  wireZone.rect = {0.0f, 0.0f, 10.0f, 0.0f};
  manager->addWorldEntity(new TripWire(&wireZone));
  Trigger off("event_4_switchOffTripWires");
  off.fireEvent();
  // Switching off hides the zone at once, while the wire itself is only queued and leaves with the
  // flush.
  EXPECT_FALSE(wireZone.shown);
  manager->flushDeletedObjects();
  EXPECT_TRUE(objectsBesideDeathMarks().empty());
}

}  // namespace
