/*
 * Keeps one player's flags, mission bits and mission history, and converts them to and from a
 * binary record. The lists of available, complete and playing missions are caches: the setters
 * mark them stale, and the next query rebuilds the one it needs from the flow system's missions.
 * Save and Load have to name the same fields in the same order, since the record stores no section
 * lengths by which a reader could skip.
 */
#include "engine/system/FlowProgress.h"

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/ByteOrder.h"
#include "engine/system/FlowSystem.h"

namespace qvl {
namespace {

// Load refuses records with a higher number.
constexpr std::uint32_t kRecordVersion = 1;
// Bits of the section mask, not positions: in the record the flags come before the missions,
// although their bit is higher.
constexpr std::uint32_t kSectionMissions = 1;
constexpr std::uint32_t kSectionFlags = 2;
constexpr std::uint32_t kSectionHistory = 4;

}  // namespace

void MissionHistory_c::Add(std::uint32_t missionHash) {
  DateTime_s now;
  getLocalDateTime(now);
  AddEntry(now, missionHash);
}

// The entries keep repeats while the mission list does not: adding A, B, A leaves three entries
// and the missions A, B.
void MissionHistory_c::AddEntry(const DateTime_s& dateTime, std::uint32_t missionHash) {
  m_entries.PushBack({dateTime, missionHash});
  for (std::uint32_t known : m_missions) {
    if (known == missionHash) return;
  }
  m_missions.PushBack(missionHash);
}

std::uint32_t MissionHistory_c::CurrentMission() const {
  return m_entries.IsEmpty() ? 0 : m_entries.Back().missionHash;
}

void MissionHistory_c::Clear() {
  m_entries.RemoveAll();
  m_missions.RemoveAll();
}

bool MissionHistory_c::Save(BinaryWriter_c& writer) const {
  writer.WriteU32(static_cast<std::uint32_t>(m_entries.Count()));
  for (const MissionHistoryEntry_s& entry : m_entries) {
    // An entry takes nine bytes: four for the hash and one for each of the five date fields.
    writer.WriteU32(entry.missionHash);
    // Stored as an offset to fit one byte, so 2024 is written as 24 and the years 2000 to 2255 can
    // be represented.
    writer.WriteU8(static_cast<std::uint8_t>(entry.dateTime.year - 2000));
    writer.WriteU8(static_cast<std::uint8_t>(entry.dateTime.month));
    writer.WriteU8(static_cast<std::uint8_t>(entry.dateTime.day));
    writer.WriteU8(static_cast<std::uint8_t>(entry.dateTime.hour));
    writer.WriteU8(static_cast<std::uint8_t>(entry.dateTime.minute));
  }
  return writer.IsOk();
}

bool MissionHistory_c::Load(BinaryReader_c& reader) {
  // The count is not trusted: entries are read while the record holds them.
  const std::uint32_t count = reader.ReadU32();
  for (std::uint32_t i = 0; i < count && reader.IsOk(); ++i) {
    const std::uint32_t missionHash = reader.ReadU32();
    DateTime_s dateTime;
    dateTime.year = static_cast<std::uint16_t>(2000 + reader.ReadU8());
    dateTime.month = reader.ReadU8();
    dateTime.day = reader.ReadU8();
    dateTime.hour = reader.ReadU8();
    dateTime.minute = reader.ReadU8();
    // An entry cut off in the middle is dropped, not added with partial fields.
    if (!reader.IsOk()) break;
    // Going through AddEntry also rebuilds the list of distinct missions, which the record does
    // not hold.
    AddEntry(dateTime, missionHash);
  }
  return reader.IsOk();
}

// ---------------------------------------------------------------------------

bool FlowProgress_c::SetFlag(int index) {
  // The check also keeps the shift below within the width of the 32-bit mask. Index 3 sets the
  // value 8.
  if (index < 0 || index >= kFlowFlagCount) return false;
  m_setFlags |= 1u << index;
  // Only this list is marked stale, because the complete and playing lists depend on mission bits
  // alone.
  m_available.valid = false;
  return true;
}

bool FlowProgress_c::IsFlagSet(int index) const {
  return index >= 0 && index < kFlowFlagCount && (m_setFlags & (1u << index)) != 0;
}

std::uint8_t FlowProgress_c::GetMissionBits(std::uint32_t missionHash) const {
  auto* slot = m_missions.Find(missionHash);
  return slot ? slot->value : 0;
}

// Other bits are kept: with an old value of 1 (complete), setting 2 gives 3; clearing 1 then gives
// 2, and clearing 2 gives 0, which removes the entry.
void FlowProgress_c::SetMissionBits(std::uint32_t missionHash, std::uint8_t bits, bool set) {
  auto* slot = m_missions.Find(missionHash);
  const std::uint8_t old = slot ? slot->value : 0;
  const std::uint8_t value =
      static_cast<std::uint8_t>(set ? old | bits : old & static_cast<std::uint8_t>(~bits));
  if (value != old) {
    // A new value of 0 that differs from the old one means the old one was not 0, so slot cannot
    // be null here.
    if (value == 0) {
      m_missions.Erase(slot);
    } else if (slot != nullptr) {
      slot->value = value;
    } else {
      m_missions.Insert(missionHash, value);
    }
  }
  InvalidateCaches();
}

void FlowProgress_c::SetMissionComplete(std::uint32_t missionHash, bool set) {
  SetMissionBits(missionHash, kComplete, set);
  m_history.Add(missionHash);
}

void FlowProgress_c::SetMissionPlaying(std::uint32_t missionHash, bool set) {
  SetMissionBits(missionHash, kPlaying, set);
}

// One matching bit is enough: asking for 3 is true for a mission that is complete or playing.
bool FlowProgress_c::HasMissionBits(std::uint32_t missionHash, std::uint8_t bits) const {
  return (GetMissionBits(missionHash) & bits) != 0;
}

bool FlowProgress_c::IsMissionComplete(std::uint32_t missionHash) const {
  return HasMissionBits(missionHash, kComplete);
}

// With kComplete, a value of 3 becomes 2 and stays, while a value of 1 becomes 0 and its entry
// goes.
void FlowProgress_c::ClearFlagBits(std::uint8_t bits) {
  // Erasing marks the slot deleted; the walk goes on past it.
  for (auto& slot : m_missions) {
    slot.value = static_cast<std::uint8_t>(slot.value & ~bits);
    if (slot.value == 0) m_missions.Erase(&slot);
  }
}

void FlowProgress_c::Reset(bool all) {
  m_setFlags = 0;
  if (all) {
    ClearFlagBits(0xFF);
  } else {
    // Bits other than these two survive a partial reset: a value of 5 ends as 4, and the mission
    // keeps its entry.
    ClearFlagBits(kComplete);
    ClearFlagBits(kPlaying);
  }
  InvalidateCaches();
  m_history.Clear();
}

void FlowProgress_c::InvalidateCaches() {
  m_available.valid = false;
  m_complete.valid = false;
  m_playing.valid = false;
}

// Without a flow system the list comes out empty and still counts as valid until the next change
// marks it stale.
void FlowProgress_c::RebuildAvailable() {
  if (m_available.valid) return;
  m_available.missions.RemoveAll();
  if (const FlowSystem_c* flow = FlowSystem_c::GetInstance()) {
    flow->CollectAvailableMissions(*this, m_available.missions);
  }
  m_available.valid = true;
}

// Walks the flow system's missions, not the stored entries: the list follows the flow system's
// order, and a stored hash it has no mission for does not appear.
void FlowProgress_c::RebuildWithBits(Cache_s& cache, std::uint8_t bits) {
  if (cache.valid) return;
  cache.missions.RemoveAll();
  if (const FlowSystem_c* flow = FlowSystem_c::GetInstance()) {
    for (Mission_c* mission : flow->GetMissions()) {
      if (HasMissionBits(mission->GetIdHash(), bits)) cache.missions.PushBack(mission);
    }
  }
  cache.valid = true;
}

// A negative index gives null as well.
Mission_c* FlowProgress_c::At(const Cache_s& cache, std::int32_t index) {
  return index >= 0 && index < cache.missions.Count() ? cache.missions[index] : nullptr;
}

std::int32_t FlowProgress_c::AvailableMissionCount() {
  RebuildAvailable();
  return m_available.missions.Count();
}

Mission_c* FlowProgress_c::AvailableMission(std::int32_t index) {
  RebuildAvailable();
  return At(m_available, index);
}

bool FlowProgress_c::IsMissionAvailable(std::uint32_t missionHash) {
  RebuildAvailable();
  for (const Mission_c* mission : m_available.missions) {
    if (mission->GetIdHash() == missionHash) return true;
  }
  return false;
}

std::int32_t FlowProgress_c::CompletedMissionCount() {
  RebuildWithBits(m_complete, kComplete);
  return m_complete.missions.Count();
}

// An index is good only until the progress changes, since the rebuilt list can be shorter or
// shifted.
Mission_c* FlowProgress_c::CompletedMission(std::int32_t index) {
  RebuildWithBits(m_complete, kComplete);
  return At(m_complete, index);
}

std::int32_t FlowProgress_c::PlayingMissionCount() {
  RebuildWithBits(m_playing, kPlaying);
  return m_playing.missions.Count();
}

Mission_c* FlowProgress_c::PlayingMission(std::int32_t index) {
  RebuildWithBits(m_playing, kPlaying);
  return At(m_playing, index);
}

// A record without missions or history takes 24 bytes: version, tag, section mask, flags and two
// counts of four bytes each. Each mission adds five and each history entry nine.
bool FlowProgress_c::Save(Stream_c* stream) const {
  BinaryWriter_c writer(stream, kLittleEndian);
  writer.WriteU32(kRecordVersion);
  writer.WriteBytes("FLOW", 4);
  writer.WriteU32(kSectionFlags | kSectionMissions | kSectionHistory);
  writer.WriteU32(m_setFlags);
  writer.WriteU32(static_cast<std::uint32_t>(m_missions.Count()));
  for (auto& slot : m_missions) {
    writer.WriteU32(slot.key);
    writer.WriteU8(slot.value);
  }
  return m_history.Save(writer);
}

bool FlowProgress_c::Load(Stream_c* stream) {
  // Cleared first so that nothing of the earlier progress mixes with the record, whatever the
  // outcome.
  Reset(true);
  BinaryReader_c reader(stream, kLittleEndian);
  const std::uint32_t version = reader.ReadU32();
  if (!reader.IsOk()) return false;
  if (version > kRecordVersion) return false;
  // A version 0 record has no tag, so its section mask follows the version directly.
  if (version == 1) reader.Skip(static_cast<std::int32_t>(4));  // "FLOW", not compared
  const std::uint32_t sections = reader.ReadU32();
  // A section missing from the mask is not read and keeps its cleared state.
  if (sections & kSectionFlags) m_setFlags = reader.ReadU32();
  if (sections & kSectionMissions) {
    // The count is not trusted: entries are read while the record holds them.
    const std::uint32_t count = reader.ReadU32();
    for (std::uint32_t i = 0; i < count && reader.IsOk(); ++i) {
      const std::uint32_t missionHash = reader.ReadU32();
      const std::uint8_t value = reader.ReadU8();
      if (!reader.IsOk()) break;
      // Zero values are dropped to keep the rule that a mission without bits has no entry. If a
      // hash occurs twice, the later value wins.
      if (value != 0) m_missions[missionHash] = value;
    }
  }
  // The result can be ignored, because the same reader is asked once more at the end.
  if (reader.IsOk() && (sections & kSectionHistory)) m_history.Load(reader);
  // The flags and missions were written directly, without the setters that mark the caches stale.
  InvalidateCaches();
  return reader.IsOk();
}

}  // namespace qvl
