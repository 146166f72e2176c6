// The kill camera's director: each frame it plays the current event of the
// kill-camera shot onto the camera and moves on to the events whose time has
// come. Positions are ground points (x, y) of the current world; the camera
// stands at (x, height, y).
#include <algorithm>
#include <cmath>

#include "game/encounter/Geometry.h"
#include "game/encounter/WorldState.h"
#include "game/input/InputController.h"
#include "game/match/KillCameraRig.h"
#include "game/match/VorskManager.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kDegreesToRadians = 0.017453292f;
// The share of the way from the shooter to the victim the camera keeps
// behind, and the farthest it stands behind the shooter.
constexpr float kBehind = 0.35f;
constexpr float kFarthestBehind = 350.0f;
// The close-up: the camera circles the victim nearer than this.
constexpr float kCloseUpRange = 1600.0f;
constexpr float kCloseUpDistance = 100.0f;
// The close-up lasts this many 1/60 s steps (2 s while the turn replays its
// kills, 4.5 s else).
constexpr std::int32_t kCloseUpStepsInReplay = 120;
constexpr std::int32_t kCloseUpSteps = 270;
constexpr float kStepSeconds = 1.0f / 60.0f;
// The delay before the mode before the kill camera comes back (ms).
constexpr float kBackDelayMs = 1000.0f;
// A shooter that fires this projectile type lobs its shots: the camera does
// not follow them.
constexpr std::int32_t kLobbedProjectile = 1;

// The heading of (x, y) in degrees: 0 along -y.
float headingOf(float x, float y) {
  if (x == 0.0f && y == 0.0f) return 0.0f;
  return std::atan2(x, -y) * kRadiansToDegrees;
}

float horizontalDistance(const float position[3], Vec2 p) {
  return std::hypot(p.x - position[0], p.y - position[2]);
}

bool lobsShots(const Player* unit) {
  return unit != nullptr && unit->getPlayerData() != nullptr &&
         unit->getPlayerData()->projectileType == kLobbedProjectile;
}

// The pair the event looks at, looked up in the current world: shooter S and
// victim U, each standing in for the other when missing.
struct Pair {
  const Player* shooter = nullptr;
  const Player* victim = nullptr;
  bool same = false;
  Vec2 s;   // S's position
  Vec2 sp;  // S', the start of the line to the victim
  Vec2 u;
  Vec2 v;   // U - S'
  float height = 115.0f;

  float yawFromShooter() const {
    const Vec2 d = same ? Vec2{0.0f, -1.0f} : Vec2{u.x - s.x, u.y - s.y};
    float yaw = -headingOf(d.x, d.y);
    if (yaw < 0.0f) yaw += 360.0f;
    if (yaw > 360.0f) yaw -= 360.0f;
    return yaw;
  }
  static float eyeOf(const Player* unit) { return unit != nullptr && unit->iconStanding ? 40.0f : 20.0f; }
  float pitchTowards(const float position[3], Vec2 p, float eye) const {
    return std::atan2(height - eye, horizontalDistance(position, p)) * kRadiansToDegrees;
  }
};

const Player* unitOf(const WorldState* world, std::int32_t id) {
  if (world == nullptr || id < 0) return nullptr;
  return dynamic_cast<const Player*>(world->getUnitById(id));
}

bool pairOf(const WorldState* world, const KillCamShot& shot, Pair& pair) {
  pair.shooter = unitOf(world, shot.shooterId);
  pair.victim = unitOf(world, shot.victimId);
  if (pair.shooter == nullptr) pair.shooter = pair.victim;
  if (pair.victim == nullptr) pair.victim = pair.shooter;
  if (pair.shooter == nullptr) return false;
  pair.same = pair.shooter == pair.victim;
  pair.s = pair.shooter->getPosition();
  pair.u = pair.victim->getPosition();
  pair.sp = pair.same ? Vec2{pair.s.x, pair.s.y + 1.0f} : pair.s;
  pair.v = {pair.u.x - pair.sp.x, pair.u.y - pair.sp.y};
  pair.height = pair.same ? 180.0f : 115.0f;
  return true;
}

void standAt(KillCamView_s& view, Vec2 p, float height) {
  view.position[0] = p.x;
  view.position[1] = height;
  view.position[2] = p.y;
  view.changed = true;
}

}  // namespace

