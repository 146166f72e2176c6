// The multiplayer game modes by name.
#pragma once

#include <string_view>

// 0 Extermination, 1 Secure2, 2 Disputed, 3 HostageCamp, 4 Charge, compared
// without regard to letter case; -1 for any other name (a random mode).
int gameTypeIndexFromName(std::string_view name);
