/*
 * Latches awards as achieved and tells their listeners. The constructors of the statistic kinds
 * subscribe to the statistics manager, whose calls to OnStatisticChanged test the goals with
 * awardGoalMet and end in Achieve. Achieve is also the way in for a direct grant, so both routes
 * share one flag and one lock. The destructors unsubscribe with the same statistic ids and the
 * same object pointer, so the ids must not change in between.
 */
#include "game/campaign/Award.h"

#include <utility>

#include "game/campaign/StatisticsManager.h"

namespace qvl {

bool awardGoalMet(double value, double initialValue, double goalValue) {
  // From 0 to a goal of 10, a value of 10 or 12 meets it; from 100 down to 20, a value of 20 or 15
  // does. With goal and start equal, the start value already meets it.
  return goalValue > initialValue ? value >= goalValue : value <= goalValue;
}

void Award_c::AddListenerCall(std::function<void(const Award_c*)> call) {
  ScopedLock_c lock(&m_lock);
  m_listeners.push_back(std::move(call));
}

void Award_c::Achieve() {
  ScopedLock_c lock(&m_lock);
  if (m_achieved) return;
  // Set before the calls, so a listener that asks IsAchieved sees true and a nested Achieve
  // returns at the check above.
  m_achieved = true;
  for (std::size_t i = 0; i < m_listeners.size(); ++i) m_listeners[i](this);
}

AwardStatistic_c::AwardStatistic_c(std::uint32_t id, std::int32_t trophyId,
                                   std::uint32_t statisticId, double initialValue, double goalValue)
    : Award_c(id, trophyId),
      m_statisticId(statisticId),
      m_initialValue(initialValue),
      m_goalValue(goalValue) {
  if (StatisticsManager_c* statistics = StatisticsManager_c::GetInstance()) {
    statistics->AddListener(m_statisticId, this, &AwardStatistic_c::OnStatisticChanged);
  }
}

AwardStatistic_c::~AwardStatistic_c() {
  if (StatisticsManager_c* statistics = StatisticsManager_c::GetInstance()) {
    statistics->RemoveListener(m_statisticId, this);
  }
}

void AwardStatistic_c::OnStatisticChanged(const Statistic_c* statistic) {
  if (!IsAchieved() && awardGoalMet(statistic->GetValue(), m_initialValue, m_goalValue)) {
    Achieve();
  }
}

AwardStatisticGroup_c::AwardStatisticGroup_c(std::uint32_t id, std::int32_t trophyId,
                                             std::vector<Goal_s> goals)
    : Award_c(id, trophyId), m_goals(std::move(goals)) {
  StatisticsManager_c* statistics = StatisticsManager_c::GetInstance();
  if (!statistics) return;
  for (const Goal_s& goal : m_goals) {
    statistics->AddListener(goal.statisticId, this, &AwardStatisticGroup_c::OnStatisticChanged);
    // A null is pushed as well, which keeps this list index for index with m_goals.
    m_goalStatistics.push_back(statistics->FindStatistic(goal.statisticId));
  }
}

AwardStatisticGroup_c::~AwardStatisticGroup_c() {
  StatisticsManager_c* statistics = StatisticsManager_c::GetInstance();
  if (!statistics) return;
  for (const Goal_s& goal : m_goals) statistics->RemoveListener(goal.statisticId, this);
}

void AwardStatisticGroup_c::OnStatisticChanged(const Statistic_c* statistic) {
  if (IsAchieved()) return;
  bool all = true;
  // The loop goes on past an unmet goal, because each goal that is met now must be marked now: its
  // value may have moved away again by the next call.
  for (std::size_t i = 0; i < m_goals.size(); ++i) {
    Goal_s& goal = m_goals[i];
    if (!goal.reached) {
      const Statistic_c* watched = i < m_goalStatistics.size() ? m_goalStatistics[i] : nullptr;
      const double current = watched ? watched->GetValue() : 0.0;
      goal.reached = awardGoalMet(current, goal.initialValue, goal.goalValue) ||
                     (goal.statisticId == statistic->GetId() &&
                      awardGoalMet(statistic->GetValue(), goal.initialValue, goal.goalValue));
    }
    all = all && goal.reached;
  }
  if (all) Achieve();
}

}  // namespace qvl
