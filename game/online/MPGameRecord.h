// MPGameRecord: one of the player's asynchronous multiplayer games, with its
// two seats (MPGamePlayerSlot), as the game list keeps it and the game
// server lists it.
#pragma once

#include <cstdint>
#include <string>

struct MPGamePlayerSlot {
  // The 64-bit online user id as 16 lower-case hexadecimal digits, or "Open"
  // for a seat nobody has taken.
  std::string mPlayerKey;
  // The online identity as a turn file's header carries it.
  std::string mOnlineId;
  std::string mDisplayName;
  bool mGaveUp = false;
  // No text format carries it; copied and compared with the other flags.
  bool mReservedFlag = false;
  // The player has submitted the current turn.
  bool mTurnSubmitted = false;
  // Level, rank and side (1 or 2) of the seat, as the server lists them.
  std::int32_t mExtra1 = 0;
  std::int32_t mExtra2 = 0;
  std::int32_t mTeamValue = 0;
  bool mOnline = false;
  bool mQuickMatchFlag = false;
  // Starred.
  bool mExtraFlag = false;
  // Seconds.
  std::uint64_t mLastActivity = 0;

  bool IsOpen() const { return mPlayerKey == "Open"; }
};

struct MPGameRecord {
  std::int32_t mGameId = -1;
  std::string mGameType;
  // 0 for an ordinary game; n for entry n (from 1) of the special skirmishes.
  std::int32_t mArena = 0;
  std::int32_t mTurn = 0;
  // "MT_TURN" while a local turn waits for the server's acknowledgement.
  std::string mPendingTurnTag;
  bool mNoAlerts = false;
  MPGamePlayerSlot mPlayers[2];
  std::uint64_t mLastActivity = 0;
  std::int32_t mVisibility = 0;
  std::int32_t mTurnLimit = 0;

  bool HasPendingTurn() const { return mPendingTurnTag == "MT_TURN"; }
  bool HasOpenSeat() const { return mPlayers[0].IsOpen() || mPlayers[1].IsOpen(); }
  bool AnySeatGaveUp() const { return mPlayers[0].mGaveUp || mPlayers[1].mGaveUp; }
  // Every field but the pending tag and the display names.
  bool FullyEquals(const MPGameRecord& other) const;
  // As FullyEquals without the arena and, per seat, what follows the three
  // flags (the integers, online, quick-match and starred flags, activity).
  bool PartiallyEquals(const MPGameRecord& other) const;
};
