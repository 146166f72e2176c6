// TurnRecordList: the match's turn records, ordered by time, and the
// operations the playback, review and kill-camera code run on them.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "game/sim/TurnRecord.h"

class TurnRecordList {
 public:
  // Appends the record unless one with exactly its time is held; false
  // (and the record dropped) then.
  bool add(std::unique_ptr<TurnRecord> record);
  // Replaces every record by those given.
  void replaceAll(std::vector<std::unique_ptr<TurnRecord>> records);

  std::size_t count() const { return m_records.size(); }
  const TurnRecord* at(std::size_t index) const;
  bool hasRecordAt(float time) const;

  // The first record whose time is at or after t, and its index (count()
  // when there is none).
  const TurnRecord* findAtOrAfter(float t, std::size_t* index) const;
  // The time of the record nearest to t; between two, the later one unless
  // the earlier is strictly nearer; the first record's time when none lies
  // at or before t; -1 for an empty list.
  float nearestTime(float t) const;
  // Marks the record of exactly that time as kept.
  void keepAt(float t);
  // Deletes every record with a <= time <= b that is not kept.
  void deleteBetween(float a, float b);
  void deleteAll() { m_records.clear(); }

 private:
  std::vector<std::unique_ptr<TurnRecord>> m_records;
};
