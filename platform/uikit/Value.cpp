/*
 * Implements the tagged value that movies and the game exchange, and the member list behind
 * objects. Copies of a value share the object they refer to, so a write through one shows in the
 * others, and the setters can be const. Member writes go through Object::SetMember, which tells
 * the observer before storing; element writes go straight to the array and are not reported.
 */
#include "platform/uikit/Value.h"

#include <cstdio>

#include "platform/uikit/Movie.h"

namespace uikit {

const char* valueTypeName(ValueType type) {
  switch (type) {
    case ValueType::kUndefined: return "undefined";
    case ValueType::kNull: return "null";
    case ValueType::kBool: return "bool";
    case ValueType::kInt: return "int";
    case ValueType::kUInt: return "uint";
    case ValueType::kNumber: return "number";
    case ValueType::kString: return "string";
    case ValueType::kObject: return "object";
    case ValueType::kArray: return "array";
    case ValueType::kDisplayObject: return "display";
    case ValueType::kFunction: return "function";
  }
  return "?";
}

namespace {

// Adapts a plain callable to the handler interface and owns it, captures included, for as long as
// a value refers to the handler.
class CallableFunction : public FunctionHandler {
 public:
  explicit CallableFunction(std::function<void(Movie&, const Value*, unsigned, Value&)> f)
      : m_function(std::move(f)) {}
  void Call(Movie& movie, const Value* args, unsigned count, Value& result) override {
    m_function(movie, args, count, result);
  }

 private:
  std::function<void(Movie&, const Value*, unsigned, Value&)> m_function;
};

}  // namespace

std::shared_ptr<FunctionHandler> makeFunction(
    std::function<void(Movie&, const Value* args, unsigned count, Value& result)> function) {
  return std::make_shared<CallableFunction>(std::move(function));
}

Value::Value(std::shared_ptr<Object> object) {
  // A null pointer becomes the null value, so the three object types always come with a non-null
  // m_object; Describe and the array methods dereference it on the strength of the type alone.
  if (!object) {
    m_type = ValueType::kNull;
    return;
  }
  switch (object->GetKind()) {
    case Object::Kind::kObject: m_type = ValueType::kObject; break;
    case Object::Kind::kArray: m_type = ValueType::kArray; break;
    case Object::Kind::kDisplayObject: m_type = ValueType::kDisplayObject; break;
  }
  m_object = std::move(object);
}

// Does not parse text: true gives 1, but the string "12" gives 0.
double Value::ToNumber() const {
  switch (m_type) {
    case ValueType::kBool:
    case ValueType::kInt: return static_cast<double>(GetInt());
    case ValueType::kUInt: return static_cast<double>(GetUInt());
    case ValueType::kNumber: return m_number;
    default: return 0;
  }
}

bool Value::GetMember(const std::string& name, Value& result) const {
  // Cleared first so that a failed lookup leaves no old content. The result must therefore not be
  // this same value, which would drop its object before the lookup.
  result.SetUndefined();
  return m_object && m_object->GetMember(name, result);
}

bool Value::SetMember(const std::string& name, const Value& value) const {
  if (!m_object) return false;
  m_object->SetMember(name, value);
  return true;
}

bool Value::Invoke(Movie& movie, const std::string& method, const Value* args, unsigned count,
                   Value* result) const {
  // Goes through the movie rather than calling the member here, so a movie that overrides
  // InvokeMethod, as RecordingMovie does, sees the call.
  return movie.InvokeMethod(*this, method, args, count, result);
}

unsigned Value::GetArraySize() const {
  return IsArray() ? static_cast<unsigned>(m_object->Elements().size()) : 0;
}

bool Value::GetElement(unsigned index, Value& result) const {
  result.SetUndefined();
  if (!IsArray() || index >= m_object->Elements().size()) return false;
  result = m_object->Elements()[index];
  return true;
}

bool Value::SetElement(unsigned index, const Value& value) const {
  if (!IsArray()) return false;
  std::vector<Value>& elements = m_object->Elements();
  // Writing past the end grows the array: setting element 5 of an array of 2 makes its size 6,
  // with elements 2 to 4 undefined.
  if (index >= elements.size()) elements.resize(index + 1u);
  elements[index] = value;
  return true;
}

bool Value::PushBack(const Value& value) const {
  if (!IsArray()) return false;
  m_object->Elements().push_back(value);
  return true;
}

bool Value::operator==(const Value& other) const {
  // No conversion between numeric kinds: int 3, uint 3 and number 3 all differ.
  if (m_type != other.m_type) return false;
  switch (m_type) {
    case ValueType::kUndefined:
    case ValueType::kNull: return true;
    case ValueType::kBool:
    case ValueType::kInt:
    case ValueType::kUInt: return m_int == other.m_int;
    case ValueType::kNumber: return m_number == other.m_number;
    case ValueType::kString: return m_string == other.m_string;
    case ValueType::kFunction: return m_function == other.m_function;
    // Compares pointers, so two arrays with equal elements are still different values.
    default: return m_object == other.m_object;
  }
}

std::string Value::Describe() const {
  char text[64];
  switch (m_type) {
    case ValueType::kBool: return GetBool() ? "bool true" : "bool false";
    case ValueType::kInt: std::snprintf(text, sizeof text, "int %d", GetInt()); return text;
    case ValueType::kUInt: std::snprintf(text, sizeof text, "uint %u", GetUInt()); return text;
    // %g keeps six significant digits, so numbers that differ beyond them read the same in a log.
    case ValueType::kNumber: std::snprintf(text, sizeof text, "number %g", m_number); return text;
    case ValueType::kString: return "string \"" + m_string + "\"";
    case ValueType::kObject: return "object " + m_object->GetClassName();
    case ValueType::kArray:
      std::snprintf(text, sizeof text, "array[%zu]", m_object->Elements().size());
      return text;
    case ValueType::kDisplayObject: return "display " + m_object->GetClassName();
    default: return valueTypeName(m_type);
  }
}

// Leaves the result untouched on a miss; Value::GetMember has already cleared it.
bool Object::GetMember(const std::string& name, Value& result) const {
  for (const auto& member : m_members) {
    if (member.first == name) {
      result = member.second;
      return true;
    }
  }
  return false;
}

void Object::StoreMember(const std::string& name, const Value& value) {
  for (auto& member : m_members) {
    if (member.first == name) {
      // Overwriting in place keeps the member at its first position, which GetMembers exposes. The
      // observer is told in SetMember, not here, so a direct call stores silently.
      member.second = value;
      return;
    }
  }
  m_members.emplace_back(name, value);
}

}  // namespace uikit
