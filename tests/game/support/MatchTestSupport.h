// Shared set-up of the match tests: the simulation running, the type tree
// numbered, a registered match manager with a current world.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/config/RttiManager.h"
#include "game/encounter/ConsoleRegistration.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/match/ConsoleRegistration.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/units/ConsoleRegistration.h"
#include "platform/script/Sim.h"

class MatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Con::registerGameEncounterEntries();
    Con::registerGameUnitsEntries();
    Con::registerGameMatchEntries();
    Con::registerGameMatchConsoleEntries();
    Sim::init();
    qvl::getRttiManager()->BuildTree();
    manager = new VorskManager;
    ASSERT_TRUE(manager->registerObject());
    manager->setCurrentWorld(new WorldState);
  }
  void TearDown() override {
    manager->deleteObject();
    Sim::shutdown();
  }
  WorldState& world() { return *manager->getCurrentWorld(); }
  // A trigger of the match's encounter with the name and rectangle.
  Trigger* addTrigger(const char* name, float x, float y, float w, float h) {
    auto* trigger = new Trigger(StringTable::insert(name));
    trigger->setRect({x, y, w, h});
    manager->getEncounter()->addTrigger(trigger);
    return trigger;
  }

  VorskManager* manager = nullptr;
};
