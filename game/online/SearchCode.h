// Search codes: the short codes of capital letters that players see and type
// for a match, made from its game id. The id is written in base 21, least
// significant digit first, in at least five letters, each letter shifted by
// an offset that the letters before it set.
#pragma once

#include <cstdint>
#include <string>

// The code of the game id (0 to 2147483647); "" for a negative id, which no
// game has.
std::string encodeSearchCode(std::int32_t gameId);
// The game id of the code, or of a plain number typed in its place; -1 for
// a text that is neither (shorter than five letters, longer than eight, or
// with a letter outside the code's alphabet).
std::int32_t decodeSearchCode(const char* text);
