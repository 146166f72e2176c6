// LevelGenSettings: the parameters of a generated level, each with its table
// of choices for the settings screens and the random draws.
#pragma once

#include <cstdint>

class LevelGenSettings {
 public:
  static constexpr int kOptionTables = 9;

  LevelGenSettings();

  // Copies the ten values (the option tables are fixed).
  void copyFrom(const LevelGenSettings& other);
  // Draws every value from its table (the size only for modes other than 1,
  // 3 and 4), then a new seed.
  void randomise(int mode);
  void newRandomSeed();

  std::int32_t levelWidth = 900;
  std::int32_t levelHeight = 900;
  std::int32_t roomSizePercentage = 50;
  std::int32_t deteriorationPercentage = 50;
  std::uint8_t symmetrical = 0;
  std::int32_t numberOfRoomsPercentage = 50;
  std::int32_t numberOfDoorsPercentage = 50;
  std::int32_t numberOfWindowsPercentage = 50;
  std::int32_t coverPercentage = 50;
  std::int32_t randomSeed = 0;

  // The table of choices of option i (rows in field order, without the seed).
  struct OptionTable {
    const std::int32_t* values;
    int count;
  };
  static OptionTable optionTable(int i);
  // Picks choice `index` of table i into its field (the index is clamped).
  void setOption(int i, int index);
};
