// ThrowJob: one simulated grenade throw for the planner. The job flies a
// local thrown object in prediction mode through a world that no thread
// changes meanwhile, and writes where it came to rest. Jobs run on the job
// manager's workers or inline; each one owns its thrown object and with it
// the hit buffer of its casts, so any number may fly at once.
#pragma once

#include "game/encounter/PlaneTypes.h"

class Player;
class WorldState;

struct ThrowJob {
  Player* thrower = nullptr;
  WorldState* world = nullptr;
  float throwX = 0.0f;
  float throwY = 0.0f;
  // Written by the job.
  float restX = 0.0f;
  float restY = 0.0f;
};

// Where a grenade thrown by the thrower from its position with the throw
// vector (direction and speed) comes to rest in the world. Adds nothing to
// the world and makes no event, sound or effect.
Vec2 simulateThrowLanding(Player& thrower, WorldState& world, float throwX, float throwY);

// The job function: user1 is the ThrowJob, user2 is unused.
void runThrowJob(void* job, void* unused);
