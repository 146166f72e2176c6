// MatchPresets: the named squad and level presets the settings screens
// offer, kept in the saved preferences. Each list is stored as ten slots,
// little-endian: a present flag, then for a present slot its name and
// values. A slot beyond the list or with an empty name is stored absent, and
// reads back as a nameless preset in its place, so every preset keeps its
// index; presets beyond the tenth are not stored. A squad read back never
// holds more than ten units: each count is lowered to what the ones before
// it leave.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qvl {
class BinaryReader_c;
class BinaryWriter_c;
}  // namespace qvl

struct SquadPreset {
  std::string name;
  std::uint32_t value = 0;
  // Each side's counts in squad order: machine gun, shotgun, sniper, rocket, grenade.
  std::array<std::uint8_t, 5> side1 = {};
  std::array<std::uint8_t, 5> side2 = {};

  bool operator==(const SquadPreset&) const = default;
};

struct LevelPreset {
  std::string name;
  std::uint32_t levelWidth = 900;
  std::uint32_t levelHeight = 900;
  std::uint32_t roomSizePercentage = 50;
  std::uint32_t deteriorationPercentage = 50;
  bool symmetrical = false;
  std::uint32_t numberOfRoomsPercentage = 50;
  std::uint32_t numberOfDoorsPercentage = 50;
  std::uint32_t numberOfWindowsPercentage = 50;
  std::uint32_t coverPercentage = 50;
  std::uint32_t randomSeed = 0;

  bool operator==(const LevelPreset&) const = default;
};

class MatchPresets {
 public:
  static constexpr int kSlots = 10;

  // Always ten slots; false when the writer failed.
  bool writeSquads(qvl::BinaryWriter_c& writer) const;
  bool writeLevels(qvl::BinaryWriter_c& writer) const;
  // Ten slots; they replace the list, which ends at the last present slot.
  // A short or damaged list fails and leaves the list as it was.
  bool readSquads(qvl::BinaryReader_c& reader);
  bool readLevels(qvl::BinaryReader_c& reader);

  // The name of preset i, or the empty text outside the list.
  const char* savedSquadName(int i) const;
  const char* savedLevelName(int i) const;

  std::vector<SquadPreset> squads;
  std::vector<LevelPreset> levels;

  bool operator==(const MatchPresets&) const = default;
};
