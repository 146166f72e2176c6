/*
 * Keeps a growable, terminated text in which m_data points either at the inline buffer or at an
 * owned heap block. Between calls the length stays below the capacity and a 0 byte stands at
 * m_data[m_length]. Growth allocates a larger block, fills it, and only then frees the old one and
 * switches the pointer. Most edits are built on Assign, Append, Reserve and Replace, which hold
 * these rules for their callers. Path edits get their result from the free path functions and
 * assign it back.
 */
#include "engine/core/string/String.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/core/string/Paths.h"
#include "engine/core/string/StringFunctions.h"

namespace qvl {
namespace {

bool isTrimSpace(char c) {
  // strchr also matches the set's own terminator, which is why a 0 byte counts as whitespace.
  return std::strchr("\n\t \r", c) != nullptr;
}

std::int32_t textLength(const char* text) {
  return text ? static_cast<std::int32_t>(std::strlen(text)) : 0;
}

}  // namespace

char* String_c::AllocateBlock(std::int32_t size) {
  return static_cast<char*>(::operator new(static_cast<std::size_t>(size)));
}

// Leaves m_data pointing at the freed block, so callers outside the destructor must set m_data and
// m_capacity right afterwards.
void String_c::FreeBlock() {
  if (!IsInline()) ::operator delete(m_data);
}

// Doubles until the capacity is greater than needed, not equal to it: 32 with needed 32 gives 64.
// Assign and Append pass their length plus one, so 63 characters lead them to 128, while
// Reserve(63) stops at 64.
std::int32_t String_c::GrownCapacity(std::int32_t capacity, std::int32_t needed) {
  while (capacity <= needed) capacity *= 2;
  return capacity;
}

// The other constructors delegate here first, because Assign reads m_capacity and may free the
// block m_data points at.
String_c::String_c() : m_data(m_inline), m_capacity(kInlineCapacity), m_length(0) {
  m_inline[0] = 0;
}

String_c::String_c(const char* text) : String_c() {
  if (text) Assign(text, 0);
}

String_c::String_c(const char* text, std::int32_t count) : String_c() {
  if (text) Assign(text, count);
}

String_c::String_c(const String_c& other) : String_c() {
  Assign(other.m_data, 0);
}

String_c::~String_c() {
  FreeBlock();
}

String_c& String_c::operator=(const String_c& other) {
  // Equal data pointers mean self-assignment, which has nothing to copy.
  if (other.m_data != m_data) Assign(other.m_data, 0);
  return *this;
}

String_c& String_c::operator=(const char* text) {
  if (text != m_data) Assign(text ? text : "", 0);
  return *this;
}

// A positive count is taken as given and not checked against the terminator, so text must have
// that many readable bytes.
void String_c::Assign(const char* text, std::int32_t count) {
  if (!text) text = "";
  if (count <= 0) count = textLength(text);
  // Strictly less, which leaves a byte for the terminator. memmove is needed because the source
  // may overlap the target, as when TrimLeft shifts the text down.
  if (count < m_capacity) {
    std::memmove(m_data, text, static_cast<std::size_t>(count));
  } else {
    // The new block is filled before the old one goes, so a source inside
    // the old text stays readable.
    std::int32_t capacity = GrownCapacity(m_capacity, count + 1);
    char* block = AllocateBlock(capacity);
    std::memcpy(block, text, static_cast<std::size_t>(count));
    FreeBlock();
    m_data = block;
    m_capacity = capacity;
  }
  m_length = count;
  m_data[count] = 0;
}

void String_c::Set(const char* text, std::int32_t count) {
  if (count <= 0) {
    m_length = 0;
    m_data[0] = 0;
    return;
  }
  Assign(text, count);
}

void String_c::Clear() {
  FreeBlock();
  m_data = m_inline;
  m_capacity = kInlineCapacity;
  m_length = 0;
  m_inline[0] = 0;
}

void String_c::Reserve(std::int32_t n) {
  if (n < m_capacity) return;
  std::int32_t capacity = GrownCapacity(m_capacity, n);
  char* block = AllocateBlock(capacity);
  // The extra byte carries the terminator along.
  std::memcpy(block, m_data, static_cast<std::size_t>(m_length) + 1);
  FreeBlock();
  m_data = block;
  m_capacity = capacity;
}

void String_c::Resize(std::int32_t n) {
  if (n < 0) n = 0;
  if (n >= m_capacity) Reserve(n);
  // Only growth enters this loop: "ab" resized to 4 becomes "ab" and two spaces, while resizing it
  // to 1 just moves the terminator.
  for (std::int32_t i = m_length; i < n; ++i) m_data[i] = ' ';
  m_data[n] = 0;
  m_length = n;
}

String_c& String_c::Append(const char* text) {
  if (!text) text = "";
  // Measured before anything is written: when the string is appended to itself, the copy
  // overwrites the terminator that ends the source.
  std::int32_t n = textLength(text);
  std::int32_t length = m_length + n;
  if (length < m_capacity) {
    // memmove: the source may be (part of) this string's own text.
    std::memmove(m_data + m_length, text, static_cast<std::size_t>(n));
  } else {
    std::int32_t capacity = GrownCapacity(m_capacity, length + 1);
    char* block = AllocateBlock(capacity);
    std::memcpy(block, m_data, static_cast<std::size_t>(m_length));
    // The old block is still alive here, so text may point into it.
    std::memcpy(block + m_length, text, static_cast<std::size_t>(n));
    FreeBlock();
    m_data = block;
    m_capacity = capacity;
  }
  m_length = length;
  m_data[length] = 0;
  return *this;
}

String_c& String_c::AppendChar(char c) {
  char text[2] = {c, 0};
  return Append(text);
}

String_c& String_c::AppendN(const char* text, std::int32_t count) {
  std::int32_t n = 0;
  while (n < count && text[n]) ++n;
  // A zero n must not reach the constructor below, which would take it as the whole text.
  if (n == 0) return *this;
  // Copied aside first: the source may lie in this string's own block.
  String_c part(text, n);
  return Append(part.m_data);
}

String_c& String_c::AppendRepeated(std::int32_t count, char c) {
  // A 0 character is refused because it would count in m_length while every search and copy by
  // terminator stopped at it.
  if (count <= 0 || c == 0) return *this;
  Reserve(m_length + count);
  std::memset(m_data + m_length, c, static_cast<std::size_t>(count));
  m_length += count;
  m_data[m_length] = 0;
  return *this;
}

String_c& String_c::AppendPath(const char* text) {
  // An empty string also gets the slash, so "" with "a" gives "/a". The copy is made before
  // AppendChar, which overwrites the terminator and may move the block.
  if (m_length == 0 || (m_data[m_length - 1] != '/' && m_data[m_length - 1] != '\\')) {
    String_c part(text);  // text may be this string's own data
    AppendChar('/');
    return Append(part.m_data);
  }
  return Append(text);
}

std::int32_t String_c::AppendFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::int32_t added = AppendFormatV(format, args);
  va_end(args);
  return added;
}

