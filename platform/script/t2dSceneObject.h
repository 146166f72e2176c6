// The scene-object base of the script host: a console class that gives game
// objects (the match manager among them) the "class"/"superclass" namespace
// linking and the onAdd/onRemove script callbacks, with a tagged and
// versioned stream record. It draws and simulates nothing.
//
// The stream operations take any typed reader or writer with the engine's
// interface (ReadU32/WriteU32 and a sticky IsOk), little-endian words.
#pragma once

#include <cstdint>

#include "platform/script/ScriptObject.h"
#include "platform/script/SimObject.h"

// A version of a class's stream record; a deprecated one consults
// "$pref::T2D::warnFileDeprecated" when it is read.
struct StreamVersion_s {
  uint32_t version;
  bool deprecated;
};

// True when the version is in the table (consulting the preference for a
// deprecated one).
bool isKnownStreamVersion(uint32_t version, const StreamVersion_s* versions, int versionCount);

// Reads a record's tag and version and checks them against the table.
template <typename Reader>
bool readStreamHeader(Reader& reader, uint32_t tag, const StreamVersion_s* versions,
                      int versionCount) {
  const uint32_t readTag = reader.ReadU32();
  const uint32_t version = reader.ReadU32();
  if (!reader.IsOk() || readTag != tag) return false;
  return isKnownStreamVersion(version, versions, versionCount);
}

class t2dSceneObject : public SimObject {
  DECLARE_CONSOLE_CLASS(t2dSceneObject, SimObject)

 public:
  static constexpr uint32_t kStreamTag = 0x4F534432;  // "2DSO"
  static constexpr uint32_t kStreamVersion = 11;

  bool onAdd() override;
  void onRemove() override;

  // Reads the stored value, then the tag and a known version.
  template <typename Reader>
  bool readStream(Reader& reader) {
    m_storedValue = reader.ReadU32();
    if (!reader.IsOk()) return false;
    return readStreamHeader(reader, kStreamTag, streamVersions(), streamVersionCount());
  }
  // Writes value, tag and version once per pass (a repeated pass writes nothing).
  template <typename Writer>
  bool writeStream(Writer& writer, int32_t pass, uint32_t value) {
    if (pass == m_writePass) return true;
    m_writePass = pass;
    m_storedValue = value;
    return writer.WriteU32(value) && writer.WriteU32(kStreamTag) && writer.WriteU32(kStreamVersion);
  }

  void setClassNames(StringTableEntry className, StringTableEntry superClassName) {
    m_className = className;
    m_superClassName = superClassName;
  }
  uint32_t getStoredValue() const { return m_storedValue; }
  bool namespacesLinked() const { return m_links.isLinked(); }

 private:
  static const StreamVersion_s* streamVersions();
  static int streamVersionCount();
  void linkNamespaces();

  StringTableEntry m_className = nullptr;
  StringTableEntry m_superClassName = nullptr;
  uint32_t m_storedValue = 0;
  int32_t m_writePass = 1;
  ScriptNamespaceLinks m_links;
};
