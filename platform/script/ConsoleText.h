// The script engine's text rules: numbers and truth read from texts and
// written as texts, the per-call return buffer that console results live in,
// and wildcard patterns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Con {

// --- Text conversions (the script engine's rules) --------------------------
// Decimal integer with optional sign; leading white space skipped; stops at
// the first other character; 0 when there is no number. Out-of-range values
// clamp to the 32-bit range.
int32_t toInt(const char* text);
// Floating-point number as strtod reads it; 0 when there is none.
float toFloat(const char* text);
// "true" in any letter case is true; otherwise the text read as a float is non-zero.
bool toBool(const char* text);

// Formats into the return buffer: "%d", "%g", "1"/"0".
const char* getIntArg(int32_t value);
const char* getFloatArg(double value);
const char* getBoolArg(bool value);

// --- Return buffer ---------------------------------------------------------
// Room for a result text of `size` bytes. The block stays valid until at least
// 256 KB of further results have been allocated (a block over 128 KB: until
// four more such blocks), which covers any caller that copies or uses the
// result before its next console call. Each thread has its own buffer.
char* allocateReturnBuffer(std::size_t size);
// A copy of the text in the return buffer, terminated.
const char* copyToReturnBuffer(std::string_view text);

// --- Patterns --------------------------------------------------------------
// Wildcard match, '*' any run (also empty), '?' any one character, letters
// compared without regard to case.
bool matchPattern(std::string_view pattern, std::string_view text);

}  // namespace Con
