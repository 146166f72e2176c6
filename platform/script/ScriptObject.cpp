#include "platform/script/ScriptObject.h"

#include "platform/script/Namespace.h"

IMPLEMENT_CONSOLE_CLASS(ScriptObject, SimObject);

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
  Con::executef(this, "onAdd");
  return true;
}

void ScriptObject::onRemove() {
  Con::executef(this, "onRemove");
  m_links.unlink();
  Parent::onRemove();
}
