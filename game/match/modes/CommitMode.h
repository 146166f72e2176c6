// CommitMode: mode 12. It asks the player to commit the turn (the question
// says when some or all units have no orders), primes the turn through the
// script "guiPrime" on confirm, and goes back to the mode before it on
// cancel or a failed prime.
#pragma once

#include <vector>

#include "game/match/modes/ActionModeBase.h"

class Trigger;

class CommitMode : public ActionModeBase {
 public:
  // The questions the commit box asks.
  static constexpr const char* kAskNoOrders = "STR_COMMIT_NO_ORDERS";
  static constexpr const char* kAskSomeOrders = "STR_COMMIT_SOME_ORDERS";
  static constexpr const char* kAskCommit = "STR_COMMIT_TURN";
  // The commit question with the tip, shown a few times in all.
  static constexpr const char* kAskTip = "STR_COMMIT_TURN_TIP";
  // Why a turn whose escorted units leave their zones is not primed.
  static constexpr const char* kZoneCheckFailed = "STR_COMMIT_ZONE_CHECK";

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
  // The units of the zone-bound class must end in an exit zone or stay in
  // the hostage zones; a failure explains itself in a box.
  bool passesZoneCheck();
  static bool unitStaysInItsZones(const Player& unit, const std::vector<const Trigger*>& inside,
                                  const std::vector<const Trigger*>& outside);

  bool tipPending = true;
  bool primedHere = false;
  bool zoneCheck = false;
  const char* m_question = "";
};
