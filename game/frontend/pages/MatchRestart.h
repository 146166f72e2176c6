// What the pause page and the skirmish results share to play a skirmish
// again: the new-map question, a custom skirmish started from settings the
// scripts reach by name, and a skirmish started on a new map.
#pragma once

#include <cstdint>

#include "game/ui/dialogs/MessageBoxRequest.h"

class MatchSettings;

namespace new_map_answer {
// The same settings on a new map; new random settings; no new map.
inline constexpr std::uint32_t kSameSettings = 0x14055B16u;
inline constexpr std::uint32_t kNewSettings = 0xB3ED7BFBu;
inline constexpr std::uint32_t kCancel = 0xA59469CFu;
}  // namespace new_map_answer

// The question whether to play on a new map, and with which settings.
MessageBoxRequest newMapRequest();

// A yes-or-no question with the title (the restart and quit questions).
MessageBoxRequest confirmRequest(std::uint32_t title);

// Calls "PlayCustomSPMatch" with the settings' name; the scripts reach the
// settings by that name only while the call runs.
void playCustomSkirmish(MatchSettings& settings);

// Calls "startSinglePlayerSpecial" with the values of the special skirmish
// of the 1-based number and the difficulty; false (logged, nothing started)
// when the list has no such entry.
bool playSpecialSkirmish(std::int32_t number, std::int32_t difficulty);

// New level seeds for the current and the custom settings, then the
// skirmish again on the new map: a generated skirmish through
// "playRandomSPMatch" (the difficulty kept only with keepSettings), a custom
// one with new random custom settings (keepSettings, which the next restart
// then plays) or with the settings it was played with.
void startNewMapSkirmish(bool keepSettings);

// The settings a restart of a custom skirmish plays: the custom settings
// after a new map with new settings, else the current ones; null without a
// match.
MatchSettings* restartSettings();
