// Splitting texts at delimiter characters.
#pragma once

#include <cstdint>

#include "engine/core/memory/Vector.h"
#include "engine/core/string/String.h"

namespace qvl {

// Returns the start of the next token of [text, text + length) and leaves
// cursor at its end; null when there is none. A null cursor means the start
// of the text. Delimiters are skipped first: the whole run with skipRuns,
// else at most one. A 0 byte ends the text.
const char* nextToken(const char* text, std::int32_t length, const char* delimiters,
                      const char*& cursor, bool skipRuns);

// Fills out with the parts of text (its old elements are destroyed, its
// storage kept) and returns their number. Without skipRuns, "a,,b" split at
// "," gives "a", "" and "b"; with it, runs of delimiters separate like one.
std::int32_t splitString(const String_c& text, const char* delimiters, Vector_c<String_c>& out,
                         bool skipRuns);

}  // namespace qvl
