/*
 * Keeps the turn records in one vector and answers time queries by scanning it. Nothing here
 * sorts: add appends and replaceAll takes the order given, so callers have to supply records in
 * rising time for findAtOrAfter and nearestTime to answer correctly. Times are compared exactly,
 * without a tolerance.
 */
#include "game/sim/TurnRecordList.h"

#include <algorithm>

bool TurnRecordList::add(std::unique_ptr<TurnRecord> record) {
  if (!record || hasRecordAt(record->time)) return false;
  m_records.push_back(std::move(record));
  return true;
}

void TurnRecordList::replaceAll(std::vector<std::unique_ptr<TurnRecord>> records) {
  m_records = std::move(records);
}

const TurnRecord* TurnRecordList::at(std::size_t index) const {
  return index < m_records.size() ? m_records[index].get() : nullptr;
}

bool TurnRecordList::hasRecordAt(float time) const {
  return std::any_of(m_records.begin(), m_records.end(),
                     [time](const std::unique_ptr<TurnRecord>& r) { return r->time == time; });
}

const TurnRecord* TurnRecordList::findAtOrAfter(float t, std::size_t* index) const {
  for (std::size_t i = 0; i < m_records.size(); ++i) {
    if (m_records[i]->time >= t) {
      if (index) *index = i;
      return m_records[i].get();
    }
  }
  if (index) *index = m_records.size();
  return nullptr;
}

float TurnRecordList::nearestTime(float t) const {
  if (m_records.empty()) return -1.0f;
  // Walks back to the last record at or before t and compares it with its successor. With records
  // at 10 and 20, t = 14 gives 10, t = 15 is a tie and gives 20, and t = 5 falls through to the
  // first, 10.
  for (std::size_t i = m_records.size(); i-- > 0;) {
    const float before = m_records[i]->time;
    if (before > t) continue;
    if (i + 1 == m_records.size()) return before;
    const float after = m_records[i + 1]->time;
    return t - before < after - t ? before : after;
  }
  return m_records.front()->time;
}

void TurnRecordList::keepAt(float t) {
  for (const std::unique_ptr<TurnRecord>& record : m_records) {
    if (record->time == t) record->kept = true;
  }
}

void TurnRecordList::deleteBetween(float a, float b) {
  // Pointers obtained earlier from at or findAtOrAfter dangle once their record is erased.
  std::erase_if(m_records, [a, b](const std::unique_ptr<TurnRecord>& r) {
    return !r->kept && a <= r->time && r->time <= b;
  });
}
