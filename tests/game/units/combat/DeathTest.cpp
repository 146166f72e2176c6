// A unit's death: the kill log by weapon, the scripts' "onPlayerKilled", the
// refused death of side 1, the pool and impact a death leaves, the dead
// stopping and the boxes a carrier drops.
#include <string>

#include "game/campaign/GameAwardSystem.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Explosion.h"
#include "game/encounter/Trigger.h"
#include "game/orders/Plan.h"
#include "game/units/BloodPool.h"
#include "game/units/UnitImpact.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleVariables.h"
#include "platform/script/ScriptInterpreter.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

// Kills units through onKilled, a blast and killUnit, then checks what the death leaves in the
// unit, the world and the scripts. Units get their data from the fixture, and several cases set
// its weapon type first, since the kill log, the script call and the trophy all depend on it. The
// kill log is searched by shooter and victim id, the world's object list by type. Playback time is
// set by hand, because deaths are stamped with it and the trophy case depends on the playback
// state.
class DeathTest : public CombatWorldTest {
 protected:
  // Walks the whole object list instead of stopping at the first match, so that a second object of
  // the type fails the test. Returns null when there is none, so callers assert before using it.
  template <typename T>
  T* onlyObjectOf() {
    T* found = nullptr;
    for (WorldObject* object : world().getObjects()) {
      if (auto* typed = dynamic_cast<T*>(object)) {
        EXPECT_EQ(found, nullptr) << "more than one";
        found = typed;
      }
    }
    return found;
  }
  // A death without a killer is logged under shooter id -1, so a null killer is looked up by that
  // id. The result points at an entry of the log, and callers look it up again after a further
  // onKilled instead of keeping it.
  const KillLogEntry* entryOf(const Player* killer, const Player* victim) {
    const std::int32_t shooterId = killer != nullptr ? killer->getId() : -1;
    for (const KillLogEntry& entry : world().getKillLog()) {
      if (entry.shooterId == shooterId && entry.victimId == victim->getId()) return &entry;
    }
    return nullptr;
  }
};

TEST_F(DeathTest, TheKillLogTakesTheWeaponCodeAndCategory) {
  struct Case {
    const char* weapon;  // nullptr: no killer
    std::int32_t code;
    std::int32_t category;
  };
  // The flamer shows the fallback for a weapon without a code of its own: code 0 and category 0. A
  // death without a killer also has code 0 but falls into category 2, the one rockets and grenades
  // use.
  const Case cases[] = {{"ShotGun", 1, 0}, {"sniper", 2, 1},     {"rocket", 3, 2},
                        {"grenade", 4, 2}, {"machinegun", 5, 0}, {"flamer", 0, 0},
                        {nullptr, 0, 2}};
  for (const Case& c : cases) {
    // Each weapon gets a fresh world, because the log sizes checked below count entries from this
    // case alone.
    manager->setCurrentWorld(new WorldState);
    // With no killer the data still names the ShotGun, whose code is 1. The expected code 0
    // therefore shows that the victim's own weapon is not logged.
    data->weaponType = StringTable::insert(c.weapon != nullptr ? c.weapon : "ShotGun");
    Player* killer = c.weapon != nullptr ? addUnit(0.0f, 0.0f, 1) : nullptr;
    Player* victim = addUnit(100.0f, 0.0f, 2);
    // A shot the killer logged before its target was known.
    if (killer != nullptr) world().recordHit(killer, nullptr, 7, 0);
    manager->playbackTime += 32.0f;
    EXPECT_TRUE(victim->onKilled(world(), 20, nullptr, killer));
    EXPECT_EQ(victim->alive, 0);
    const KillLogEntry* entry = entryOf(killer, victim);
    ASSERT_NE(entry, nullptr) << (c.weapon ? c.weapon : "none");
    ASSERT_FALSE(entry->events.empty());
    // The names cross over here: the event's code field holds the category, and its value field
    // holds the weapon code. A sniper kill ends with code 1 and value 2.
    EXPECT_EQ(entry->events.back().code, c.category) << (c.weapon ? c.weapon : "none");
    EXPECT_EQ(entry->events.back().value, c.code) << (c.weapon ? c.weapon : "none");
    // Blast kills fill the killer's entry that had no victim yet.
    const bool filled = c.category == 2 && killer != nullptr;
    // The shot logged above opened one entry without a victim. A rocket kill completes it, so the
    // size stays 1. A sniper kill adds its own, which makes 2. Without a killer no shot was
    // logged, so the death's entry is the only one.
    EXPECT_EQ(world().getKillLog().size(), filled ? 1u : (killer != nullptr ? 2u : 1u))
        << (c.weapon ? c.weapon : "none");
  }
}

