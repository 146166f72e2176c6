/*
 * Packs a match's settings into a byte record and reads them back, draws them at random or sets a
 * mode's defaults, and gives scripts their getters. pack and unpack walk the same fields in the
 * same order through RecordWriter and RecordReader; the record carries no field names, so a change
 * to one needs the same change in the other. unpack fills a scratch object and passes it to
 * copyFields only once the whole read has succeeded. randomFlags marks the choices still open:
 * flushChangeFlags draws them, and setGameModeDefaults clears the bits of values that a mode
 * fixes.
 */
#include "game/match/MatchSettings.h"

#include <cstring>

#include "game/match/ConsoleRegistration.h"
#include "game/match/GameTypes.h"
#include "platform/script/Console.h"
#include "platform/script/RandomGenerator.h"

CONSOLE_FILE(Con::registerMatchSettings);

IMPLEMENT_CONSOLE_CLASS(MatchSettings, SimObject);

namespace {

// Little-endian packing of the record's values.
class RecordWriter {
 public:
  explicit RecordWriter(std::vector<std::uint8_t>& out) : m_out(out) {}
  void u8(std::uint8_t v) { m_out.push_back(v); }
  void i32(std::int32_t v) {
    // Shifting the unsigned form gives the same bytes for negative values on every machine: 258
    // becomes 02 01 00 00 and -1 becomes FF FF FF FF.
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) m_out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
  }
  void text(const std::string& s) {
    // The byte length goes first and no terminator follows, so "ab" takes six bytes: 02 00 00 00,
    // then the two letters.
    i32(static_cast<std::int32_t>(s.size()));
    m_out.insert(m_out.end(), s.begin(), s.end());
  }

 private:
  // The caller's vector, appended to in place; it must outlive the writer.
  std::vector<std::uint8_t>& m_out;
};

// Bounds-checked counterpart of RecordWriter. A failed read yields 0 or an empty text and makes
// all later reads fail too, so a caller can read every field and test ok() once at the end.
class RecordReader {
 public:
  RecordReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  bool ok() const { return m_ok; }
  std::uint8_t u8() {
    if (!take(1)) return 0;
    return m_data[m_at - 1];
  }
  std::int32_t i32() {
    if (!take(4)) return 0;
    std::uint32_t u = 0;
    // take has already moved m_at past the four bytes, so they start at m_at - 4, lowest byte
    // first.
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(m_data[m_at - 4 + i]) << (8 * i);
    return static_cast<std::int32_t>(u);
  }
  std::string text() {
    const std::int32_t length = i32();
    // The sign is tested before the cast, since a negative length would turn into a huge size.
    if (length < 0 || !take(static_cast<std::size_t>(length))) {
      m_ok = false;
      return {};
    }
    return std::string(reinterpret_cast<const char*>(m_data + m_at - length),
                       static_cast<std::size_t>(length));
  }

 private:
  bool take(std::size_t n) {
    // Subtracting keeps the test free of overflow, which m_at + n could suffer for a large n. m_at
    // never passes m_size, so the difference cannot wrap.
    if (!m_ok || m_size - m_at < n) {
      m_ok = false;
      return false;
    }
    m_at += n;
    return true;
  }
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_at = 0;
  bool m_ok = true;
};

}  // namespace

MatchSettings::MatchSettings() = default;

void MatchSettings::copyFields(const MatchSettings& other) {
  // Copying onto itself would give memcpy overlapping ranges, which it does not allow.
  if (&other == this) return;
  // Values are assigned one by one, so the SimObject part of this object stays as it was.
  options = other.options;
  levelGen.copyFrom(other.levelGen);
  squad1 = other.squad1;
  squad2 = other.squad2;
  randomFlags = other.randomFlags;
  selection1 = other.selection1;
  selection2 = other.selection2;
  selection3 = other.selection3;
  extra = other.extra;
  std::memcpy(trailingBytes, other.trailingBytes, sizeof trailingBytes);
}

std::vector<std::uint8_t> MatchSettings::pack() const {
  std::vector<std::uint8_t> out;
  RecordWriter w(out);
  // The mode is written as it stands, without getGameMode, so packing never settles a mode that is
  // still random.
  w.i32(options.gameMode);
  w.i32(options.cycles);
  w.u8(options.friendsOnly);
  w.u8(options.darkMode);
  w.u8(options.nearMode);
  w.text(options.opponentName);
  w.text(options.extraName);
  w.i32(options.spawnType);
  w.i32(options.aiDifficulty);
  w.i32(options.aiStyle);
  w.i32(levelGen.levelWidth);
  w.i32(levelGen.levelHeight);
  w.i32(levelGen.roomSizePercentage);
  w.i32(levelGen.deteriorationPercentage);
  // Written as four bytes; unpack reads four as well and folds any non-zero value to 1.
  w.i32(levelGen.symmetrical);
  w.i32(levelGen.numberOfRoomsPercentage);
  w.i32(levelGen.numberOfDoorsPercentage);
  w.i32(levelGen.numberOfWindowsPercentage);
  w.i32(levelGen.coverPercentage);
  w.i32(levelGen.randomSeed);
  w.u8(randomFlags);
  w.i32(selection1);
  w.i32(selection2);
  w.i32(selection3);
  // The counts close the record, all of side 1 before side 2. Their number follows kKinds, so
  // changing it changes the record's length.
  for (int i = 0; i < SquadCounts::kKinds; ++i) w.i32(squad1.get(i));
  for (int i = 0; i < SquadCounts::kKinds; ++i) w.i32(squad2.get(i));
  return out;
}

