#include "platform/script/ConsoleVariables.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unordered_map>

#include "platform/script/AsciiCase.h"
#include "platform/script/Console.h"

namespace Con {

class VariableTable {
 public:
  static VariableTable& get() {
    static VariableTable* table = new VariableTable;  // bound statics may outlive static order
    return *table;
  }

  // The "$" name of a variable name given with or without "$".
  static StringTableEntry dollarName(std::string_view name, bool create) {
    if (name.empty()) return nullptr;
    if (name[0] == '$') return create ? StringTable::insert(name) : StringTable::lookup(name);
    std::string full;
    full.reserve(name.size() + 1);
    full += '$';
    full += name;
    return create ? StringTable::insert(full) : StringTable::lookup(full);
  }

  Variable* find(StringTableEntry name) {
    auto it = m_variables.find(name);
    return it == m_variables.end() ? nullptr : it->second.get();
  }

  Variable* create(StringTableEntry name) {
    auto& slot = m_variables[name];
    if (!slot) {
      slot = std::make_unique<Variable>();
      slot->m_name = name;
    }
    return slot.get();
  }

  template <typename T>
  bool bind(std::string_view name, VariableType_e type, T* binding) {
    StringTableEntry key = dollarName(name, true);
    if (!key || key[1] == '\0' || !binding) return false;
    Variable* variable = create(key);
    bool hadText = variable->m_type == VariableType_e::Free && !variable->m_value.empty();
    std::string text = variable->m_value;
    variable->m_type = type;
    variable->m_binding = binding;
    variable->m_value.clear();
    if (hadText) variable->setText(text);
    return true;
  }

  bool remove(StringTableEntry name) { return m_variables.erase(name) != 0; }
  void clear() { m_variables.clear(); }

