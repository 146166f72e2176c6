// PagedListCache<Row>: the rows of a list that lives on the game server,
// fetched in ranges as a screen scrolls through it. The screen asks for rows
// [first, last); rows in the cache are delivered at once, missing ones are
// asked for with a margin on both sides, one request in flight at a time
// and at least the minimum interval apart. A reply with fewer rows than
// asked fixes where the list ends. Past its capacity the cache drops the
// row stored or served longest ago, found through the cached rows linked in
// the order of their use.
// A request left unanswered is sent again after a second.
//
// A subclass says how a range is asked for (RequestRange) and where rows go
// (DeliverRows). Times are the engine's milliseconds, given by the caller.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

template <typename Row>
class PagedListCache {
 public:
  static constexpr std::int32_t kNothingPending = 0x7FFFFFFF;
  static constexpr std::uint32_t kResendMs = 1000;

  PagedListCache(std::int32_t capacity, std::uint32_t minInterval, std::int32_t margin)
      : m_capacity(capacity), m_minInterval(minInterval), m_margin(margin) {}
  virtual ~PagedListCache() = default;
  // The use order links the cached rows by address.
  PagedListCache(const PagedListCache&) = delete;
  PagedListCache& operator=(const PagedListCache&) = delete;

  // The screen needs rows [first, last).
  void RequestRows(std::int32_t first, std::int32_t last, std::uint32_t now) {
    if (m_totalKnown && m_total < last) last = m_total;
    if (ServeFromCache(first, last)) return;
    m_pendingFirst = std::min(m_pendingFirst, first);
    m_pendingLast = std::max(m_pendingLast, last);
    IssueRequest(now);
  }

  // Also called every update: asks for the pending range when it may, and
  // asks again for a range left unanswered.
  void IssueRequest(std::uint32_t now) {
    if (m_requestInFlight) {
      if (now - m_lastRequestTime > kResendMs) {
        m_lastRequestTime = now;
        RequestRange(m_requestFirst, m_requestLast);
      }
      return;
    }
    if (m_pendingFirst == kNothingPending) return;
    if (now - m_lastRequestTime <= m_minInterval) return;
    if (ServeFromCache(m_pendingFirst, m_pendingLast)) {
      ClearPending();
      return;
    }
    m_requestFirst = std::max(m_pendingFirst - m_margin, 0);
    m_requestLast = m_pendingLast + m_margin;
    ClearPending();
    m_requestInFlight = true;
    m_lastRequestTime = now;
    RequestRange(m_requestFirst, m_requestLast);
  }

  // A block of rows that begins at row first (the answer to the request in
  // flight).
  void ReceiveRows(std::int32_t first, const std::vector<Row>& records) {
    m_requestInFlight = false;
    const auto n = static_cast<std::int32_t>(records.size());
    if (n < m_requestLast - m_requestFirst) {
      if (n > 0) {
        m_total = first + n;
        m_totalKnown = true;
      } else if (!m_totalKnown ||
                 static_cast<std::uint32_t>(first) < static_cast<std::uint32_t>(RowBound())) {
        m_total = first;
        m_totalKnown = true;
      }
    }
    for (std::int32_t i = 0; i < n; ++i) Store(first + i, records[static_cast<std::size_t>(i)]);
    DeliverRows(first, first + n, Bound(), records);
  }

  // The request in flight failed: nothing arrives for it, and the next
  // request asks again.
  void AbandonRequest() { m_requestInFlight = false; }

  // Every row goes and the end is unknown again; what is pending or in
  // flight stays.
  void ClearList() {
    m_rows.clear();
    m_oldest = m_newest = nullptr;
    m_totalKnown = false;
  }

  // The total once known; else one more row than the highest cached.
  std::int32_t RowBound() const {
    if (m_totalKnown) return m_total;
    if (m_rows.empty()) return 1;
    return m_rows.rbegin()->first + 2;
  }

  // Changes a cached row where it is, leaving the use order and the total
  // as they were; false when the row is not cached.
  bool UpdateRow(std::int32_t index, const Row& row) {
    const auto it = m_rows.find(index);
    if (it == m_rows.end()) return false;
    it->second.row = row;
    return true;
  }

