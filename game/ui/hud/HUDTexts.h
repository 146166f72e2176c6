// The texts the HUD screens show: each by its tag in the localisation, with
// its English text when no table has it.
#pragma once

#include <string>

namespace hudtext {

// The localised text of the tag, else the English text.
std::string Get(const char* tag, const char* english);
// The turn labels: "Turn n", "Turn n of m", and the last turn's.
std::string TurnLabel(int turn);
std::string TurnOfLimitLabel(int turn, int limit);
std::string LastTurnLabel();
// The three texts of the multiplayer indicator, also sent to the main HUD.
std::string IndicatorText(int index);

}  // namespace hudtext
