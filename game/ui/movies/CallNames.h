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
// The map screen: a level option or the preset stepped (the slot and the
// slot-name popup raise the teams screen's calls).
inline constexpr CallName_s kMapSpinnerStep{"spinnerStep_0HF_Eb", 0x33F9A42Du};
// The results screen's button, with its index.
inline constexpr CallName_s kResultsButton{"resultsButton_5fzaUt", 0xAAA64F7Du};
// The hub's mission button, with the mission's place in the campaign.
inline constexpr CallName_s kPlayMission{"playMission_5iQCG", 0x0EA4AF3Bu};
// The pause menu's row chosen (the same call as the results button, with
// the row's item id and instance), a slot picked for saving the map
// settings, and the save of the named slot.
inline constexpr CallName_s kRowChosen = kResultsButton;
inline constexpr CallName_s kSaveSlotPicked{"saveSlot_6fysel", 0x21F60E02u};
inline constexpr CallName_s kSaveSlotNow{"saveNow_0Bo29q", 0xBC9ED01Eu};

// The wait bar: its list while dragging and when the drag is done, the
// reset to the first waypoint alone, the leave for the command wheel, the
// hover report, the three hint states, a waypoint inserted, deleted or
// chosen, the tutorial's progress, and two calls the game ignores.
inline constexpr CallName_s kWaitBarList{"wpList_7KiEyD", 0x18F5C0F0u};
inline constexpr CallName_s kWaitBarListDone{"wpListDone_AxQ4bz", 0x76C6E283u};
inline constexpr CallName_s kWaitBarReset{"wpReset_BoLcqQ", 0x11D21580u};
inline constexpr CallName_s kWaitBarLeave{"wpLeave_2pOGxv", 0xE5442AE6u};
inline constexpr CallName_s kWaitBarHover{"wpHover_b44FB", 0x9ADF6151u};
inline constexpr CallName_s kWaitBarHintA{"wpHintA_0RG_A0", 0x7DB5B9FCu};
inline constexpr CallName_s kWaitBarHintB{"wpHintB_DRRf1m", 0x4E77A7CEu};
inline constexpr CallName_s kWaitBarHintC{"wpHintC_7dN8bT", 0xAF7CD368u};
inline constexpr CallName_s kWaitBarInsert{"wpInsert_2inURh", 0x6CD176C8u};
inline constexpr CallName_s kWaitBarDelete{"wpDelete_31XoKL", 0xCECF991Au};
inline constexpr CallName_s kWaitBarChoose{"wpChoose_1oTxgz", 0x561E8579u};
inline constexpr CallName_s kWaitBarTutorial{"wpTutorial_2Kno5q", 0x86DA7CE3u};
inline constexpr CallName_s kWaitBarIgnoredA{"wpIgnoreA_3oWxiZ", 0x60BAD70Cu};
inline constexpr CallName_s kWaitBarIgnoredB{"wpIgnoreB_2WGbXG", 0x4D3195B6u};

// The replay list: an entry selected, with its code; an action of the
// search popup.
inline constexpr CallName_s kReplaySelected{"replaySelected_4GEPZS", 0xD5A8F54Bu};
inline constexpr CallName_s kSearchPopup{"searchPopup_3srJv6", 0x0C4B1AF2u};

inline constexpr CallName_s kAll[] = {
    kPublishPlatform, kPlaySound,       kButtonKeyName,    kSplashFinished,  kCountChanged,
    kSlotChosen,      kTextEntryAction, kResultsButton,    kPlayMission,     kSaveSlotPicked,
    kSaveSlotNow,     kWaitBarList,     kWaitBarListDone,  kWaitBarReset,    kWaitBarLeave,
    kWaitBarHover,    kWaitBarHintA,    kWaitBarHintB,     kWaitBarHintC,    kWaitBarInsert,
    kWaitBarDelete,   kWaitBarChoose,   kWaitBarTutorial,  kWaitBarIgnoredA, kWaitBarIgnoredB,
    kReplaySelected,  kSearchPopup,     kMapSpinnerStep};

constexpr bool allMatch() {
  for (const CallName_s& call : kAll) {
    if (qvl::constHashString(call.name) != call.hash) return false;
  }
  return true;
}
static_assert(allMatch(), "a call name does not hash to its call's hash");

}  // namespace callnames
