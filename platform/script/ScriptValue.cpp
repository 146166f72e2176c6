/*
 * Converts between numbers and text and manages the storage of script values. Short text lives
 * inside the value, and longer text in a reference-counted heap block that several values can
 * share. SetText and Append build the new content before they drop the old, because the source may
 * point into the value being changed. Append writes in place only when the block has no other
 * owner and enough room.
 */
#include "platform/script/ScriptValue.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <new>

namespace script {

// Writes a terminated string into buf, which must hold kNumberTextSize bytes, and returns its
// length without the terminator.
size_t FormatNumber(double value, char* buf) {
  char* end;
  if (std::isnan(value)) {
    std::memcpy(buf, "nan", 4);
    return 3;
  }
  // The range test must come first, since converting a double outside the int64_t range is
  // undefined. Negative zero passes as an integer and prints as 0.
  if (value > -1e15 && value < 1e15 && static_cast<double>(static_cast<int64_t>(value)) == value) {
    // Integers: two digits at a time from the end of a scratch buffer.
    static const char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    int64_t i = static_cast<int64_t>(value);
    uint64_t u = i < 0 ? static_cast<uint64_t>(-i) : static_cast<uint64_t>(i);
    char tmp[24];
    char* p = tmp + sizeof tmp;
    // For 12345 this stores 45, then 23, and leaves 1 for the single-digit branch below, which
    // also prints zero and avoids a leading 0.
    while (u >= 100) {
      p -= 2;
      std::memcpy(p, kPairs + (u % 100) * 2, 2);
      u /= 100;
    }
    if (u >= 10) {
      p -= 2;
      std::memcpy(p, kPairs + u * 2, 2);
    } else {
      *--p = static_cast<char>('0' + u);
    }
    end = buf;
    if (i < 0) *end++ = '-';
    size_t n = static_cast<size_t>(tmp + sizeof tmp - p);
    std::memcpy(end, p, n);
    end += n;
  } else {
    // One byte is held back for the terminator.
    end = std::to_chars(buf, buf + kNumberTextSize - 1, value).ptr;
  }
  *end = '\0';
  return static_cast<size_t>(end - buf);
}

// Reads a leading number and ignores what follows it: "12abc" gives 12, and empty or non-numeric
// text gives 0.
double ParseNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() &&
         (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  // Plain integers, the common case, without the general conversion.
  const char* p = first;
  uint64_t whole = 0;
  while (p < last && p - first < 15 && *p >= '0' && *p <= '9') whole = whole * 10 + (*p++ - '0');
  // At most 15 digits were read, which a double holds exactly. A following digit, point, exponent
  // or x means the number goes on, so "12.5" and "0x1F" take the general path.
  if (p > first && (p == last || (*p != '.' && *p != 'e' && *p != 'E' && *p != 'x' && *p != 'X' &&
                                  (*p < '0' || *p > '9')))) {
    double v = static_cast<double>(whole);
    return negative ? -v : v;
  }
  double value = 0;
  if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) {
    unsigned long long v = 0;
    // The prefix is skipped because from_chars does not accept it: "0x1F" gives 31. A value over
    // 64 bits gives 0.
    auto res = std::from_chars(first + 2, last, v, 16);
    value = res.ec == std::errc() ? static_cast<double>(v) : 0;
  } else if (first < last) {
    auto res = std::from_chars(first, last, value);
    if (res.ec != std::errc()) value = 0;
  }
  return negative ? -value : value;
}

double Value::TextNumber() const {
  return ParseNumber(TextIfText());
}

int32_t ToInt32Wide(double value) {
  if (!(value > -9.2e18 && value < 9.2e18)) return 0;  // also NaN
  // Drops the fraction and keeps the low 32 bits, so 4294967297 becomes 1 and 3000000000 becomes
  // -1294967296.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(value)));
}

// Header and text share one malloc block, with a byte beyond capacity for the terminator. The
// caller owns the first reference.
StrRep_s* StrRep_s::Allocate(uint32_t capacity) {
  void* mem = std::malloc(sizeof(StrRep_s) + capacity + 1);
  if (!mem) throw std::bad_alloc();
  StrRep_s* rep = static_cast<StrRep_s*>(mem);
  rep->refs = 1;
  rep->length = 0;
  rep->capacity = capacity;
  rep->Data()[0] = '\0';
  return rep;
}

void StrRep_s::Release(StrRep_s* rep) {
  if (--rep->refs == 0) std::free(rep);
}

void Value::SetText(std::string_view text) {
  // Strictly less, so the terminator still fits into the inline buffer.
  if (text.size() < kInline) {
    // The source may lie inside this value's own buffer: copy before letting go of it.
    char tmp[kInline];
    if (!text.empty()) std::memcpy(tmp, text.data(), text.size());
    Drop();
    m_kind = kInlineText;
    m_length = static_cast<uint8_t>(text.size());
    if (!text.empty()) std::memcpy(m_inline, tmp, text.size());
    m_inline[text.size()] = '\0';
    return;
  }
  // Allocated and filled before Drop: the text may lie in the block being released, and a failed
  // allocation leaves the value unchanged.
  StrRep_s* rep = StrRep_s::Allocate(static_cast<uint32_t>(text.size()));
  std::memcpy(rep->Data(), text.data(), text.size());
  rep->length = static_cast<uint32_t>(text.size());
  rep->Data()[text.size()] = '\0';
  Drop();
  m_kind = kShared;
  m_rep = rep;
}

void Value::Append(std::string_view text) {
  if (text.empty()) {
    // Even appending nothing turns a number into text.
    if (m_kind == kNumber) {
      char buf[kNumberTextSize];
      SetText(Text(buf));
    }
    return;
  }
  // With a single reference no other value sees the change. Appending the value's own text works
  // too, since that text ends where the writing starts.
  if (m_kind == kShared && m_rep->refs == 1 && m_rep->capacity - m_rep->length >= text.size()) {
    std::memcpy(m_rep->Data() + m_rep->length, text.data(), text.size());
    m_rep->length += static_cast<uint32_t>(text.size());
    m_rep->Data()[m_rep->length] = '\0';
    return;
  }
  char buf[kNumberTextSize];
  // May point into buf or into this value's own storage, so it is valid only until the value is
  // changed.
  std::string_view mine = Text(buf);
  size_t total = mine.size() + text.size();
  if (total < kInline) {
    char tmp[kInline];
    std::memcpy(tmp, mine.data(), mine.size());
    std::memcpy(tmp + mine.size(), text.data(), text.size());
    SetText(std::string_view(tmp, total));
    return;
  }
  // This limit keeps the enlarged capacity within 32 bits. A total of 100 reserves 150, so the
  // next 50 characters are appended in place.
  if (total > UINT32_MAX / 2) throw std::bad_alloc();
  // Grow geometrically so that a loop of appends costs linear time.
  size_t capacity = total < 64 ? 64 : total + total / 2;
  StrRep_s* rep = StrRep_s::Allocate(static_cast<uint32_t>(capacity));
  std::memcpy(rep->Data(), mine.data(), mine.size());
  std::memcpy(rep->Data() + mine.size(), text.data(), text.size());
  rep->length = static_cast<uint32_t>(total);
  rep->Data()[total] = '\0';
  Drop();
  m_kind = kShared;
  m_rep = rep;
}

}  // namespace script
