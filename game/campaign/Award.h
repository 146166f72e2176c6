// qvl::Award_c and its two kinds that watch statistics. An award becomes
// achieved once, by a grant or when its statistics reach their goals; its
// listeners hear only that change.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/thread/CriticalSection.h"

namespace qvl {

class Statistic_c;

// Whether a value meets a goal: a goal above its initial value is reached
// by going up to it, any other goal by going down to it.
bool awardGoalMet(double value, double initialValue, double goalValue);

class Award_c {
 public:
  Award_c(std::uint32_t id, std::int32_t trophyId) : m_id(id), m_trophyId(trophyId) {}
  virtual ~Award_c() = default;
  Award_c(const Award_c&) = delete;
  Award_c& operator=(const Award_c&) = delete;

  bool IsAchieved() const { return m_achieved; }
  std::uint32_t GetId() const { return m_id; }
  // -1 when the award unlocks no trophy.
  std::int32_t GetTrophyId() const { return m_trophyId; }

  template <typename T>
  void AddListener(T* owner, void (T::*member)(const Award_c*)) {
    AddListenerCall([owner, member](const Award_c* award) { (owner->*member)(award); });
  }
  void AddListenerCall(std::function<void(const Award_c*)> call);

  // Sets the award achieved and calls its listeners, unless it already is.
  void Achieve();

 private:
  bool m_achieved = false;
  std::uint32_t m_id;
  std::int32_t m_trophyId;
  std::vector<std::function<void(const Award_c*)>> m_listeners;
  CriticalSection_c m_lock;
};

// Achieved when one statistic meets its goal. It listens on the statistic
// from construction to destruction; a statistic that does not exist gets no
// listener, and the award can then only be granted.
class AwardStatistic_c : public Award_c {
 public:
  AwardStatistic_c(std::uint32_t id, std::int32_t trophyId, std::uint32_t statisticId,
                   double initialValue, double goalValue);
  ~AwardStatistic_c() override;

 private:
  void OnStatisticChanged(const Statistic_c* statistic);

  std::uint32_t m_statisticId;
  double m_initialValue;
  double m_goalValue;
};

// Achieved when every goal has been reached; a reached goal stays reached.
class AwardStatisticGroup_c : public Award_c {
 public:
  struct Goal_s {
    std::uint32_t statisticId = 0;
    double initialValue = 0.0;
    double goalValue = 0.0;
    bool reached = false;
  };

  AwardStatisticGroup_c(std::uint32_t id, std::int32_t trophyId, std::vector<Goal_s> goals);
  ~AwardStatisticGroup_c() override;

  const std::vector<Goal_s>& GetGoals() const { return m_goals; }

 private:
  void OnStatisticChanged(const Statistic_c* statistic);

  std::vector<Goal_s> m_goals;
  // Each goal's statistic (null for one the file does not define), read in
  // the listener, which runs inside the statistics manager's lock.
  std::vector<const Statistic_c*> m_goalStatistics;
};

}  // namespace qvl
