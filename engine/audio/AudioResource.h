// qvl::AudioResource_c and qvl::AudioGroup_c: the counted objects groups and
// buses share between the game thread and the audio update thread, and the
// named volume factor every voice of a group multiplies into its gain.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/string/String.h"

namespace qvl {

class AudioResource_c {
 public:
  AudioResource_c() = default;
  AudioResource_c(const AudioResource_c&) = delete;
  AudioResource_c& operator=(const AudioResource_c&) = delete;
  virtual ~AudioResource_c() = default;

  void AddRef() { m_refCount.fetch_add(1, std::memory_order_relaxed); }
  // The release that brings the count to 0 deletes the object.
  void Release() {
    if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  std::int32_t GetRefCount() const { return m_refCount.load(); }

 private:
  std::atomic<std::int32_t> m_refCount{0};
};

class AudioGroup_c : public AudioResource_c {
 public:
  // The volume is clamped to [0, 1] here, and only here.
  AudioGroup_c(const char* name, float volume);

  // Game thread: queues the new volume for the update thread, which stores it
  // unclamped; playing voices pick it up on their next tick.
  void SetVolume(float volume);
  // Game thread: the volume last set, even before the update thread has
  // applied it, so a slider shows what the player chose.
  float GetVolume() const { return m_requestedVolume.load(std::memory_order_relaxed); }
  const String_c& GetName() const { return m_name; }

  // Update thread: the volume playing voices multiply in.
  float GetAppliedVolume() const { return m_volume.load(std::memory_order_relaxed); }
  void ApplyVolume(float volume) { m_volume.store(volume, std::memory_order_relaxed); }
  void ApplyName(const String_c& name) { m_name = name; }

 private:
  String_c m_name;
  std::atomic<float> m_volume;
  std::atomic<float> m_requestedVolume;
};

}  // namespace qvl