std::int32_t String_c::AppendFormatV(const char* format, va_list args) {
  // Two passes: the first measures on a copy of args, so args is still unread for the second.
  // Arguments must not point into this string, since Reserve may free its block.
  std::int32_t measured = measureFormat(format, args);
  Reserve(m_length + measured);
  std::int32_t added = formatStringV(m_data + m_length, m_capacity - m_length, format, args);
  m_length += added;
  return added;
}

std::int32_t String_c::AppendFormatSized(std::int32_t sizeHint, const char* format, ...) {
  if (sizeHint <= 0) return 0;
  Reserve(m_length + sizeHint);
  va_list args;
  va_start(args, format);
  // The size includes the terminator, hence the plus one; Reserve has made the capacity exceed
  // length plus sizeHint, so it fits. With sizeHint 4, the number 123456 adds "1234" and returns
  // 4.
  std::int32_t added = formatStringV(m_data + m_length, sizeHint + 1, format, args);
  va_end(args);
  m_length += added;
  return added;
}

std::int32_t String_c::Find(const char* pattern, std::int32_t start) const {
  // A start equal to the length is valid and searches the empty rest, which ReplaceAll relies on
  // after a match at the very end.
  if (start < 0 || start > m_length) return -1;
  const char* at = std::strstr(m_data + start, pattern);
  return at ? static_cast<std::int32_t>(at - m_data) : -1;
}

