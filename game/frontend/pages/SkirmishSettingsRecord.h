// The custom skirmish's settings as the preferences keep them: read when the
// create page opens without settings, written when a settings page accepts.
#pragma once

#include "game/campaign/PrefsRecord.h"
#include "game/match/MatchSettings.h"

void settingsToSaved(const MatchSettings& settings, SavedMatchSettings& saved);
void settingsFromSaved(const SavedMatchSettings& saved, MatchSettings& settings);
// Into the preferences' custom-skirmish record, and the file written.
void saveCustomSkirmishSettings(const MatchSettings& settings);
// From the preferences' custom-skirmish record; the defaults without
// preferences.
void loadCustomSkirmishSettings(MatchSettings& settings);
