// Rating one cell for the unit being planned: the unit is stood on the cell
// against each enemy in turn and the face-off decides whether the cell wins
// (rate above 0), loses (rate -1, with the enemy's shooting time) or is out of
// every enemy's line (rate 0); then the unit's objective corrects the rate.
#include <cmath>

#include "game/ai/Charon.h"
#include "game/campaign/TutorialManager.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

namespace {

// An enemy's time against a unit it has no wall-free line to.
constexpr float kNoLine = -1.0f;
// A grenadier's enemy without a line counts as this slow.
constexpr float kNoLineForGrenadier = 10000.0f;
// Enemies slower than this against a grenadier leave it free to throw.
constexpr float kGrenadierDanger = 5000.0f;
// The margin (ms) over which a win becomes a clear win.
constexpr float kWinMargin = 400.0f;
// The rate of a cell the objective pulls the unit away from.
constexpr float kAwayTerm = -0.1f;
// The distance scale of the bonus for a cell near the unit inside its zone.
constexpr float kZoneNearScale = 4000.0f;
// The run time (ms) the approach terms are measured against.
constexpr float kRunTime = 5000.0f;

// The default weights stand in while no AI type is set.
const AIType& weightsOf(const AIType* type) {
  static const AIType defaults;
  return type != nullptr ? *type : defaults;
}

// Stands the unit on a point facing another point, and puts it back where it
// stood, with its previous position, heading and view, when it goes.
class UnitPlacement {
 public:
  UnitPlacement(Player& unit, Vec2 at, Vec2 facing)
      : m_unit(unit),
        m_position(unit.getPosition()),
        m_previous(unit.getPreviousPosition()),
        m_heading(unit.getHeading()),
        m_viewX(unit.viewDirX),
        m_viewY(unit.viewDirY) {
    unit.setPosition(at.x, at.y);
    unit.setHeading(headingFromXY(facing.x - at.x, facing.y - at.y));
    unit.refreshViewCopies();
  }
  ~UnitPlacement() {
    m_unit.setPosition(m_previous.x, m_previous.y);
    m_unit.setPosition(m_position.x, m_position.y);
    m_unit.setHeading(m_heading);
    m_unit.viewDirX = m_viewX;
    m_unit.viewDirY = m_viewY;
  }
  UnitPlacement(const UnitPlacement&) = delete;
  UnitPlacement& operator=(const UnitPlacement&) = delete;