std::int32_t String_c::FindChar(char c, std::int32_t start) const {
  // Character 0 is refused because strchr would report the terminator as a hit.
  if (start < 0 || start > m_length || c == 0) return -1;
  const char* at = std::strchr(m_data + start, c);
  return at ? static_cast<std::int32_t>(at - m_data) : -1;
}

// The pattern needs no terminator if it has count characters. An empty pattern is never found
// here, unlike in Find.
std::int32_t String_c::FindN(const char* pattern, std::int32_t start, std::int32_t count) const {
  if (start < 0 || start > m_length) return -1;
  std::int32_t n = 0;
  while (n < count && pattern[n]) ++n;
  if (n == 0) return -1;
  for (std::int32_t i = start; i + n <= m_length; ++i) {
    if (std::memcmp(m_data + i, pattern, static_cast<std::size_t>(n)) == 0) return i;
  }
  return -1;
}

std::int32_t String_c::FindLast(const char* pattern, std::int32_t position) const {
  std::int32_t n = textLength(pattern);
  if (n == 0) return -1;
  // position is the last index a match may cover, and end is one past it. In "abcabc", looking for
  // "abc" up to position 4 sets end to 5 and finds offset 0; with -1, end is 6 and the result is
  // 3.
  std::int32_t end = position == -1 ? m_length : position + 1;
  if (end > m_length) end = m_length;
  for (std::int32_t i = end - n; i >= 0; --i) {
    if (std::memcmp(m_data + i, pattern, static_cast<std::size_t>(n)) == 0) return i;
  }
  return -1;
}

std::int32_t String_c::FindLastChar(char c, std::int32_t position) const {
  char text[2] = {c, 0};
  return FindLast(text, position);
}

// Takes the greatest of the single characters' last offsets, so the order of the set doesn't
// matter: "a/b.c" with the set "./" gives 3.
std::int32_t String_c::FindLastOf(const char* set, std::int32_t position) const {
  std::int32_t best = -1;
  for (const char* c = set; *c; ++c) {
    std::int32_t at = FindLastChar(*c, position);
    if (at > best) best = at;
  }
  return best;
}

int String_c::CompareNoCase(const char* other) const {
  return stringCompareNoCase(m_data, other);
}

String_c String_c::SubString(std::int32_t start, std::int32_t count) const {
  if (start < 0 || start >= m_length) return String_c();
  // Comparing with the remaining length avoids adding start and count, so a huge count can't
  // overflow: "abcdef" from 2 with count 10 gives "cdef".
  if (count < 0 || count > m_length - start) count = m_length - start;
  return String_c(m_data + start, count);
}

String_c String_c::Remove(std::int32_t position, std::int32_t count) {
  if (position >= 0 && position <= m_length) {
    // The full length reaches the end from any valid position, so -1 falls into the cutting
    // branch. Other negative counts change nothing.
    if (count == -1) count = m_length;
    if (count >= 0 && position + count < m_length) {
      std::memmove(m_data + position, m_data + position + count,
                   static_cast<std::size_t>(m_length - position - count) + 1);
      m_length -= count;
    } else if (count >= 0) {
      m_length = position;
      m_data[position] = 0;
    }
  }
  return *this;
}

void String_c::Insert(std::int32_t position, const char* text) {
  Replace(position, 0, text);
}

void String_c::OpenGap(std::int32_t position, std::int32_t count) {
  if (position < 0 || position > m_length || count <= 0) return;
  // Must come before the move, as it may replace m_data. The move then takes the terminator along
  // with the tail.
  Reserve(m_length + count);
  std::memmove(m_data + position + count, m_data + position,
               static_cast<std::size_t>(m_length - position) + 1);
  m_length += count;
}

void String_c::Replace(std::int32_t position, std::int32_t count, const char* text) {
  if (position < 0 || position > m_length) return;
  // A negative count, or one beyond the end, means everything from position on.
  if (count < 0 || count > m_length - position) count = m_length - position;
  // A text inside this string's block would move or be freed below.
  String_c copy;
  if (text >= m_data && text < m_data + m_capacity) {
    copy = text;
    text = copy.m_data;
  }
  std::int32_t n = textLength(text);
  // Only the tail is shifted, by the difference in length, and the new text then overwrites the
  // old. Replacing 2 characters at 1 of "abcdef" with "XYZ" opens a gap of 1, giving "abbcdef",
  // and the copy makes it "aXYZdef".
  if (n < count) {
    std::memmove(m_data + position + n, m_data + position + count,
                 static_cast<std::size_t>(m_length - position - count) + 1);
    m_length -= count - n;
  } else if (n > count) {
    OpenGap(position, n - count);
  }
  std::memcpy(m_data + position, text, static_cast<std::size_t>(n));
}

