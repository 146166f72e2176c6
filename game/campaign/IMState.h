// IMState: which message sequences of the current mission have played and
// which events its scripts have signalled; saved with the mission progress.
#pragma once

#include <cstdint>
#include <vector>

class IMCollection;

namespace qvl {
class BinaryReader_c;
class BinaryWriter_c;
}  // namespace qvl

class IMState {
 public:
  // Played flags stop at this index: an index beyond it is never played.
  static constexpr std::size_t kMaxSequences = 1024;

  bool isPlayed(std::int64_t index) const;
  // The flags grow with zeros up to the index; nothing outside 0..1023.
  void setPlayed(std::int64_t index, bool played);
  // Adds the text's hash unless it is there.
  void signalEvent(const char* text);
  bool hasEvent(std::uint32_t hash) const;
  // Empties the events only.
  void clearEvents() { m_events.clear(); }
  void reset();

  // Not played, and (with requireAll) each condition holds: its event
  // signalled, or not when negated. Null collection or an index outside it:
  // false.
  bool isSequencePlayable(const IMCollection* collection, std::int64_t index) const;

  // uint32 played count, that many bools, then (withEvents) uint32 event
  // count and that many hashes.
  void write(qvl::BinaryWriter_c& writer) const;
  // Reads what a progress block of the version holds (played flags from
  // version 4, events from 5). False for counts the bytes behind them
  // cannot hold or data cut short: the state then stays empty.
  bool read(qvl::BinaryReader_c& reader, std::uint32_t version);

  const std::vector<std::uint8_t>& played() const { return m_played; }
  const std::vector<std::uint32_t>& events() const { return m_events; }

 private:
  std::vector<std::uint8_t> m_played;
  std::vector<std::uint32_t> m_events;
};
