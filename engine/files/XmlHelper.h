// qvl::XmlHelper_c: the engine's reader over a document parsed by TinyXML.
//
// It walks elements depth-first with an explicit stack and reads typed
// attributes with defaults. The first error is kept as a message and makes
// every later navigation fail and every later read return its default, so a
// caller runs a whole read and tests IsOk once at the end.
//
// Typical loop: NextChild(tag) -> read attributes -> PopElement ->
// NextChild(tag) ... until false; then PopElement to leave the parent.
#pragma once

#include <cstdint>

#include "engine/core/string/HashedName.h"
#include "engine/core/string/String.h"

class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

namespace qvl {

// Parses text into the document with TinyXML, which detects the encoding.
// TinyXML's parser and its destructor recurse once per nesting level, so a
// text nested deeper than kXmlMaxParseDepth is refused before parsing.
// False when the text is refused or does not parse.
inline constexpr int kXmlMaxParseDepth = 1000;
bool parseXmlDocument(TiXmlDocument& document, const char* text);

class XmlHelper_c {
 public:
  static constexpr int kMaxDepth = 128;

  // The document is not owned; the caller parses it and frees it after the
  // helper. The file name is only kept for the caller's messages.
  XmlHelper_c(const TiXmlDocument* document, const char* fileName);
  XmlHelper_c(const XmlHelper_c&) = delete;
  XmlHelper_c& operator=(const XmlHelper_c&) = delete;

  // Navigation; each fails at once when an error is recorded.
  // Enters the first child element with exactly that tag.
  bool EnterChild(const char* name);
  // Enters the first child element of any tag; returns its tag or null.
  const char* EnterFirstChild();
  // Enters the next sibling with that tag after the last child visited at
  // this level (the first such child when none was visited yet).
  bool NextChild(const char* name);
  // The same for siblings of any tag; returns the tag or null.
  const char* NextChildAny();
  // Leaves the current element; it stays remembered as the last visited
  // child of its parent. False at the document level.
  bool PopElement();
  // EnterChild, recording "missing xml element - <name>" when it fails.
  bool RequireChild(const char* name);

  // Attribute reads on the current element. Without one they record
  // "no active xml element" and return their failure value.
  const char* GetStringAttribute(const char* name, const char* defaultValue);
  int GetIntAttribute(const char* name, int defaultValue);
  float GetFloatAttribute(const char* name, float defaultValue);
  const char* GetRequiredString(const char* name);
  HashedName_c GetRequiredName(const char* name);
  int GetRequiredInt(const char* name);
  float GetRequiredFloat(const char* name);
  // The element's first attribute, which formats such as Config.xml use as
  // a name-value pair.
  const char* GetFirstAttributeName();
  const char* GetFirstAttributeValue();
  int GetFirstAttributeInt();
  float GetFirstAttributeFloat();

  bool IsOk() const { return !m_error; }
  // The first error's message, or null.
  const char* GetError() const { return m_error ? m_errorMessage.Data() : nullptr; }
  const char* GetFileName() const { return m_fileName.Data(); }
  // Records an error unless one is recorded already.
  void SetError(const char* message);

  int GetDepth() const { return m_depth; }

 private:
  bool Enter(const TiXmlElement* element);
  const TiXmlElement* ActiveElement();
  void SetErrorWithName(const char* format, const char* name);

  const TiXmlDocument* m_document;
  const TiXmlElement* m_current = nullptr;
  // Slot 0 is the document, slot d the element entered at depth d; the slot
  // above the top remembers the last child visited at the current level.
  const TiXmlNode* m_stack[kMaxDepth + 2] = {};
  int m_depth = 0;
  bool m_error = false;
  String_c m_errorMessage;
  String_c m_fileName;
};

}  // namespace qvl