bool MatchSettings::unpack(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr) return false;
  RecordReader r(data, size);
  MatchSettings read;
  MatchGameOptions& o = read.options;
  o.gameMode = r.i32();
  o.cycles = r.i32();
  o.friendsOnly = r.u8() != 0;
  o.darkMode = r.u8() != 0;
  o.nearMode = r.u8() != 0;
  o.opponentName = r.text();
  o.extraName = r.text();
  o.spawnType = r.i32();
  o.aiDifficulty = r.i32();
  o.aiStyle = r.i32();
  LevelGenSettings& g = read.levelGen;
  g.levelWidth = r.i32();
  g.levelHeight = r.i32();
  g.roomSizePercentage = r.i32();
  g.deteriorationPercentage = r.i32();
  g.symmetrical = static_cast<std::uint8_t>(r.i32() != 0);
  g.numberOfRoomsPercentage = r.i32();
  g.numberOfDoorsPercentage = r.i32();
  g.numberOfWindowsPercentage = r.i32();
  g.coverPercentage = r.i32();
  g.randomSeed = r.i32();
  read.randomFlags = r.u8();
  read.selection1 = r.i32();
  read.selection2 = r.i32();
  read.selection3 = r.i32();
  // The counts wait in a plain array until the whole record is known to be good; only then do they
  // go through the squads' set.
  std::int32_t counts[2][SquadCounts::kKinds];
  for (auto& side : counts)
    for (std::int32_t& c : side) c = r.i32();
  if (!r.ok()) return false;
  // Starting from this object's squads brings their current limits along; the old counts are then
  // cleared before the record's are set.
  read.squad1 = squad1;
  read.squad2 = squad2;
  read.squad1.clear();
  read.squad2.clear();
  for (int i = 0; i < SquadCounts::kKinds; ++i) {
    read.squad1.set(i, counts[0][i]);
    read.squad2.set(i, counts[1][i]);
  }
  // extra and the trailing bytes are not in the record. This object's own values are put into the
  // scratch object so that copyFields writes them back unchanged.
  read.extra = extra;
  std::memcpy(read.trailingBytes, trailingBytes, sizeof trailingBytes);
  copyFields(read);
  return true;
}

void MatchSettings::flushChangeFlags() {
  // The RandomBit values are the MatchGameOptions bits themselves, so the flags can be passed on
  // as they are. Once they are cleared, the settings texts show the drawn values instead of the
  // word for random.
  options.Randomise(randomFlags);
  randomFlags = 0;
}

void MatchSettings::ResetToRandom() {
  // A plain assignment, so every other random flag set before is dropped.
  randomFlags = kRandomOpponent;
  selection1 = kNoSquadPreset;
  selection2 = kRandomMapPreset;
  selection3 = kRandomTheme;
  options.RandomiseAll();
  // This must come after RandomiseAll: getGameMode settles the mode and stores it, so the level is
  // drawn for the mode the match keeps.
  levelGen.randomise(getGameMode());
}

void MatchSettings::setGameModeDefaults(int mode) {
  // Both limits return to 10 first, so that leaving hostage mode, which lowers them to 5, does not
  // leave the smaller limit behind.
  squad1.setLimit(10);
  squad2.setLimit(10);
  // Sets the two counts to zero once; it does not stop a later set from raising them.
  auto noHeavyWeapons = [this] {
    for (SquadCounts* squad : {&squad1, &squad2}) {
      squad->set(SquadCounts::kRocket, 0);
      squad->set(SquadCounts::kGrenade, 0);
    }
  };
  switch (mode) {
    case kSecure:
      // Clearing these bits keeps flushChangeFlags from drawing over the turn limit and spawn type
      // fixed below. The cast is there because ~ works on int.
      randomFlags &= static_cast<std::uint8_t>(~(kRandomTurnLimit | kRandomBaseSpawning));
      options.cycles = 10;
      options.spawnType = 1;
      noHeavyWeapons();
      levelGen.levelWidth = 900;
      levelGen.levelHeight = 900;
      levelGen.setOption(5, 2);
      break;
    case kDisputed:
      // The turn limit's bit is left alone here, so if it is set, the 10 below is only a starting
      // value that flushChangeFlags may replace.
      randomFlags &= static_cast<std::uint8_t>(~kRandomBaseSpawning);
      options.spawnType = 1;
      options.cycles = 10;
      break;
    case kHostage:
      randomFlags &= static_cast<std::uint8_t>(~(kRandomTurnLimit | kRandomBaseSpawning));
      options.cycles = 10;
      options.spawnType = 1;
      noHeavyWeapons();
      levelGen.levelWidth = 1200;
      levelGen.levelHeight = 1000;
      squad1.setLimit(5);
      squad2.setLimit(5);
      break;
    case kCharge:
      randomFlags &= static_cast<std::uint8_t>(~(kRandomTurnLimit | kRandomBaseSpawning));
      options.spawnType = 1;
      options.cycles = 5;
      noHeavyWeapons();
      levelGen.levelWidth = 1100;
      levelGen.levelHeight = 800;
      break;
    // Extermination and unknown modes end up here: they get the limits of 10 and the mode itself,
    // and keep their other values.
    default:
      break;
  }
  options.gameMode = mode;
}

