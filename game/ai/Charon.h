// Charon: the computer opponent's turn planner. The match manager owns one.
// A run plans team 2's units for one turn: calcAITurn starts it, and each
// calcAIStep performs one step (Charon::solve), so that a script keeps its
// frame loop going while the planner works. The planner proposes candidate
// plans per unit, improves them by alternate best responses of the two
// sides, judges each pairing by simulating the turn in a world copy, and
// writes the chosen plans into a turn file.
//
// The work is spread over files by stage: the step machine (CharonSolve,
// with its set-up in CharonSetUp and its final phase in CharonFinalPhase),
// the evaluation of a combination (CharonEvaluation, scored by TurnScore, in
// a PlannerWorldScope), the candidates of one
// unit and the rating of cells (CharonCandidates, CharonRating), the routes
// and their orders (RatingScenarioRoutes, CharonAiming) and the throws of
// indirect-fire units (CharonThrows).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/ai/AIObjective.h"
#include "game/ai/AIType.h"
#include "game/ai/LocalGrid.h"
#include "game/ai/UnitCandidates.h"
#include "game/encounter/PlaneTypes.h"
#include "platform/script/SimObject.h"
#include "platform/script/StringTable.h"

class AIOccupancyGrid;
class Plan;
class Player;
class RatingScenario;
class VorskManager;
class WorldState;
struct OccupancyCell;

namespace qvl {
class ConfigVar_c;
}

class Charon {
 public:
  static constexpr int kCells = LocalGrid::kSize * LocalGrid::kSize;

  Charon();
  ~Charon();
  Charon(const Charon&) = delete;
  Charon& operator=(const Charon&) = delete;

  bool isDone() const { return m_done; }
  void setDone(bool done) { m_done = done; }
  void clearSessionCounter() { m_sessionCounter = 0; }

  AIType* getAIType() const { return m_aiType; }
  void setAIType(AIType* type) { m_aiType = type; }
  AIOccupancyGrid* getGrid() const { return m_grid.get(); }
  // Replaces the occupancy grid with a new one built over the game zone.
  void rebuildGrid();

  // --- The run (CharonSolve.cpp) --------------------------------------------
  // Starts a run that loads loadName (may be null) and writes saveName (may
  // be null), performs its first step and returns the run's step total (0
  // when the first step ended the run).
  std::int32_t calcAITurn(const char* loadName, const char* saveName);
  // One more step when the run is not done; returns the done flag.
  bool calcAIStep();
  // One step of the run.
  void solve();
  // The nearest living unit of another team (squared distance), or null.
  static Player* findNearestEnemy(WorldState& world, const Player& unit);
  std::int32_t getLevel() const { return m_level; }
  std::int32_t getTotalSteps() const { return m_totalSteps; }

  // --- Judging one pairing by simulation (CharonEvaluation.cpp) -------------
  // Plays the turn with team 1 on its candidates i and team 2 on k in a copy
  // of world; returns the score for team 2, adds to the running score of each
  // team-2 record, and writes the movement bonus when bonus is given.
  float evaluateCombination(WorldState& world, const CandidateList& team1, CandidateList& team2,
                            std::int32_t i, std::int32_t k, const AIObjective& objective,
                            std::int32_t spare, float* bonus);

  // --- One unit's candidates (CharonCandidates.cpp) -------------------------
  // Plans the unit at the sub-step position of units and appends its record
  // to output. May end the run (a missing AI trigger).
  void planUnit(const std::vector<Player*>& units, const CandidateList& opponents,
                WorldState& world, std::int32_t wanted, std::int32_t budget,
                std::int32_t scenarioLimit, bool coverSearch, CandidateList& output);
  // Candidate plans for the unit, best destination first; the caller owns
  // them.
  std::vector<Plan*> generateCandidates(std::int32_t unitId, WorldState& world,
                                        const CandidateList& opponents, std::int32_t wanted,
                                        std::int32_t budget, std::int32_t scenarioLimit,
                                        bool coverSearch, const UnitObjective& objective);

  // --- Rating cells (CharonRating.cpp) --------------------------------------
  void rateScenario(RatingScenario& scenario, std::int32_t sliceCount, float sliceLength,
                    const UnitObjective& objective);
  void rateSlice(LocalGrid& slice, WorldState& world, Player& unit, std::int32_t halfWidth,
                 const UnitObjective& objective, bool lastSlice, Vec2 start);
  void rateCell(OccupancyCell& cell, WorldState& world, Player& unit,
                const UnitObjective& objective, bool lastSlice, Vec2 start);

  // --- Aiming on the move (CharonAiming.cpp) --------------------------------
  // The point to aim at from origin toward target, turned so that an edge of
  // the unit's view passes the corner of the wall it looks at.
  Vec2 getGoodMoveAimTarget(const Player& unit, WorldState& world, Vec2 origin, Vec2 target);
  // The heading change (degrees) that puts the view edge along edgeHeading
  // through the corner of the first wall it hits; 0 without a wall. point,
  // when given, receives the corner point.
  float wallCornerAdjust(WorldState& world, Vec2 origin, float edgeHeading, std::int32_t side,
                         Vec2* point);

