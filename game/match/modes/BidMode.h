// BidMode: mode 13, the bidding phase before the first turn. On entry a box
// tells the player what to bid for; while the match lets the player choose
// zones a click turns the bid zone under it on or off and undo clears them.
// Confirm asks whether to commit the bid, which primes the turn through the
// script "guiPrime" and goes on to the commit mode.
#pragma once

#include <cstdint>

#include "game/match/modes/ActionModeBase.h"

class BidMode : public ActionModeBase {
 public:
  // The answers of the two boxes.
  static constexpr std::uint32_t kAutoBid = 0x5BA58D3Cu;
  static constexpr std::uint32_t kCommitYes = 0x98651C2Au;
  static constexpr std::uint32_t kCommitNo = 0x9A847EA0u;

  void enter(int previous) override;
  void exit(int next) override;
  void releaseAt(const GroundPoint& point, bool fromPointer) override;
  void hideInterface() override;
  void refreshHints() override;
  void onConfirmButton() override;
  void registerInputs() override;

  // The commit question.
  void askCommit();
  // The answers of the box shown on entry and of the commit question.
  void onStartAnswer(std::uint32_t answer);
  void onCommitAnswer(std::uint32_t answer);

 private:
  void onAction(const qvl::InputInformation_c* event);
  // Hides every unit in play of the current world.
  static void hideUnits();
  // Whether the match is a charge (its bid texts differ).
  static bool isCharge();
};
