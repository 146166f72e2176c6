// The game's sound effects: the 78 effects in registration order, with their
// folder, bus, spatialisation and looping, and the settings table of volume,
// voice limit and fade per effect id; and the names of the music tracks.
#pragma once

#include <cstdint>

struct EffectEntry_s {
  const char* name;
  bool worldFolder;  // "WorldEffects" rather than "Effects"
  bool worldBus;
  bool positional;
  bool looping;
};

struct EffectSettings_s {
  std::uint32_t id;  // FNV-1 of the short name; 0 ends the table
  float volume;
  int voiceLimit;
  bool fades;
};

inline constexpr int kEffectCount = 78;
extern const EffectEntry_s kEffects[kEffectCount];
// The first row with the id, or the defaults (1.0, unlimited, no fade).
EffectSettings_s findEffectSettings(std::uint32_t id);

// The music tracks: the in-game playlist in playing order, then the three
// tracks played by name.
inline constexpr int kPlaylistLength = 14;
inline constexpr int kMusicTrackCount = 17;
inline constexpr const char* kMusicTracks[kMusicTrackCount] = {
    "AllTheLost", "MyBeautifulEscape", "PartingShots", "TheForgivenGeometry", "A Functioning God",
    "The Plan",   "Concentrate",       "Schism",       "Switch",              "Triumph V2",
    "Nightpath",  "The Fix",           "Complexity",   "Focus",               "Menu",
    "Deeper",     "Welcome to Vudezo Zidar"};

inline constexpr const char* kEffectsFolder = "vorsk/data/sound/Final/Effects/";
inline constexpr const char* kWorldEffectsFolder = "vorsk/data/sound/Final/WorldEffects/";
inline constexpr const char* kMusicFolder = "vorsk/data/sound/Final/Music/";
