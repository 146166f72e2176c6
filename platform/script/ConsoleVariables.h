// Global console variables.
//
// A global variable has a "$" name ("$pref::Video::fullScreen"; the API takes
// names with or without the "$"), compared without regard to case. It is
// either free (it holds its text) or bound to a C++ variable of the program
// (int, float, bool or text), whose value it reads and writes directly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/StringTable.h"

namespace Con {

enum class VariableType_e : uint8_t { Free, Int, Float, Bool, Text };

class Variable {
 public:
  StringTableEntry getName() const { return m_name; }
  VariableType_e getType() const { return m_type; }

  // The value as text (bound numbers are formatted into the return buffer).
  const char* getText() const;
  int32_t getInt() const;
  float getFloat() const;
  bool getBool() const;
  void setText(std::string_view value);
  void setInt(int32_t value);
  void setFloat(float value);
  void setBool(bool value);

 private:
  friend class VariableTable;
  StringTableEntry m_name = nullptr;
  VariableType_e m_type = VariableType_e::Free;
  void* m_binding = nullptr;
  std::string m_value;
};

// The variable of that name (an interned "$" name is looked up as is), or null.
Variable* findVariable(StringTableEntry name);
Variable* findVariable(std::string_view name);
// The variable, created free and empty when it does not exist.
Variable* findOrCreateVariable(std::string_view name);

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
// is given to the program variable. False for an empty name.
bool addVariable(std::string_view name, int32_t* binding);
bool addVariable(std::string_view name, float* binding);
bool addVariable(std::string_view name, bool* binding);
bool addVariable(std::string_view name, std::string* binding);
// Removes the variable (bound or free).
bool removeVariable(std::string_view name);

struct VariableInfo_s {
  StringTableEntry name;  // with "$"
  VariableType_e type;
  std::string value;
};
// Every variable whose "$" name matches the '*'/'?' pattern (without regard
// to case; a pattern without "$" is matched as if it had one), sorted by name
// without regard to case.
std::vector<VariableInfo_s> findVariables(std::string_view pattern);

// Removes every variable (simulation and test restarts).
void resetVariables();

}  // namespace Con
