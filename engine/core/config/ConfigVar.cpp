/*
 * Keeps one typed value in a 32-bit union, with strings in a separate member, and lets callers
 * print it, step it and report it. The type tag, set by the latest value or range setter, decides
 * which union member Step, ToString, Notify and the numeric getters use. Setting a value neither
 * clamps it nor tells the listener: clamping happens in Step, and the listener hears of a value
 * when a caller runs Notify.
 */
#include "engine/core/config/ConfigVar.h"

#include <cstring>

#include "engine/core/string/DataFormat.h"

namespace qvl {

ConfigVar_c::ConfigVar_c(ConfigNamespace_s* owner, const char* name)
    : m_owner(owner), m_name(name) {
  m_value.u = 0;
  m_min.u = 0;
  m_max.u = 0;
  // The default step is an integer 1. The same bits read as a float are a tiny denormal, so a
  // float variable needs its own SetFloatStep.
  m_step.i = 1;
}

ConfigVar_c::~ConfigVar_c() {
  delete m_listener;
}

std::int32_t ConfigVar_c::GetInt() const {
  // The bits are returned unconverted, so an unsigned 4000000000 comes back as -294967296.
  if (m_type != CONFIGVAR_FLOAT) return m_value.i;
  const float f = m_value.f;
  // Values outside the int32 range (and NaN) give the smallest int32, as the
  // processor's truncating conversion does.
  if (!(f > -2147483904.0f && f < 2147483648.0f)) return INT32_MIN;
  // -2147483904 is the next float below -2147483648, so the strict comparison above still admits
  // the exact int32 minimum to this cast.
  return static_cast<std::int32_t>(f);
}

float ConfigVar_c::GetFloat() const {
  switch (m_type) {
    case CONFIGVAR_FLOAT:
      return m_value.f;
    case CONFIGVAR_UINT:
      return static_cast<float>(m_value.u);
    default:
      return static_cast<float>(m_value.i);
  }
}

void ConfigVar_c::SetBool(bool value) {
  m_type = CONFIGVAR_BOOL;
  m_value.u = value ? 1 : 0;
}

void ConfigVar_c::SetInt(std::int32_t value) {
  m_type = CONFIGVAR_INT;
  m_value.i = value;
}

void ConfigVar_c::SetUInt(std::uint32_t value) {
  m_type = CONFIGVAR_UINT;
  m_value.u = value;
}

void ConfigVar_c::SetFloat(float value) {
  m_type = CONFIGVAR_FLOAT;
  m_value.f = value;
}

void ConfigVar_c::SetString(const char* value) {
  m_type = CONFIGVAR_STRING;
  // The numeric value keeps its old bits, and the number getters still return them.
  m_string = value;
}

// Changing the type does not convert the stored bits: a value set as float 1.0 reads as 1065353216
// after this call. Set the value with the setter of the same type.
void ConfigVar_c::SetIntRange(std::int32_t min, std::int32_t max) {
  m_type = CONFIGVAR_INT;
  m_min.i = min;
  m_max.i = max;
  m_hasRange = true;
}

void ConfigVar_c::SetUIntRange(std::uint32_t min, std::uint32_t max) {
  m_type = CONFIGVAR_UINT;
  m_min.u = min;
  m_max.u = max;
  m_hasRange = true;
}

void ConfigVar_c::SetFloatRange(float min, float max) {
  m_type = CONFIGVAR_FLOAT;
  m_min.f = min;
  m_max.f = max;
  m_hasRange = true;
}

void ConfigVar_c::SetFormat(const char* format) {
  m_format = format;
  const char* percent = std::strchr(m_format.Data(), '%');
  if (percent == nullptr) {
    m_formatIsFloat = false;
    return;
  }
  // Starts just after the first '%'. For "%.2f" it passes '.' and '2', then finds 'f' and sets the
  // flag.
  for (const char* p = percent + 1; *p != '\0' && *p != '%'; ++p) {
    if (*p == 'f') {
      m_formatIsFloat = true;
      return;
    }
  }
}

void ConfigVar_c::SetListener(ConfigVarListener_c* listener) {
  // Passing the current listener again must not reach the delete, which would leave m_listener
  // pointing at a destroyed object.
  if (listener == m_listener) return;
  delete m_listener;
  m_listener = listener;
}

void ConfigVar_c::Notify() const {
  if (m_listener == nullptr) return;
  switch (m_type) {
    case CONFIGVAR_STRING: {
      // The listener sees a local copy, so the pointer is good only during the call, and a
      // listener that sets this variable's string does not alter what it is reading.
      const String_c copy(m_string);
      m_listener->Notify(&copy);
      break;
    }
    case CONFIGVAR_BOOL: {
      // Narrowed to a single byte because bool listeners read one byte, while the union holds 32
      // bits.
      const std::uint8_t flag = m_value.u != 0 ? 1 : 0;
      m_listener->Notify(&flag);
      break;
    }
    case CONFIGVAR_INT:
      m_listener->Notify(&m_value.i);
      break;
    case CONFIGVAR_UINT:
      m_listener->Notify(&m_value.u);
      break;
    case CONFIGVAR_FLOAT:
      m_listener->Notify(&m_value.f);
      break;
  }
}

void ConfigVar_c::ToString(String_c& out) const {
  if (!m_displayText.IsEmpty()) {
    out = m_displayText;
    return;
  }
  out.Clear();
  const bool hasFormat = !m_format.IsEmpty();
  switch (m_type) {
    case CONFIGVAR_STRING:
      if (hasFormat) {
        appendDataFormatArgs(out, m_format.Data(), m_string);
      } else {
        out = m_string;
      }
      return;
    case CONFIGVAR_FLOAT:
      // The scale applies here with or without a format: 0.5 with scale 100 and no format prints
      // as 50.000.
      appendDataFormatArgs(out, hasFormat ? m_format.Data() : "%.3f",
                           static_cast<double>(m_value.f) * static_cast<double>(m_scale));
      return;
    default:
      break;
  }
  // Without a format, bools and whole numbers print unscaled.
  if (!hasFormat) {
    if (m_type == CONFIGVAR_BOOL) {
      out = m_value.u != 0 ? "Yes" : "No";
    } else if (m_type == CONFIGVAR_UINT) {
      out.AppendFormat("%u", m_value.u);
    } else {
      out.AppendFormat("%d", m_value.i);
    }
    return;
  }
  // A floating-point conversion must receive a double, so the whole number is converted and scaled
  // first: 250 with scale 0.001 and "%.2f" prints 0.25. The integer branches below pass the raw
  // value and ignore the scale.
  if (m_formatIsFloat) {
    const double number =
        m_type == CONFIGVAR_UINT ? static_cast<double>(m_value.u) : static_cast<double>(m_value.i);
    appendDataFormatArgs(out, m_format.Data(), number * static_cast<double>(m_scale));
  } else if (m_type == CONFIGVAR_UINT) {
    appendDataFormatArgs(out, m_format.Data(), m_value.u);
  } else {
    appendDataFormatArgs(out, m_format.Data(), m_value.i);
  }
}

void ConfigVar_c::Increment() {
  Step(true);
}

void ConfigVar_c::Decrement() {
  Step(false);
}

void ConfigVar_c::Step(bool up) {
  switch (m_type) {
    case CONFIGVAR_BOOL:
      // Both directions flip the flag, so up does not mean true.
      SetBool(m_value.u == 0);
      break;
    case CONFIGVAR_INT: {
      // 32-bit arithmetic that wraps, then the signed clamp.
      const std::uint32_t raw = up ? m_value.u + m_step.u : m_value.u - m_step.u;
      std::int32_t value = static_cast<std::int32_t>(raw);
      // For value 9, step 5 and range 0 to 10, the sum 14 becomes 10. The maximum is applied last,
      // so it wins if the two limits are crossed.
      if (m_hasRange) {
        value = value < m_min.i ? m_min.i : value;
        value = m_max.i < value ? m_max.i : value;
      }
      m_value.i = value;
      break;
    }
    case CONFIGVAR_UINT: {
      // Unsigned arithmetic wraps before the clamp: 0 minus 1 is 4294967295, which a range then
      // cuts to its maximum.
      std::uint32_t value = up ? m_value.u + m_step.u : m_value.u - m_step.u;
      if (m_hasRange) {
        value = value < m_min.u ? m_min.u : value;
        value = m_max.u < value ? m_max.u : value;
      }
      m_value.u = value;
      break;
    }
    case CONFIGVAR_FLOAT: {
      float value = up ? m_value.f + m_step.f : m_value.f - m_step.f;
      if (m_hasRange) {
        value = value < m_min.f ? m_min.f : value;
        value = m_max.f < value ? m_max.f : value;
      }
      m_value.f = value;
      break;
    }
    case CONFIGVAR_STRING:
      break;
  }
}

}  // namespace qvl
