// qvl::ConfigVar_c: one named, typed configuration variable in the tree of
// qvl::ConfigSystem_c. Code asks the system for a variable with a default and
// keeps the returned object; the debug menu lists, prints and steps it.
#pragma once

#include <cstdint>

#include "engine/core/string/String.h"

namespace qvl {

struct ConfigNamespace_s;

enum ConfigVarType_e : std::int32_t {
  CONFIGVAR_STRING = 0,
  CONFIGVAR_BOOL = 1,
  CONFIGVAR_INT = 2,
  CONFIGVAR_UINT = 3,
  CONFIGVAR_FLOAT = 4,
};

// Told about a variable's value by ConfigVar_c::Notify. The value points at
// a String_c (string), one byte 0/1 (bool), an int32, a uint32 or a float.
class ConfigVarListener_c {
 public:
  virtual ~ConfigVarListener_c() = default;
  virtual void Notify(const void* value) = 0;
};

class ConfigVar_c {
 public:
  // A new variable: int 0, empty texts, step 1, scale 1, no listener, hidden.
  ConfigVar_c(ConfigNamespace_s* owner, const char* name);
  ~ConfigVar_c();
  ConfigVar_c(const ConfigVar_c&) = delete;
  ConfigVar_c& operator=(const ConfigVar_c&) = delete;

  ConfigNamespace_s* GetOwner() const { return m_owner; }
  const String_c& GetName() const { return m_name; }
  ConfigVarType_e GetType() const { return m_type; }

  // A float variable's value truncated toward zero; otherwise the raw 32 bits.
  std::int32_t GetInt() const;
  std::uint32_t GetUInt() const { return m_value.u; }
  bool GetBool() const { return m_value.u != 0; }
  // A float variable's value; other types convert their number.
  float GetFloat() const;
  const String_c& GetString() const { return m_string; }

  // Each sets the type and the value; the range is left as it was.
  void SetBool(bool value);
  void SetInt(std::int32_t value);
  void SetUInt(std::uint32_t value);
  void SetFloat(float value);
  void SetString(const char* value);

  // Each sets the type and the range; the value is not clamped now.
  void SetIntRange(std::int32_t min, std::int32_t max);
  void SetUIntRange(std::uint32_t min, std::uint32_t max);
  void SetFloatRange(float min, float max);
  bool HasRange() const { return m_hasRange; }
  std::int32_t GetIntMin() const { return m_min.i; }
  std::int32_t GetIntMax() const { return m_max.i; }
  std::uint32_t GetUIntMin() const { return m_min.u; }
  std::uint32_t GetUIntMax() const { return m_max.u; }
  float GetFloatMin() const { return m_min.f; }
  float GetFloatMax() const { return m_max.f; }

  // The step of Increment and Decrement, of the type's kind.
  void SetIntStep(std::int32_t step) { m_step.i = step; }
  void SetUIntStep(std::uint32_t step) { m_step.u = step; }
  void SetFloatStep(float step) { m_step.f = step; }
  std::int32_t GetIntStep() const { return m_step.i; }
  float GetFloatStep() const { return m_step.f; }

  // The printf-style format of ToString; formatIsFloat becomes true when the
  // text after its first '%' holds an 'f' before any further '%', false when
  // the text has no '%', and stays as it was otherwise.
  void SetFormat(const char* format);
  const String_c& GetFormat() const { return m_format; }
  bool FormatIsFloat() const { return m_formatIsFloat; }

  void SetDescription(const char* text) { m_description = text; }
  const String_c& GetDescription() const { return m_description; }
  // Printed instead of the value when not empty.
  void SetDisplayText(const char* text) { m_displayText = text; }
  const String_c& GetDisplayText() const { return m_displayText; }
  // Factor applied to the value when it is printed.
  void SetScale(float scale) { m_scale = scale; }
  float GetScale() const { return m_scale; }

  bool IsVisible() const { return m_visible; }
  bool IsEditable() const { return m_editable; }
  void SetVisible(bool visible) { m_visible = visible; }
  void SetEditable(bool editable) { m_editable = editable; }

  // Takes ownership of the listener (null removes it); the old one is deleted.
  void SetListener(ConfigVarListener_c* listener);
  // Calls the listener, if any, with a pointer to the current value.
  void Notify() const;

  // The text the debug menu shows: the display text, or the value printed
  // with the format (which is only ever filled with the variable's value).
  void ToString(String_c& out) const;

  // The debug menu's steps: a bool flips, numbers move by the step and are
  // clamped to the range when there is one, a string stays.
  void Increment();
  void Decrement();

 private:
  union Value_u {
    std::int32_t i;
    std::uint32_t u;
    float f;
  };

  void Step(bool up);

  ConfigNamespace_s* m_owner;
  String_c m_name;
  ConfigVarType_e m_type = CONFIGVAR_INT;
  Value_u m_value;
  String_c m_string;
  Value_u m_min;
  Value_u m_max;
  Value_u m_step;
  String_c m_description;
  String_c m_format;
  String_c m_displayText;
  float m_scale = 1.0f;
  ConfigVarListener_c* m_listener = nullptr;
  bool m_visible = false;
  bool m_editable = false;
  bool m_hasRange = false;
  bool m_formatIsFloat = false;
};

}  // namespace qvl