void String_c::ReplaceAll(const String_c& find, const String_c& with) {
  if (find.m_length == 0) return;
  String_c findText(find);  // either argument may be this string itself
  String_c withText(with);
  std::int32_t at = Find(findText.m_data, 0);
  while (at >= 0) {
    Replace(at, findText.m_length, withText.m_data);
    // Continuing behind the inserted text keeps the loop finite when it contains the search text:
    // in "aa", replacing "a" with "aa" searches from 2, then from 4, and ends with "aaaa".
    at = Find(findText.m_data, at + withText.m_length);
  }
}

// Changes ASCII letters only; bytes of UTF-8 sequences stay as they are.
void String_c::ToLower() {
  for (std::int32_t i = 0; i < m_length; ++i) {
    if (m_data[i] >= 'A' && m_data[i] <= 'Z') m_data[i] = static_cast<char>(m_data[i] + 32);
  }
}

void String_c::ToUpper() {
  for (std::int32_t i = 0; i < m_length; ++i) {
    if (m_data[i] >= 'a' && m_data[i] <= 'z') m_data[i] = static_cast<char>(m_data[i] - 32);
  }
}

void String_c::TrimLeft() {
  std::int32_t skipped = 0;
  while (skipped < m_length && isTrimSpace(m_data[skipped])) ++skipped;
  if (skipped == 0) return;
  // Text that is all whitespace is emptied here, because Assign would read the remaining count of
  // 0 as a request to measure.
  if (skipped == m_length) {
    m_length = 0;
    m_data[0] = 0;
    return;
  }
  Assign(m_data + skipped, m_length - skipped);
}

void String_c::TrimRight() {
  std::int32_t last = m_length - 1;
  while (last >= 0 && isTrimSpace(m_data[last])) --last;
  m_length = last + 1;
  m_data[m_length] = 0;
}

void String_c::Trim() {
  // Trimming the right side first leaves TrimLeft fewer bytes to move.
  TrimRight();
  TrimLeft();
}

void String_c::ToForwardSlashes() {
  for (std::int32_t i = 0; i < m_length; ++i) {
    if (m_data[i] == '\\') m_data[i] = '/';
  }
}

// Looks for a dot from the last separator on, so "a.b/c" searches only "/c" and has no extension,
// while ".cfg" has one.
bool String_c::HasExtension() const {
  const char* from = std::strrchr(m_data, '\\');
  if (!from) from = std::strrchr(m_data, '/');
  if (!from) from = m_data;
  return std::strchr(from, '.') != nullptr;
}

String_c String_c::GetDirectoryPart() const {
  return getDirectoryPart(m_data);
}

void String_c::StripToDirectory() {
  String_c directory = getDirectoryPart(m_data);
  *this = directory;
}

void String_c::ReplaceExtension(const char* ext) {
  // Must be copied before the assignment below overwrites this text. "a/b.txt" with ".dds" is cut
  // to "a/b" and becomes "a/b.dds"; a name without an extension just gains ext.
  String_c copy(ext);  // ext may point into this string
  String_c stripped = stripFileExtension(m_data);
  *this = stripped;
  Append(copy.m_data);
}

String_c operator+(const String_c& left, const char* right) {
  String_c result(left);
  result.Append(right);
  return result;
}

String_c operator+(const String_c& left, const String_c& right) {
  String_c result(left);
  result.Append(right);
  return result;
}

String_c operator+(const char* left, const String_c& right) {
  String_c result(left);
  result.Append(right);
  return result;
}

// A null right side compares equal to an empty string.
bool operator==(const String_c& left, const char* right) {
  return std::strcmp(left.Data(), right ? right : "") == 0;
}

bool operator==(const String_c& left, const String_c& right) {
  return std::strcmp(left.Data(), right.Data()) == 0;
}

}  // namespace qvl
