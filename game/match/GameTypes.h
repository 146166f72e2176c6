// The five game types: the names the game server and the match files use,
// the short names shown, and the rule for a random type.
#pragma once

#include <string_view>

struct MatchGameOptions;

constexpr int kGameTypeCount = 5;

// "Extermination", "Secure", "Disputed", "Hostage", "Charge"; null outside
// 0..4.
const char* gameTypeDisplayNameByIndex(int index);
// "Extermination", "Secure2", "Disputed", "HostageCamp", "Charge"; null
// outside 0..4.
const char* gameTypeServerName(int index);
// The index of the server name equal to the text without regard to letter
// case; -1 for any other text (a random type).
int gameTypeIndexFromName(std::string_view name);
// The display name of the server name equal to the text without regard to
// case; null when none is.
const char* gameTypeDisplayName(std::string_view serverName);
// The options' game type, or a new uniform draw 0..4 when it is random (or
// outside 0..4). Settings that must agree keep the draw (MatchSettings).
int resolveGameMode(const MatchGameOptions& options);
