// Script objects: plain objects for scripts, with "class" and "superclass"
// fields whose namespaces are linked between the object's name and its
// console class, and the script callbacks onAdd and onRemove.
#pragma once

#include "platform/script/SimObject.h"

class Namespace;

// The namespace links of a script object: object name -> "class" ->
// "superclass" -> the class namespace the chain starts from.
class ScriptNamespaceLinks {
 public:
  // Links what can be linked and returns the namespace the object should use.
  Namespace* link(Namespace* classNamespace, StringTableEntry superClassName,
                  StringTableEntry className, StringTableEntry objectName);
  // Undoes the links made by link (name, class, superclass).
  void unlink();
  bool isLinked() const { return m_linked; }

 private:
  struct Link_s {
    Namespace* ns = nullptr;
    Namespace* parent = nullptr;
  };
  Link_s m_super, m_class, m_name;
  bool m_linked = false;
};

class ScriptObject : public SimObject {
  DECLARE_CONSOLE_CLASS(ScriptObject, SimObject)

 public:
  static void initPersistFields();
  bool onAdd() override;
  void onRemove() override;

  StringTableEntry m_className = nullptr;       // field "class"
  StringTableEntry m_superClassName = nullptr;  // field "superclass"

 private:
  ScriptNamespaceLinks m_links;
};
