// The game server's line codec: a line is NAME and its arguments joined by
// TABs, ended by a newline; TAB, newline and backslash inside a field are
// written "\t", "\n" and "\\".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gameserver {

// The longest line either side sends, its newline included.
constexpr std::size_t kMaxLine = 4096;

std::string escapeField(std::string_view field);
// The fields of a line without its newline; false for a backslash that
// starts no known escape.
bool splitLine(std::string_view line, std::vector<std::string>& fields);
std::string joinLine(const std::vector<std::string>& fields);

// Raw deflate (no zlib header), as the "FILE" transfers carry it; false
// when the data does not inflate to exactly size bytes.
std::string deflateRaw(std::string_view bytes);
bool inflateRaw(std::string_view compressed, std::size_t size, std::string& bytes);

}  // namespace gameserver
