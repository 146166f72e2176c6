/*
 * Splits a text into lines by moving one pointer through it, copying each line out.
 */
#include "engine/core/io/LineReader.h"

#include <cstdint>
#include <limits>

namespace qvl {

void LineReader::Init(const char* text) {
  m_position = text != nullptr ? text : "";
}

bool LineReader::ReadLine(String_c& line) {
  if (*m_position == '\0') return false;
  const char* end = m_position;
  while (*end != '\0' && *end != '\n' && *end != '\r') ++end;
  std::ptrdiff_t length = end - m_position;
  if (length > std::numeric_limits<std::int32_t>::max()) return false;
  line.Set(m_position, static_cast<std::int32_t>(length));
  // Treats "\r\n" as one terminator, so "a\r\n\nb" gives "a", an empty line and "b".
  if (*end == '\r' && end[1] == '\n') ++end;
  // Stays on the final NUL, so the next call returns false.
  if (*end != '\0') ++end;
  m_position = end;
  return true;
}

}  // namespace qvl
