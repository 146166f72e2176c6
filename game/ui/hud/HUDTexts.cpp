/*
 * Looks up the HUD's texts by the hash of their tag and falls back to the English given by the
 * caller. The turn labels run the text found through a printf-style formatter, so a translation
 * carries the same placeholders as the English.
 */
#include "game/ui/hud/HUDTexts.h"

#include <cstdio>

#include "engine/core/string/NameHash.h"
#include "engine/system/Localisation.h"

namespace hudtext {

namespace {

// The text with its one or two "%d" filled in.
std::string Format(const std::string& format, int a, int b) {
  // The result is cut at 255 characters. A format with one placeholder ignores b, which is why
  // TurnLabel can pass 0.
  char text[256];
  std::snprintf(text, sizeof text, format.c_str(), a, b);
  return text;
}

}  // namespace

std::string Get(const char* tag, const char* english) {
  if (const qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance()) {
    if (const qvl::TextString_c* text = texts->FindString(qvl::hashString(tag)))
      return std::string(text->Data(), static_cast<std::size_t>(text->Length()));
  }
  return english;
}

std::string TurnLabel(int turn) { return Format(Get("STR_HUD_TURN", "Turn %d"), turn, 0); }

std::string TurnOfLimitLabel(int turn, int limit) {
  return Format(Get("STR_HUD_TURN_OF", "Turn %d of %d"), turn, limit);
}

std::string LastTurnLabel() { return Get("STR_HUD_LAST_TURN", "Last turn"); }

std::string IndicatorText(int index) {
  static constexpr const char* kTags[] = {"STR_MP_INDICATOR_WAITING", "STR_MP_INDICATOR_PLANNING",
                                          "STR_MP_INDICATOR_READY"};
  static constexpr const char* kEnglish[] = {"Waiting", "Planning", "Ready"};
  // The range check keeps both arrays in bounds; other indices give an empty text.
  if (index < 0 || index > 2) return {};
  return Get(kTags[index], kEnglish[index]);
}

}  // namespace hudtext
