// qvl::Vector_c: the engine's growable array. Elements lie contiguous in
// insertion order in a block from the global allocator. Trivially copyable
// elements move with a byte copy; others are copy-constructed into the new
// block and the old ones destroyed.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

namespace qvl {

template <typename T>
class Vector_c {
 public:
  Vector_c() = default;
  Vector_c(const Vector_c& other) { *this = other; }
  ~Vector_c() { Clear(); }

  Vector_c& operator=(const Vector_c& other) {
    if (this == &other) return *this;
    RemoveAll();
    Reserve(other.m_count);
    for (std::int32_t i = 0; i < other.m_count; ++i) new (m_data + i) T(other.m_data[i]);
    m_count = other.m_count;
    return *this;
  }

  std::int32_t Count() const { return m_count; }
  std::int32_t Capacity() const { return m_capacity; }
  bool IsEmpty() const { return m_count == 0; }
  T* Data() { return m_data; }
  const T* Data() const { return m_data; }
  T& operator[](std::int32_t i) { return m_data[i]; }
  const T& operator[](std::int32_t i) const { return m_data[i]; }
  T& Back() { return m_data[m_count - 1]; }
  const T& Back() const { return m_data[m_count - 1]; }
  T* begin() { return m_data; }
  T* end() { return m_data + m_count; }
  const T* begin() const { return m_data; }
  const T* end() const { return m_data + m_count; }

  // Appends one element, doubling the capacity first when the block is full.
  T& PushBack(const T& value) {
    if (m_count == m_capacity) {
      T copy(value);  // value may live in the block that Grow frees
      Grow();
      return *new (m_data + m_count++) T(copy);
    }
    return *new (m_data + m_count++) T(value);
  }

  void Grow() { Reserve(m_capacity == 0 ? 1 : m_capacity * 2); }

  // Takes a block of exactly n elements when the capacity is below n.
  void Reserve(std::int32_t n) {
    if (m_capacity >= n) return;
    T* block = static_cast<T*>(::operator new(sizeof(T) * static_cast<std::size_t>(n)));
    MoveElements(block, m_data, m_count);
    ::operator delete(m_data);
    m_data = block;
    m_capacity = n;
  }

  // Growing default-constructs the new elements; shrinking destroys the tail.
  void SetCount(std::int32_t n) {
    if (n < 0) n = 0;
    if (n > m_count) {
      Reserve(n);
      for (std::int32_t i = m_count; i < n; ++i) new (m_data + i) T();
    } else {
      DestroyRange(n, m_count);
    }
    m_count = n;
  }

  // Grows to n elements whose new ones are left unwritten, for a caller
  // that writes them all at once (trivial element types only).
  void SetCountUninitialised(std::int32_t n) {
    static_assert(std::is_trivial_v<T>, "elements left unwritten must be trivial");
    if (n < 0) n = 0;
    Reserve(n);
    m_count = n;
  }

  // Destroys every element; the block is kept.
  void RemoveAll() {
    DestroyRange(0, m_count);
    m_count = 0;
  }

  // Destroys every element and frees the block.
  void Clear() {
    RemoveAll();
    ::operator delete(m_data);
    m_data = nullptr;
    m_capacity = 0;
  }

  // Removes the element at position, keeping the order of the rest; returns
  // position, which now holds the element that followed.
  T* Erase(T* position) {
    std::int32_t at = static_cast<std::int32_t>(position - m_data);
    if (at < 0 || at >= m_count) return end();
    for (std::int32_t i = at; i + 1 < m_count; ++i) m_data[i] = m_data[i + 1];
    m_data[--m_count].~T();
    return m_data + at;
  }

  // Inserts [first, last) before position; the block grows to exactly the
  // new count when needed. Returns the position of the first inserted one.
  T* InsertRange(T* position, const T* first, const T* last) {
    std::int32_t at = static_cast<std::int32_t>(position - m_data);
    std::int32_t n = static_cast<std::int32_t>(last - first);
    if (at < 0 || at > m_count || n <= 0) return m_data + (at < 0 ? 0 : at);
    if (first >= m_data && first < m_data + m_count) {
      Vector_c copy;  // the range lies in this vector and would move
      copy.InsertRange(copy.end(), first, last);
      return InsertRange(m_data + at, copy.begin(), copy.end());
    }
    if (m_count + n > m_capacity) Reserve(m_count + n);
    for (std::int32_t i = m_count - 1; i >= at; --i) {
      new (m_data + i + n) T(m_data[i]);
      m_data[i].~T();
    }
    for (std::int32_t i = 0; i < n; ++i) new (m_data + at + i) T(first[i]);
    m_count += n;
    return m_data + at;
  }

 private:
  static void MoveElements(T* to, T* from, std::int32_t count) {
    if (count == 0) return;
    if constexpr (std::is_trivially_copyable_v<T>) {
      std::memcpy(static_cast<void*>(to), from, sizeof(T) * static_cast<std::size_t>(count));
    } else {
      for (std::int32_t i = 0; i < count; ++i) {
        new (to + i) T(from[i]);
        from[i].~T();
      }
    }
  }

  void DestroyRange(std::int32_t from, std::int32_t to) {
    if constexpr (!std::is_trivially_destructible_v<T>) {
      for (std::int32_t i = from; i < to; ++i) m_data[i].~T();
    }
  }

  T* m_data = nullptr;
  std::int32_t m_count = 0;
  std::int32_t m_capacity = 0;
};

}  // namespace qvl
