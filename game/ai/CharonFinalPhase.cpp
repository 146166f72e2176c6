// The final phase of a planning run, steps F to F + 4 after the last search
// step F - 1: every candidate index of team 2 is played against every final
// candidate of team 1, each unit's candidates are ranked by the unit's
// running score into per-unit lists whose first plans end apart from each
// other, the best combination is chosen, and its plans are appended to the
// units of the match and written to the turn file.
#include <algorithm>
#include <memory>

#include "game/ai/CandidateRanking.h"
#include "game/ai/Charon.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanProgress.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/RandomGenerator.h"

namespace {

// Combination ids from this one on name index (id - kPerUnitIds) of the
// final per-unit lists.
constexpr std::int32_t kPerUnitIds = 10000;
// The positions of the per-unit lists whose end points are spread.
constexpr std::int32_t kSpreadPositions = 3;

std::int32_t largestPlanCount(const CandidateList& lists) {
  std::size_t largest = 0;
  for (const auto& record : lists) largest = std::max(largest, record->plans.size());
  return static_cast<std::int32_t>(largest);
}

// Appends the replacement to the unit's first plan, cut where the unit is.
void appendReplacement(Player& unit, Plan& plan, PlanProgress& progress, const Plan& replacement) {
  const Vec2 at = unit.getEffectivePosition();
  plan.cutOffAfter(progress, at.x, at.y);
  if (plan.edges.Count() > 0 && replacement.edges.Count() > 0) {
    auto* link = new PathEdge;
    link->setStartWaypoint(plan.edges.Back()->getEndWaypoint());
    link->setEndWaypoint(replacement.edges[0]->getStartWaypoint());
    plan.edges.PushBack(link);
  }
  for (const PlanEdge* edge : replacement.edges) plan.edges.PushBack(edge->clone());
}

}  // namespace

void Charon::finalPhaseStep(VorskManager& match) {
  switch (m_step - m_lastSearchStep) {
    case 0:
      createFinalLists();
      startNextStep();
      return;
    case 1:
      if (m_subStep < m_team2ChosenMax) rankTeam2Candidate(m_subStep++);
      if (m_subStep >= m_team2ChosenMax) startNextStep();
      return;
    case 2:
      spreadPlanEnds(m_finalPerUnit, static_cast<std::size_t>(m_subStep++));
      if (m_subStep >= kSpreadPositions) startNextStep();
      return;
    case 3:
      rankFinalCombinations();
      startNextStep();
      return;
    default:
      writeResult(match);
      return;
  }
}

void Charon::createFinalLists() {
  m_finalPerUnit.clear();
  for (const auto& chosen : m_team2Chosen) {
    auto record = std::make_unique<UnitCandidates>();
    record->unitId = chosen->unitId;
    m_finalPerUnit.push_back(std::move(record));
  }
  m_team2ChosenMax = largestPlanCount(m_team2Chosen);
  m_team1FinalMax = largestPlanCount(m_team1Final);
  m_ranking.clear();
  m_rankingTotals.clear();
}

float Charon::evaluateAgainstTeam1(CandidateList& team2, std::int32_t k) {
  float total = 0.0f;
  float bonus = 0.0f;
  for (std::int32_t i = 0; i < m_team1FinalMax; ++i) {
    total += evaluateCombination(*m_world, m_team1Final, team2, i, k, *m_activeObjective, 0,
                                 i == 0 ? &bonus : nullptr) +
             bonus;
  }
  return total;
}

void Charon::insertIntoRanking(std::int32_t id, float total) {
  insertByDescendingScore(m_ranking, m_rankingTotals, id, total);
}

void Charon::rankTeam2Candidate(std::int32_t k) {
  for (auto& record : m_team2Chosen) runningScore(*record) = 0.0f;
  const float total = evaluateAgainstTeam1(m_team2Chosen, k);
  for (std::size_t n = 0; n < m_team2Chosen.size() && n < m_finalPerUnit.size(); ++n) {
    UnitCandidates& chosen = *m_team2Chosen[n];
    UnitCandidates& perUnit = *m_finalPerUnit[n];
    auto* plan = new Plan;
    if (const Plan* picked = pickCandidate(m_team2Chosen, chosen.unitId, k))
      picked->copyInto(*plan);
    insertByDescendingScore(perUnit.plans, perUnit.scores, plan, runningScore(chosen));
  }
  insertIntoRanking(k, total);
}

void Charon::rankFinalCombinations() {
  for (std::int32_t k = 0; k < kSpreadPositions; ++k)
    insertIntoRanking(kPerUnitIds + k, evaluateAgainstTeam1(m_finalPerUnit, k));
  m_resultLists = &m_team2Chosen;
  if (!m_ranking.empty() && m_ranking[0] >= kPerUnitIds) {
    m_ranking[0] -= kPerUnitIds;
    m_resultLists = &m_finalPerUnit;
  }
}

void Charon::writeResult(VorskManager& match) {
  match.goToTurnStart();
  WorldState* live = match.getCurrentWorld();
  if (m_outputName != nullptr && live != nullptr) {
    const std::int32_t best = m_ranking.empty() ? 0 : m_ranking[0];
    for (WorldObject* object : live->getUnits()) {
      auto* unit = dynamic_cast<Player*>(object);
      if (unit == nullptr) continue;
      Plan* plan = unit->getFirstPlan();
      PlanProgress* progress = unit->getFirstPlanProgress();
      if (plan == nullptr || progress == nullptr) continue;
      progress->finished = 0;
      const Plan* replacement = nullptr;
      const PlayerData* type = unit->getPlayerData();
      if (unit->getTeam() == 1 && type != nullptr && type->friendlyAI)
        replacement = pickCandidate(m_team1Final, unit->getId(), -1);
      else if (unit->getTeam() == 2 && m_resultLists != nullptr)
        replacement = pickCandidate(*m_resultLists, unit->getId(), best);
      if (replacement != nullptr) appendReplacement(*unit, *plan, *progress, *replacement);
    }
    // Written as the match stands at the turn start, with the generator as
    // the run's load and seek left it.
    if (m_seedSaved) Sim::gameRandom().setSeed(m_savedSeed);
    match.saveCurrentTurn(m_outputName, "");
  }
  endRun();
}
