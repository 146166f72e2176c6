/*
 * Remembers played flags by sequence index and signalled events by hash, and decides from both
 * whether a sequence may play. signalEvent uses the same hash function as the conditions built
 * from text in ParseCondition, so a script's event text and a condition meet as equal numbers.
 * Neither route in, signalEvent or read, stores a hash twice. write and read must keep the same
 * field order.
 */
#include "game/campaign/IMState.h"

#include <algorithm>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/string/NameHash.h"
#include "game/campaign/IMSequence.h"

namespace {

// True when `count` entries of `size` bytes fit behind the reader.
bool fits(qvl::BinaryReader_c& reader, std::uint32_t count, std::int64_t size) {
  // With 10 bytes left and entries of 4, the quotient is 2, so a count of 3 is refused. IsOk also
  // rejects a count that could not itself be read.
  const std::int64_t left = reader.GetSize() - reader.Tell();
  return reader.IsOk() && left >= 0 && static_cast<std::int64_t>(count) <= left / size;
}

}  // namespace

bool IMState::isPlayed(std::int64_t index) const {
  return index >= 0 && index < static_cast<std::int64_t>(m_played.size()) &&
         m_played[static_cast<std::size_t>(index)] != 0;
}

void IMState::setPlayed(std::int64_t index, bool played) {
  if (index < 0 || index >= static_cast<std::int64_t>(kMaxSequences)) return;
  const auto at = static_cast<std::size_t>(index);
  // The list grows for false as well: setPlayed(3, false) on an empty state leaves four zeros,
  // which write then saves.
  if (at >= m_played.size()) m_played.resize(at + 1, 0);
  m_played[at] = played ? 1 : 0;
}

void IMState::signalEvent(const char* text) {
  if (!text) return;
  const std::uint32_t hash = qvl::hashString(text);
  if (!hasEvent(hash)) m_events.push_back(hash);
}

bool IMState::hasEvent(std::uint32_t hash) const {
  return std::find(m_events.begin(), m_events.end(), hash) != m_events.end();
}

void IMState::reset() {
  m_played.clear();
  m_events.clear();
}

bool IMState::isSequencePlayable(const IMCollection* collection, std::int64_t index) const {
  const IMSequence* sequence = collection ? collection->GetSequence(index) : nullptr;
  if (!sequence || isPlayed(index)) return false;
  if (!sequence->requireAll) return true;
  for (const IMSequence::Condition_s& condition : sequence->conditions) {
    // A condition fails when both sides agree: signalled but negated, or not signalled and not
    // negated. One failure is enough to refuse the sequence.
    if (hasEvent(condition.eventHash) == condition.negated) return false;
  }
  return true;
}

// Both lists are written whatever the version, so the data needs version 5 or later for read to
// take all of it back.
void IMState::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteU32(static_cast<std::uint32_t>(m_played.size()));
  for (std::uint8_t played : m_played) writer.WriteBool(played != 0);
  writer.WriteU32(static_cast<std::uint32_t>(m_events.size()));
  for (std::uint32_t hash : m_events) writer.WriteU32(hash);
}

bool IMState::read(qvl::BinaryReader_c& reader, std::uint32_t version) {
  // Emptied first, and filled from the local lists at the very end, so a failure at any point
  // leaves no half-read state.
  reset();
  std::vector<std::uint8_t> played;
  std::vector<std::uint32_t> events;
  if (version >= 4) {
    const std::uint32_t count = reader.ReadU32();
    // Checked before the resize, so a corrupt count cannot demand gigabytes of memory.
    if (!fits(reader, count, 1)) return false;
    played.resize(count);
    // All flags are consumed even when more than 1024 are stored, because the event count follows
    // directly behind them.
    for (std::uint8_t& flag : played) flag = reader.ReadU8() != 0 ? 1 : 0;
    // Flags beyond the last index a sequence can have are not kept.
    if (played.size() > kMaxSequences) played.resize(kMaxSequences);
  }
  if (version >= 5) {
    const std::uint32_t count = reader.ReadU32();
    if (!fits(reader, count, 4)) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t hash = reader.ReadU32();
      // Drops repeated hashes, keeping the rule that signalEvent follows.
      if (std::find(events.begin(), events.end(), hash) == events.end()) events.push_back(hash);
    }
  }
  // The reads inside the loops are not checked one by one, so a failure among them is caught here.
  if (!reader.IsOk()) return false;
  m_played = std::move(played);
  m_events = std::move(events);
  return true;
}