  // --- Indirect fire (CharonThrows.cpp) -------------------------------------
  // The throw rating of the cell for unit placed there against enemy: replaces
  // the cell's rate, time and aim when the cell's rate is 0 or below it.
  void rateThrow(OccupancyCell& cell, Player& unit, Player& enemy, WorldState& world, Vec2 start);
  // A grenade throw from thrower that lands near target; false when none.
  bool findGrenadeThrow(Player& thrower, Player& target, WorldState& world, Vec2& throwVector,
                        float& missDistance);
  // Chooses the throw length along direction by grenade flights simulated in
  // world.
  void refineThrowDistance(Vec2& throwVector, Player& thrower, WorldState& world, Vec2 direction,
                           Vec2 target, float& missDistance);

  // The ratings of the unit planned last, per local cell of its first slice
  // (read by the route building of the same unit).
  std::array<float, kCells> ratingSum{};
  std::array<float, kCells> ratingMax{};
  std::array<Vec2, kCells> ratingAim{};
  std::array<std::int32_t, kCells> ratingBalance{};
  float sliceLength = 512.0f;
  std::int32_t sliceCount = 10;

 private:
  void endRun();

  // Cleared when the script deletes the object, so no run reads a freed type.
  SimObjectPtr<AIType> m_aiType;
  std::unique_ptr<AIOccupancyGrid> m_grid;
  // "Enable AI culling" in "Game"; nothing reads it yet.
  qvl::ConfigVar_c* m_cullingVar = nullptr;
  bool m_done = true;
  std::int32_t m_step = 0;
  std::int32_t m_subStep = 0;
  std::int32_t m_progress = 0;
  std::int32_t m_totalSteps = 0;
  std::int32_t m_lastSearchStep = 0;
  std::uint32_t m_lastStepTime = 0;
  StringTableEntry m_inputName = nullptr;
  StringTableEntry m_outputName = nullptr;
  std::int32_t m_level = 1;
  std::int32_t m_sessionCounter = 0;
  bool m_savedTurnVising = false;

  // The run's private world and its living units of each team (not owned).
  std::unique_ptr<WorldState> m_world;
  std::vector<Player*> m_team1;
  std::vector<Player*> m_team2;
  std::vector<std::int32_t> m_team2Ids;
  CandidateList m_team2Initial;
  CandidateList m_team1Initial;
  CandidateList m_team1Responses;
  CandidateList m_team2Responses;
  CandidateList m_team1Final;
  CandidateList m_team2Chosen;
  CandidateList m_finalPerUnit;
  // Combination ids and their totals, best first.
  std::vector<std::int32_t> m_ranking;
  std::vector<float> m_rankingTotals;
  std::array<AIObjective, 3> m_objectives{};
  const AIObjective* m_activeObjective = nullptr;
  std::int32_t m_team2ChosenMax = 0;
  std::int32_t m_team1FinalMax = 0;

  // --- The step machine's parts (CharonSolve.cpp, CharonSetUp.cpp,
  // CharonFinalPhase.cpp) ----------------------------------------------------
  bool hasUsableGrid() const;
  // Step 0: the turn loaded and its boundary made, the world copy, the team
  // lists, the initial candidates, the objective and the level.
  void setUpRun(VorskManager& match);
  void addInitialCandidates(const std::vector<Player*>& units, bool closeIn,
                            CandidateList& output);
  void chooseObjective(VorskManager& match);
  void chooseLevel(VorskManager& match);
  // The search steps of the level's schedule.
  void searchStep();
  // Plans the unit at the sub-step; true when it was the last of the list.
  bool planNextUnit(const std::vector<Player*>& units, const CandidateList& opponents,
                    std::int32_t wanted, std::int32_t budget, bool coverSearch,
                    CandidateList& output);
  // Steps F to F + 4.
  void finalPhaseStep(VorskManager& match);
  void createFinalLists();
  void rankTeam2Candidate(std::int32_t k);
  void rankFinalCombinations();
  void writeResult(VorskManager& match);
  // The sum over team 1's final candidates of the evaluations against team
  // 2's candidate k of the lists, each plus the movement bonus of the first.
  float evaluateAgainstTeam1(CandidateList& team2, std::int32_t k);
  void insertIntoRanking(std::int32_t id, float total);
  // Step counter on, sub-step 0, the time recorded.
  void startNextStep();
  void releaseRunLists();

  // Set while this run holds disableTurnVising (m_savedTurnVising is then
  // the value to put back).
  bool m_holdsTurnVising = false;
  // The game generator as the run's load and seek left it, put back when
  // the run ends.
  std::int32_t m_savedSeed = 0;
  bool m_seedSaved = false;
  // The lists the best combination id picks from (not owned).
  const CandidateList* m_resultLists = nullptr;
};
