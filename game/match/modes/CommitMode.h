// CommitMode: mode 12. It asks the player to commit the turn (the question
// says when some or all units have no orders), primes the turn through the
// script "guiPrime" on confirm, and goes back to the mode before it on
// cancel or a failed prime.
#pragma once

#include "game/match/modes/ActionModeBase.h"

class CommitMode : public ActionModeBase {
 public:
  // The questions the commit box asks.
  static constexpr const char* kAskNoOrders = "STR_COMMIT_NO_ORDERS";
  static constexpr const char* kAskSomeOrders = "STR_COMMIT_SOME_ORDERS";
  static constexpr const char* kAskCommit = "STR_COMMIT_TURN";

  void enter(int previous) override;
  void exit(int next) override;
  void releaseAt(const GroundPoint& point, bool fromPointer) override;
  void hideInterface() override;
  void refreshHints() override;
  void registerInputs() override { registerUnitCycleInputs(); }

  // The box's answer: true when the player confirmed.
  void onCommitAnswer(bool confirmed);
  // The question the last enter asked ("" when none was asked).
  const char* getQuestion() const { return m_question; }
  bool wasPrimedHere() const { return primedHere; }

 private:
  // Calls "guiPrime"; a refusal explains itself in a box.
  bool prime();

  bool primedHere = false;
  bool zoneCheck = false;
  const char* m_question = "";
};
