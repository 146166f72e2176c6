// Global console variables.
//
// A global variable has a "$" name ("$pref::Video::fullScreen"; the API takes
// names with or without the "$"), compared without regard to case. It is
// either free (it holds its value) or bound to a C++ variable of the program
// (int, float, bool or text), whose value it reads and writes directly.
// Variables are kept in a table keyed by their own names, so that every
// element of a script array is one table entry whose memory is given back
// when the variable is removed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/ScriptValue.h"
#include "platform/script/VariableMap.h"

namespace Con {

enum class VariableType_e : uint8_t { Free, Int, Float, Bool, Text };

class Variable {
 public:
  VariableType_e getType() const {
    return m_binding ? binding().type : VariableType_e::Free;
  }

  // The value as text (bound numbers are formatted into the return buffer). The text of
  // a free variable stays valid until the variable changes.
  const char* getText() const;
  int32_t getInt() const;
  float getFloat() const;
  bool getBool() const;
  void setText(std::string_view value);
  void setInt(int32_t value);
  void setFloat(float value);
  void setBool(bool value);

  // A free variable's value as the interpreter keeps it (a number stays a number).
  const script::Value& getValue() const { return m_value; }
  // Stores a value: a free variable keeps it as it is, a bound one takes its text.
  void setValue(const script::Value& value);

 private:
  friend class VariableTable;
  struct Binding_s {
    VariableType_e type;
    void* target;
  };
  const Binding_s& binding() const;
  template <typename T>
  T& target() const {
    return *static_cast<T*>(binding().target);
  }

  // A variable is no larger than its value: the binding's number sits in the value's
  // padding, and an array element's bookkeeping in the variable's (see VariableMap).
  [[no_unique_address]] mutable script::Value m_value;  // of a free variable
  uint16_t m_binding = 0;  // 0 for a free variable, else 1 + the binding's index
};
static_assert(sizeof(Variable) == sizeof(script::Value), "a variable is the size of a value");

// The variable of that name, or null. The pointer stays valid until the variable is
// removed (removeVariable, deleteVariables, resetVariables), which changes
// getVariableGeneration().
Variable* findVariable(std::string_view name);
// The variable, created free and empty when it does not exist.
Variable* findOrCreateVariable(std::string_view name);

// The variables named by a stem and a number ("$flag" and 12 name "$flag12"), found without
// making their names: the same variables findVariable and findOrCreateVariable find. The
// stem (with or without "$") must not end in a digit, the number must be below
// kMaxElementIndex. An array pointer stays valid until getVariableGeneration() changes.
using VariableArray = script::VariableMap<Variable>::Array_s;
constexpr uint32_t kMaxElementIndex = script::VariableMap<Variable>::kMaxIndex;
static_assert(sizeof(VariableArray::Slot_s) == sizeof(script::Value),
              "an element of a global array is the size of a value");
// The array of a stem: null when it has no elements, unless create is set.
VariableArray* findVariableArray(std::string_view stem, bool create);
Variable* findElement(const VariableArray& array, uint32_t index);
// The element, made free and empty; the stem is the array's, in the spelling it keeps.
Variable* findOrCreateElement(VariableArray& array, std::string_view stem, uint32_t index);

void setVariable(std::string_view name, std::string_view value);
void setIntVariable(std::string_view name, int32_t value);
void setFloatVariable(std::string_view name, float value);
void setBoolVariable(std::string_view name, bool value);
// The value, or the empty text / the default when the variable does not exist.
const char* getVariable(std::string_view name);
int32_t getIntVariable(std::string_view name, int32_t defaultValue = 0);
float getFloatVariable(std::string_view name, float defaultValue = 0.0f);
bool getBoolVariable(std::string_view name, bool defaultValue = false);

// Binds the variable to a program variable; an existing free variable's text
// is given to the program variable. False for an empty name, or when 65,535 variables
// are bound already.
bool addVariable(std::string_view name, int32_t* binding);
bool addVariable(std::string_view name, float* binding);
bool addVariable(std::string_view name, bool* binding);
bool addVariable(std::string_view name, std::string* binding);
// Removes the variable (bound or free).
bool removeVariable(std::string_view name);

struct VariableInfo_s {
  std::string name;  // with "$"
  VariableType_e type;
  std::string value;
};
// Every variable whose "$" name matches the '*'/'?' pattern (without regard
// to case; a pattern without "$" is matched as if it had one), sorted by name
// without regard to case.
std::vector<VariableInfo_s> findVariables(std::string_view pattern);

// Removes every free variable whose "$" name matches the pattern (as findVariables
// matches); bound variables stay. Returns how many went.
std::size_t deleteVariables(std::string_view pattern);

// Removes every variable (simulation and test restarts).
void resetVariables();

// A counter that changes whenever a variable is removed: callers may keep variable
// pointers and check the counter.
uint32_t getVariableGeneration();

}  // namespace Con