  // The cached row of the index, or null.
  const Row* FindRow(std::int32_t index) const {
    const auto it = m_rows.find(index);
    return it == m_rows.end() ? nullptr : &it->second.row;
  }
  std::size_t CachedCount() const { return m_rows.size(); }
  bool IsTotalKnown() const { return m_totalKnown; }
  std::int32_t GetTotal() const { return m_total; }
  bool IsRequestInFlight() const { return m_requestInFlight; }
  std::int32_t GetRequestFirst() const { return m_requestFirst; }
  std::int32_t GetRequestLast() const { return m_requestLast; }
  std::int32_t GetPendingFirst() const { return m_pendingFirst; }
  std::int32_t GetPendingLast() const { return m_pendingLast; }

 protected:
  virtual void RequestRange(std::int32_t first, std::int32_t last) = 0;
  virtual void DeliverRows(std::int32_t first, std::int32_t last, std::int32_t bound,
                           const std::vector<Row>& records) = 0;

 private:
  // A cached row, linked into the use order through its neighbours, and
  // its own place in the map (map nodes stay where they are).
  struct Entry {
    Row row;
    Entry* older = nullptr;
    Entry* newer = nullptr;
    typename std::map<std::int32_t, Entry>::iterator self{};
  };

  bool ServeFromCache(std::int32_t first, std::int32_t last) {
    if (m_totalKnown) {
      last = std::min(last, m_total);
      if (first >= m_total) {
        DeliverRows(first, first, m_total, {});
        return true;
      }
    }
    for (std::int32_t index = first; index < last; ++index) {
      if (m_rows.find(index) == m_rows.end()) return false;
    }
    std::vector<Row> records;
    for (std::int32_t index = first; index < last; ++index) {
      Entry& entry = m_rows.find(index)->second;
      Touch(index, entry);
      records.push_back(entry.row);
    }
    DeliverRows(first, std::max(first, last), Bound(), records);
    return true;
  }

  void Store(std::int32_t index, const Row& row) {
    auto it = m_rows.lower_bound(index);
    if (it == m_rows.end() || it->first != index) {
      it = m_rows.emplace_hint(it, index, Entry{row});
      it->second.self = it;
      Link(it->second);
    } else {
      it->second.row = row;
      Touch(index, it->second);
    }
    while (static_cast<std::int32_t>(m_rows.size()) > m_capacity) {
      Entry* oldest = m_oldest;
      Unlink(*oldest);
      m_rows.erase(oldest->self);
    }
  }

  // The row becomes the one used last.
  void Touch(std::int32_t, Entry& entry) {
    if (&entry == m_newest) return;
    Unlink(entry);
    Link(entry);
  }
  void Link(Entry& entry) {
    entry.older = m_newest;
    entry.newer = nullptr;
    (m_newest ? m_newest->newer : m_oldest) = &entry;
    m_newest = &entry;
  }
  void Unlink(Entry& entry) {
    (entry.older ? entry.older->newer : m_oldest) = entry.newer;
    (entry.newer ? entry.newer->older : m_newest) = entry.older;
  }

  std::int32_t Bound() const { return m_totalKnown ? m_total : RowBound(); }

  void ClearPending() {
    m_pendingFirst = kNothingPending;
    m_pendingLast = -1;
  }

  std::map<std::int32_t, Entry> m_rows;
  // The ends of the use order.
  Entry* m_oldest = nullptr;
  Entry* m_newest = nullptr;
  std::int32_t m_capacity;
  bool m_totalKnown = false;
  std::int32_t m_total = 0;
  std::int32_t m_pendingFirst = kNothingPending;
  std::int32_t m_pendingLast = -1;
  std::int32_t m_requestFirst = 0;
  std::int32_t m_requestLast = 0;
  bool m_requestInFlight = false;
  std::uint32_t m_lastRequestTime = 0;
  std::uint32_t m_minInterval;
  std::int32_t m_margin;
};
