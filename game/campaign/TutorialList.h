// TutorialList_c: the authored special skirmishes an online match may name
// as its arena; an entry's theme is set by the match's commands. The list is
// one process-wide object, empty until the skirmish list is read.
#pragma once

#include <cstdint>
#include <vector>

class TutorialList_c {
 public:
  struct Entry_s {
    std::int32_t theme = 0;
  };

  std::vector<Entry_s>& GetEntries() { return m_entries; }
  std::int32_t GetCount() const { return static_cast<std::int32_t>(m_entries.size()); }

 private:
  std::vector<Entry_s> m_entries;
};

// The process-wide tutorial list.
TutorialList_c* getTutorialList();
