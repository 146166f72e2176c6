// qvl::RefCounted_c: an object with an intrusive reference count, and the two
// holders RefPtr_c (one counted reference) and OwnedPtr_c (sole owner).
//
// The count is atomic, so references may be taken and dropped on any thread;
// the object itself still needs its own lock when shared.
#pragma once

#include <atomic>
#include <cstdint>

namespace qvl {

class RefCounted_c {
 public:
  RefCounted_c() = default;
  RefCounted_c(const RefCounted_c&) = delete;
  RefCounted_c& operator=(const RefCounted_c&) = delete;
  virtual ~RefCounted_c() = default;

  // Adds a reference; returns this object.
  RefCounted_c* AddRefUnlocked() {
    m_refCount.fetch_add(1, std::memory_order_relaxed);
    return this;
  }
  // Drops a reference; deletes the object and returns true when it was the
  // last one.
  bool Release() {
    if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) != 1) return false;
    delete this;
    return true;
  }
  std::int32_t RefCount() const { return m_refCount.load(std::memory_order_relaxed); }

 private:
  std::atomic<std::int32_t> m_refCount{0};
};

// Holds one counted reference. Made from a pointer it takes over a reference
// the caller already holds; copies add a reference of their own.
template <typename T>
class RefPtr_c {
 public:
  RefPtr_c() = default;
  explicit RefPtr_c(T* object) : m_object(object) {}
  RefPtr_c(const RefPtr_c& other) : m_object(other.m_object) {
    if (m_object) m_object->AddRefUnlocked();
  }
  RefPtr_c& operator=(const RefPtr_c& other) {
    if (other.m_object) other.m_object->AddRefUnlocked();
    Reset(other.m_object);
    return *this;
  }
  ~RefPtr_c() { Reset(nullptr); }

  // Drops the held reference and takes over the caller's reference to object.
  void Reset(T* object) {
    T* old = m_object;
    m_object = object;
    if (old) old->Release();
  }

  T* Get() const { return m_object; }
  T* operator->() const { return m_object; }
  T& operator*() const { return *m_object; }
  explicit operator bool() const { return m_object != nullptr; }

 private:
  T* m_object = nullptr;
};

// The sole owner of an object with a virtual destructor.
template <typename T>
class OwnedPtr_c {
 public:
  OwnedPtr_c() = default;
  explicit OwnedPtr_c(T* object) : m_object(object) {}
  OwnedPtr_c(const OwnedPtr_c&) = delete;
  OwnedPtr_c& operator=(const OwnedPtr_c&) = delete;
  ~OwnedPtr_c() { delete m_object; }

  void Reset(T* object) {
    if (object == m_object) return;
    delete m_object;
    m_object = object;
  }

  T* Get() const { return m_object; }
  T* operator->() const { return m_object; }
  T& operator*() const { return *m_object; }
  explicit operator bool() const { return m_object != nullptr; }

 private:
  T* m_object = nullptr;
};

}  // namespace qvl
