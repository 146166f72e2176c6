/*
 * Exposes the planner's scoring weights to scripts as fields of a console class. initPersistFields
 * ties the script names to the members, and onAdd announces a new object to the scripts. A weight
 * that a script leaves unset keeps the default given in the class.
 */
#include "game/ai/AIType.h"

#include "game/ai/ConsoleRegistration.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerAIType);

IMPLEMENT_CONSOLE_CLASS(AIType, SimObject);

void AIType::initPersistFields() {
  Parent::initPersistFields();
  // The string is the name scripts write, so changing it breaks scripts that set the field even
  // when the member stays the same.
  ConsoleClass::addField<&AIType::killScore>("killScore");
  ConsoleClass::addField<&AIType::deathScore>("deathScore");
  ConsoleClass::addField<&AIType::distanceMovedBonus>("distanceMovedBonus");
  ConsoleClass::addField<&AIType::distanceMaxMove>("distanceMaxMove");
  ConsoleClass::addField<&AIType::closerToTargetGreenScore>("closerToTargetGreenScore");
  // Both flags can be set at once, since nothing here rejects that; isPenetrating then answers
  // false.
  ConsoleClass::addField<&AIType::penetrate>("penetrate");
  ConsoleClass::addField<&AIType::defend>("defend");
  ConsoleClass::addField<&AIType::SquareInPenetrationZone>("SquareInPenetrationZone");
  ConsoleClass::addField<&AIType::PenetSquareFartherThanCurrentPos>(
      "PenetSquareFartherThanCurrentPos");
  ConsoleClass::addField<&AIType::PenetCloserSquareScore>("PenetCloserSquareScore");
  ConsoleClass::addField<&AIType::PenetrateKillScoreEval>("PenetrateKillScoreEval");
  ConsoleClass::addField<&AIType::PenetrateDeathScoreEval>("PenetrateDeathScoreEval");
  ConsoleClass::addField<&AIType::PenetrateActualPenetScore>("PenetrateActualPenetScore");
  ConsoleClass::addField<&AIType::AveragePenetDistMult>("AveragePenetDistMult");
  ConsoleClass::addField<&AIType::ClosestPenetDistMult>("ClosestPenetDistMult");
  ConsoleClass::addField<&AIType::DefendKillScoreEval>("DefendKillScoreEval");
  ConsoleClass::addField<&AIType::DefendDeathScoreEval>("DefendDeathScoreEval");
  ConsoleClass::addField<&AIType::DefendActualPenetScore>("DefendActualPenetScore");
  ConsoleClass::addField<&AIType::AverageDefendDistMult>("AverageDefendDistMult");
  ConsoleClass::addField<&AIType::ClosestDefendDistMult>("ClosestDefendDistMult");
  ConsoleClass::addField<&AIType::DefendDontGoFartherThan>("DefendDontGoFartherThan");
}

bool AIType::onAdd() {
  // The script call comes before SimObject::onAdd, so it runs even if the base add then fails. A
  // null name is passed as an empty string.
  const char* name = getName();
  Con::executef("aiTypeAdd", name != nullptr ? name : "");
  return SimObject::onAdd();
}
