// The "arena" scene: ten capsule stand-ins for two teams of five on the
// arena.
#pragma once

#include "tools/vorsk-view/ArenaStage.h"

namespace vorsk_view {

class SceneArena_c : public ArenaStage_c {
 public:
  explicit SceneArena_c(bool deferred) : ArenaStage_c(deferred) {}

 protected:
  bool LoadContent(std::string& error) override;
};

}  // namespace vorsk_view
