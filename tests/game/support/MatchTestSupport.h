// Shared set-up of the match tests: the simulation running, the type tree
// numbered, a registered match manager with a current world.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/config/RttiManager.h"
#include "game/encounter/ConsoleRegistration.h"
#include "game/encounter/WorldState.h"
#include "game/match/ConsoleRegistration.h"
#include "game/match/VorskManager.h"
#include "game/units/ConsoleRegistration.h"
#include "platform/script/Sim.h"

class MatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Con::registerGameEncounterEntries();
    Con::registerGameUnitsEntries();
    Con::registerGameMatchEntries();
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

  VorskManager* manager = nullptr;
};
