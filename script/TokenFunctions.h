// Splitting a text at single separator characters: the pieces of
// star-separated lists, paths and dotted names.
#pragma once

#include <cstdint>

namespace Con {

// Piece number `index` (decimal text, taken as an unsigned count) of the text
// split at any of the separators, copied into the return buffer; the empty
// text when there is no such piece. Separators are not merged: two in a row
// enclose an empty piece.
const char* extractToken(const char* text, const char* index, const char* separators);
// 0 for the empty text; otherwise the number of separators plus one when the
// text does not end with a separator.
int32_t countTokens(const char* text, const char* separators);

}  // namespace Con
