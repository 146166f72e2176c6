// The kit's values: what movies and the game pass each other as arguments,
// results and members. Objects, arrays, display objects and functions are
// counted references: a value that holds one keeps it alive.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace uikit {

class Movie;
class Object;
class Value;

// A function the game hands a movie (such as "getString"); the movie calls
// it with its arguments and takes the result.
class FunctionHandler {
 public:
  virtual ~FunctionHandler() = default;
  virtual void Call(Movie& movie, const Value* args, unsigned count, Value& result) = 0;
};

// A function handler made of a callable.
std::shared_ptr<FunctionHandler> makeFunction(
    std::function<void(Movie&, const Value* args, unsigned count, Value& result)> function);

// Told of every member write of the objects it watches.
class ObjectObserver {
 public:
  virtual ~ObjectObserver() = default;
  virtual void OnMemberSet(const Object& object, const std::string& name, const Value& value) = 0;
};

enum class ValueType : std::uint8_t {
  kUndefined,
  kNull,
  kBool,
  kInt,
  kUInt,
  kNumber,
  kString,
  kObject,
  kArray,
  kDisplayObject,
  kFunction,
};

const char* valueTypeName(ValueType type);

class Value {
 public:
  Value() = default;
  Value(bool b) : m_type(ValueType::kBool), m_int(b) {}
  Value(std::int32_t i) : m_type(ValueType::kInt), m_int(i) {}
  Value(std::uint32_t u) : m_type(ValueType::kUInt), m_int(u) {}
  Value(double d) : m_type(ValueType::kNumber), m_number(d) {}
  Value(const char* s) : m_type(ValueType::kString), m_string(s ? s : "") {}
  Value(std::string s) : m_type(ValueType::kString), m_string(std::move(s)) {}
  // An object, array or display object, by the object's own kind.
  explicit Value(std::shared_ptr<Object> object);
  explicit Value(std::shared_ptr<FunctionHandler> function)
      : m_type(ValueType::kFunction), m_function(std::move(function)) {}

  static Value Null() {
    Value v;
    v.m_type = ValueType::kNull;
    return v;
  }

  ValueType GetType() const { return m_type; }
  bool IsUndefined() const { return m_type == ValueType::kUndefined; }
  bool IsBool() const { return m_type == ValueType::kBool; }
  bool IsInt() const { return m_type == ValueType::kInt; }
  bool IsUInt() const { return m_type == ValueType::kUInt; }
  bool IsNumber() const { return m_type == ValueType::kNumber; }
  bool IsString() const { return m_type == ValueType::kString; }
  bool IsFunction() const { return m_type == ValueType::kFunction; }
  // An object, an array or a display object: something with members.
  bool IsObjectLike() const { return m_object != nullptr; }
  bool IsArray() const { return m_type == ValueType::kArray; }
  bool IsDisplayObject() const { return m_type == ValueType::kDisplayObject; }

  bool GetBool() const { return m_int != 0; }
  std::int32_t GetInt() const { return static_cast<std::int32_t>(m_int); }
  std::uint32_t GetUInt() const { return static_cast<std::uint32_t>(m_int); }
  double GetNumber() const { return m_number; }
  // Any numeric kind as a double; 0 for the others.
  double ToNumber() const;
  const std::string& GetString() const { return m_string; }
  const std::shared_ptr<Object>& GetObject() const { return m_object; }
  const std::shared_ptr<FunctionHandler>& GetFunction() const { return m_function; }

  // Drops what the value holds; it becomes undefined.
  void SetUndefined() { *this = Value(); }

  // Members of an object-like value; false (the result undefined) for a
  // value without them or a missing member.
  bool GetMember(const std::string& name, Value& result) const;
  bool SetMember(const std::string& name, const Value& value) const;
  // Calls the function member by name; false for a value without members or
  // a member that is no function.
  bool Invoke(Movie& movie, const std::string& method, const Value* args, unsigned count,
              Value* result = nullptr) const;

  // Elements of an array; false outside it.
  unsigned GetArraySize() const;
  bool GetElement(unsigned index, Value& result) const;
  bool SetElement(unsigned index, const Value& value) const;
  bool PushBack(const Value& value) const;

  // Same kind and same content; objects compare by identity.
  bool operator==(const Value& other) const;
  bool operator!=(const Value& other) const { return !(*this == other); }

  // The value as a short typed text ("int 3", "string \"X\""), for logs.
  std::string Describe() const;

 private:
  ValueType m_type = ValueType::kUndefined;
  std::int64_t m_int = 0;
  double m_number = 0;
  std::string m_string;
  std::shared_ptr<Object> m_object;
  std::shared_ptr<FunctionHandler> m_function;
};

// An object of a movie: a class name, members in the order they were first
// set and, for an array, its elements.
class Object {
 public:
  enum class Kind : std::uint8_t { kObject, kArray, kDisplayObject };

  explicit Object(std::string className = "Object", Kind kind = Kind::kObject)
      : m_className(std::move(className)), m_kind(kind) {}
  virtual ~Object() = default;

  Kind GetKind() const { return m_kind; }
  const std::string& GetClassName() const { return m_className; }

  virtual bool GetMember(const std::string& name, Value& result) const;
  // Writes the member, telling the observer first.
  void SetMember(const std::string& name, const Value& value) {
    if (m_observer) m_observer->OnMemberSet(*this, name, value);
    StoreMember(name, value);
  }
  void SetObserver(ObjectObserver* observer) { m_observer = observer; }
  const std::vector<std::pair<std::string, Value>>& GetMembers() const { return m_members; }

  std::vector<Value>& Elements() { return m_elements; }
  const std::vector<Value>& Elements() const { return m_elements; }

 protected:
  virtual void StoreMember(const std::string& name, const Value& value);

 private:
  std::string m_className;
  Kind m_kind;
  ObjectObserver* m_observer = nullptr;
  std::vector<std::pair<std::string, Value>> m_members;
  std::vector<Value> m_elements;
};

}  // namespace uikit
