/*
 * Gives scene objects their script namespaces and callbacks, and reads and writes their stream
 * record: a value, then a tag and version. The header check takes the tag and version table as
 * arguments, so the scene graph uses it too.
 */
#include "script/t2dSceneObject.h"

#include "platform/script/ConsoleVariables.h"

IMPLEMENT_CONSOLE_CLASS(t2dSceneObject, SimObject);

namespace {

// A new version needs a row here and a higher count in readStream.
const StreamVersion_s kVersions[] = {{8, true}, {9, false}, {10, false}, {11, false}};

}  // namespace

bool readStreamHeader(qvl::BinaryReader_c& reader, uint32_t tag, const StreamVersion_s* versions,
                      int versionCount) {
  // Both words are read before either is judged, so a wrong tag also uses up the version.
  uint32_t readTag = reader.ReadU32();
  uint32_t version = reader.ReadU32();
  if (!reader.IsOk() || readTag != tag) return false;
  for (int i = 0; i < versionCount; ++i) {
    if (versions[i].version != version) continue;
    if (versions[i].deprecated) (void)Con::getBoolVariable("$pref::T2D::warnFileDeprecated");
    return true;
  }
  return false;
}

void t2dSceneObject::linkNamespaces() {
  setNamespace(
      m_links.link(getClassRep()->getNamespace(), m_superClassName, m_className, getName()));
}

bool t2dSceneObject::onAdd() {
  if (!Parent::onAdd()) return false;
  linkNamespaces();
  // The namespaces must be linked before this call, and onRemove unlinks them only after its own
  // callback.
  Con::executef(this, "onAdd");
  return true;
}

void t2dSceneObject::onRemove() {
  Con::executef(this, "onRemove");
  m_links.unlink();
  Parent::onRemove();
}

bool t2dSceneObject::readStream(qvl::BinaryReader_c& reader) {
  m_storedValue = reader.ReadU32();
  if (!reader.IsOk()) return false;
  return readStreamHeader(reader, kStreamTag, kVersions, 4);
}

bool t2dSceneObject::writeStream(qvl::BinaryWriter_c& writer, int32_t pass, uint32_t value) {
  if (pass == m_writePass) return true;
  m_writePass = pass;
  m_storedValue = value;
  return writer.WriteU32(value) && writer.WriteU32(kStreamTag) && writer.WriteU32(kStreamVersion);
}
