// PlanList: a unit's stack of plans, bottom first, with one progress record
// per plan in the same order. The stack holds one reference on each plan.
// Progress records live at stable addresses, so pushing or replacing plans
// never moves the record of a plan that is being stepped.
#pragma once

#include <cstdint>

#include "engine/core/memory/Vector.h"
#include "game/orders/PlanProgress.h"

class Plan;

class PlanList {
 public:
  PlanList() = default;
  PlanList(const PlanList&) = delete;
  PlanList& operator=(const PlanList&) = delete;
  ~PlanList() { releaseAll(); }

  std::int32_t count() const { return m_plans.Count(); }
  bool isEmpty() const { return m_plans.IsEmpty(); }
  Plan* planAt(std::int32_t index) const { return m_plans[index]; }
  PlanProgress* progressAt(std::int32_t index) const { return m_progress[index]; }
  // The index of the plan in the stack, or -1.
  std::int32_t indexOf(const Plan* plan) const;

  // Pushes a plan whose reference the stack takes over, with a fresh record.
  PlanProgress& push(Plan* plan, std::int32_t unitId);
  // Takes the top plan off; its reference passes to the caller.
  Plan* pop();
  // Puts plan in place of the one at index (whose reference passes to the
  // caller) and starts the record there again.
  Plan* replaceAt(std::int32_t index, Plan* plan, std::int32_t unitId);

  // Drops the stack's reference on every plan and every record.
  void releaseAll();
  // The same plans as other, one more reference each, and copies of its records.
  void copyFrom(const PlanList& other);

 private:
  qvl::Vector_c<Plan*> m_plans;
  qvl::Vector_c<PlanProgress*> m_progress;
};
