// The scene-object base of the script host: a console class that gives game
// objects (the match manager among them) the "class"/"superclass" namespace
// linking and the onAdd/onRemove script callbacks, with a tagged and
// versioned stream record. It draws and simulates nothing.
#pragma once

#include <cstdint>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "platform/script/ScriptObject.h"
#include "platform/script/SimObject.h"

class t2dSceneObject : public SimObject {
  DECLARE_CONSOLE_CLASS(t2dSceneObject, SimObject)

 public:
  static constexpr uint32_t kStreamTag = 0x4F534432;  // "2DSO"
  static constexpr uint32_t kStreamVersion = 11;

  bool onAdd() override;
  void onRemove() override;

  // Reads the stored value, then the tag and a known version.
  bool readStream(qvl::BinaryReader_c& reader);
  // Writes value, tag and version once per pass (a repeated pass writes nothing).
  bool writeStream(qvl::BinaryWriter_c& writer, int32_t pass, uint32_t value);

  void setClassNames(StringTableEntry className, StringTableEntry superClassName) {
    m_className = className;
    m_superClassName = superClassName;
  }
  uint32_t getStoredValue() const { return m_storedValue; }
  bool namespacesLinked() const { return m_links.isLinked(); }

 private:
  void linkNamespaces();

  StringTableEntry m_className = nullptr;
  StringTableEntry m_superClassName = nullptr;
  uint32_t m_storedValue = 0;
  int32_t m_writePass = 1;
  ScriptNamespaceLinks m_links;
};

// Checks a stream record's tag and version against a class's version table;
// a deprecated version consults "$pref::T2D::warnFileDeprecated".
struct StreamVersion_s {
  uint32_t version;
  bool deprecated;
};
bool readStreamHeader(qvl::BinaryReader_c& reader, uint32_t tag, const StreamVersion_s* versions,
                      int versionCount);
