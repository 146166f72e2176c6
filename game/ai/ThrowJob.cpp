/*
 * Simulates a throw and reports where it comes to rest. runThrowJob unpacks the job,
 * simulateThrowLanding turns the throw vector into a fire request, and a LandingGrenade local to
 * the call predicts the path and gives its final position.
 */
#include "game/ai/ThrowJob.h"

#include <cmath>
#include <vector>

#include "game/encounter/Grenade.h"
#include "game/units/FireRequest.h"
#include "game/units/Player.h"

namespace {

constexpr float kThrowHeight = 40.0f;
constexpr std::size_t kTrailRoom = 100;

// The local thrown object of one simulated landing; it starts with both of
// its heights at the throw height.
class LandingGrenade final : public Grenade {
 public:
  Vec2 fly(const FireRequest& request) {
    std::vector<ThrownObjectKeyframe> trail;
    trail.reserve(kTrailRoom);
    m_previousHeight = kThrowHeight;
    predictPath(request, trail);
    return getPosition();
  }
};

}  // namespace

Vec2 simulateThrowLanding(Player& thrower, WorldState& world, float throwX, float throwY) {
  const float speed = std::sqrt(throwX * throwX + throwY * throwY);
  FireRequest request;
  request.world = &world;
  request.shooter = &thrower;
  request.startX = thrower.getPosition().x;
  request.startY = thrower.getPosition().y;
  request.startZ = kThrowHeight;
  // A throw of (3, 4) gives speed 5 and direction (0.6, 0.8). A zero vector keeps the request's
  // default direction, which avoids a division by zero.
  if (speed > 0.0f) {
    request.dirX = throwX / speed;
    request.dirY = throwY / speed;
  }
  request.distance = speed;
  request.kind = 2;
  LandingGrenade grenade;
  return grenade.fly(request);
}

void runThrowJob(void* job, void*) {
  // Thrower and world are dereferenced without a test, so both must be set before the job runs.
  auto* throwJob = static_cast<ThrowJob*>(job);
  const Vec2 rest = simulateThrowLanding(*throwJob->thrower, *throwJob->world, throwJob->throwX,
                                         throwJob->throwY);
  throwJob->restX = rest.x;
  throwJob->restY = rest.y;
}
