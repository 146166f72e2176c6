// Text-pointer functions the program calls instead of the run-time library.
// A text pointer points at 8-bit characters that end in a 0 byte.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace qvl {

int stringLength(const char* text);
// Byte-wise comparison of unsigned bytes: -1, 0 or 1.
int stringCompare(const char* a, const char* b);
// ASCII case-insensitive comparison; the sign of the result as strcmp.
int stringCompareNoCase(const char* a, const char* b);
int stringCompareNoCaseN(const char* a, const char* b, int n);
const char* stringFind(const char* text, const char* pattern);
const char* stringFindChar(const char* text, char c);
const char* stringFindLastChar(const char* text, char c);
// Copies at most size - 1 characters and always terminates (when size > 0).
void stringCopy(char* destination, int size, const char* source);
// Appends source, keeping the whole within size bytes with its terminator.
void stringConcat(char* destination, int size, const char* source);
// A copy in a new block (operator new[]); the caller frees it with delete[].
char* stringDuplicate(const char* text);
int stringToInt(const char* text);
std::int64_t stringToInt64(const char* text);
// Integer to text in the radix (2 to 36, lower-case digits; a '-' only in
// radix 10). False, with an empty destination, when it does not fit.
bool intToString(int value, char* destination, int size, int radix);
// printf-style output cut at size - 1 characters, always terminated.
// Returns the number of characters written.
int formatString(char* destination, int size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int formatStringV(char* destination, int size, const char* format, va_list args);
// Number of characters the format with its arguments would produce.
int measureFormat(const char* format, va_list args);
// sscanf of a text with a format and up to 16 target pointers.
int scanString(const char* text, const char* format, ...);
// Formats into a 4096-byte buffer (cut there) and writes it to the debug log
// (stderr when VORSK_LOG is set).
void debugPrintV(const char* format, va_list args);
bool isHexDigit(char c);
// 0-15 for a hexadecimal digit, 255 for any other character.
std::uint8_t hexDigitValue(char c);

}  // namespace qvl
