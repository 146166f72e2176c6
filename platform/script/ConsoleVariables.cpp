/*
 * Keeps the global variables in one process-wide table and lets C++ code reach them by name. The
 * free functions pass names to VariableTable, which finds or creates a Variable; its getters and
 * setters then branch on its type, free or bound. A bound variable carries a number, through which
 * binding() finds the type and address in m_bindings. Removing variables raises m_generation, so a
 * kept pointer must be checked against that counter before use.
 */
#include "platform/script/ConsoleVariables.h"

#include <algorithm>
#include <cstdio>

#include "platform/script/AsciiCase.h"
#include "platform/script/Console.h"
#include "platform/script/VariableMap.h"

namespace Con {

// A bound variable's number is 1 + its index in m_bindings, so a slot in use must keep its index.
// Slots of removed variables are reused through m_freeBindings instead of closing the gap.
class VariableTable {
 public:
  static VariableTable& get() {
    static VariableTable* table = new VariableTable;  // bound statics may outlive static order
    return *table;
  }

  // The key of a variable name given with or without "$": the name without it.
  static std::string_view key(std::string_view name) {
    // Only one "$" goes: "$pref::x" becomes "pref::x", and "$" alone leaves the empty name that
    // create refuses.
    if (!name.empty() && name[0] == '$') name.remove_prefix(1);
    return name;
  }

  Variable* find(std::string_view name) { return m_variables.find(key(name)); }

  // Null for an empty name.
  Variable* create(std::string_view name) {
    std::string_view k = key(name);
    return k.empty() ? nullptr : &m_variables.findOrCreate(k);
  }

  VariableArray* findArray(std::string_view stem, bool create) {
    return create ? &m_variables.findOrCreateArray(key(stem)) : m_variables.findArray(key(stem));
  }

  template <typename T>
  bool bind(std::string_view name, VariableType_e type, T* binding) {
    Variable* variable = create(name);
    if (!variable || !binding) return false;
    const Variable::Binding_s made{type, binding};
    if (variable->m_binding) {
      m_bindings[variable->m_binding - 1u] = made;
      return true;
    }
    std::size_t index = m_bindings.size();
    if (!m_freeBindings.empty()) {
      index = m_freeBindings.back();
      m_freeBindings.pop_back();
      m_bindings[index] = made;
    } else if (index < 0xFFFF) {
      // The number must fit the 16 bits of m_binding, with 0 kept for free variables, so the last
      // index is 65534, stored as 65535.
      m_bindings.push_back(made);
    } else {
      return false;
    }
    // The text is read while the value is still the variable's own; once m_binding is set, setText
    // writes to the target. A free "12" bound to an int32_t sets it to 12, and an empty text
    // leaves the target as it was.
    std::string text = variable->m_value.ToString();
    variable->m_binding = static_cast<uint16_t>(index + 1);
    variable->m_value.SetEmpty();
    if (!text.empty()) variable->setText(text);
    return true;
  }

  bool remove(std::string_view name) {
    const Variable* variable = find(name);
    if (!variable) return false;
    if (variable->m_binding) m_freeBindings.push_back(variable->m_binding - 1u);
    m_variables.erase(key(name));
    ++m_generation;
    return true;
  }

  std::size_t removeFree(std::string_view pattern) {
    // The predicate tells which entries to keep. Bound ones are kept, so no binding slot has to be
    // given back here.
    std::size_t n = m_variables.eraseUnless([&](std::string_view name, const Variable& v) {
      return v.getType() != VariableType_e::Free || !matchPattern(pattern, name);
    });
    if (n) ++m_generation;
    return n;
  }

  void clear() {
    m_variables.clear();
    m_bindings.clear();
    m_freeBindings.clear();
    // The counter goes on instead of starting over, since a restarted one could match a number
    // that a caller kept. Program variables keep their values but must be bound again with
    // addVariable.
    ++m_generation;
  }

