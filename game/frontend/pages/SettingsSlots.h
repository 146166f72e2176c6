// The saved team and map slots of the skirmish settings: ten of each in the
// preferences, each a name with the squads (the squad preset and both
// teams' counts) or the level parameters. The preferences are brought up
// to date from the script variables before every read or write, and saved
// after every write. A slot outside 0..9 is refused, and logged: the
// preferences file keeps no more, so it would only look saved.
#pragma once

#include <cstdint>
#include <string>

#include "game/match/LevelGenSettings.h"
#include "game/match/NamedPresetList.h"
#include "game/match/SquadCounts.h"

namespace settings_slots {

// The slot's name, "" for an empty slot or without preferences.
std::string teamSlotName(int slot);
std::string mapSlotName(int slot);
// The slot's values, or null for an empty slot; the pointer lives until the
// next write.
const SquadPreset* teamSlot(int slot);
const LevelPreset* mapSlot(int slot);
// False, with nothing saved, for a slot outside 0..9 or without
// preferences.
bool saveTeamSlot(int slot, const std::string& name, std::int32_t squadPreset,
                  const SquadCounts& team1, const SquadCounts& team2);
bool saveMapSlot(int slot, const std::string& name, const LevelGenSettings& level);
// The level parameters of the slot (all but its name) over the settings'.
void applyMapSlot(const LevelPreset& slot, LevelGenSettings& level);

}  // namespace settings_slots
