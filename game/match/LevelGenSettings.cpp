/*
 * Sets level generation options by choosing from fixed value tables, so callers pass a position in
 * a table and not a raw value. The option number selects both the table and the field, which means
 * the switches in optionTable and setOption must stay in step. Random settings take the same path,
 * one drawn index per option, and end with a new seed.
 */
#include "game/match/LevelGenSettings.h"

#include <algorithm>

#include "platform/script/RandomGenerator.h"

namespace {

const std::int32_t kSizes[] = {800, 850, 900, 950, 1000, 1100, 1200, 1300, 1400, 1500, 1600};
const std::int32_t kRoomSizes[] = {10, 50, 100};
const std::int32_t kDeterioration[] = {0, 50, 95};
const std::int32_t kSymmetrical[] = {0, 1};
const std::int32_t kRooms[] = {5, 50, 100};
const std::int32_t kDoors[] = {10, 50, 100};
const std::int32_t kWindows[] = {0, 50, 100};
const std::int32_t kCover[] = {0, 50, 100};

// N is deduced from the array, so the count follows when values are added to a table.
template <std::size_t N>
LevelGenSettings::OptionTable table(const std::int32_t (&values)[N]) {
  return {values, static_cast<int>(N)};
}

}  // namespace

LevelGenSettings::LevelGenSettings() {
  newRandomSeed();
}

// The seed is copied too, replacing the one the constructor drew.
void LevelGenSettings::copyFrom(const LevelGenSettings& other) {
  levelWidth = other.levelWidth;
  levelHeight = other.levelHeight;
  roomSizePercentage = other.roomSizePercentage;
  deteriorationPercentage = other.deteriorationPercentage;
  symmetrical = other.symmetrical;
  numberOfRoomsPercentage = other.numberOfRoomsPercentage;
  numberOfDoorsPercentage = other.numberOfDoorsPercentage;
  numberOfWindowsPercentage = other.numberOfWindowsPercentage;
  coverPercentage = other.coverPercentage;
  randomSeed = other.randomSeed;
}

// Width and height share a table; a number outside 0 to 7 gets the cover table.
LevelGenSettings::OptionTable LevelGenSettings::optionTable(int i) {
  switch (i) {
    case 0:
    case 1:
      return table(kSizes);
    case 2:
      return table(kRoomSizes);
    case 3:
      return table(kDeterioration);
    case 4:
      return table(kSymmetrical);
    case 5:
      return table(kRooms);
    case 6:
      return table(kDoors);
    case 7:
      return table(kWindows);
    default:
      return table(kCover);
  }
}

void LevelGenSettings::setOption(int i, int index) {
  const OptionTable t = optionTable(i);
  // Out-of-range indices settle on the nearest end: for width, 20 becomes 10 and gives 1600, while
  // -3 becomes 0 and gives 800.
  const std::int32_t v = t.values[std::clamp(index, 0, t.count - 1)];
  switch (i) {
    case 0:
      levelWidth = v;
      break;
    case 1:
      levelHeight = v;
      break;
    case 2:
      roomSizePercentage = v;
      break;
    case 3:
      deteriorationPercentage = v;
      break;
    case 4:
      symmetrical = static_cast<std::uint8_t>(v);
      break;
    case 5:
      numberOfRoomsPercentage = v;
      break;
    case 6:
      numberOfDoorsPercentage = v;
      break;
    case 7:
      numberOfWindowsPercentage = v;
      break;
    default:
      coverPercentage = v;
      break;
  }
}

void LevelGenSettings::randomise(int mode) {
  ParkMillerRandom& random = Platform::random();
  // Modes 1, 3 and 4 start at option 2, which leaves the width and height as they were.
  const int first = (mode == 1 || mode == 3 || mode == 4) ? 2 : 0;
  for (int i = first; i < kOptionTables; ++i)
    setOption(i, random.nextInRange(0, optionTable(i).count - 1));
  newRandomSeed();
}

void LevelGenSettings::newRandomSeed() {
  randomSeed = Platform::random().nextInRange(0, 2147483647);
}
