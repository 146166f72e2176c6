// deps: vorsk_engine_core
// Unescaping, UTF-8 decoding and conversion, tokenizing and character
// counting of arbitrary bytes stay in bounds; escaping then unescaping gives
// the bytes back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/string/Escape.h"
#include "engine/core/string/TextString.h"
#include "engine/core/string/Tokenizer.h"
#include "engine/core/string/Utf8.h"

// Runs the input through each text routine in turn, with output buffers sized from the input, then
// checks that escaping and unescaping restore it. The conversions have no result check; only the
// round trip at the end can abort.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  const char* end = text + size;

  std::vector<char> out(size + 1);
  qvl::unescapeString(out.data(), static_cast<std::int32_t>(out.size()), text, end, true);
  qvl::unescapeString(out.data(), static_cast<std::int32_t>(out.size()), text, end, false);

  // The loop has no step of its own: it ends only because utf8Decode moves the cursor forward,
  // even on malformed bytes.
  for (const char* cursor = text; cursor < end;) qvl::utf8Decode(cursor, end);

  // The raw input has no terminator, so the routines that take a C string get this copy.
  std::string terminated(text, size);
  std::vector<char16_t> wide(size + 1);
  qvl::utf8ToWide(wide.data(), static_cast<std::int32_t>(wide.size()), terminated.c_str());
  std::vector<char> narrow(4 * size + 4);
  qvl::wideToUtf8(narrow.data(), static_cast<std::int32_t>(narrow.size()), wide.data());

  qvl::TextString_c textString;
  textString.Assign(terminated.c_str(), static_cast<std::int32_t>(size));
  textString.UpdateCharCount();
  textString.ToWide(wide.data(), static_cast<std::int32_t>(wide.size()));
  textString.AssignUnescaped(terminated.c_str());

  qvl::Vector_c<qvl::String_c> parts;
  qvl::splitString(qvl::String_c(terminated.c_str()), ",; ", parts, size % 2 == 0);

  qvl::String_c escaped;
  qvl::escapeString(escaped, text, end, false);
  std::vector<char> back(size + 1);
  std::int32_t n = qvl::unescapeString(back.data(), static_cast<std::int32_t>(back.size()),
                                       escaped.Data(), escaped.End(), false);
  // The returned count includes the terminator: 3 input bytes must give 4. Comparing with memcmp
  // covers zero bytes inside the input too.
  if (n != static_cast<std::int32_t>(size) + 1 || std::memcmp(back.data(), data, size) != 0) {
    std::abort();
  }
  return 0;
}
