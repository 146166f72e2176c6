// qvl::FlowProgress_c: one player's progress against the flow system's
// missions: the set story flags, a byte of progress bits per mission and a
// dated history of finished missions, with the compact record that the
// mission manager keeps in the player's save data.
#pragma once

#include <cstdint>

#include "engine/core/memory/Vector.h"
#include "engine/core/string/HashTable.h"
#include "engine/core/thread/TimeHelpers.h"

namespace qvl {

class BinaryReader_c;
class BinaryWriter_c;
class Mission_c;
class Stream_c;

struct MissionHistoryEntry_s {
  DateTime_s dateTime;
  std::uint32_t missionHash;
};

class MissionHistory_c {
 public:
  // Appends an entry with the current local date and time.
  void Add(std::uint32_t missionHash);
  // Appends an entry with the given date and time.
  void AddEntry(const DateTime_s& dateTime, std::uint32_t missionHash);
  // The mission of the last entry, or 0.
  std::uint32_t CurrentMission() const;
  // Each mission once, in order of first appearance.
  Vector_c<std::uint32_t> GetMissions() const { return m_missions; }
  const Vector_c<MissionHistoryEntry_s>& GetEntries() const { return m_entries; }
  void Clear();

  bool Save(BinaryWriter_c& writer) const;
  // Reads the entries the record holds; false when it ends early.
  bool Load(BinaryReader_c& reader);

 private:
  Vector_c<MissionHistoryEntry_s> m_entries;
  Vector_c<std::uint32_t> m_missions;
};

class FlowProgress_c {
 public:
  static constexpr std::uint8_t kComplete = 1;
  static constexpr std::uint8_t kPlaying = 2;

  FlowProgress_c() = default;
  FlowProgress_c(const FlowProgress_c&) = delete;
  FlowProgress_c& operator=(const FlowProgress_c&) = delete;

  // Sets the flag with that bit number; false (nothing set) outside 0..31.
  bool SetFlag(int index);
  bool IsFlagSet(int index) const;
  std::uint32_t GetSetFlags() const { return m_setFlags; }

  // Sets or clears bits of the mission's value; a value of 0 has no entry.
  void SetMissionBits(std::uint32_t missionHash, std::uint8_t bits, bool set);
  // The complete bit, and a history entry (also when clearing).
  void SetMissionComplete(std::uint32_t missionHash, bool set);
  void SetMissionPlaying(std::uint32_t missionHash, bool set);
  bool HasMissionBits(std::uint32_t missionHash, std::uint8_t bits) const;
  bool IsMissionComplete(std::uint32_t missionHash) const;
  std::uint8_t GetMissionBits(std::uint32_t missionHash) const;
  std::int32_t MissionEntryCount() const { return m_missions.Count(); }
  // Removes the bits from every mission; entries left at 0 go.
  void ClearFlagBits(std::uint8_t bits);
  // Clears the flags and the history; with all every mission entry goes,
  // otherwise only the complete and playing bits.
  void Reset(bool all);

  // The missions of the flow system that are available, complete or being
  // played; an index at or beyond the count gives null.
  std::int32_t AvailableMissionCount();
  Mission_c* AvailableMission(std::int32_t index);
  bool IsMissionAvailable(std::uint32_t missionHash);
  std::int32_t CompletedMissionCount();
  Mission_c* CompletedMission(std::int32_t index);
  std::int32_t PlayingMissionCount();
  Mission_c* PlayingMission(std::int32_t index);

  MissionHistory_c& MissionHistory() { return m_history; }
  const MissionHistory_c& MissionHistory() const { return m_history; }

  // The progress record, little-endian: version 1, "FLOW", section mask 7,
  // the flags, the missions with their values, the history.
  bool Save(Stream_c* stream) const;
  // Clears everything, then reads a record of version 0 or 1. False for a
  // later version (the record stays cleared) and for a record that ends
  // early or holds no stream (what was read stays).
  bool Load(Stream_c* stream);

 private:
  struct Cache_s {
    Vector_c<Mission_c*> missions;
    bool valid = false;
  };

  void InvalidateCaches();
  void RebuildAvailable();
  void RebuildWithBits(Cache_s& cache, std::uint8_t bits);
  static Mission_c* At(const Cache_s& cache, std::int32_t index);

  std::uint32_t m_setFlags = 0;
  THashTable_c<std::uint32_t, std::uint8_t, IntegerKeyHash_s> m_missions;
  Cache_s m_available;
  Cache_s m_complete;
  Cache_s m_playing;
  MissionHistory_c m_history;
};

}  // namespace qvl