TEST_F(DeathTest, TheScriptsHearOfADeathOnceWithItsThirteenArguments) {
  script::InitInterpreter();
  // The script appends to $killed, so a second call would show up as a second record ending in a
  // semicolon. The bars around the eighth argument make an empty name visible.
  ASSERT_TRUE(script::Evaluate(
      "function onPlayerKilled(%a, %b, %c, %d, %e, %f, %g, %h, %i, %j, %k, %l, %m) {"
      " $killed = $killed @ %a SPC %b SPC %c SPC %d SPC %e SPC %f SPC %g @ \"|\" @ %h @ \"|\""
      " SPC %i SPC %j SPC %k SPC %l SPC %m @ \";\"; }",
      "death.cs"));
  Con::setVariable("$killed", "");
  data->weaponType = StringTable::insert("rocket");
  Player* killer = addUnit(0.0f, 0.0f, 1);
  killer->secondName = StringTable::insert("Ace");
  killer->sideUnit = 1;
  Player* victim = addUnit(100.0f, 0.0f, 2);
  victim->collectedBoxIds.PushBack(4);
  victim->collectedBoxIds.PushBack(5);
  manager->onLoadRunThrough = true;
  manager->turnStartTime = 4992.0f;
  manager->turnEndTime = 9984.0f;
  manager->playbackTime = 32.0f;
  ASSERT_TRUE(victim->onKilled(world(), 200, nullptr, killer));
  // The seventh argument is empty, which leaves the space before the first bar. The closing 2
  // matches the two box ids given to the victim.
  const std::string expected = std::to_string(victim->getId()) + " " +
                               std::to_string(killer->getId()) +
                               " 3 2 1 1 |Ace| CombatTestUnit CombatTestUnit 0 1 2;";
  EXPECT_EQ(std::string(Con::getVariable("$killed")), expected);

  // A second death call is not told again and logs nothing more.
  const std::size_t events = entryOf(killer, victim)->events.size();
  manager->playbackTime += 32.0f;
  // The answer is true for a unit that is already dead as well, so true does not mean that this
  // call did the killing. Callers must not count deaths by it.
  EXPECT_TRUE(victim->onKilled(world(), 200, nullptr, killer));
  EXPECT_EQ(std::string(Con::getVariable("$killed")), expected);
  EXPECT_EQ(entryOf(killer, victim)->events.size(), events);

  // Without a killer: "-1" ids, empty names, "0" flags.
  Con::setVariable("$killed", "");
  manager->onLoadRunThrough = false;
  Player* alone = addUnit(300.0f, 0.0f, 2);
  ASSERT_TRUE(alone->onKilled(world(), 100, nullptr, nullptr));
  // The two spaces in a row come from the empty tenth argument, which held a unit type name when
  // there was a killer.
  EXPECT_EQ(std::string(Con::getVariable("$killed")),
            std::to_string(alone->getId()) + " -1 0 2 -1 0 || CombatTestUnit  0 0 0;");
}

TEST_F(DeathTest, SideOneCannotDieWhileItsDeathIsOff) {
  manager->setDataField("noDeathTeam1", "1");
  Player* one = addUnit(0.0f, 0.0f, 1);
  Player* two = addUnit(100.0f, 0.0f, 2);
  // The refusal has to come before any bookkeeping: the unit stays alive and the log stays empty.
  // The same setting does not protect side 2, which the next call shows.
  EXPECT_FALSE(one->onKilled(world(), 20, nullptr, two));
  EXPECT_EQ(one->alive, 1);
  EXPECT_TRUE(world().getKillLog().empty());
  EXPECT_TRUE(two->onKilled(world(), 20, nullptr, one));
  EXPECT_EQ(two->alive, 0);
}

TEST_F(DeathTest, ADeathLeavesAPoolAtTheSimulatedPlaceAndABlastAnImpact) {
  Player* victim = addUnit(140.0f, 100.0f, 2);
  victim->setHeading(90.0f);
  manager->playbackTime = 640.0f;
  Explosion* blast = Explosion::explode(world(), 100.0f, 100.0f, 80.0f, 80.0f, 500.0f, nullptr, 0, 0);
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(victim->alive, 0);
  EXPECT_EQ(victim->deathX, 140.0f);
  EXPECT_EQ(victim->deathY, 100.0f);
  EXPECT_EQ(victim->deathTime, 640.0f);
  const BloodPool* pool = onlyObjectOf<BloodPool>();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(victim->deathEffectId, pool->getId());
  EXPECT_EQ(pool->getOwnerId(), victim->getId());
  EXPECT_EQ(pool->getPosition().x, 140.0f);
  const UnitImpact* impact = onlyObjectOf<UnitImpact>();
  ASSERT_NE(impact, nullptr);
  EXPECT_EQ(impact->getSourceType(), UnitImpact::kFromExplosion);
  // The direction is the plain offset from blast to victim, 140 - 100 = 40, and is not scaled to
  // length 1. The world's y goes into z, so equal y values give 0 here and the impact's z is 100
  // below.
  EXPECT_EQ(impact->getDirection().x, 40.0f);
  EXPECT_EQ(impact->getDirection().z, 0.0f);
  EXPECT_EQ(impact->getImpactPosition().x, 140.0f);
  EXPECT_EQ(impact->getImpactPosition().z, 100.0f);

  // A blast right on a unit throws it back from where it faces (east).
  Player* under = addUnit(300.0f, 300.0f, 2);
  under->setHeading(90.0f);
  Explosion::explode(world(), 300.0f, 300.0f, 50.0f, 50.0f, 500.0f, nullptr, 0, 0);
  EXPECT_EQ(under->alive, 0);
  // Two impacts exist by now, so onlyObjectOf would fail; this one is found by its owner's id.
  const UnitImpact* second = nullptr;
  for (WorldObject* object : world().getObjects()) {
    auto* typed = dynamic_cast<UnitImpact*>(object);
    if (typed != nullptr && typed->getOwnerId() == under->getId()) second = typed;
  }
  ASSERT_NE(second, nullptr);
  EXPECT_LT(second->getDirection().x, 0.0f);

  // Leaving play through an exit leaves no body.
  Player* escaper = addUnit(500.0f, 500.0f, 1);
  EXPECT_TRUE(manager->killUnit(escaper, false, Vec2{0.0f, 1.0f}, -1));
  // An id of -1 means that no pool was made, although killUnit reported the death as done.
  EXPECT_EQ(escaper->deathEffectId, -1);
}

