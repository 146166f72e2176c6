// The planner's step machine: a run starts with calcAITurn, which performs
// step 0 at once; every calcAIStep performs one more step. Step 0 sets the run
// up (CharonSetUp.cpp), the search steps of the level's schedule plan one unit
// per step, and the final phase (CharonFinalPhase.cpp) ranks the
// combinations and writes the result.
#include <limits>
#include <utility>

#include "game/ai/Charon.h"
#include "game/encounter/AIOccupancyGrid.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/units/Player.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugLog.h"
#include "platform/script/RandomGenerator.h"

namespace {

// A run's search plans each unit against the opponents' candidates of one
// scenario.
constexpr std::int32_t kScenarioLimit = 1;
constexpr std::int32_t kBudget = 400;
constexpr std::int32_t kDeepBudget = 500;

}  // namespace

std::int32_t Charon::calcAITurn(const char* loadName, const char* saveName) {
  // A run still going ends first, so that it hands back what it holds.
  if (!m_done) endRun();
  m_inputName = loadName != nullptr && loadName[0] != '\0' ? StringTable::insert(loadName) : nullptr;
  m_outputName = saveName != nullptr && saveName[0] != '\0' ? StringTable::insert(saveName) : nullptr;
  m_step = 0;
  m_progress = 0;
  m_totalSteps = 0;
  m_lastStepTime = os::tickCountMs();
  m_done = false;
  solve();
  return m_totalSteps;
}

bool Charon::calcAIStep() {
  if (!m_done) solve();
  return m_done;
}

bool Charon::hasUsableGrid() const {
  // A grid without cells (no game zone) cannot be planned on either.
  return m_grid != nullptr && m_grid->columns() > 0 && m_grid->rows() > 0;
}

void Charon::solve() {
  VorskManager* match = VorskManager::getInstance();
  if (match == nullptr) {
    os::debugLogLine("Charon::solve called without a match");
    endRun();
    return;
  }
  if (!hasUsableGrid()) {
    os::debugLogLine("Charon::solve called when the grid hasn't been init");
    endRun();
    return;
  }
  if (m_step == 0) {
    m_savedTurnVising = match->isTurnVisingDisabled();
    m_holdsTurnVising = true;
  }
  match->setDisableTurnVising(true);
  if (m_totalSteps != 0) {
    ++m_progress;
    match->setLoadProgress(static_cast<float>(m_progress) / static_cast<float>(m_totalSteps));
  } else {
    match->setLoadProgress(0.0f);
  }

  if (m_step == 0)
    setUpRun(*match);
  else if (m_lastSearchStep == 0)
    searchStep();
  else
    finalPhaseStep(*match);
}

void Charon::searchStep() {
  if (m_level == 1) {
    switch (m_step) {
      case 1:
        m_team2Chosen.clear();
        startNextStep();
        return;
      case 2:
        if (planNextUnit(m_team2, m_team1Initial, 3, kBudget, true, m_team2Chosen)) {
          m_team1Final = std::move(m_team1Initial);
          m_team1Initial.clear();
          m_lastSearchStep = 3;
        }
        return;
      default:
        return;
    }
  }
  // Levels 4 and 5 search as deep as level 3.
  const std::int32_t budget = m_level >= 3 ? kDeepBudget : kBudget;
  switch (m_step) {
    case 1:
      m_team1Responses.clear();
      startNextStep();
      return;
    case 2:
      planNextUnit(m_team1, m_team2Initial, 2, budget, false, m_team1Responses);
      return;
    case 3:
      m_team2Responses.clear();
      startNextStep();
      return;
    case 4:
      planNextUnit(m_team2, m_team1Responses, 10, budget, false, m_team2Responses);
      return;
    case 5:
      m_team1Final.clear();
      startNextStep();
      return;
    case 6:
      if (planNextUnit(m_team1, m_team2Responses, 2, budget, false, m_team1Final)) {
        m_team2Chosen = std::move(m_team2Responses);
        m_team2Responses.clear();
        m_lastSearchStep = 7;
      }
      return;
    default:
      return;
  }
}

bool Charon::planNextUnit(const std::vector<Player*>& units, const CandidateList& opponents,
                          std::int32_t wanted, std::int32_t budget, bool coverSearch,
                          CandidateList& output) {
  if (m_subStep < static_cast<std::int32_t>(units.size()))
    planUnit(units, opponents, *m_world, wanted, budget, kScenarioLimit, coverSearch, output);
  // planUnit ends the run when a unit's AI trigger is missing.
  if (m_done) {
    endRun();
    return false;
  }
  ++m_subStep;
  if (m_subStep < static_cast<std::int32_t>(units.size())) return false;
  startNextStep();
  return true;
}

void Charon::startNextStep() {
  ++m_step;
  m_subStep = 0;
  m_lastStepTime = os::tickCountMs();
}

void Charon::releaseRunLists() {
  m_team2Initial.clear();
  m_team1Initial.clear();
  m_team1Responses.clear();
  m_team2Responses.clear();
  m_team1Final.clear();
  m_team2Chosen.clear();
  m_finalPerUnit.clear();
  m_ranking.clear();
  m_rankingTotals.clear();
  m_resultLists = nullptr;
}

void Charon::endRun() {
  // Whichever way the run ends, the match gets back what the run borrowed.
  VorskManager* match = VorskManager::getInstance();
  if (m_holdsTurnVising && match != nullptr) match->setDisableTurnVising(m_savedTurnVising);
  m_holdsTurnVising = false;
  if (m_seedSaved) Sim::gameRandom().setSeed(m_savedSeed);
  m_seedSaved = false;
  releaseRunLists();
  m_done = true;
}

Player* Charon::findNearestEnemy(WorldState& world, const Player& unit) {
  Player* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  const Vec2 at = unit.getPosition();
  for (WorldObject* object : world.getUnits()) {
    auto* other = dynamic_cast<Player*>(object);
    if (other == nullptr || other->alive == 0 || other->getTeam() == unit.getTeam()) continue;
    const Vec2 there = other->getPosition();
    const float dx = there.x - at.x;
    const float dy = there.y - at.y;
    const float distance = dx * dx + dy * dy;
    if (distance < best) {
      best = distance;
      nearest = other;
    }
  }
  return nearest;
}
