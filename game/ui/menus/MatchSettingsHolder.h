// MatchSettingsHolder_c: a page that holds the settings of the match being
// set up, as the skirmish screens read them.
#pragma once

#include <cstdint>

#include "game/match/MatchSettings.h"

class MatchSettingsHolder_c {
 public:
  virtual ~MatchSettingsHolder_c() = default;
  virtual MatchSettings& GetSettings() = 0;
  virtual bool IsMultiplayer() const { return false; }
  // The special skirmish's entry, 0-based, of a page that sets one up.
  virtual std::int32_t GetSpecialIndex() const { return 0; }
};
