#include "engine/files/XmlHelper.h"

#include <tinyxml.h>

#include <cstring>

namespace qvl {
namespace {

// ---------------------------------------------------------------------------
// Nesting depth of a text as TinyXML will parse it.
//
// The scan follows TinyXML's own tokenising: elements are opened by '<' and a
// letter, '_' or a byte of 0x7F and above; comments, CDATA sections, the XML
// declaration, other "<!" and "<?" constructs, quoted attribute values and
// close tags are skipped as TinyXML skips them. Two things TinyXML does that a
// plain byte scan cannot follow are treated as hazards: reading text as UTF-8
// it swallows the bytes that a lead byte announces, even ASCII ones, and in
// the declaration it honours quotes only after some attribute names. With a
// hazard the scan falls back to counting every '<' that could open an
// element, which bounds any depth TinyXML can reach.

bool isAsciiLetter(unsigned char c) {
  return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}
bool isDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}
bool isSpace(unsigned char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool opensElement(unsigned char c) {
  return c >= 0x7F || c == '_' || isAsciiLetter(c);
}
bool isNameChar(unsigned char c) {
  return opensElement(c) || isDigit(c) || c == '-' || c == '.' || c == ':';
}

bool startsWith(const char* p, const char* prefix) {
  return std::strncmp(p, prefix, std::strlen(prefix)) == 0;
}

// The prefix is in lower case; only ASCII letters fold, as in TinyXML.
bool startsWithNoCase(const char* p, const char* prefix) {
  for (; *prefix != '\0'; ++p, ++prefix) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    if (c != static_cast<unsigned char>(*prefix)) return false;
  }
  return true;
}

// Byte count of the UTF-8 sequence that TinyXML takes a lead byte to start.
int utf8SequenceLength(unsigned char c) {
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF4) return 4;
  return 1;
}

// True when some lead byte announces a byte below 0x80 (or the end).
bool hasBrokenUtf8(const char* text) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    const int length = utf8SequenceLength(*p);
    for (int k = 1; k < length; ++k) {
      if (p[k] < 0x80) return true;
    }
  }
  return false;
}

const char* skipPast(const char* p, const char* terminator) {
  const char* found = std::strstr(p, terminator);
  return found ? found + std::strlen(terminator) : p + std::strlen(p);
}

const char* skipPastChar(const char* p, char c) {
  const char* found = std::strchr(p, c);
  return found ? found + 1 : p + std::strlen(p);
}

const char* skipSpace(const char* p) {
  while (isSpace(static_cast<unsigned char>(*p))) ++p;
  return p;
}

// The XML declaration after "<?xml", as TinyXML reads it: "version",
// "encoding" and "standalone" are attributes whose quotes count, anything
// else is skipped to the next space or '>'. Null where TinyXML stops with an
// error.
const char* skipDeclaration(const char* p, bool& hazard) {
  while (*p != '\0') {
    if (*p == '>') return p + 1;
    p = skipSpace(p);
    if (startsWith(p, "\xEF\xBB") || startsWith(p, "\xEF\xBF")) hazard = true;
    if (startsWithNoCase(p, "version") || startsWithNoCase(p, "encoding") ||
        startsWithNoCase(p, "standalone")) {
      while (isNameChar(static_cast<unsigned char>(*p))) ++p;
      p = skipSpace(p);
      if (*p != '=') return nullptr;
      p = skipSpace(p + 1);
      if (*p == '"' || *p == '\'') {
        const char* close = std::strchr(p + 1, *p);
        if (close == nullptr) return nullptr;
        p = close + 1;
      } else {
        while (*p != '\0' && !isSpace(static_cast<unsigned char>(*p)) && *p != '/' && *p != '>') {
          if (*p == '"' || *p == '\'') return nullptr;
          ++p;
        }
      }
    } else {
      while (*p != '\0' && *p != '>' && !isSpace(static_cast<unsigned char>(*p))) ++p;
    }
  }
  return p;
}

// The rest of a start tag after its first name character; empty is set for
// a tag closed by "/>".
const char* skipStartTag(const char* p, bool& empty) {
  empty = false;
  while (isNameChar(static_cast<unsigned char>(*p))) ++p;
  while (*p != '\0') {
    if (*p == '"' || *p == '\'') {
      p = skipPastChar(p + 1, *p);
    } else if (*p == '/' && p[1] == '>') {
      empty = true;
      return p + 2;
    } else if (*p == '>') {
      return p + 1;
    } else {
      ++p;
    }
  }
  return p;
}

