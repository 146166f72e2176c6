/*
 * Parses the text through one shared view: a successful read cuts its number off the front, so the
 * order of the reads is the order of the fields.
 */
#include "game/ui/menus/ProfileRecord.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace {

// Blanks before a field are skipped, as the fields are separated by tabs.
void skipBlanks(std::string_view& text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                           text.front() == '\r'))
    text.remove_prefix(1);
}

template <typename T>
bool read(std::string_view& text, T& out) {
  skipBlanks(text);
  // std::from_chars accepts a minus but refuses a plus, so "+25" must lose its sign or reading
  // would stop here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return false;
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value) || std::fabs(value) >= 2147483648.0f) return false;
  }
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  out = value;
  return true;
}

}  // namespace

// The flag is cleared before reading starts, so even empty text gives a record marked available.
ProfileRecord::ProfileRecord(std::string_view text) : unavailable(0) {
  for (std::int32_t& value : values) {
    if (!read(text, value)) return;
  }
  if (read(text, rating)) read(text, ratingChange);
}