TEST_F(DeathTest, ASniperStreakOnTheTurnsFirstPlaybackEarnsItsTrophy) {
  data->weaponType = StringTable::insert("sniper");
  data->iconOverload = -1;
  Player* killer = addUnit(0.0f, 0.0f, 1);
  // The class is worked out from the weapon type, so this call must follow the change to the data
  // above.
  killer->setWeaponClass();
  ASSERT_EQ(killer->weaponClass, 4);
  // The earlier hits are entered by hand, so the streak needs no shots to be fired.
  killer->hitUnitIds.PushBack(1);
  killer->hitUnitIds.PushBack(2);
  killer->hitUnitIds.PushBack(3);
  GameAwardSystem_c* awards = GameAwardSystem_c::Create();
  const std::size_t before = 0;
  // Seeking silently over the turn: no trophy.
  manager->turnStartTime = 4992.0f;
  manager->playbackTime = 1000.0f;
  addUnit(100.0f, 0.0f, 2)->onKilled(world(), 20, nullptr, killer);
  EXPECT_EQ(awards->GetUnlockedTrophies().size(), before);
  // Playback time stays at 1000 for both kills. This flag is what the test switches between them,
  // so it decides whether the streak counts.
  manager->trackFirstPlayback = true;
  addUnit(200.0f, 0.0f, 2)->onKilled(world(), 20, nullptr, killer);
  ASSERT_EQ(awards->GetUnlockedTrophies().size(), before + 1);
  EXPECT_EQ(awards->GetUnlockedTrophies().back(), 25);
  delete static_cast<qvl::EngineSystem_c*>(awards);
}

TEST_F(DeathTest, TheDeadNoLongerFollowTheirPlans) {
  Player* counter = addUnit(0.0f, 0.0f, 1);
  auto* plan = new Plan;
  plan->addWaypoint(0.0f, 0.0f, 0.0f, 0, false);
  // The second waypoint gives the unit somewhere to go, so an unchanged x cannot be put down to an
  // empty plan.
  plan->addWaypoint(200.0f, 0.0f, 0.0f, 0, false);
  counter->setBasePlan(plan);
  const Vec2 before = counter->getPosition();
  counter->onKilled(world(), 20, nullptr, nullptr);
  for (int i = 0; i < 10; ++i) {
    manager->playbackTime += 32.0f;
    world().step();
  }
  EXPECT_EQ(counter->getPosition().x, before.x);
  EXPECT_EQ(counter->moving, 0);
}

TEST_F(DeathTest, ACarrierDropsItsBoxesAndTheNextOfTheGroupOpens) {
  manager->setDataField("dropBoxOnDeath", "1");
  // The trigger takes its role and box number from its name, which the two assertions below
  // confirm before the test relies on them.
  auto* zone = new Trigger(StringTable::insert("targetBox 4"));
  zone->setRect({0.0f, 0.0f, 30.0f, 30.0f});
  manager->getEncounter()->addTrigger(zone);
  ASSERT_TRUE(zone->targetBox);
  ASSERT_EQ(zone->boxIndex, 4);
  Player* carrier = addUnit(100.0f, 0.0f, 1);
  // Carrying a box is recorded twice, as a claim time in the world and as an id in the unit. The
  // death has to clear both, or the box would stay claimed with nobody holding it.
  world().setBoxClaimTime(4, 64.0f);
  carrier->collectedBoxIds.PushBack(4);
  manager->playbackTime = 320.0f;
  carrier->onKilled(world(), 20, nullptr, nullptr);
  EXPECT_TRUE(carrier->collectedBoxIds.IsEmpty());
  EXPECT_FALSE(world().isBoxClaimed(4));
  EXPECT_TRUE(world().isBoxUnlockedBy(0, 320.0f)) << "4 is followed by 0";
}

}  // namespace
