// AIObjective: what the computer side plays for in a turn: kill the enemy,
// defend a zone (the opponent must reach it) or penetrate one (the computer
// side must reach it).
#pragma once

#include <cstdint>

class Trigger;

struct AIObjective {
  static constexpr std::int32_t kPenetrate = 1;
  static constexpr std::int32_t kDefend = 2;
  static constexpr std::int32_t kKill = 3;

  std::int32_t kind = kKill;
  Trigger* zone = nullptr;  // not owned
  std::int32_t spare = 0;
};

// One unit's own objective while it is planned: its aiStance (0 none,
// 1 penetrate, 2 defend, 3 kill), its zone trigger and the trigger's name.
struct UnitObjective {
  std::int32_t stance = 3;
  Trigger* zone = nullptr;  // not owned
  const char* targetName = nullptr;
};