  std::unordered_map<StringTableEntry, std::unique_ptr<Variable>> m_variables;
};

const char* Variable::getText() const {
  switch (m_type) {
    case VariableType_e::Free:
      return m_value.c_str();
    case VariableType_e::Int:
      return getIntArg(*static_cast<int32_t*>(m_binding));
    case VariableType_e::Float:
      return getFloatArg(*static_cast<float*>(m_binding));
    case VariableType_e::Bool:
      return getBoolArg(*static_cast<bool*>(m_binding));
    case VariableType_e::Text:
      return static_cast<std::string*>(m_binding)->c_str();
  }
  return "";
}

int32_t Variable::getInt() const {
  switch (m_type) {
    case VariableType_e::Int:
      return *static_cast<int32_t*>(m_binding);
    case VariableType_e::Float:
      return static_cast<int32_t>(*static_cast<float*>(m_binding));
    case VariableType_e::Bool:
      return *static_cast<bool*>(m_binding) ? 1 : 0;
    default:
      return toInt(getText());
  }
}

float Variable::getFloat() const {
  switch (m_type) {
    case VariableType_e::Int:
      return static_cast<float>(*static_cast<int32_t*>(m_binding));
    case VariableType_e::Float:
      return *static_cast<float*>(m_binding);
    case VariableType_e::Bool:
      return *static_cast<bool*>(m_binding) ? 1.0f : 0.0f;
    default:
      return toFloat(getText());
  }
}

bool Variable::getBool() const {
  switch (m_type) {
    case VariableType_e::Int:
      return *static_cast<int32_t*>(m_binding) != 0;
    case VariableType_e::Float:
      return *static_cast<float*>(m_binding) != 0.0f;
    case VariableType_e::Bool:
      return *static_cast<bool*>(m_binding);
    default:
      return toBool(getText());
  }
}

void Variable::setText(std::string_view value) {
  switch (m_type) {
    case VariableType_e::Free:
      m_value.assign(value);
      return;
    case VariableType_e::Text:
      static_cast<std::string*>(m_binding)->assign(value);
      return;
    default:
      break;
  }
  std::string text(value);
  switch (m_type) {
    case VariableType_e::Int:
      *static_cast<int32_t*>(m_binding) = toInt(text.c_str());
      break;
    case VariableType_e::Float:
      *static_cast<float*>(m_binding) = toFloat(text.c_str());
      break;
    case VariableType_e::Bool:
      *static_cast<bool*>(m_binding) = toBool(text.c_str());
      break;
    default:
      break;
  }
}

void Variable::setInt(int32_t value) {
  switch (m_type) {
    case VariableType_e::Int:
      *static_cast<int32_t*>(m_binding) = value;
      return;
    case VariableType_e::Float:
      *static_cast<float*>(m_binding) = static_cast<float>(value);
      return;
    case VariableType_e::Bool:
      *static_cast<bool*>(m_binding) = value != 0;
      return;
    default:
      setText(getIntArg(value));
      return;
  }
}

void Variable::setFloat(float value) {
  switch (m_type) {
    case VariableType_e::Int:
      *static_cast<int32_t*>(m_binding) = static_cast<int32_t>(value);
      return;
    case VariableType_e::Float:
      *static_cast<float*>(m_binding) = value;
      return;
    case VariableType_e::Bool:
      *static_cast<bool*>(m_binding) = value != 0.0f;
      return;
    default:
      setText(getFloatArg(value));
      return;
  }
}

void Variable::setBool(bool value) {
  switch (m_type) {
    case VariableType_e::Int:
      *static_cast<int32_t*>(m_binding) = value ? 1 : 0;
      return;
    case VariableType_e::Float:
      *static_cast<float*>(m_binding) = value ? 1.0f : 0.0f;
      return;
    case VariableType_e::Bool:
      *static_cast<bool*>(m_binding) = value;
      return;
    default:
      setText(value ? "1" : "0");
      return;
  }
}

Variable* findVariable(StringTableEntry name) {
  if (!name) return nullptr;
  if (name[0] != '$') return findVariable(std::string_view(name));
  return VariableTable::get().find(name);
}

Variable* findVariable(std::string_view name) {
  StringTableEntry key = VariableTable::dollarName(name, false);
  return key ? VariableTable::get().find(key) : nullptr;
}

Variable* findOrCreateVariable(std::string_view name) {
  StringTableEntry key = VariableTable::dollarName(name, true);
  if (!key || key[1] == '\0') return nullptr;
  return VariableTable::get().create(key);
}

void setVariable(std::string_view name, std::string_view value) {
  if (Variable* variable = findOrCreateVariable(name)) variable->setText(value);
}
void setIntVariable(std::string_view name, int32_t value) {
  if (Variable* variable = findOrCreateVariable(name)) variable->setInt(value);
}
void setFloatVariable(std::string_view name, float value) {
  if (Variable* variable = findOrCreateVariable(name)) variable->setFloat(value);
}
void setBoolVariable(std::string_view name, bool value) {
  if (Variable* variable = findOrCreateVariable(name)) variable->setBool(value);
}

const char* getVariable(std::string_view name) {
  Variable* variable = findVariable(name);
  return variable ? variable->getText() : "";
}
int32_t getIntVariable(std::string_view name, int32_t defaultValue) {
  Variable* variable = findVariable(name);
  return variable ? variable->getInt() : defaultValue;
}
float getFloatVariable(std::string_view name, float defaultValue) {
  Variable* variable = findVariable(name);
  return variable ? variable->getFloat() : defaultValue;
}
bool getBoolVariable(std::string_view name, bool defaultValue) {
  Variable* variable = findVariable(name);
  return variable ? variable->getBool() : defaultValue;
}

bool addVariable(std::string_view name, int32_t* binding) {
  return VariableTable::get().bind(name, VariableType_e::Int, binding);
}
bool addVariable(std::string_view name, float* binding) {
  return VariableTable::get().bind(name, VariableType_e::Float, binding);
}
bool addVariable(std::string_view name, bool* binding) {
  return VariableTable::get().bind(name, VariableType_e::Bool, binding);
}
bool addVariable(std::string_view name, std::string* binding) {
  return VariableTable::get().bind(name, VariableType_e::Text, binding);
}

bool removeVariable(std::string_view name) {
  StringTableEntry key = VariableTable::dollarName(name, false);
  return key && VariableTable::get().remove(key);
}

std::vector<VariableInfo_s> findVariables(std::string_view pattern) {
  std::string full;
  if (pattern.empty() || pattern[0] != '$') {
    full = "$";
    full += pattern;
    pattern = full;
  }
  std::vector<VariableInfo_s> out;
  for (const auto& [name, variable] : VariableTable::get().m_variables) {
    if (matchPattern(pattern, name))
      out.push_back({name, variable->getType(), variable->getText()});
  }
  std::sort(out.begin(), out.end(), [](const VariableInfo_s& a, const VariableInfo_s& b) {
    return compareNoCase(a.name, b.name) < 0;
  });
  return out;
}

void resetVariables() {
  VariableTable::get().clear();
}

}  // namespace Con
