// RouteRequest: the route search for one candidate destination and the plan
// built along the route found. The search is an A* over the 40 x 40 cells of
// a rating scenario that knows the time: each node knows when the unit gets
// there, reads the cells' flags from the slice of that moment, and counts how
// long the unit has been crossing cells where an enemy would win, so that a
// branch stops once the unit would stay in the open for nearly as long as the
// enemy needs to shoot it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/ai/LocalGrid.h"
#include "game/encounter/PlaneTypes.h"

class Plan;
class Player;
class RatingScenario;
struct OccupancyCell;

struct RouteNode {
  int column = 0;
  int row = 0;
  RouteNode* parent = nullptr;
  std::int32_t spare = 0;
  // Route length so far and the estimate to the goal (world units).
  float g = 0.0f;
  float h = 0.0f;
  // Milliseconds spent in a row on dangerous cells, and the enemy's shooting
  // time (ms) at the last losing cell crossed.
  float exposure = 0.0f;
  float deadline = 0.0f;
};

class RouteRequest {
 public:
  static constexpr float kOrthogonalStep = 20.0f;
  static constexpr float kDiagonalStep = 28.28f;

  // start and goal are local cells of the scenario's first slice.
  RouteRequest(RatingScenario& scenario, Player& unit, CellRef start, CellRef goal,
               float destinationTime, float timeLimit);
  RouteRequest(const RouteRequest&) = delete;
  RouteRequest& operator=(const RouteRequest&) = delete;
  ~RouteRequest();

  // Checks the departure, searches the route and fills the plan with its
  // waypoints and orders; false when the destination is refused or no route
  // reaches it in time.
  bool buildPlan();
  // One search step; false when the search fails. goal is set once the goal
  // node is taken from the open list.
  bool expand(RouteNode*& goal);
  // Hands the plan to the caller (null after a failed build).
  Plan* takePlan();

  float getPathLength() const { return m_pathLength; }
  float getDepartureDelay() const { return m_delay; }
  float getMaxLength() const { return m_maxLength; }

 private:
  // False when the start cell turns losing for too long while the unit waits.
  bool checkDeparture();
  void startSearch();
  // The slice of a moment (ms): 0 before the first, the last after it.
  std::size_t sliceAt(float time) const;
  // The cell of a slice at a local cell of the first slice; null outside it.
  const OccupancyCell* cellIn(std::size_t slice, int column, int row) const;
  bool isFreeCell(int column, int row) const;
  bool isLosing(std::size_t slice, int column, int row) const;
  // Opens or updates the neighbour (column, row) reached from node.
  void relax(RouteNode& node, int column, int row, float step, std::size_t slice);
  void insertOpen(RouteNode* node);
  void addWaypoints(const std::vector<CellRef>& route);
  void addOrders(const std::vector<CellRef>& route);

  RatingScenario& m_scenario;
  Player& m_unit;
  std::unique_ptr<Plan> m_plan;
  CellRef m_start;
  CellRef m_goal;
  float m_speed = 0.0f;
  float m_pathLength = -1.0f;
  float m_timeLimit = 0.0f;
  float m_destinationTime = 0.0f;
  float m_maxLength = 0.0f;
  float m_delay = 0.0f;
  float m_sliceLength = 512.0f;
  std::size_t m_sliceCount = 0;
  std::vector<RouteNode*> m_open;
  std::vector<RouteNode*> m_closed;
  // One node per cell at most; the state says which list holds it.
  enum class NodeState : std::uint8_t { kNone, kOpen, kClosed };
  std::array<RouteNode, LocalGrid::kSize * LocalGrid::kSize> m_nodes{};
  std::array<NodeState, LocalGrid::kSize * LocalGrid::kSize> m_states{};
};
