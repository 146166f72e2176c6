// qvl::AudioRef_c: a counted reference to a sound, a group or a bus. It holds
// one reference of the object while it is set and gives it up when it is
// cleared, replaced or destroyed.
#pragma once

#include <utility>

namespace qvl {

template <typename T>
class AudioRef_c {
 public:
  AudioRef_c() = default;
  // Takes a reference of its own.
  explicit AudioRef_c(T* object) : m_object(object) {
    if (m_object) m_object->AddRef();
  }
  AudioRef_c(const AudioRef_c& other) : AudioRef_c(other.m_object) {}
  AudioRef_c(AudioRef_c&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
  AudioRef_c& operator=(AudioRef_c other) {
    std::swap(m_object, other.m_object);
    return *this;
  }
  ~AudioRef_c() { Clear(); }

  // Takes over a reference the caller already holds.
  static AudioRef_c Adopt(T* object) {
    AudioRef_c ref;
    ref.m_object = object;
    return ref;
  }
  // Gives the held reference to the caller.
  T* Detach() { return std::exchange(m_object, nullptr); }
  void Clear() {
    if (T* object = std::exchange(m_object, nullptr)) object->Release();
  }
  T* Get() const { return m_object; }
  T* operator->() const { return m_object; }
  explicit operator bool() const { return m_object != nullptr; }
  bool operator==(const AudioRef_c& other) const { return m_object == other.m_object; }

 private:
  T* m_object = nullptr;
};

}  // namespace qvl
