// WarfareList: the entries of the campaign's warfare map, from
// "warfare.xml" in its folder, each shown from the completion of one
// mission until another's. Their titles are the localisation table
// "warfare", added when the file is read and removed with the list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qvl {
class FlowProgress_c;
}

struct WarfareItem {
  // Name hashes of mission ids.
  std::uint32_t hideAfter = 0;
  std::uint32_t showAfter = 0;
  std::string location;
  std::int32_t titleId = 0;
};

class WarfareList {
 public:
  WarfareList() = default;
  WarfareList(const WarfareList&) = delete;
  WarfareList& operator=(const WarfareList&) = delete;
  ~WarfareList();

  // Empties the items and reads "<folder>/warfare.xml": "item" children of
  // "warfare" with location, showAfter, hideAfter and titleID, each
  // required (a missing one is logged and its value left empty or 0); then
  // adds the table "warfare". False when the file cannot be read or parsed.
  bool loadWarfare();
  bool parseWarfare(const char* text, const char* fileName);

  // The items whose showAfter mission is complete or "INTRO" and whose
  // hideAfter mission is neither, in file order.
  std::vector<const WarfareItem*> visibleWarfareItems(const qvl::FlowProgress_c& progress) const;

  std::string folder = "Missions";
  std::vector<std::unique_ptr<WarfareItem>> items;

 private:
  bool m_tableAdded = false;
};

// The ticker lines of a mission ("tickers/<mission>Tickers.txt" of the
// language): every non-empty trimmed line; none when the file is missing.
std::vector<std::string> loadTickers(const char* missionId);
// The same over a file's text.
std::vector<std::string> tickerLines(const std::string& text);
