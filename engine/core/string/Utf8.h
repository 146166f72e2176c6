// UTF-8 decoding and encoding of 16-bit code points, and conversion of
// terminated texts between UTF-8 and UTF-16.
#pragma once

#include <cstdint>

namespace qvl {

// Bytes of the sequence a lead byte starts, as characters are counted: 1 below
// 0x80, 2 for 110xxxxx, 3 for 1110xxxx, 4 for 11110xxx, 1 for any other byte.
std::int32_t utf8SequenceLength(unsigned char lead);

// Decodes one sequence at cursor and advances it. Continuation bytes are not
// checked; 0x80-0xDF lead two bytes, 0xE0-0xEF and 0xF8-0xFF three, 0xF0-0xF7
// four (their code point does not fit 16 bits and reads as U+FFFD). At or past
// end the result is 0; a sequence running past end gives 0 with the cursor
// at end.
std::uint16_t utf8Decode(const char*& cursor, const char* end);

// Writes one sequence at cursor and advances it. When the room left is too
// small, a 0 byte is written at cursor and cursor is set to end.
void utf8Encode(std::uint16_t codePoint, char*& cursor, char* end);

// Converts a terminated UTF-8 text to UTF-16, terminator included. Invalid
// sequences become U+FFFD. False (with an empty destination when it has room)
// when nothing was written or the destination is too small.
bool utf8ToWide(char16_t* destination, std::int32_t size, const char* source);

// Converts a terminated UTF-16 text to UTF-8, terminator included; a lone
// surrogate becomes U+FFFD. False as for utf8ToWide.
bool wideToUtf8(char* destination, std::int32_t size, const char16_t* source);

}  // namespace qvl
