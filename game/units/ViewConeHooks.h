// What a unit's view cones ask of the floors above the units: whether the
// kill camera is the game camera, whether the main HUD is expanded, whether
// a tutorial step holds the cones back, and the cone effect itself. The game
// sets them at start-up; unset, no cone is ever shown (headless runs).
#pragma once

#include <cstdint>

namespace qvl {
class VfxHandle_c;
}
class Player;

struct ViewConeHooks_s {
  bool (*killCameraShown)() = nullptr;
  bool (*mainHudExpanded)() = nullptr;
  // A running tutorial's current step refuses the cones shown while the
  // unit of hoveredUnitId (-1 none) is under the pointer.
  bool (*tutorialHoldsCones)(std::int32_t hoveredUnitId) = nullptr;
  // Starts the unit's cone of the kind (Player::kNormalCone, ...) into out;
  // an aim cone starts at (x, y) facing the heading (degrees).
  void (*spawnCone)(qvl::VfxHandle_c& out, const Player& unit, std::int32_t kind, float x, float y,
                    float headingDegrees) = nullptr;
  // Moves the cone's aim start and heading.
  void (*aimCone)(qvl::VfxHandle_c& cone, float x, float y, float headingDegrees) = nullptr;
};

ViewConeHooks_s& viewConeHooks();