int countPossibleElements(const char* p) {
  int count = 0;
  for (; *p != '\0'; ++p) {
    if (*p == '<' && opensElement(static_cast<unsigned char>(p[1]))) ++count;
  }
  return count;
}

int maximumDepth(const char* text) {
  bool hazard = hasBrokenUtf8(text);
  int depth = 0;
  int deepest = 0;
  const char* p = text;
  while (p != nullptr && *p != '\0') {
    if (*p != '<') {
      ++p;
    } else if (startsWithNoCase(p, "<?xml")) {
      p = skipDeclaration(p + 5, hazard);
    } else if (startsWith(p, "<!--")) {
      p = skipPast(p + 4, "-->");
    } else if (startsWith(p, "<![CDATA[")) {
      p = skipPast(p + 9, "]]>");
    } else if (p[1] == '/') {
      if (depth > 0) --depth;
      p = skipPastChar(p + 2, '>');
    } else if (opensElement(static_cast<unsigned char>(p[1]))) {
      bool empty = false;
      p = skipStartTag(p + 2, empty);
      if (++depth > deepest) deepest = depth;
      if (empty) --depth;
    } else {
      p = skipPastChar(p + 1, '>');
    }
  }
  return hazard ? countPossibleElements(text) : deepest;
}

}  // namespace

bool parseXmlDocument(TiXmlDocument& document, const char* text) {
  if (text == nullptr || maximumDepth(text) > kXmlMaxParseDepth) return false;
  // TinyXML, reading UTF-8, steps over as many bytes as a lead byte
  // announces, also past the terminator; zero bytes after it stop it there.
  constexpr std::size_t kPadding = 8;
  const std::size_t length = std::strlen(text);
  char* padded = new char[length + kPadding];
  std::memcpy(padded, text, length);
  std::memset(padded + length, 0, kPadding);
  document.Parse(padded, nullptr, TIXML_DEFAULT_ENCODING);
  delete[] padded;
  return !document.Error();
}

// ---------------------------------------------------------------------------

XmlHelper_c::XmlHelper_c(const TiXmlDocument* document, const char* fileName)
    : m_document(document), m_fileName(fileName) {
  m_stack[0] = document;
}

void XmlHelper_c::SetError(const char* message) {
  if (m_error) return;
  m_error = true;
  m_errorMessage = message;
}

void XmlHelper_c::SetErrorWithName(const char* format, const char* name) {
  if (m_error) return;
  String_c message;
  message.AppendFormat(format, name ? name : "");
  SetError(message.Data());
}

bool XmlHelper_c::Enter(const TiXmlElement* element) {
  if (element == nullptr) return false;
  ++m_depth;
  m_stack[m_depth] = element;
  m_current = element;
  return true;
}

bool XmlHelper_c::EnterChild(const char* name) {
  if (m_error || m_stack[m_depth] == nullptr) return false;
  if (m_depth >= kMaxDepth) {
    SetError("xml document is too deep for XML helper");
    return false;
  }
  return Enter(m_stack[m_depth]->FirstChildElement(name));
}

const char* XmlHelper_c::EnterFirstChild() {
  if (m_error || m_stack[m_depth] == nullptr) return nullptr;
  if (m_depth >= kMaxDepth) {
    SetError("xml document is too deep for XML helper");
    return nullptr;
  }
  return Enter(m_stack[m_depth]->FirstChildElement()) ? m_current->Value() : nullptr;
}

bool XmlHelper_c::NextChild(const char* name) {
  if (m_error) return false;
  const TiXmlNode* last = m_stack[m_depth + 1];
  if (last == nullptr) return EnterChild(name);
  return Enter(last->NextSiblingElement(name));
}

const char* XmlHelper_c::NextChildAny() {
  if (m_error) return nullptr;
  const TiXmlNode* last = m_stack[m_depth + 1];
  if (last == nullptr) return EnterFirstChild();
  return Enter(last->NextSiblingElement()) ? m_current->Value() : nullptr;
}

