/*
 * Decides whether two copies of a game differ, in two grades: the full comparison runs the partial
 * one first and then adds more fields. Seats are compared by index, so the same players in swapped
 * seats count as different.
 */
#include "game/online/MPGameRecord.h"

namespace {

bool seatsPartiallyEqual(const MPGamePlayerSlot& a, const MPGamePlayerSlot& b) {
  return a.mPlayerKey == b.mPlayerKey && a.mOnlineId == b.mOnlineId && a.mGaveUp == b.mGaveUp &&
         a.mReservedFlag == b.mReservedFlag && a.mTurnSubmitted == b.mTurnSubmitted;
}

bool seatsFullyEqual(const MPGamePlayerSlot& a, const MPGamePlayerSlot& b) {
  return seatsPartiallyEqual(a, b) && a.mExtra1 == b.mExtra1 && a.mExtra2 == b.mExtra2 &&
         a.mTeamValue == b.mTeamValue && a.mOnline == b.mOnline &&
         a.mQuickMatchFlag == b.mQuickMatchFlag && a.mExtraFlag == b.mExtraFlag &&
         a.mLastActivity == b.mLastActivity;
}

}  // namespace

bool MPGameRecord::PartiallyEquals(const MPGameRecord& other) const {
  return mGameId == other.mGameId && mGameType == other.mGameType && mTurn == other.mTurn &&
         mNoAlerts == other.mNoAlerts && mLastActivity == other.mLastActivity &&
         mVisibility == other.mVisibility && mTurnLimit == other.mTurnLimit &&
         seatsPartiallyEqual(mPlayers[0], other.mPlayers[0]) &&
         seatsPartiallyEqual(mPlayers[1], other.mPlayers[1]);
}

// Builds on PartiallyEquals, so a field added there counts here too. Arena 0 against arena 2, all
// else the same, is partially but not fully equal.
bool MPGameRecord::FullyEquals(const MPGameRecord& other) const {
  return PartiallyEquals(other) && mArena == other.mArena &&
         seatsFullyEqual(mPlayers[0], other.mPlayers[0]) &&
         seatsFullyEqual(mPlayers[1], other.mPlayers[1]);
}
