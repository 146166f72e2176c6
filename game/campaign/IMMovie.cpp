/*
 * Fills a movie's array from a message sequence, translating each speaker code on the way. The
 * code is matched against a fixed table of text ids, and the id is then looked up in the
 * localisation, so the name shown comes from the localised texts and not from the sequence.
 */
#include "game/campaign/IMMovie.h"

#include <cstdint>
#include <cstring>

#include "engine/system/Localisation.h"
#include "game/campaign/IMSequence.h"
#include "platform/uikit/Movie.h"
#include "platform/uikit/Value.h"

namespace {

struct Speaker_s {
  const char code[3];
  std::uint32_t textId;
};

constexpr Speaker_s kSpeakers[] = {
    {"Ad", 0xe44b5b29u}, {"Be", 0xdac3c6a7u}, {"Ch", 0xd9599debu}, {"Cr", 0xf8e57b92u},
    {"Da", 0xc2252b30u}, {"Es", 0x38ffbb39u}, {"Me", 0x1ab307f1u}, {"Ni", 0xfef29468u},
    {"Sh", 0x13735065u}, {"Sm", 0xfac98a6du}, {"So", 0x0bdbc66eu}};

}  // namespace

// Returns the text itself, not an id. "Adam" finds the "Ad" row, as two characters are compared; a
// code whose text is not found gives null like an unknown code.
const char* getSpeakerNameTextId(const char* who) {
  if (!who || std::strlen(who) < 2) return nullptr;
  const qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance();
  if (!texts) return nullptr;
  for (const Speaker_s& speaker : kSpeakers) {
    if (std::strncmp(who, speaker.code, 2) != 0) continue;
    const qvl::TextString_c* text = texts->FindString(speaker.textId);
    return text ? text->Data() : nullptr;
  }
  return nullptr;
}

void fillIMMessageArray(IMSequence* sequence, uikit::Movie& movie, const uikit::Value& array) {
  if (!sequence || !array.IsArray()) return;
  // Sized before the loop so that each index written below exists and elements left from a longer
  // sequence are dropped.
  array.GetObject()->Elements().resize(sequence->messages.size());
  for (std::size_t i = 0; i < sequence->messages.size(); ++i) {
    IMMessage* message = sequence->messages[i];
    uikit::Value element;
    movie.CreateObject(element, "Object", nullptr, 0);
    const char* name = getSpeakerNameTextId(message->who.c_str());
    element.SetMember("who", uikit::Value(message->who));
    element.SetMember("whoTranslated", uikit::Value(name ? name : ""));
    element.SetMember("text", uikit::Value(message->getText()));
    array.SetElement(static_cast<unsigned>(i), element);
  }
}