bool XmlHelper_c::PopElement() {
  if (m_error || m_depth == 0) return false;
  m_stack[m_depth + 1] = nullptr;
  --m_depth;
  m_current = nullptr;
  return true;
}

bool XmlHelper_c::RequireChild(const char* name) {
  if (EnterChild(name)) return true;
  SetErrorWithName("missing xml element - %s\n", name);
  return false;
}

const TiXmlElement* XmlHelper_c::ActiveElement() {
  if (m_error) return nullptr;
  if (m_current == nullptr) SetError("no active xml element");
  return m_current;
}

const char* XmlHelper_c::GetStringAttribute(const char* name, const char* defaultValue) {
  const TiXmlElement* element = ActiveElement();
  if (element == nullptr) return defaultValue;
  const char* value = element->Attribute(name);
  return value ? value : defaultValue;
}

int XmlHelper_c::GetIntAttribute(const char* name, int defaultValue) {
  const TiXmlElement* element = ActiveElement();
  int value = 0;
  if (element == nullptr || element->QueryIntAttribute(name, &value) != TIXML_SUCCESS) {
    return defaultValue;
  }
  return value;
}

float XmlHelper_c::GetFloatAttribute(const char* name, float defaultValue) {
  const TiXmlElement* element = ActiveElement();
  double value = 0.0;
  if (element == nullptr || element->QueryDoubleAttribute(name, &value) != TIXML_SUCCESS) {
    return defaultValue;
  }
  return static_cast<float>(value);
}

const char* XmlHelper_c::GetRequiredString(const char* name) {
  const TiXmlElement* element = ActiveElement();
  if (element == nullptr) return nullptr;
  const char* value = element->Attribute(name);
  if (value == nullptr) SetErrorWithName("expected string attribute - %s\n", name);
  return value;
}

HashedName_c XmlHelper_c::GetRequiredName(const char* name) {
  const char* value = GetRequiredString(name);
  return HashedName_c(value ? value : "null");
}

int XmlHelper_c::GetRequiredInt(const char* name) {
  const TiXmlElement* element = ActiveElement();
  if (element == nullptr) return 0;
  int value = 0;
  if (element->QueryIntAttribute(name, &value) != TIXML_SUCCESS) {
    SetErrorWithName("expected int attribute - %s\n", name);
    return 0;
  }
  return value;
}

float XmlHelper_c::GetRequiredFloat(const char* name) {
  const TiXmlElement* element = ActiveElement();
  if (element == nullptr) return 0.0f;
  double value = 0.0;
  if (element->QueryDoubleAttribute(name, &value) != TIXML_SUCCESS) {
    SetErrorWithName("expected float attribute - %s\n", name);
    return 0.0f;
  }
  return static_cast<float>(value);
}

const char* XmlHelper_c::GetFirstAttributeName() {
  const TiXmlElement* element = ActiveElement();
  if (element == nullptr) return nullptr;
  const TiXmlAttribute* first = element->FirstAttribute();
  if (first == nullptr) {
    SetError("element contains no attributes\n");
    return nullptr;
  }
  return first->Name();
}

const char* XmlHelper_c::GetFirstAttributeValue() {
  const TiXmlElement* element = ActiveElement();
  if (element == nullptr) return nullptr;
  const TiXmlAttribute* first = element->FirstAttribute();
  if (first == nullptr) {
    SetError("expected string attribute\n");
    return nullptr;
  }
  return first->Value();
}

int XmlHelper_c::GetFirstAttributeInt() {
  const TiXmlElement* element = ActiveElement();
  if (element == nullptr) return 0;
  const TiXmlAttribute* first = element->FirstAttribute();
  int value = 0;
  if (first == nullptr || first->QueryIntValue(&value) != TIXML_SUCCESS) {
    SetError("expected int attribute\n");
    return 0;
  }
  return value;
}

float XmlHelper_c::GetFirstAttributeFloat() {
  const TiXmlElement* element = ActiveElement();
  if (element == nullptr) return 0.0f;
  const TiXmlAttribute* first = element->FirstAttribute();
  double value = 0.0;
  if (first == nullptr || first->QueryDoubleValue(&value) != TIXML_SUCCESS) {
    SetError("expected float attribute\n");
    return 0.0f;
  }
  return static_cast<float>(value);
}

}  // namespace qvl
