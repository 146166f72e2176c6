// The turn-flow modes that show an overlay and hand over when it closes:
// TurnFlowMode (their base) and modes 14 (waiting for the opponent, or the
// turn's outcome), 15 and 19 (the turn-start screen), 16 (the match's
// outcome), 17 and 18 (the replay) and 20 (the intro).
#pragma once

#include <cstdint>

#include "game/match/modes/ActionModeBase.h"

class TurnFlowMode : public ActionModeBase {
 public:
  void enter(int previous) override;
  void exit(int next) override;
  void update() override {}
  void hideInterface() override {}
  void refreshHints() override {}
  // The overlay's answer, as the HUD reports it when its fade-out ends.
  void OnOverlayAnswer(bool answer) override { onOverlayClosed(answer); }
  // With the choice the active team's units take the default command; then
  // the next mode is entered.
  virtual void onOverlayClosed(bool choice);
  std::int32_t getNextMode() const { return nextMode; }

 protected:
  // The script "IsWaitingForOpponentTurn" answers true.
  static bool waitingForOpponent();
  std::int32_t nextMode = kNoMode;
};

// Mode 14: waiting for the opponent's turn ("STR_WAITING", then commit), or
// the outcome of the turn just resolved ("STR_OUTCOME", then the replay).
class WaitingMode : public TurnFlowMode {
 public:
  void enter(int previous) override;
  void exit(int next) override;
};

// Modes 15 and 19: the turn-start screen with the players and the roster;
// its close leads to planning (or bidding, waiting, the review).
class TurnStartMode : public TurnFlowMode {
 public:
  explicit TurnStartMode(bool afterBid) : m_afterBid(afterBid) {}
  void enter(int previous) override;
  void exit(int next) override;
  void onOverlayClosed(bool choice) override;
  bool getApplyDefaultCommand() const { return applyDefaultCommand; }

 private:
  // The tip's box was answered: the stored choice goes on.
  void onTipAnswered(bool unused);
  bool m_afterBid;
  bool applyDefaultCommand = false;
};

// Mode 16: the match's outcome, for five seconds, then the review.
class OutcomeMode : public TurnFlowMode {
 public:
  void enter(int previous) override;
  void exit(int next) override;
};

// Modes 17 (replay) and 18 (replay theatre): "STR_REPLAY" for two seconds,
// then the review.
class ReplayMode : public TurnFlowMode {
 public:
  explicit ReplayMode(bool theatre) : m_theatre(theatre) {}
  void enter(int previous) override;
  void exit(int next) override;

 private:
  bool m_theatre;
};

// Mode 20: the intro camera's flight; when it is done, the next mode by the
// match's kind.
class IntroMode : public ActionModeBase {
 public:
  void enter(int previous) override;
  void update() override;
  void releaseAt(const GroundPoint& point, bool fromPointer) override;
  void hideInterface() override {}
  void refreshHints() override {}
  void registerInputs() override;

 private:
  void onSkipAction(const qvl::InputInformation_c* event);
};
