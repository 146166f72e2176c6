// ProfileRecord: the player's own record as the game server's statistics
// message gives it, six whole numbers and two reals separated by tabs
// (level, wins, losses, draws, rank and games played, the rating and its
// last change). A default record is flagged unavailable; a parsed one is
// not. Fields the text lacks stay 0, and reading stops at the first field
// that is not a number, a whole number beyond 32 bits or a real that is
// not finite or would not fit a 32-bit number.
#pragma once

#include <cstdint>
#include <string_view>

struct ProfileRecord {
  std::int32_t values[6] = {};
  float rating = 0.0f;
  float ratingChange = 0.0f;
  std::int32_t unavailable = 1;

  ProfileRecord() = default;
  explicit ProfileRecord(std::string_view text);
};
