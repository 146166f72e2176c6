/*
 * Keeps two parallel arrays, plans and progress records, so that index i in one always belongs to
 * index i in the other; each change therefore touches both. Plan references move in and out with
 * push, pop and replaceAt, while the records are owned and deleted here.
 */
#include "game/units/PlanList.h"

#include "game/orders/Plan.h"

std::int32_t PlanList::indexOf(const Plan* plan) const {
  for (std::int32_t i = 0; i < m_plans.Count(); ++i) {
    if (m_plans[i] == plan) return i;
  }
  return -1;
}

PlanProgress& PlanList::push(Plan* plan, std::int32_t unitId) {
  m_plans.PushBack(plan);
  return *m_progress.PushBack(new PlanProgress(unitId, plan));
}

// The stack must not be empty.
Plan* PlanList::pop() {
  Plan* plan = m_plans.Back();
  delete m_progress.Back();
  m_plans.SetCount(m_plans.Count() - 1);
  m_progress.SetCount(m_progress.Count() - 1);
  return plan;
}

Plan* PlanList::replaceAt(std::int32_t index, Plan* plan, std::int32_t unitId) {
  Plan* previous = m_plans[index];
  m_plans[index] = plan;
  // The record is restarted in place, so pointers to it stay valid.
  m_progress[index]->init(unitId, plan);
  return previous;
}

void PlanList::releaseAll() {
  for (PlanProgress* progress : m_progress) delete progress;
  m_progress.RemoveAll();
  // Released after the records, which point at the plans.
  for (Plan* plan : m_plans) plan->release();
  m_plans.RemoveAll();
}

void PlanList::copyFrom(const PlanList& other) {
  // Without this test releaseAll would empty the list about to be copied.
  if (this == &other) return;
  releaseAll();
  m_plans.Reserve(other.m_plans.Count());
  m_progress.Reserve(other.m_progress.Count());
  for (Plan* plan : other.m_plans) {
    plan->addReference();
    m_plans.PushBack(plan);
  }
  for (const PlanProgress* progress : other.m_progress) {
    // The copy belongs to another world's unit; that world's step sets it.
    PlanProgress* copy = new PlanProgress(*progress);
    copy->world = nullptr;
    m_progress.PushBack(copy);
  }
}
