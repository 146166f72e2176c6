// JSON-style escaping of texts.
#pragma once

#include <cstdint>

#include "engine/core/string/String.h"

namespace qvl {

// Appends [text, textEnd) (up to the terminator when textEnd is null) to out
// in escaped form and returns out's new length. Control bytes and bytes of
// 0x80 and above become \uXXXX: with utf8 the code point decoded from there,
// without it the byte taken as a signed 8-bit value (0xE9 gives \uffe9).
std::int32_t escapeString(String_c& out, const char* text, const char* textEnd, bool utf8);

// Decodes an escaped text into destination (at most size - 1 bytes, always
// terminated) and returns the number of bytes written plus one. Stops at a
// trailing backslash, at a \u without four hexadecimal digits and when the
// destination is full.
std::int32_t unescapeString(char* destination, std::int32_t size, const char* text,
                            const char* textEnd, bool utf8);

}  // namespace qvl
