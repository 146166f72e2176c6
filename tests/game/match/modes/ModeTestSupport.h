// Shared set-up of the mode tests: a match with a game zone, two units on
// side 1 and one on side 2, the input controller, the sound manager (whose
// last effect request the tests read) and a clock the tests move.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/string/NameHash.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/match/modes/ActionModeBase.h"
#include "game/input/InputController.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "game/sound/SoundManager.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/StringTable.h"
#include "tests/game/support/MatchTestSupport.h"

class ModeTest : public MatchTest {
 protected:
  // Static because the clock is handed over as a plain function pointer, which cannot carry a
  // fixture. The value therefore lasts from test to test, and SetUp puts it back to 10000.
  static inline std::int64_t s_now = 10000;
  static std::int64_t testClock() { return s_now; }

  void SetUp() override {
    MatchTest::SetUp();
    ActionModeBase::setClock(&testClock);
    s_now = 10000;
    InputController_c::Create();
    sounds = SoundManager_c::Create();
    // The units are built from this data, so it is named and registered before the encounter uses
    // it. The three units share it: a change to projectileType affects them all.
    data = new PlayerData;
    data->name = StringTable::insert("Sniper");
    ASSERT_TRUE(data->registerObject());
    encounter = new Encounter;
    auto* zone = new Trigger("gameZone");
    zone->setRect({0.0f, 0.0f, 600.0f, 400.0f});
    encounter->addTrigger(zone);
    // The order of these calls gives the indexes: unit(0) and unit(1) are on side 1, unit(2) on
    // side 2.
    encounter->addUnit(100.0f, 100.0f, 1, data, "");
    encounter->addUnit(100.0f, 300.0f, 1, data, "");
    encounter->addUnit(500.0f, 200.0f, 2, data, "");
    manager->useEncounter(encounter);
    manager->setInPlanningPhase(true);
    editor = manager->getOwnPlanEditor();
    ASSERT_NE(editor, nullptr);
  }
  // The manager goes first, while the unit data, Sim and both controllers still exist. Some tests
  // call TearDown and SetUp in their middle, so this has to leave things ready for another SetUp.
  void TearDown() override {
    manager->deleteObject();
    data->deleteObject();
    Sim::shutdown();
    SoundManager_c::Destroy();
    InputController_c::Destroy();
    ActionModeBase::setClock(nullptr);
  }
  Player* unit(std::size_t index) { return static_cast<Player*>(world().getUnits()[index]); }
  // Looked up on each call, since several fixtures destroy the controller and create another; a
  // kept reference would dangle.
  InputController_c& input() { return *InputController_c::Instance(); }
  std::uint32_t lastSound() const { return sounds->GetLastEffectId(); }
  static std::uint32_t sound(const char* name) { return qvl::hashString(name); }
  int soundCount() const { return sounds->GetPlayCount(); }
  Plan& planOf(std::size_t index) { return *unit(index)->getFirstPlan(); }

  SoundManager_c* sounds = nullptr;
  PlayerData* data = nullptr;
  Encounter* encounter = nullptr;
  PlanEditor* editor = nullptr;
};
