/*
 * Maps the first two letters of a text to a localised speaker name through a small fixed table,
 * with the localisation table supplying the name.
 */
#include "game/campaign/SpeakerNames.h"

#include <strings.h>
#include <cstdint>

#include "engine/system/Localisation.h"

namespace {

struct Speaker {
  const char* prefix;
  std::uint32_t textId;
};

constexpr Speaker kSpeakers[] = {
    {"Ad", 0xEEDF1477u}, {"Da", 0xE00CDDA2u}, {"Ni", 0xFAD47166u},
    {"Sh", 0x3B02DB87u}, {"So", 0x38D75F08u},
};

}  // namespace

bool getSpeakerDisplayName(const char* text, qvl::TextString_c& out) {
  if (text == nullptr) return false;
  const qvl::Localisation_c* localisation = qvl::Localisation_c::GetInstance();
  if (localisation == nullptr) return false;
  for (const Speaker& speaker : kSpeakers) {
    // Only two characters count, so "Shotgun" matches "Sh" as well. A one-letter text fails at its
    // terminator.
    if (strncasecmp(text, speaker.prefix, 2) == 0) {
      return localisation->CopyString(speaker.textId, out);
    }
  }
  return false;
}
