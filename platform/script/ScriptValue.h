// A value of the script language: text, kept as a number while it is one.
//
// Short texts live inside the value; longer ones in a shared, reference-counted buffer
// that an append may grow in place while only one value holds it. Texts are always
// NUL-terminated so that they can be handed to console functions as they are.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace script {

// Formats a number in its shortest form: integers without a point, "2.5", "1e+20".
// buf must hold kNumberTextSize bytes; returns the length (the text is terminated).
constexpr size_t kNumberTextSize = 32;
size_t FormatNumber(double value, char* buf);
// Reads a number from text: leading space skipped, decimal or "0x" hexadecimal; 0 when
// the text does not start with a number.
double ParseNumber(std::string_view text);
// The 32-bit integer that % and the bitwise operators work on: the value truncated
// towards zero, wrapped to 32 bits; 0 for NaN and for values too large to truncate.
int32_t ToInt32Wide(double value);
inline int32_t ToInt32(double value) {
  if (value > -2147483649.0 && value < 2147483648.0) return static_cast<int32_t>(value);
  return ToInt32Wide(value);
}

struct StrRep_s {
  uint32_t refs;
  uint32_t length;
  uint32_t capacity;  // bytes for characters, the terminator not counted
  char* Data() { return reinterpret_cast<char*>(this + 1); }

  static StrRep_s* Allocate(uint32_t capacity);
  static void Release(StrRep_s* rep);
};

class Value {
 public:
  static constexpr size_t kInline = 14;  // inline bytes, terminator included

  Value() : m_num(0), m_kind(kInlineText), m_length(0) {}  // zero bytes: the empty text
  explicit Value(double n) : m_num(n), m_kind(kNumber), m_length(0) {}
  explicit Value(std::string_view text) : m_kind(kInlineText), m_length(0) { SetText(text); }
  Value(const Value& o) { CopyFrom(o); }
  Value(Value&& o) noexcept {
    TakeFrom(o);
    o.m_kind = kNumber;
    o.m_num = 0;
  }
  Value& operator=(const Value& o) {
    if (this != &o) {
      Drop();
      CopyFrom(o);
    }
    return *this;
  }
  Value& operator=(Value&& o) noexcept {
    if (this != &o) {
      Drop();
      TakeFrom(o);
      o.m_kind = kNumber;
      o.m_num = 0;
    }
    return *this;
  }
  ~Value() { Drop(); }

  bool IsNumber() const { return m_kind == kNumber; }
  __attribute__((always_inline)) double Number() const {
    return m_kind == kNumber ? m_num : TextNumber();
  }
  bool Truth() const { return Number() != 0; }

  void SetNumber(double n) {
    Drop();
    m_kind = kNumber;
    m_num = n;
  }
  void SetText(std::string_view text);
  // Lets go of a value taken off the interpreter's stack: only a shared text needs it,
  // anything else is overwritten by the next value stored in its place.
  __attribute__((always_inline)) void Discard() {
    if (m_kind == kShared) SetEmpty();
  }
  void SetEmpty() {
    Drop();
    m_num = 0;  // zero bytes: the empty text
    m_kind = kInlineText;
    m_length = 0;
  }

  // The text of a text value (numbers give the empty view: use Text with a buffer).
  std::string_view TextIfText() const {
    if (m_kind == kInlineText) return std::string_view(m_inline, m_length);
    if (m_kind == kShared) return std::string_view(m_rep->Data(), m_rep->length);
    return std::string_view("");
  }
  // The value as text; numbers are formatted into buf (kNumberTextSize bytes).
  std::string_view Text(char* buf) const {
    if (m_kind == kNumber) return std::string_view(buf, FormatNumber(m_num, buf));
    return TextIfText();
  }
  // Terminated text: numbers are formatted into buf.
  const char* CText(char* buf) const {
    if (m_kind == kNumber) {
      FormatNumber(m_num, buf);
      return buf;
    }
    return m_kind == kInlineText ? m_inline : m_rep->Data();
  }
  std::string ToString() const {
    char buf[kNumberTextSize];
    return std::string(Text(buf));
  }

  // Appends text in place when this value is the only holder of its buffer.
  void Append(std::string_view text);
  void AppendChar(char c) { Append(std::string_view(&c, 1)); }

 private:
  enum Kind_e : uint8_t { kNumber, kInlineText, kShared };

  double TextNumber() const;
  void Drop() {
    if (m_kind == kShared) StrRep_s::Release(m_rep);
  }
  // Copies only the parts the kind uses, each with the width it was written with, so
  // that a value read back right after it was made is not slowed by partial stores.
  void TakeFrom(const Value& o) {
    m_kind = o.m_kind;
    if (m_kind == kNumber) {
      m_num = o.m_num;
    } else if (m_kind == kShared) {
      m_rep = o.m_rep;
    } else if (o.m_length == 0) {
      m_length = 0;
      m_num = 0;
    } else {
      m_length = o.m_length;
      std::memcpy(m_inline, o.m_inline, kInline);
    }
  }
  void CopyFrom(const Value& o) {
    TakeFrom(o);
    if (m_kind == kShared) ++m_rep->refs;
  }

  union {
    double m_num;
    StrRep_s* m_rep;
    char m_inline[kInline];
  };
  uint8_t m_kind;
  uint8_t m_length;  // of inline text
};

static_assert(sizeof(Value) == 24, "values stay small");

}  // namespace script
