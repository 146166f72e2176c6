// qvl::AwardManager_c: the awards of the run, found by id. It owns every
// award it was given, also one whose id was taken already: that one still
// watches its statistics, but a grant by id reaches the first.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/string/HashTable.h"
#include "engine/core/thread/CriticalSection.h"
#include "engine/core/thread/EngineSystem.h"
#include "game/campaign/Award.h"

namespace qvl {

class AwardManager_c : public TEngineSystem_c<AwardManager_c> {
 public:
  // Creates the manager and registers it for per-frame update.
  static AwardManager_c* Create();
  ~AwardManager_c() override;

  // Deletes every award; their destructors leave their statistics.
  void Shutdown() override { Clear(); }

  void AddAward(Award_c* award);
  // Achieves the award and calls its listeners; nothing for an achieved
  // award or an id with no award.
  void GrantAward(std::uint32_t id);
  Award_c* FindAward(std::uint32_t id);
  void Clear();

 private:
  AwardManager_c() = default;

  THashTable_c<std::uint32_t, Award_c*> m_table;
  std::vector<std::unique_ptr<Award_c>> m_owned;
  CriticalSection_c m_lock;
};

}  // namespace qvl
