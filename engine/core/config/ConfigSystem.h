// qvl::ConfigSystem_c: the tree of typed configuration variables.
//
// Variables live in namespaces addressed by paths such as "Game/Camera"
// (split at '/', runs of '/' count as one; the empty path is the root). Code
// asks for a variable with a default and keeps the returned object: a value
// that is already there (from "Config.xml" or the command line) wins over the
// default. Names are case-sensitive. Not locked: the tree is built and changed
// on the main thread.
#pragma once

#include <cstdint>

#include "engine/core/config/ConfigVar.h"
#include "engine/core/string/HashTable.h"
#include "engine/core/string/String.h"
#include "engine/core/thread/EngineSystem.h"

namespace qvl {

// A node of the tree; it owns its child namespaces and its variables.
struct ConfigNamespace_s {
  ConfigNamespace_s(ConfigNamespace_s* parent, const char* name);
  ~ConfigNamespace_s();
  ConfigNamespace_s(const ConfigNamespace_s&) = delete;
  ConfigNamespace_s& operator=(const ConfigNamespace_s&) = delete;

  ConfigNamespace_s* FindChild(const char* name) const;
  ConfigVar_c* FindVariable(const char* name) const;
  // Sets the debug menu's expanded flag, on all descendants too when asked.
  void SetExpanded(bool expanded, bool descendants);

  ConfigNamespace_s* parent;
  String_c name;
  THashTable_c<String_c, ConfigNamespace_s*, ByteKeyHash_s> children;
  THashTable_c<String_c, ConfigVar_c*, ByteKeyHash_s> variables;
  bool expanded = false;
};

class ConfigSystem_c : public TEngineSystem_c<ConfigSystem_c> {
 public:
  // Makes the one instance and registers it with the engine (no per-frame
  // update); the tree starts with the bool "ShowAllVars" = false in "Config".
  static ConfigSystem_c* Create();

  ConfigSystem_c();
  ~ConfigSystem_c() override;

  // Deletes the whole tree.
  void Shutdown() override;

  ConfigNamespace_s* GetRoot() { return m_root; }

  // Walks the path creating missing namespaces, then finds or creates the
  // variable (a new one is an int 0).
  ConfigVar_c* GetOrCreateVariable(const char* name, const char* path);
  // The same walk without creating anything; null when anything is missing.
  ConfigVar_c* FindVariable(const char* name, const char* path);
  // The namespace at the path, or null (also for the empty path).
  ConfigNamespace_s* FindNamespace(const char* path);

  // Each creates the variable with the default and type when it does not
  // exist, then sets its visible and editable flags from the arguments.
  ConfigVar_c* GetString(const char* name, const char* path, const char* defaultValue, bool visible,
                         bool editable);
  ConfigVar_c* GetBool(const char* name, const char* path, bool defaultValue, bool visible,
                       bool editable);
  ConfigVar_c* GetInt(const char* name, const char* path, std::int32_t defaultValue, bool visible,
                      bool editable);
  ConfigVar_c* GetUInt(const char* name, const char* path, std::uint32_t defaultValue, bool visible,
                       bool editable);
  ConfigVar_c* GetFloat(const char* name, const char* path, float defaultValue, bool visible,
                        bool editable);

  // Removes the variable from its namespace and deletes it.
  void DeleteVariable(ConfigVar_c* variable);

 private:
  // The namespace at the path; with create, missing ones are made.
  ConfigNamespace_s* WalkPath(const char* path, bool create);
  // Finds the variable or makes it; true when it was made now.
  bool FindOrCreate(const char* name, const char* path, ConfigVar_c*& variable);

  ConfigNamespace_s* m_root;
};

}  // namespace qvl
