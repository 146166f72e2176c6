/*
 * Stores configuration variables in a tree of namespaces and hands out pointers to them. Lookups
 * by path go through WalkPath, and the typed getters add FindOrCreate, which reports whether the
 * variable is new so that a default never replaces an existing value. The tree owns its contents:
 * a returned pointer is good until DeleteVariable, Shutdown or the destructor.
 */
#include "engine/core/config/ConfigSystem.h"

namespace qvl {

ConfigNamespace_s::ConfigNamespace_s(ConfigNamespace_s* parentNode, const char* nodeName)
    : parent(parentNode), name(nodeName) {}

// Deleting a child runs this destructor on it in turn, so deleting the root frees the whole tree.
// The node does not take itself out of its parent's table.
ConfigNamespace_s::~ConfigNamespace_s() {
  for (auto& slot : children) delete slot.value;
  for (auto& slot : variables) delete slot.value;
}

ConfigNamespace_s* ConfigNamespace_s::FindChild(const char* childName) const {
  auto* slot = children.Find(String_c(childName));
  return slot ? slot->value : nullptr;
}

ConfigVar_c* ConfigNamespace_s::FindVariable(const char* variableName) const {
  auto* slot = variables.Find(String_c(variableName));
  return slot ? slot->value : nullptr;
}

void ConfigNamespace_s::SetExpanded(bool value, bool descendants) {
  expanded = value;
  if (!descendants) return;
  for (auto& slot : children) slot.value->SetExpanded(value, true);
}

ConfigSystem_c* ConfigSystem_c::Create() {
  ConfigSystem_c* system = GetInstance();
  // Later calls return the existing instance and do not register it again.
  if (system == nullptr) {
    system = new ConfigSystem_c();
    system->Register(false);
  }
  return system;
}

ConfigSystem_c::ConfigSystem_c() : m_root(new ConfigNamespace_s(nullptr, "+Root")) {
  // This already walks the tree, so m_root has to be set in the initialiser list.
  GetBool("ShowAllVars", "Config", false, false, false);
}

ConfigSystem_c::~ConfigSystem_c() {
  delete m_root;
}

void ConfigSystem_c::Shutdown() {
  // The tree goes; an empty root stays so that late callers still work.
  delete m_root;
  m_root = new ConfigNamespace_s(nullptr, "+Root");
}

// Goes down one segment at a time from the root. "//Game/Camera/" visits "Game" and then "Camera",
// since leading, doubled and trailing slashes are skipped; a null path gives the root. Without
// create, the first missing segment ends the walk with null and the tree unchanged.
ConfigNamespace_s* ConfigSystem_c::WalkPath(const char* path, bool create) {
  ConfigNamespace_s* node = m_root;
  const char* p = path ? path : "";
  while (*p != '\0') {
    while (*p == '/') ++p;
    if (*p == '\0') break;
    const char* start = p;
    while (*p != '\0' && *p != '/') ++p;
    const String_c segment(start, static_cast<std::int32_t>(p - start));
    auto* slot = node->children.Find(segment);
    if (slot != nullptr) {
      node = slot->value;
      continue;
    }
    if (!create) return nullptr;
    auto* child = new ConfigNamespace_s(node, segment.Data());
    node->children.Insert(segment, child);
    node = child;
  }
  return node;
}

// Sets variable in both cases, which is why the getters use it without a null check.
bool ConfigSystem_c::FindOrCreate(const char* name, const char* path, ConfigVar_c*& variable) {
  ConfigNamespace_s* node = WalkPath(path, true);
  variable = node->FindVariable(name);
  if (variable != nullptr) return false;
  // The variable is given its node as owner, and DeleteVariable later uses that to find the table
  // to erase it from.
  variable = new ConfigVar_c(node, name);
  node->variables.Insert(String_c(name), variable);
  return true;
}

ConfigVar_c* ConfigSystem_c::GetOrCreateVariable(const char* name, const char* path) {
  ConfigVar_c* variable = nullptr;
  FindOrCreate(name, path, variable);
  return variable;
}

ConfigVar_c* ConfigSystem_c::FindVariable(const char* name, const char* path) {
  ConfigNamespace_s* node = WalkPath(path, false);
  return node ? node->FindVariable(name) : nullptr;
}

ConfigNamespace_s* ConfigSystem_c::FindNamespace(const char* path) {
  // WalkPath would return the root for an empty path, so that case is turned away first. A path of
  // "/" still gives the root.
  if (path == nullptr || *path == '\0') return nullptr;
  return WalkPath(path, false);
}

ConfigVar_c* ConfigSystem_c::GetString(const char* name, const char* path, const char* defaultValue,
                                       bool visible, bool editable) {
  ConfigVar_c* variable = nullptr;
  // The default applies only to a new variable; an existing one keeps both its value and its type.
  // If GetInt made it with 5, a later GetFloat with 2.0 returns the same integer variable, still
  // 5.
  if (FindOrCreate(name, path, variable)) variable->SetString(defaultValue);
  variable->SetVisible(visible);
  variable->SetEditable(editable);
  return variable;
}

ConfigVar_c* ConfigSystem_c::GetBool(const char* name, const char* path, bool defaultValue,
                                     bool visible, bool editable) {
  ConfigVar_c* variable = nullptr;
  if (FindOrCreate(name, path, variable)) variable->SetBool(defaultValue);
  // The flags are set on every call, even for an existing variable, so the last caller decides
  // them.
  variable->SetVisible(visible);
  variable->SetEditable(editable);
  return variable;
}

ConfigVar_c* ConfigSystem_c::GetInt(const char* name, const char* path, std::int32_t defaultValue,
                                    bool visible, bool editable) {
  ConfigVar_c* variable = nullptr;
  if (FindOrCreate(name, path, variable)) variable->SetInt(defaultValue);
  variable->SetVisible(visible);
  variable->SetEditable(editable);
  return variable;
}

ConfigVar_c* ConfigSystem_c::GetUInt(const char* name, const char* path, std::uint32_t defaultValue,
                                     bool visible, bool editable) {
  ConfigVar_c* variable = nullptr;
  if (FindOrCreate(name, path, variable)) variable->SetUInt(defaultValue);
  variable->SetVisible(visible);
  variable->SetEditable(editable);
  return variable;
}

ConfigVar_c* ConfigSystem_c::GetFloat(const char* name, const char* path, float defaultValue,
                                      bool visible, bool editable) {
  ConfigVar_c* variable = nullptr;
  if (FindOrCreate(name, path, variable)) variable->SetFloat(defaultValue);
  variable->SetVisible(visible);
  variable->SetEditable(editable);
  return variable;
}

void ConfigSystem_c::DeleteVariable(ConfigVar_c* variable) {
  if (variable == nullptr) return;
  ConfigNamespace_s* node = variable->GetOwner();
  if (node != nullptr) {
    auto* slot = node->variables.Find(variable->GetName());
    // The slot is erased only if it holds this very variable, so another one under the same name
    // stays. This must come before the delete, as both the name and the owner are read from the
    // variable.
    if (slot != nullptr && slot->value == variable) node->variables.Erase(slot);
  }
  delete variable;
}

}  // namespace qvl