  script::VariableMap<Variable> m_variables;  // keyed by the name without "$"
  std::vector<Variable::Binding_s> m_bindings;  // by a bound variable's number
  std::vector<std::size_t> m_freeBindings;      // numbers of removed variables' bindings
  uint32_t m_generation = 1;
};

// A pattern given with or without "$", as matched against the names without it.
std::string_view PatternKey(std::string_view pattern) {
  return VariableTable::key(pattern);
}

// Needs a bound variable: with m_binding at 0 the index would wrap round. The reference lasts
// until m_bindings next grows or is cleared.
const Variable::Binding_s& Variable::binding() const {
  return VariableTable::get().m_bindings[m_binding - 1u];
}

// How long the pointer lasts depends on the type: bound int and float texts lie in the return
// buffer, bool texts are literals, and a bound text's pointer is good until the program changes
// that string.
const char* Variable::getText() const {
  switch (getType()) {
    case VariableType_e::Free:
      // Kept as text from now on, so that the pointer lives as long as the value.
      if (m_value.IsNumber()) m_value.SetText(m_value.ToString());
      return m_value.CText(nullptr);
    case VariableType_e::Int:
      return getIntArg(target<int32_t>());
    case VariableType_e::Float:
      return getFloatArg(target<float>());
    case VariableType_e::Bool:
      return getBoolArg(target<bool>());
    case VariableType_e::Text:
      return target<std::string>().c_str();
  }
  return "";
}

int32_t Variable::getInt() const {
  switch (getType()) {
    case VariableType_e::Int:
      return target<int32_t>();
    case VariableType_e::Float:
      return static_cast<int32_t>(target<float>());
    case VariableType_e::Bool:
      return target<bool>() ? 1 : 0;
    default:
      return toInt(getText());
  }
}

float Variable::getFloat() const {
  switch (getType()) {
    case VariableType_e::Int:
      return static_cast<float>(target<int32_t>());
    case VariableType_e::Float:
      return target<float>();
    case VariableType_e::Bool:
      return target<bool>() ? 1.0f : 0.0f;
    default:
      return toFloat(getText());
  }
}

bool Variable::getBool() const {
  switch (getType()) {
    case VariableType_e::Int:
      return target<int32_t>() != 0;
    case VariableType_e::Float:
      return target<float>() != 0.0f;
    case VariableType_e::Bool:
      return target<bool>();
    default:
      // By toBool's rule "TRUE" and "0.5" are true, while "yes" and the empty text are false.
      return toBool(getText());
  }
}

void Variable::setText(std::string_view value) {
  switch (getType()) {
    case VariableType_e::Free:
      m_value.SetText(value);
      return;
    case VariableType_e::Text:
      target<std::string>().assign(value);
      return;
    default:
      break;
  }
  // The number and truth readers need a terminated text, which a string_view need not be, hence
  // the copy. The switch above spares free and text variables that cost.
  std::string text(value);
  switch (getType()) {
    case VariableType_e::Int:
      target<int32_t>() = toInt(text.c_str());
      break;
    case VariableType_e::Float:
      target<float>() = toFloat(text.c_str());
      break;
    case VariableType_e::Bool:
      target<bool>() = toBool(text.c_str());
      break;
    default:
      break;
  }
}

void Variable::setInt(int32_t value) {
  switch (getType()) {
    case VariableType_e::Int:
      target<int32_t>() = value;
      return;
    case VariableType_e::Float:
      target<float>() = static_cast<float>(value);
      return;
    case VariableType_e::Bool:
      target<bool>() = value != 0;
      return;
    default:
      m_value.SetNumber(value);
      return;
  }
}

void Variable::setFloat(float value) {
  switch (getType()) {
    case VariableType_e::Int:
      target<int32_t>() = static_cast<int32_t>(value);
      return;
    case VariableType_e::Float:
      target<float>() = value;
      return;
    case VariableType_e::Bool:
      target<bool>() = value != 0.0f;
      return;
    default:
      // "%g" keeps six significant digits, so 1234567 is stored as "1.23457e+06".
      setText(getFloatArg(value));
      return;
  }
}

void Variable::setBool(bool value) {
  switch (getType()) {
    case VariableType_e::Int:
      target<int32_t>() = value ? 1 : 0;
      return;
    case VariableType_e::Float:
      target<float>() = value ? 1.0f : 0.0f;
      return;
    case VariableType_e::Bool:
      target<bool>() = value;
      return;
    default:
      setText(value ? "1" : "0");
      return;
  }
}

void Variable::setValue(const script::Value& value) {
  if (m_binding) {
    char buf[script::kNumberTextSize];
    setText(value.Text(buf));
  } else if (value.IsNumber() && value.Number() == 0) {
    m_value.SetNumber(0);  // -0 reads back as 0, as its text does
  } else {
    m_value = value;
  }
}

Variable* findVariable(std::string_view name) {
  return VariableTable::get().find(name);
}

Variable* findOrCreateVariable(std::string_view name) {
  return VariableTable::get().create(name);
}

VariableArray* findVariableArray(std::string_view stem, bool create) {
  return VariableTable::get().findArray(stem, create);
}

Variable* findElement(const VariableArray& array, uint32_t index) {
  return script::VariableMap<Variable>::findElement(array, index);
}

Variable* findOrCreateElement(VariableArray& array, std::string_view stem, uint32_t index) {
  return &VariableTable::get().m_variables.findOrCreateElement(array, VariableTable::key(stem),
                                                               index);
}

void setVariable(std::string_view name, std::string_view value) {
  // create gives null for an empty name, so such a call does nothing; the same holds for the three
  // setters below.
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
// The default stands in only for a missing variable: one that exists with the text "abc" gives 0.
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

// Each overload pairs its pointer type with the tag that decides what target() casts back to, so
// the two must stay in step. The table keeps just the address: the program variable must outlive
// the binding.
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
  return VariableTable::get().remove(name);
}

std::vector<VariableInfo_s> findVariables(std::string_view pattern) {
  std::string_view key = PatternKey(pattern);
  std::vector<VariableInfo_s> out;
  VariableTable::get().m_variables.forEach([&](std::string_view name, const Variable& variable) {
    if (!matchPattern(key, name)) return;
    // The text is copied into the list at once, so the result does not depend on the return
    // buffer.
    VariableInfo_s info{std::string(1, '$'), variable.getType(), variable.getText()};
    info.name.append(name);
    out.push_back(std::move(info));
  });
  std::sort(out.begin(), out.end(), [](const VariableInfo_s& a, const VariableInfo_s& b) {
    return compareNoCase(a.name, b.name) < 0;
  });
  return out;
}

std::size_t deleteVariables(std::string_view pattern) {
  return VariableTable::get().removeFree(PatternKey(pattern));
}

void resetVariables() {
  VariableTable::get().clear();
}

uint32_t getVariableGeneration() {
  return VariableTable::get().m_generation;
}

}  // namespace Con
