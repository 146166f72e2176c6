#pragma once

#include "engine/core/string/String.h"

namespace qvl {

// Reads the lines of a NUL-terminated text one after the other. A line ends
// at "\n", "\r" or "\r\n"; the last line needs no terminator. The text must
// outlive the reader; it is never changed.
class LineReader {
 public:
  void Init(const char* text);
  // Stores the next line (without its terminator) in line; false, leaving
  // line untouched, at the end of the text.
  bool ReadLine(String_c& line);

 private:
  // Start of the next line.
  const char* m_position = "";
};

}  // namespace qvl
