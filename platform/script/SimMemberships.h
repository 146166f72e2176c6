// The sets an object is in, with its slot in each, in the order it joined them. Most
// objects are in one set only (their group), so the first membership is kept inline and
// the others in a vector: joining a first set allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

class SimSet;

class SimMemberships {
 public:
  struct Entry_s {
    SimSet* set = nullptr;
    uint32_t slot = 0;
  };

  bool empty() const { return m_first.set == nullptr; }
  // The membership joined last.
  const Entry_s& back() const { return m_more.empty() ? m_first : m_more.back(); }
  Entry_s* find(const SimSet* set) {
    if (!set || m_first.set == set) return m_first.set ? &m_first : nullptr;
    for (Entry_s& e : m_more) {
      if (e.set == set) return &e;
    }
    return nullptr;
  }
  // Makes room for one more, so that the add after it cannot fail.
  void reserveOne() {
    if (m_first.set) m_more.reserve(m_more.size() + 1);
  }
  void add(SimSet* set, uint32_t slot) {
    if (!m_first.set)
      m_first = Entry_s{set, slot};
    else
      m_more.push_back(Entry_s{set, slot});
  }
  // Removes an entry that find gave; the others keep their order.
  void remove(Entry_s* entry) {
    if (entry != &m_first) {
      m_more.erase(m_more.begin() + (entry - m_more.data()));
      return;
    }
    if (m_more.empty()) {
      m_first = Entry_s{};
      return;
    }
    m_first = m_more.front();
    m_more.erase(m_more.begin());
  }

 private:
  Entry_s m_first;             // no set: no membership at all
  std::vector<Entry_s> m_more;  // those after the first
};
