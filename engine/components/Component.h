// The base of every component: a part of an object, made by the pool of its
// class.
#pragma once

#include <cstdint>

namespace qvl {

class Object_c;

class Component_c {
 public:
  // Bit 0 of the flags: the transform the component depends on has changed.
  static constexpr std::uint32_t kFlagTransformChanged = 1;
  // Bits of the state byte.
  static constexpr std::uint8_t kStateAttached = 1;
  static constexpr std::uint8_t kStateEnabled = 2;

  Component_c() = default;
  Component_c(const Component_c&) = delete;
  Component_c& operator=(const Component_c&) = delete;

  // Called once, by Object_c::InitialiseComponents.
  virtual void Attach() {}
  // The type id of the class's pool.
  virtual int GetTypeId() const = 0;
  // The type id of the class this one stands in for in lookups.
  virtual int GetBaseTypeId() const { return GetTypeId(); }
  virtual void AddFlags(std::uint32_t bits) { m_flags |= bits; }
  // The pool runs it without freeing the memory.
  virtual ~Component_c() = default;
  // Called just before the pool destroys the component.
  virtual void OnDestroy() {}

  Object_c* GetOwner() const { return m_owner; }
  void SetOwner(Object_c* owner) { m_owner = owner; }
  std::uint32_t GetFlags() const { return m_flags; }
  void ClearFlags(std::uint32_t bits) { m_flags &= ~bits; }
  bool IsAttached() const { return (m_state & kStateAttached) != 0; }
  void SetAttached() { m_state |= kStateAttached; }
  bool IsEnabled() const { return (m_state & kStateEnabled) != 0; }
  void SetEnabled(bool enabled) {
    m_state = enabled ? (m_state | kStateEnabled) : (m_state & ~kStateEnabled);
  }
  std::int32_t GetId() const { return m_id; }
  void SetId(std::int32_t id) { m_id = id; }

 private:
  Object_c* m_owner = nullptr;
  std::uint32_t m_flags = 0;
  std::uint8_t m_state = kStateEnabled;
  std::int32_t m_id = -1;
};

}  // namespace qvl