std::int32_t MatchSettings::getGameMode() {
  // The read stores its result, which is why this method is not const. Code that reads
  // options.gameMode directly, as getChoiceText does, can still see an unsettled mode.
  options.gameMode = resolveGameMode(options);
  return options.gameMode;
}

#define MATCH_SETTINGS_GETTER(name, expression)                 \
  CONSOLE_METHOD(MatchSettings, name, std::int32_t, 2, 2, "") { \
    return (expression);                                        \
  }

// This getter can settle a random mode as a side effect. The others report what is stored, so
// GetTurnLimit gives the number in cycles even while its random flag is set.
MATCH_SETTINGS_GETTER(GetGameMode, object->getGameMode())
MATCH_SETTINGS_GETTER(GetTurnLimit, object->options.cycles)
MATCH_SETTINGS_GETTER(GetDarkMode, object->options.darkMode)
MATCH_SETTINGS_GETTER(GetAIDifficulty, object->options.aiDifficulty)
MATCH_SETTINGS_GETTER(GetAIStyle, object->options.aiStyle)
MATCH_SETTINGS_GETTER(GetBaseSpawning, object->options.spawnType == 1 ? 1 : 0)
MATCH_SETTINGS_GETTER(GetLevelWidthUnits, object->levelGen.levelWidth)
MATCH_SETTINGS_GETTER(GetLevelHeightUnits, object->levelGen.levelHeight)
MATCH_SETTINGS_GETTER(GetRoomSizePercentage, object->levelGen.roomSizePercentage)
MATCH_SETTINGS_GETTER(GetDeteriorationPercentage, object->levelGen.deteriorationPercentage)
MATCH_SETTINGS_GETTER(GetSymmetrical, object->levelGen.symmetrical)
MATCH_SETTINGS_GETTER(GetNumberOfRoomsPercentage, object->levelGen.numberOfRoomsPercentage)
MATCH_SETTINGS_GETTER(GetNumberOfDoorsPercentage, object->levelGen.numberOfDoorsPercentage)
MATCH_SETTINGS_GETTER(GetNumberOfWindowsPercentage, object->levelGen.numberOfWindowsPercentage)
MATCH_SETTINGS_GETTER(GetCoverPercentage, object->levelGen.coverPercentage)
MATCH_SETTINGS_GETTER(GetRandomSeed, object->levelGen.randomSeed)
MATCH_SETTINGS_GETTER(GetSquad1MGCount, object->squad1.get(SquadCounts::kMachineGun))
MATCH_SETTINGS_GETTER(GetSquad1SGCount, object->squad1.get(SquadCounts::kShotGun))
MATCH_SETTINGS_GETTER(GetSquad1GrCount, object->squad1.get(SquadCounts::kGrenade))
MATCH_SETTINGS_GETTER(GetSquad1RoCount, object->squad1.get(SquadCounts::kRocket))
MATCH_SETTINGS_GETTER(GetSquad1SnCount, object->squad1.get(SquadCounts::kSniper))
MATCH_SETTINGS_GETTER(GetSquad2MGCount, object->squad2.get(SquadCounts::kMachineGun))
MATCH_SETTINGS_GETTER(GetSquad2SGCount, object->squad2.get(SquadCounts::kShotGun))
MATCH_SETTINGS_GETTER(GetSquad2GrCount, object->squad2.get(SquadCounts::kGrenade))
MATCH_SETTINGS_GETTER(GetSquad2RoCount, object->squad2.get(SquadCounts::kRocket))
MATCH_SETTINGS_GETTER(GetSquad2SnCount, object->squad2.get(SquadCounts::kSniper))
MATCH_SETTINGS_GETTER(GetSquad1Count, object->squad1.total())
MATCH_SETTINGS_GETTER(GetSquad2Count, object->squad2.total())
