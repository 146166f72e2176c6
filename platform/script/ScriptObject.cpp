#include "platform/script/ScriptObject.h"

#include "platform/script/ConsoleRegistration.h"
#include "platform/script/Namespace.h"

CONSOLE_FILE(Con::registerScriptObject);

IMPLEMENT_CONSOLE_CLASS(ScriptObject, SimObject);

namespace {

// Whether a namespace chain has a callback, as last looked up; namespaces live as long as
// the program, and a change to any chain changes the namespaces' generation.
struct CallbackLookup_s {
  const Namespace* ns = nullptr;
  uint32_t generation = 0;
  bool found = false;
};

// Calls a script callback on the object when its namespace chain has one: most objects
// have none, and objects made together mostly share one chain, so the last lookup of
// that chain answers again.
void notify(SimObject* object, StringTableEntry callback, CallbackLookup_s& last) {
  Namespace* ns = object->getNamespace();
  if (!ns) ns = object->getClassRep()->getNamespace();
  if (!ns) return;
  if (ns != last.ns || last.generation != Namespace::getGeneration())
    last = CallbackLookup_s{ns, Namespace::getGeneration(), ns->lookup(callback) != nullptr};
  if (last.found) Con::executef(object, callback);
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
  static CallbackLookup_s lastOnAdd;
  notify(this, kOnAdd, lastOnAdd);
  return true;
}

void ScriptObject::onRemove() {
  static const StringTableEntry kOnRemove = StringTable::insert("onRemove");
  static CallbackLookup_s lastOnRemove;
  notify(this, kOnRemove, lastOnRemove);
  m_links.unlink();
  Parent::onRemove();
}
