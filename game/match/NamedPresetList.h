// NamedPresetList: the named squad (team) and level (map) presets the
// settings screens offer, kept in the saved preferences. Each list is
// stored as ten slots,
// little-endian: a present flag, then for a present slot its name and
// values. A slot beyond the list or with an empty name is stored absent, and
// reads back as a nameless preset in its place, so every preset keeps its
// index; presets beyond the tenth are not stored. A squad read back never
// holds more than ten units: each count is lowered to what the ones before
// it leave.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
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

// The presets of one kind in their slots. Slot indices run from 0 to 9; a
// slot beyond the list or with an empty name is empty.
template <typename Preset>
class NamedPresetList {
 public:
  static constexpr int kSlots = 10;

  NamedPresetList() = default;
  // The presets in slots 0, 1, ...; those past the tenth are refused.
  NamedPresetList(std::initializer_list<Preset> presets) {
    int i = 0;
    for (const Preset& preset : presets) set(i++, preset);
  }

  // Stores the preset in its slot, the list growing with empty slots up to
  // it; false, and nothing stored, for an index outside 0..9.
  bool set(int index, const Preset& preset) {
    if (index < 0 || index >= kSlots) return false;
    if (static_cast<std::size_t>(index) >= m_slots.size()) m_slots.resize(static_cast<std::size_t>(index) + 1);
    m_slots[static_cast<std::size_t>(index)] = preset;
    return true;
  }
  // The preset of a slot, or null when it is empty or outside the list.
  const Preset* at(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_slots.size()) return nullptr;
    const Preset& preset = m_slots[static_cast<std::size_t>(index)];
    return preset.name.empty() ? nullptr : &preset;
  }
  // The name of slot i, or the empty text.
  const char* name(int index) const {
    const Preset* preset = at(index);
    return preset ? preset->name.c_str() : "";
  }
  // The slots up to the last one stored, empty ones included.
  const std::vector<Preset>& slots() const { return m_slots; }
  bool empty() const { return m_slots.empty(); }
  void clear() { m_slots.clear(); }

  // Always ten slots; false when the writer failed.
  bool write(qvl::BinaryWriter_c& writer) const;
  // Ten slots; they replace the list, which ends at the last present slot.
  // A short or damaged list fails and leaves the list as it was.
  bool read(qvl::BinaryReader_c& reader);

  bool operator==(const NamedPresetList&) const = default;

 private:
  std::vector<Preset> m_slots;
};

template <>
bool NamedPresetList<SquadPreset>::write(qvl::BinaryWriter_c& writer) const;
template <>
bool NamedPresetList<LevelPreset>::write(qvl::BinaryWriter_c& writer) const;
template <>
bool NamedPresetList<SquadPreset>::read(qvl::BinaryReader_c& reader);
template <>
bool NamedPresetList<LevelPreset>::read(qvl::BinaryReader_c& reader);

using TeamPresetList = NamedPresetList<SquadPreset>;
using MapPresetList = NamedPresetList<LevelPreset>;
