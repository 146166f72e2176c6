/*
 * Turns a list of fields into one text line and back, and packs file bytes with zlib. Escaping
 * leaves no raw TAB or newline inside a field, so cutting at those two bytes gives back exactly
 * the fields that were joined. Raw deflate data does not tell its unpacked size, so inflateRaw has
 * to be given it.
 */
#include "tools/vorsk-gameserver/LineCodec.h"

#include <zlib.h>

namespace gameserver {

std::string escapeField(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (char c : field) {
    if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

bool splitLine(std::string_view line, std::vector<std::string>& fields) {
  // Starting with one empty field means that fields[0] exists even for an empty line, which
  // callers rely on.
  fields.assign(1, std::string());
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\t') {
      fields.emplace_back();
    } else if (c != '\\') {
      fields.back() += c;
    } else if (i + 1 < line.size() && (line[i + 1] == 't' || line[i + 1] == 'n' ||
                                       line[i + 1] == '\\')) {
      // The escape letter is consumed here too: two backslashes and a "t" give a backslash and the
      // letter, not a TAB.
      const char next = line[++i];
      fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : '\\';
    } else {
      return false;
    }
  }
  return true;
}

std::string joinLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) line += '\t';
    line += escapeField(fields[i]);
  }
  return line + '\n';
}

std::string deflateRaw(std::string_view bytes) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return std::string();
  // deflateBound is the worst case, so one Z_FINISH call has room to end the stream.
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(result == Z_STREAM_END ? stream.total_out : 0);
  deflateEnd(&stream);
  return out;
}

bool inflateRaw(std::string_view compressed, std::size_t size, std::string& bytes) {
  z_stream stream{};
  if (inflateInit2(&stream, -15) != Z_OK) return false;
  // The spare byte shows data that is too long: it inflates to size + 1 and fails the test below.
  bytes.assign(size + 1, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
  stream.avail_out = static_cast<uInt>(bytes.size());
  const int result = inflate(&stream, Z_FINISH);
  const bool whole = result == Z_STREAM_END && stream.total_out == size && stream.avail_in == 0;
  inflateEnd(&stream);
  bytes.resize(whole ? size : 0);
  return whole;
}

}  // namespace gameserver
