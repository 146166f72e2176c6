/*
 * Finds a game mode's number by its name. The number is the name's place in the table, so
 * reordering the table changes what callers get; "secure2" gives 1.
 */
#include "game/online/GameTypes.h"

#include <array>
#include <cctype>

namespace {

constexpr std::array<std::string_view, 5> kGameTypeNames = {"Extermination", "Secure2", "Disputed",
                                                            "HostageCamp", "Charge"};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, which a plain char may hold, hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

int gameTypeIndexFromName(std::string_view name) {
  for (std::size_t i = 0; i < kGameTypeNames.size(); ++i) {
    if (equalsIgnoringCase(name, kGameTypeNames[i])) return static_cast<int>(i);
  }
  return -1;
}
