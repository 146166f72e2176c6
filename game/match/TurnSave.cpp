// Saving the current turn as an encounter file, and the console function
// "saveEncounter".
#include <memory>
#include <string>
#include <vector>

#include "game/encounter/Encounter.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldObject.h"
#include "game/encounter/WorldState.h"
#include "game/match/ConsoleRegistration.h"
#include "game/orders/PlanEditor.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "game/units/Player.h"
#include "platform/script/Console.h"
#include "platform/script/RandomGenerator.h"

CONSOLE_FILE(Con::registerTurnSave);

namespace {

// An encounter over the lists of the match and of a scratch world: it owns
// none of them and lets them go unharmed when it ends.
class BorrowingEncounter {
 public:
  BorrowingEncounter() { m_encounter.ownsSplits = 0; }
  BorrowingEncounter(const BorrowingEncounter&) = delete;
  BorrowingEncounter& operator=(const BorrowingEncounter&) = delete;
  ~BorrowingEncounter() {
    for (EncounterPlayerEntry* entry : m_encounter.getPlayerEntries()) delete entry;
    m_encounter.getPlayerEntries().clear();
    m_encounter.getSplits().clear();
    m_encounter.getTriggers().clear();
    m_encounter.getWorldObjects().clear();
  }
  Encounter& get() { return m_encounter; }

 private:
  Encounter m_encounter;
};

}  // namespace

bool VorskManager::saveCurrentTurn(const char* path, const char* infoText) {
  if (path == nullptr) return false;
  const float time = playbackTime;
  const bool wasPlaying = playing;
  // The save must not move the running simulation: the generator and the
  // id counter go on from where they were, so that no later object takes
  // the id of a live one.
  const std::int32_t seed = Sim::gameRandom().getSeed();
  const std::int32_t nextId = m_nextObjectId;

  WorldState scratch;
  restoreCurrentWorldFrom(scratch);
  bool saved = false;
  {
    BorrowingEncounter borrowing;
    Encounter& out = borrowing.get();
    out.name = StringTable::insert(infoText != nullptr ? infoText : "");
    // A unit without a plan is stored standing where it is.
    std::vector<std::unique_ptr<Plan>> standPlans;
    for (WorldObject* object : scratch.getUnits()) {
      auto* unit = static_cast<Player*>(object);
      Plan* plan = unit->getFirstPlan();
      if (plan == nullptr) {
        standPlans.emplace_back(PlanEditor::newPlanAt(unit->getPosition().x, unit->getPosition().y));
        plan = standPlans.back().get();
      }
      out.getPlayerEntries().push_back(new EncounterPlayerEntry{unit, plan});
    }
    for (Plan* split : m_splits) out.getSplits().push_back(split);
    for (WorldObject* object : scratch.getObjects()) {
      if (object->m_flag7 != 0) out.getWorldObjects().push_back(object);
    }
    if (m_encounter != nullptr) {
      for (Trigger* trigger : m_encounter->getTriggers()) out.getTriggers().push_back(trigger);
      out.getRooms() = m_encounter->getRooms();
      out.mirrored = m_encounter->mirrored;
      out.turnFlowFlag = m_encounter->turnFlowFlag;
    }
    out.turnStartTime = turnStartTime;
    out.randomSeed = firstSeed;
    out.turnLength = turnEndTime - turnStartTime;
    out.getWalls().copyFrom(*scratch.getWalls());
    saved = out.saveTo(path, true);
  }

  playbackTime = time;
  if (wasPlaying) playing = true;
  Sim::gameRandom().setSeed(seed);
  m_nextObjectId = nextId;
  return saved;
}

// (file [, info text]): the current turn into the file.
CONSOLE_FUNCTION(saveEncounter, void, 2, 3, "(file [, infoText])") {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr) {
    logConsoleRefusal(argv[0], "no match");
    return;
  }
  if (!manager->saveCurrentTurn(argv[1], argc == 3 ? argv[2] : "")) {
    logConsoleRefusal(argv[0], std::string(argv[1]) + ": cannot be written");
  }
}