 private:
  Player& m_unit;
  Vec2 m_position;
  Vec2 m_previous;
  float m_heading;
  float m_viewX;
  float m_viewY;
};

bool isLosingBy(const OccupancyCell& cell, float time) {
  return cell.rate < 0.0f && cell.time <= time;
}

void makeLosing(OccupancyCell& cell, float time, Vec2 enemy) {
  cell.rate = -1.0f;
  cell.time = time;
  cell.aimX = enemy.x;
  cell.aimY = enemy.y;
}

void applyTerm(OccupancyCell& cell, float term) {
  if (cell.rate >= 0.0f) cell.flags |= OccupancyCell::kObjectiveApplied;
  cell.rate += term;
}

// The objective's correction of the rate of the cell for a unit that started
// at start; nearest is the nearest living enemy (may be null).
void applyObjective(OccupancyCell& cell, const Player& unit, const UnitObjective& objective,
                    const AIType& weights, Vec2 start, const Player* nearest, bool grenadier) {
  const Vec2 c{cell.centreX, cell.centreY};
  const float run = unit.getMoveSpeed(false, false) * kRunTime;
  const Trigger* zone = objective.zone;
  std::int32_t stance = objective.stance;
  // A zone objective without its zone is played as a kill objective.
  if ((stance == 1 || stance == 2) && zone == nullptr) stance = 3;
  if (stance == 1 || stance == 2) {
    const RectF& rect = zone->rect;
    const Vec2 z{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    const float fromUnit = distanceBetween(start, z);
    const float fromCell = distanceBetween(c, z);
    const float approach = run > 0.0f ? (fromUnit - fromCell) / run : 0.0f;
    if (stance == 2) {
      const float limit = weights.DefendDontGoFartherThan;
      if (fromUnit >= limit) {
        applyTerm(cell,
                  fromCell < fromUnit ? weights.closerToTargetGreenScore * approach : kAwayTerm);
      } else if (fromCell > limit + std::fmax(rect.width, rect.height)) {
        cell.rate = 0.0f;
      }
      return;
    }
    if (rect.containsStrictly(c.x, c.y)) {
      cell.rate =
          (1.0f - distanceBetween(c, start) / kZoneNearScale) + weights.SquareInPenetrationZone;
      return;
    }
    if (cell.rate >= 0.0f) {
      cell.aimX = z.x;
      cell.aimY = z.y;
      applyTerm(cell, fromCell < fromUnit ? weights.PenetCloserSquareScore * approach
                                          : weights.PenetSquareFartherThanCurrentPos);
    }
    return;
  }
  if (stance != 3 || cell.rate < 0.0f || nearest == nullptr || grenadier) return;
  const Vec2 n = nearest->getPosition();
  const float fromUnit = distanceBetween(start, n);
  const float fromCell = distanceBetween(c, n);
  cell.aimX = n.x;
  cell.aimY = n.y;
  applyTerm(cell, fromCell < fromUnit && run > 0.0f
                      ? weights.closerToTargetGreenScore * (fromUnit - fromCell) / run
                      : kAwayTerm);
}

}  // namespace

void Charon::rateCell(OccupancyCell& cell, WorldState& world, Player& unit,
                      const UnitObjective& objective, bool lastSlice, Vec2 start) {
  const TutorialManager_c* tutorial = getTutorialManager();
  if (tutorial != nullptr && tutorial->IsInTutorial()) return;
  cell.rate = 0.0f;
  cell.time = 10000.0f;
  cell.aimX = 0.0f;
  cell.aimY = 0.0f;
  const Player* nearest = findNearestEnemy(world, unit);
  const bool grenadier = unit.hasProjectileType1Or2();
  const Vec2 at{cell.centreX, cell.centreY};
  const std::vector<WorldObject*>& units = world.getUnits();
  for (std::size_t i = 0; i < units.size(); ++i) {
    auto* enemy = dynamic_cast<Player*>(units[i]);
    if (enemy == nullptr || enemy->isOutOfPlay() || !unit.isOnOtherTeam(enemy)) continue;
    const Vec2 e = enemy->getPosition();
    UnitPlacement placed(unit, at, e);
    bool facing = false;
    float outE = 0.0f;
    float tE = enemy->timeToKill(unit, facing, &outE);
    if (grenadier) {
      if (tE == kNoLine) tE = kNoLineForGrenadier;
      cell.flags |= OccupancyCell::kEngaged;
      if (!lastSlice) continue;
      if (tE < kGrenadierDanger) {
        if (!isLosingBy(cell, tE)) makeLosing(cell, tE, e);
      } else {
        rateThrow(cell, unit, *enemy, world, start);
      }
      continue;
    }
    if (tE == kNoLine) {
      if (cell.rate == 0.0f) cell.flags &= static_cast<std::uint8_t>(~OccupancyCell::kEngaged);
      continue;
    }
    cell.flags |= OccupancyCell::kEngaged;
    bool unitFacing = false;
    float tU = unit.timeToKill(*enemy, unitFacing, nullptr);
    const float enemyCost = enemy->estimateKillCost(
        enemy->stance != Player::kStanding, enemy->aimMode != Player::kNoAim, enemy->moving != 0);
    tE += enemyCost;
    outE += enemyCost;
    const float movingCost = unit.estimateKillCost(false, true, true);
    if (!facing) tE += movingCost;
    const float stillCost = unit.estimateKillCost(false, true, false);
    // A unit without a line to an enemy that has one to it cannot win.
    const bool unitHasLine = tU != kNoLine;
    tU += (movingCost - stillCost) * 0.5f + stillCost;
    if (!unitHasLine || tE <= tU) {
      if (!isLosingBy(cell, tE)) makeLosing(cell, tE, e);
      continue;
    }
    if (cell.rate == -1.0f) continue;
    const float r = tU < outE ? 0.8f + 0.2f * linearRamp(outE - tU, 0.0f, kWinMargin)
                              : 0.1f + 0.2f * linearRamp(tE - tU, 0.0f, kWinMargin);
    if (cell.rate == 0.0f || cell.rate < r) {
      cell.rate = r;
      cell.time = tU;
      cell.aimX = e.x;
      cell.aimY = e.y;
    }
  }
  cell.flags &= static_cast<std::uint8_t>(
      ~(OccupancyCell::kLosing | OccupancyCell::kWinning | OccupancyCell::kObjectiveApplied));
  if (cell.rate < 0.0f) cell.flags |= OccupancyCell::kLosing;
  if (cell.rate > 0.0f) cell.flags |= OccupancyCell::kWinning;
  applyObjective(cell, unit, objective, weightsOf(m_aiType), start, nearest, grenadier);
}
