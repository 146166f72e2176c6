// The names our movies raise their calls to the game under. The game's
// screens know each call only by the hash of its name; these names were
// found for the hashes with tools/vorsk-hash ("vorsk-hash preimage HASH
// --prefix P"), and each is checked against its hash as this file compiles.
#pragma once

#include <cstdint>

#include "engine/core/string/NameHash.h"

namespace callnames {

struct CallName_s {
  const char* name;
  std::uint32_t hash;
};

// The calls every movie may raise: on its first frame (the game publishes
// the platform), to play a sound by name, and to ask the keyboard key of a
// pad button.
inline constexpr CallName_s kPublishPlatform{"movieReady_3ETOR0", 0xF7D5D306u};
inline constexpr CallName_s kPlaySound{"playSound_5SY_OJ", 0xB6FBFD50u};
inline constexpr CallName_s kButtonKeyName{"buttonKeyName_CBxdfv", 0x4F47EF39u};

// The splash movie has played its logos and the autosave notice.
inline constexpr CallName_s kSplashFinished{"splashDone_uJOkk", 0x00A908A3u};

// The teams screen: a unit count stepped, a slot chosen from the list, an
// action of the slot-name popup.
inline constexpr CallName_s kCountChanged{"countChanged_1l5Ya", 0x3165599Du};
inline constexpr CallName_s kSlotChosen{"slotChosen_081vOd", 0x21F5FA02u};
inline constexpr CallName_s kTextEntryAction{"textEntry_01mTQG", 0xFDCE6585u};
// The results screen's button, with its index.
inline constexpr CallName_s kResultsButton{"resultsButton_5fzaUt", 0xAAA64F7Du};
// The hub's mission button, with the mission's place in the campaign.
inline constexpr CallName_s kPlayMission{"playMission_5iQCG", 0x0EA4AF3Bu};
inline constexpr CallName_s kAll[] = {kPublishPlatform, kPlaySound,       kButtonKeyName,
                                      kSplashFinished,  kCountChanged,    kSlotChosen,
                                      kTextEntryAction, kResultsButton,   kPlayMission};

constexpr bool allMatch() {
  for (const CallName_s& call : kAll) {
    if (qvl::constHashString(call.name) != call.hash) return false;
  }
  return true;
}
static_assert(allMatch(), "a call name does not hash to its call's hash");

}  // namespace callnames
