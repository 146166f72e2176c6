/*
 * Saves and loads the fixed slots of squad and level presets as a binary stream. Every slot starts
 * with a flag telling whether a preset is there, and only then do its fields follow. write and
 * read are specialised for each preset type and must keep the same field order and widths, as the
 * stream holds no names. Both reads go through readSlots, which replaces the list only after the
 * reader has come through without an error.
 */
#include "game/match/NamedPresetList.h"

#include <algorithm>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"

namespace {

// Reads the ten slots with readPreset; the list ends at the last present
// slot. False, with list untouched, when the reader fails.
template <typename Preset, typename ReadPreset>
bool readSlots(qvl::BinaryReader_c& reader, std::vector<Preset>& list, ReadPreset readPreset) {
  // All slots exist from the start, so an absent one keeps a default preset and later ones keep
  // their place: with only slots 0 and 3 present, the list ends up with four entries.
  std::vector<Preset> read(NamedPresetList<Preset>::kSlots);
  std::size_t end = 0;
  for (std::size_t i = 0; i < read.size() && reader.IsOk(); ++i) {
    if (!reader.ReadBool()) continue;
    readPreset(read[i]);
    end = i + 1;
  }
  // Tested again after the loop, because the failure may have come in the last slot read.
  if (!reader.IsOk()) return false;
  read.resize(end);
  list = std::move(read);
  return true;
}

std::string readName(qvl::BinaryReader_c& reader) {
  qvl::String_c name;
  reader.ReadString(&name);
  // A string without data becomes an empty name, since std::string must not be built from a null
  // pointer.
  return name.Data() != nullptr ? std::string(name.Data()) : std::string();
}

void writeCounts(qvl::BinaryWriter_c& writer, const std::array<std::uint8_t, 5>& counts) {
  for (std::uint8_t count : counts) writer.WriteU8(count);
}

// Each count is lowered so that the squad's running total stays within
// its limit of ten units.
void readCounts(qvl::BinaryReader_c& reader, std::array<std::uint8_t, 5>& counts) {
  constexpr int kSquadLimit = 10;
  int total = 0;
  for (std::uint8_t& count : counts) {
    // Earlier counts take their share first: 4, 4, 4, 1, 0 becomes 4, 4, 2, 0, 0. The total never
    // passes 10, so what is left is never negative and the result fits a byte.
    const int allowed = std::min<int>(reader.ReadU8(), kSquadLimit - total);
    count = static_cast<std::uint8_t>(allowed);
    total += allowed;
  }
}

}  // namespace

template <>
bool NamedPresetList<SquadPreset>::write(qvl::BinaryWriter_c& writer) const {
  for (int i = 0; i < kSlots; ++i) {
    const SquadPreset* preset = at(i);
    // Absent slots get their flag too, since readSlots expects one for every slot.
    writer.WriteBool(preset != nullptr);
    if (preset == nullptr) continue;
    writer.WriteString(preset->name.c_str());
    writer.WriteU32(preset->value);
    writeCounts(writer, preset->side1);
    writeCounts(writer, preset->side2);
  }
  return writer.IsOk();
}

template <>
bool NamedPresetList<LevelPreset>::write(qvl::BinaryWriter_c& writer) const {
  for (int i = 0; i < kSlots; ++i) {
    const LevelPreset* preset = at(i);
    writer.WriteBool(preset != nullptr);
    if (preset == nullptr) continue;
    writer.WriteString(preset->name.c_str());
    for (std::uint32_t v : {preset->levelWidth, preset->levelHeight, preset->roomSizePercentage,
                            preset->deteriorationPercentage})
      writer.WriteU32(v);
    // The flag stands between the two groups of numbers, which is why there are two loops; read
    // has the same split.
    writer.WriteBool(preset->symmetrical);
    for (std::uint32_t v :
         {preset->numberOfRoomsPercentage, preset->numberOfDoorsPercentage,
          preset->numberOfWindowsPercentage, preset->coverPercentage, preset->randomSeed})
      writer.WriteU32(v);
  }
  return writer.IsOk();
}

template <>
bool NamedPresetList<SquadPreset>::read(qvl::BinaryReader_c& reader) {
  return readSlots(reader, m_slots, [&reader](SquadPreset& preset) {
    preset.name = readName(reader);
    preset.value = reader.ReadU32();
    // Each side has its own call, so the limit of ten applies to each side and not to both
    // together.
    readCounts(reader, preset.side1);
    readCounts(reader, preset.side2);
  });
}

template <>
bool NamedPresetList<LevelPreset>::read(qvl::BinaryReader_c& reader) {
  return readSlots(reader, m_slots, [&reader](LevelPreset& preset) {
    preset.name = readName(reader);
    // The pointers are listed in the order in which write puts out the values; swapping two would
    // load them into the wrong fields without any error.
    for (std::uint32_t* v : {&preset.levelWidth, &preset.levelHeight, &preset.roomSizePercentage,
                             &preset.deteriorationPercentage})
      *v = reader.ReadU32();
    preset.symmetrical = reader.ReadBool();
    for (std::uint32_t* v :
         {&preset.numberOfRoomsPercentage, &preset.numberOfDoorsPercentage,
          &preset.numberOfWindowsPercentage, &preset.coverPercentage, &preset.randomSeed})
      *v = reader.ReadU32();
  });
}
