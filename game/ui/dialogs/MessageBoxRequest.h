// MessageBoxRequest: what a modal message box shows: its title and text,
// up to four buttons with the value each reports and its caption, and the
// values handed to the box's movie. Results and captions are usually text
// ids, STR_OK, STR_YES and STR_NO among them.
#pragma once

#include <cstdint>

#include "game/ui/LocalisedTextRef.h"

inline constexpr std::uint32_t kStrOk = 0x99847D17u;   // "STR_OK"
inline constexpr std::uint32_t kStrYes = 0x98651C2Au;  // "STR_YES"
inline constexpr std::uint32_t kStrNo = 0x9A847EA0u;   // "STR_NO"

struct MessageBoxRequest {
  static constexpr int kMaxButtons = 4;

  // The box's default and second results as the movie gets them (-1 none).
  std::int32_t defaultResult = 0;
  std::int32_t extraResult = -1;
  // Handed to the movie's StartBox.
  bool startFlag = false;
  LocalisedTextRef title;
  LocalisedTextRef message;
  std::int32_t buttonCount = 0;
  std::int32_t buttonResults[kMaxButtons] = {0, 0, 0, 0};
  std::int32_t captionCount = 0;
  LocalisedTextRef captions[kMaxButtons];

  // The next button, reporting result, captioned by the text id; false
  // (nothing changes) when the four are taken.
  bool addButton(std::int32_t result, std::uint32_t captionId);
};
