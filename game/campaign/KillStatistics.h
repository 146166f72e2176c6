// The player's kill statistics, fed by every hit or kill the world logs
// while the player's own turn plays for the first time: kills and losses by
// unit kind and game mode, and the favourite unit kind.
#pragma once

#include <cstdint>

class Player;

namespace killstats {

// Rows 0 to 7 count kills, 8 to 15 losses: the total, then kinds 1 to 7.
// Columns: every mode, campaign missions, skirmishes, online matches.
inline constexpr int kRows = 16;
inline constexpr int kColumns = 4;
std::uint32_t statisticOf(int row, int column);

// Counts one logged event of the kind between the shooter (null for none)
// and the victim; ownLoss when the victim is on the active side. Only hits
// (kinds 0, 1 and 2) count; then the favourite kind is chosen again.
void updateKillStatistics(std::int32_t kind, const Player* shooter, const Player& victim, bool ownLoss);

// 0..4 by the weights and the kill and loss counts of kinds 1 to 5; equal
// scores keep the lowest.
std::int32_t favouriteKind();

}  // namespace killstats
