// FireRequest: the launch record weapon fire fills for every object it sends
// off (bullets, shots, thrown objects, mines); each launch reads the fields it
// needs.
#pragma once

#include <cstdint>

class Player;
class WorldState;

struct FireRequest {
  // The world the object is sent into (a prediction flies through it and
  // joins nothing); without one the object joins no world.
  WorldState* world = nullptr;
  Player* shooter = nullptr;
  // The unit aimed at, when it exists.
  Player* target = nullptr;
  float startX = 0.0f;
  float startY = 0.0f;
  // Height of the start point.
  float startZ = 0.0f;
  float dirX = 0.0f;
  float dirY = 0.0f;
  // Throw distance of thrown objects, range of a shotgun pellet, else 0.
  float distance = 0.0f;
  // The bullet flies along the shooter's facing at no particular target.
  std::uint8_t launchFlag = 0;
  // This shot hits its target.
  std::uint8_t isHit = 0;
  // 0 gun shot, 1 shot, 2/6/7 thrown, 3 free bullet, 4 mine, 8 directional,
  // 9 sniper shot, 10 shotgun pellet; the value of the launch's kill-log events.
  std::int32_t kind = 0;
};
