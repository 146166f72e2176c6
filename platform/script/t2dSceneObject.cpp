/*
 * Links a scene object's class, superclass and name namespaces when it is added, before its script
 * onAdd runs, undoes this in reverse order on removal, and holds the table of stream versions that
 * reading accepts.
 */
#include "platform/script/t2dSceneObject.h"

#include "platform/script/ConsoleRegistration.h"
#include "platform/script/ConsoleVariables.h"

CONSOLE_FILE(Con::registerT2dSceneObject);

IMPLEMENT_CONSOLE_CLASS(t2dSceneObject, SimObject);

namespace {

const StreamVersion_s kVersions[] = {{8, true}, {9, false}, {10, false}, {11, false}};

}  // namespace

// Deprecated versions still pass: with kVersions, 8 gives true and 7 false.
bool isKnownStreamVersion(uint32_t version, const StreamVersion_s* versions, int versionCount) {
  for (int i = 0; i < versionCount; ++i) {
    if (versions[i].version != version) continue;
    if (versions[i].deprecated) (void)Con::getBoolVariable("$pref::T2D::warnFileDeprecated");
    return true;
  }
  return false;
}

const StreamVersion_s* t2dSceneObject::streamVersions() {
  return kVersions;
}

int t2dSceneObject::streamVersionCount() {
  return static_cast<int>(sizeof kVersions / sizeof kVersions[0]);
}

void t2dSceneObject::linkNamespaces() {
  setNamespace(
      m_links.link(getClassRep()->getNamespace(), m_superClassName, m_className, getName()));
}

bool t2dSceneObject::onAdd() {
  if (!Parent::onAdd()) return false;
  linkNamespaces();
  Con::executef(this, "onAdd");
  return true;
}

void t2dSceneObject::onRemove() {
  // The script's onRemove runs while the links still stand, so a callback defined in a linked
  // namespace can still be found.
  Con::executef(this, "onRemove");
  m_links.unlink();
  Parent::onRemove();
}
