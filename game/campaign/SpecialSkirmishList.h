// SpecialSkirmishList_c: the authored single-player matches the skirmish
// menu offers and online matches play as arenas, read once from
// "SpecialEvents/SpecialSkirmishes.xml" into one process-wide list that
// pages and the match address by index. An online match names its arena
// with "$arena N" (entry N - 1) and may set its theme with "$theme N".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/match/SquadCounts.h"

struct SpecialSkirmishEntry {
  // Text ids: the name hashes of the attributes' texts.
  std::uint32_t listText = 0;
  std::uint32_t summaryTitleText = 0;
  std::uint32_t summaryText = 0;
  std::uint32_t locationDescriptionText = 0;
  std::uint32_t oppText = 0;
  std::uint32_t playerText = 0;
  // 0 when the file gives none.
  std::int32_t turns = 0;
  // Written by the online launch.
  std::int32_t aiStyle = 0;
  // Written by "$theme" and the online launch.
  std::int32_t theme = 0;
  bool visibility = true;
  bool bases = false;
  SquadCounts playerTeam;
  SquadCounts enemyTeam;
  std::string encounterName;
  std::string previewImageName;
};

class SpecialSkirmishList_c {
 public:
  static constexpr const char* kPath = "SpecialEvents/SpecialSkirmishes.xml";

  // True at once when the list holds entries; otherwise reads the file
  // through the mount manager, one entry per child of its root element.
  // False, with the list left empty, when the file cannot be read or parsed.
  bool Load(const char* path = kPath);
  // The same over a file's text; the name is only used in the log.
  bool Parse(const char* text, const char* fileName);

  std::int32_t GetCount() const { return static_cast<std::int32_t>(m_entries.size()); }
  // The entry of the index, or null outside the list.
  SpecialSkirmishEntry* GetEntry(std::int32_t index);
  std::vector<SpecialSkirmishEntry>& GetEntries() { return m_entries; }

 private:
  std::vector<SpecialSkirmishEntry> m_entries;
};

// The process-wide list, empty until it is loaded.
SpecialSkirmishList_c* getSpecialSkirmishList();
