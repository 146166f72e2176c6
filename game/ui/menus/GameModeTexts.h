// The game modes' names as the screens show them: the short name (0
// Extermination, 1 Secure, 2 Disputed, 3 Hostage, 4 Charge), the localised
// name by index or by the server's game-type name, and the side a search
// looks for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct MatchGameOptions;

// Empty outside 0..4.
std::string getGameTypeShortName(std::int32_t gameType);
// The localised name; the short name while no table has it; empty outside
// 0..4.
std::string gameModeDisplayName(std::int32_t gameType);
// The localised name of a server game-type name ("Secure2", any case);
// empty for a name not in the list.
std::string getGameTypeDisplayName(std::string_view serverName);
// The dark side or the light side.
std::string sideFilterText(const MatchGameOptions& settings);
