// AIType: one set of the computer opponent's scoring weights. Scripts make
// them with "new AIType(Name) { ... };" and pick the one the planner uses with
// setAIType. Adding one tells the scripts through "aiTypeAdd" with its name.
#pragma once

#include "platform/script/SimObject.h"

class AIType : public SimObject {
  DECLARE_CONSOLE_CLASS(AIType, SimObject)

 public:
  static void initPersistFields();

  // Calls "aiTypeAdd" with the object's name, then adds the object.
  bool onAdd() override;

  // Defending wins over penetrating when a script sets both.
  bool isDefending() const { return defend; }
  bool isPenetrating() const { return penetrate && !defend; }

  float killScore = 1.0f;
  float deathScore = -1.2f;
  float distanceMovedBonus = 0.0f;
  float distanceMaxMove = 200.0f;
  float closerToTargetGreenScore = 1.0f;
  bool penetrate = false;
  bool defend = false;
  float SquareInPenetrationZone = 6.0f;
  float PenetSquareFartherThanCurrentPos = -0.9f;
  float PenetCloserSquareScore = 2.5f;
  float PenetrateKillScoreEval = 1.0f;
  float PenetrateDeathScoreEval = -1.2f;
  float PenetrateActualPenetScore = 10.0f;
  float AveragePenetDistMult = 0.01f;
  float ClosestPenetDistMult = 0.02f;
  float DefendKillScoreEval = 1.0f;
  float DefendDeathScoreEval = -1.2f;
  float DefendActualPenetScore = -10.0f;
  float AverageDefendDistMult = -0.01f;
  float ClosestDefendDistMult = -0.02f;
  float DefendDontGoFartherThan = 100.0f;
};
