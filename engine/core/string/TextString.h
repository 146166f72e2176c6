// qvl::TextString_c: a String_c that also carries the number of UTF-8
// characters of its text; localised texts live in it. Code that changes the
// text other than through ReplaceAll or AssignUnescaped calls
// UpdateCharCount itself.
#pragma once

#include <cstdint>

#include "engine/core/string/String.h"

namespace qvl {

class TextString_c : public String_c {
 public:
  TextString_c() = default;
  TextString_c(const char* text) : String_c(text) { UpdateCharCount(); }  // NOLINT
  TextString_c(const TextString_c& other) = default;
  TextString_c& operator=(const TextString_c& other) = default;
  TextString_c& operator=(const char* text) {
    String_c::operator=(text);
    UpdateCharCount();
    return *this;
  }

  std::int32_t CharCount() const { return m_charCount; }
  // Recounts the characters: a lead byte 110xxxxx, 1110xxxx or 11110xxx
  // starts a sequence of 2, 3 or 4 bytes; every other byte is one character.
  std::int32_t UpdateCharCount();

  // String_c::ReplaceAll followed by a recount.
  void ReplaceAll(const String_c& find, const String_c& with);
  // Assigns text with every \n (a backslash that does not itself follow a
  // backslash, then 'n') turned into a newline and then every pair of
  // backslashes into one; recounts.
  void AssignUnescaped(const char* text);
  // Zero-fills capacity 16-bit units of out and converts at most capacity
  // bytes of the text into it (the last unit stays 0); returns the number of
  // characters converted.
  std::int32_t ToWide(char16_t* out, std::int32_t capacity) const;
  // Assigns the UTF-8 form of count UTF-16 units and recounts.
  void FromWide(const char16_t* units, std::int32_t count);

 private:
  std::int32_t m_charCount = 0;
};

}  // namespace qvl
