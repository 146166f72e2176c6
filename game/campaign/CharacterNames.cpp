/*
 * Turns short codes and timestamps into localised text. A code selects a text id from a fixed
 * table; a time span is reduced to one unit and a count, which then select a singular or plural
 * text to format. formatTimeAgo just supplies the current clock, so formatTimeAgoAt gives
 * repeatable results for two given times.
 */
#include "game/campaign/CharacterNames.h"

#include <strings.h>

#include <limits>

#include "engine/core/thread/TimeHelpers.h"
#include "engine/system/Localisation.h"

namespace {

struct Character_s {
  const char* code;
  std::uint32_t textId;
};

constexpr Character_s kCharacters[] = {
    {"Ad", 0xEEDF1477u}, {"Da", 0xE00CDDA2u}, {"Ni", 0xFAD47166u},
    {"Sh", 0x3B02DB87u}, {"So", 0x38D75F08u},
};

constexpr std::uint64_t kSecondsPerDay = 86400;
constexpr std::uint64_t kSecondsPerHour = 3600;
constexpr std::uint64_t kSecondsPerMinute = 60;
constexpr std::uint32_t kOneDayText = 0x9338052Bu;
constexpr std::uint32_t kDaysText = 0x89EF8AB2u;
constexpr std::uint32_t kOneHourText = 0xE4BA7291u;
constexpr std::uint32_t kHoursText = 0xB7C7DDF0u;
constexpr std::uint32_t kOneMinuteText = 0x815D9D79u;
constexpr std::uint32_t kMinutesText = 0xD3862C68u;

std::uint64_t roundedUp(std::uint64_t seconds, std::uint64_t unit) {
  // Dividing first avoids the overflow that adding unit - 1 could cause. For a unit of 60, 61
  // seconds give 1 + 1 = 2, 120 give 2 and 0 gives 0.
  return seconds / unit + (seconds % unit != 0 ? 1 : 0);
}

}  // namespace

const qvl::TextString_c* getCharacterUnitNameText(const char* code) {
  const qvl::Localisation_c* localisation = qvl::Localisation_c::GetInstance();
  if (code == nullptr || localisation == nullptr) return nullptr;
  for (const Character_s& character : kCharacters) {
    // Two letters are compared, so "Shell" matches "Sh", while the one-letter code "S" ends too
    // early and matches nothing.
    if (strncasecmp(code, character.code, 2) == 0) {
      return localisation->FindString(character.textId);
    }
  }
  return nullptr;
}

qvl::TextString_c formatTimeAgo(std::int64_t timestamp) {
  return formatTimeAgoAt(timestamp, qvl::getSecsSince05());
}

qvl::TextString_c formatTimeAgoAt(std::int64_t timestamp, std::int64_t now) {
  // The difference as unsigned: it cannot overflow once now is the later.
  const std::uint64_t elapsed =
      now > timestamp ? static_cast<std::uint64_t>(now) - static_cast<std::uint64_t>(timestamp) : 0;
  std::uint64_t count = 0;
  std::uint32_t one = 0;
  std::uint32_t many = 0;
  // The bound itself stays in the smaller unit: 86400 seconds read as 24 hours, 86401 as 2 days.
  if (elapsed > kSecondsPerDay) {
    count = roundedUp(elapsed, kSecondsPerDay);
    one = kOneDayText;
    many = kDaysText;
  } else if (elapsed > kSecondsPerHour) {
    count = roundedUp(elapsed, kSecondsPerHour);
    one = kOneHourText;
    many = kHoursText;
  } else {
    count = roundedUp(elapsed, kSecondsPerMinute);
    one = kOneMinuteText;
    many = kMinutesText;
  }
  qvl::TextString_c text;
  const qvl::Localisation_c* localisation = qvl::Localisation_c::GetInstance();
  if (localisation == nullptr) return text;
  // The texts format an int ("%d").
  const int shown = count > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                        ? std::numeric_limits<int>::max()
                        : static_cast<int>(count);
  // A count of 0 takes the plural text.
  localisation->FormatString(count == 1 ? one : many, text, shown);
  return text;
}
