#include "platform/script/ScriptObject.h"

#include "platform/script/ConsoleRegistration.h"
#include "platform/script/Namespace.h"

CONSOLE_FILE(Con::registerScriptObject);

IMPLEMENT_CONSOLE_CLASS(ScriptObject, SimObject);

namespace {

// Calls a script callback on the object when its namespace chain has one: most objects
// have none, and looking the name up in the chain costs less than a console call.
void notify(SimObject* object, StringTableEntry callback) {
  Namespace* ns = object->getNamespace();
  if (!ns) ns = object->getClassRep()->getNamespace();
  if (ns && ns->lookup(callback)) Con::executef(object, callback);
}

}  // namespace

Namespace* ScriptNamespaceLinks::link(Namespace* classNamespace, StringTableEntry superClassName,
                                      StringTableEntry className, StringTableEntry objectName) {
  if (m_linked) unlink();
  Namespace* parent = classNamespace;
  auto linkOne = [&parent](Link_s& link, StringTableEntry name) {
    if (!name || !*name || !parent) return;
    Namespace* ns = Namespace::find(name);
    if (ns != parent && ns->classLinkTo(parent)) {
      link.ns = ns;
      link.parent = parent;
      parent = ns;
    }
  };
  linkOne(m_super, superClassName);
  linkOne(m_class, className);
  linkOne(m_name, objectName);
  m_linked = true;
  return parent;
}

void ScriptNamespaceLinks::unlink() {
  for (Link_s* link : {&m_name, &m_class, &m_super}) {
    if (link->ns) link->ns->unlinkClass(link->parent);
    *link = Link_s{};
  }
  m_linked = false;
}

void ScriptObject::initPersistFields() {
  Parent::initPersistFields();
  ConsoleClass::addField<&ScriptObject::m_className>("class");
  ConsoleClass::addField<&ScriptObject::m_superClassName>("superclass");
}

bool ScriptObject::onAdd() {
  if (!Parent::onAdd()) return false;
  setNamespace(
      m_links.link(getClassRep()->getNamespace(), m_superClassName, m_className, getName()));
  static const StringTableEntry kOnAdd = StringTable::insert("onAdd");
  notify(this, kOnAdd);
  return true;
}

void ScriptObject::onRemove() {
  static const StringTableEntry kOnRemove = StringTable::insert("onRemove");
  notify(this, kOnRemove);
  m_links.unlink();
  Parent::onRemove();
}
