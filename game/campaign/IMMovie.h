// Message sequences as the hub and pause screens show them: the speaker's
// display name and the array of messages a movie lists.
#pragma once

namespace uikit {
class Movie;
class Value;
}  // namespace uikit

class IMSequence;

// The localised display name of a speaker code by its first two letters
// (compared case-sensitively), or null for a code not in the table.
const char* getSpeakerNameTextId(const char* who);

// Resizes the movie array to the sequence's messages; element i becomes an
// object with "who", "whoTranslated" (the display name, or "" for none) and
// "text" (the refreshed text). Nothing for a null sequence or a value that
// is no array.
void fillIMMessageArray(IMSequence* sequence, uikit::Movie& movie, const uikit::Value& array);
