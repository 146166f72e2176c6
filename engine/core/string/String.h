// qvl::String_c: the program's one character-string type.
//
// Texts of up to 31 characters live in an inline buffer; longer ones in a heap
// block whose capacity is 32 times a power of two and only grows (by
// doubling) until Clear. Characters are bytes; UTF-8 is not interpreted.
// Copying, assigning and appending measure the source up to its terminator.
#pragma once

#include <cstdarg>
#include <cstdint>

namespace qvl {

class String_c {
 public:
  static constexpr std::int32_t kInlineCapacity = 32;

  String_c();
  String_c(const char* text);  // NOLINT: implicit by design, a null text gives ""
  // The first count characters of text; count 0 copies the whole text.
  String_c(const char* text, std::int32_t count);
  String_c(const String_c& other);
  ~String_c();

  String_c& operator=(const String_c& other);
  String_c& operator=(const char* text);

  // Replaces the text with count characters of text; count 0 means up to
  // text's terminator. text may lie inside this string's own text.
  void Assign(const char* text, std::int32_t count = 0);
  // Like Assign, but count 0 empties the string (keeping its block).
  void Set(const char* text, std::int32_t count);
  // Frees a heap block and returns to the empty inline state.
  void Clear();
  // Makes the capacity exceed n; the text stays.
  void Reserve(std::int32_t n);
  // Sets the length to n, padding with spaces or cutting.
  void Resize(std::int32_t n);

  const char* Data() const { return m_data; }
  char* Data() { return m_data; }
  std::int32_t Length() const { return m_length; }
  std::int32_t Capacity() const { return m_capacity; }
  bool IsEmpty() const { return m_length == 0; }
  char operator[](std::int32_t i) const { return m_data[i]; }
  char& operator[](std::int32_t i) { return m_data[i]; }
  // Pointer to the terminator.
  const char* End() const { return m_data + m_length; }

  String_c& Append(const char* text);
  String_c& Append(const String_c& text) { return Append(text.m_data); }
  String_c& operator+=(const char* text) { return Append(text); }
  String_c& operator+=(const String_c& text) { return Append(text.m_data); }
  // Appends one character; the 0 character appends nothing.
  String_c& AppendChar(char c);
  // Appends the first min(count, length of text) characters.
  String_c& AppendN(const char* text, std::int32_t count);
  String_c& AppendRepeated(std::int32_t count, char c);
  // Appends "/" unless the text already ends in a separator, then text.
  String_c& AppendPath(const char* text);
  String_c& AppendPath(const String_c& text) { return AppendPath(text.m_data); }
  // printf-style appending; returns the number of characters added.
  std::int32_t AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
  std::int32_t AppendFormatV(const char* format, va_list args);
  // Reserves room for length + sizeHint and cuts the output at sizeHint.
  std::int32_t AppendFormatSized(std::int32_t sizeHint, const char* format, ...)
      __attribute__((format(printf, 3, 4)));

  // Offsets count from 0; -1 means not found.
  std::int32_t Find(const char* pattern, std::int32_t start = 0) const;
  std::int32_t Find(const String_c& pattern, std::int32_t start = 0) const {
    return Find(pattern.m_data, start);
  }
  std::int32_t FindChar(char c, std::int32_t start = 0) const;
  // Searches for the first min(count, length of pattern) characters.
  std::int32_t FindN(const char* pattern, std::int32_t start, std::int32_t count) const;
  // Last occurrence lying wholly in the characters 0 to position (-1: all).
  std::int32_t FindLast(const char* pattern, std::int32_t position = -1) const;
  std::int32_t FindLastChar(char c, std::int32_t position = -1) const;
  std::int32_t FindLastOf(const char* set, std::int32_t position = -1) const;
  int CompareNoCase(const char* other) const;
  int CompareNoCase(const String_c& other) const { return CompareNoCase(other.m_data); }

  // min(length - start, count) characters from start; count -1 (or 0, as
  // with the constructor) means to the end.
  String_c SubString(std::int32_t start, std::int32_t count = -1) const;
  // Removes count characters at position (-1: to the end); returns a copy.
  String_c Remove(std::int32_t position, std::int32_t count);
  void Insert(std::int32_t position, const char* text);
  void Insert(std::int32_t position, const String_c& text) { Insert(position, text.m_data); }
  // Moves the text from position on count places right; the opened
  // characters keep their old bytes.
  void OpenGap(std::int32_t position, std::int32_t count);
  void Replace(std::int32_t position, std::int32_t count, const char* text);
  void Replace(std::int32_t position, std::int32_t count, const String_c& text) {
    Replace(position, count, text.m_data);
  }
  // Replaces every occurrence of find by with; replaced text is not searched
  // again. An empty find text changes nothing.
  void ReplaceAll(const String_c& find, const String_c& with);
  void ToLower();
  void ToUpper();
  // Whitespace is newline, tab, space and carriage return (and the 0 byte).
  void TrimLeft();
  void TrimRight();
  void Trim();
  void ToForwardSlashes();

  // True when a '.' occurs in the file-name part of the text.
  bool HasExtension() const;
  String_c GetDirectoryPart() const;
  void StripToDirectory();
  // Strips the extension, then appends ext (which carries its own dot).
  void ReplaceExtension(const char* ext);

 private:
  static char* AllocateBlock(std::int32_t size);
  void FreeBlock();
  bool IsInline() const { return m_data == m_inline; }
  static std::int32_t GrownCapacity(std::int32_t capacity, std::int32_t needed);

  char* m_data;
  char m_inline[kInlineCapacity];
  std::int32_t m_capacity;
  std::int32_t m_length;
};

String_c operator+(const String_c& left, const char* right);
String_c operator+(const String_c& left, const String_c& right);
String_c operator+(const char* left, const String_c& right);
bool operator==(const String_c& left, const char* right);
bool operator==(const String_c& left, const String_c& right);
inline bool operator!=(const String_c& left, const char* right) {
  return !(left == right);
}
inline bool operator!=(const String_c& left, const String_c& right) {
  return !(left == right);
}

}  // namespace qvl