void VorskManager::directKillCam(KillCameraRig& camera, KillCamView_s& view, float frameSeconds) {
  if (!m_killCamShot) return;
  std::vector<KillCamEvent>& events = m_killCamShot->events;
  InputController_c* input = InputController_c::Instance();
  const int inputMode = input != nullptr ? input->GetMode() : InputController_c::kNoMode;
  // The index only moves forwards: one pass per event at the most.
  for (std::size_t handled = 0; handled <= events.size(); ++handled) {
    if (m_killCamEventIndex < 0 || static_cast<std::size_t>(m_killCamEventIndex) >= events.size()) return;
    const auto index = static_cast<std::size_t>(m_killCamEventIndex);
    KillCamEvent& event = events[index];
    float current[3];
    camera.currentPosition(current);
    Pair pair;
    const bool placed = pairOf(m_currentWorld, *m_killCamShot, pair);
    bool atOnce = false;
    bool stay = false;
    switch (event.code) {
      case KillCamEvent::kBehindShooter:
      case KillCamEvent::kBehindShooter + 1: {
        if (!placed) break;
        Vec2 d{kBehind * pair.v.x, kBehind * pair.v.y};
        const float length = std::hypot(d.x, d.y);
        if (length > kFarthestBehind) d = {d.x * kFarthestBehind / length, d.y * kFarthestBehind / length};
        standAt(view, {pair.s.x - d.x, pair.s.y - d.y}, pair.height);
        view.pitchDegrees = pair.pitchTowards(
            current, {pair.sp.x + kBehind * pair.v.x, pair.sp.y + kBehind * pair.v.y},
            Pair::eyeOf(pair.shooter));
        // Alone, the shooter's body shows the way.
        view.yawDegrees = pair.same ? -pair.victim->modelYaw * kRadiansToDegrees : pair.yawFromShooter();
        if (event.cut == 1) {
          camera.jumpTo(view);
          event.cut = 0;
        }
        break;
      }
      case KillLogEntry::kKill: {
        if (!placed) break;
        float nextClaim = -1.0f;
        bool claimed = false;
        for (std::size_t i = index + 1; i < events.size() && !claimed; ++i) {
          if (events[i].code == KillLogEntry::kClaimedKill) {
            nextClaim = events[i].time;
            claimed = true;
          }
        }
        float f = 1.0f;
        if (claimed && nextClaim - event.time > 0.0f) f = (nextClaim - playbackTime) / (nextClaim - event.time);
        const float back = lobsShots(pair.shooter) ? kBehind : kBehind + f;
        standAt(view, {pair.u.x - back * pair.v.x, pair.u.y - back * pair.v.y}, pair.height);
        view.pitchDegrees = pair.pitchTowards(current, pair.u, Pair::eyeOf(pair.victim));
        view.yawDegrees = pair.yawFromShooter();
        stay = claimed && nextClaim - playbackTime > 0.0f;
        break;
      }
      case KillLogEntry::kClaimedKill:
        if (!placed) break;
        camera.setRates(0.85f, lobsShots(pair.shooter) ? 1.4f : 0.85f, 0.85f);
        standAt(view, {pair.u.x - kBehind * pair.v.x, pair.u.y - kBehind * pair.v.y}, pair.height);
        view.pitchDegrees = pair.pitchTowards(current, pair.u, Pair::eyeOf(pair.victim));
        view.yawDegrees = pair.yawFromShooter();
        break;
      case 10:
        m_killCamShot->shooterId = event.cut;
        atOnce = true;
        break;
      case 11:
        m_killCamShot->victimId = event.cut;
        atOnce = true;
        break;
      case KillCamEvent::kEnd:
        pause();
        if (inputMode != InputController_c::kModeTurnReplay && input != nullptr)
          input->SetMode(input->GetPreviousMode(), kBackDelayMs);
        ++m_killCamEventIndex;
        return;
      case KillCamEvent::kSeek:
        goToTime(static_cast<float>(event.cut));
        m_resumeAfterWait = true;
        atOnce = true;
        break;
      case KillCamEvent::kCloseUp: {
        if (placed) {
          camera.setRates(3.0f, 0.85f, 0.25f);
          standAt(view, pair.u, pair.height);
          const float distance = horizontalDistance(current, pair.u);
          if (distance < kCloseUpRange) {
            camera.setRates(kBehind, 0.85f, kBehind);
            view.pitchDegrees = std::atan2(pair.height, std::max(distance, 3.0f)) * kRadiansToDegrees;
            // The camera's yaw in radians taken as degrees: the view swings
            // round to settle near -1.5.
            view.yawDegrees = camera.currentYawRadians() * kDegreesToRadians - 1.5f;
            view.distance = kCloseUpDistance;
          } else {
            view.pitchDegrees = std::atan2(pair.height, distance) * kRadiansToDegrees;
            view.yawDegrees = pair.yawFromShooter();
          }
        }
        // The close-up counts 1/60 s steps of the view's clock.
        m_killCamFrameSeconds += frameSeconds;
        while (m_killCamFrameSeconds >= kStepSeconds) {
          m_killCamFrameSeconds -= kStepSeconds;
          ++m_killCamFrameCounter;
        }
        const std::int32_t steps =
            inputMode == InputController_c::kModeTurnReplay ? kCloseUpStepsInReplay : kCloseUpSteps;
        stay = m_killCamFrameCounter < steps;
        break;
      }
      case KillCamEvent::kKillMessage:
      case 12:
      case 15:
      case 16:
      case 17:
        break;
      default:
        if (event.code > KillCamEvent::kKillMessage || !placed) break;
        // The kill log's own events: straight down on the victim.
        standAt(view, pair.u, 200.0f);
        view.pitchDegrees = 89.9f;
        view.yawDegrees = 0.0f;
        if (event.cut == 1) {
          camera.jumpTo(view);
          camera.setRates(2.0f, 2.0f, 2.0f);
          event.cut = 0;
        }
        break;
    }
    if (stay) return;
    const bool next = index + 1 < events.size() && (atOnce || events[index + 1].time <= playbackTime);
    if (!next) {
      // An event handled at once that ends the script leaves it done.
      if (atOnce) ++m_killCamEventIndex;
      return;
    }
    ++m_killCamEventIndex;
    m_killCamFrameCounter = 0;
    m_killCamFrameSeconds = 0.0f;
  }
}
