// qvl::Bus_c and its kinds: the output stages voices send into. The master
// bus (id 0xFFFF) holds the mixer's master voice and the output effect,
// which hands every processed block to the device's outputTap; the low-pass
// bus is a submix with a filter. Game-thread setters queue commands; the
// Apply operations run on the update thread.
#pragma once

#include <cstdint>

#include "engine/audio/AudioResource.h"
#include "engine/audio/AudioTypes.h"
#include "platform/audio/Mixer.h"

namespace qvl {

class Bus_c : public AudioResource_c {
 public:
  enum Kind_e { kMaster = 1, kReverb = 2, kLowPass = 3 };
  static constexpr std::int32_t kMasterId = 0xFFFF;

  explicit Bus_c(std::int32_t id) : m_id(id) {}
  std::int32_t GetId() const { return m_id; }
  virtual int GetKind() const = 0;
  // Makes the source voice send into this bus (update thread).
  virtual void AttachVoice(::audio::SourceVoice* voice, std::int32_t parameter) = 0;
  // What voices and other buses send into; null when the bus has no voice.
  virtual ::audio::MixNode* GetVoice() = 0;
  // Sends this bus's output into another bus only (update thread).
  virtual void RouteTo(Bus_c* bus, std::int32_t parameter) = 0;

 private:
  std::int32_t m_id;
};

// The output effect of the master bus: processes in place and hands each
// block to the device's outputTap when one is set.
class XAUDIO2_XAPO_c : public ::audio::Effect {
 public:
  void Process(float* samples, std::uint32_t frames, std::uint32_t channels) override;
};

class XAUDIO2MasterBus_c : public Bus_c {
 public:
  explicit XAUDIO2MasterBus_c(::audio::Mixer& mixer);
  ~XAUDIO2MasterBus_c() override;
  int GetKind() const override { return kMaster; }
  // A source voice sends to the master voice by default.
  void AttachVoice(::audio::SourceVoice*, std::int32_t) override {}
  ::audio::MixNode* GetVoice() override { return m_master; }
  void RouteTo(Bus_c* bus, std::int32_t) override;
  // Game thread: queues code 30.
  void SetVolume(float volume);
  void ApplyVolume(float volume);
  ::audio::MasterVoice* GetMasterVoice() { return m_master; }

 private:
  ::audio::MasterVoice* m_master;
  XAUDIO2_XAPO_c m_effect;
};

class XAUDIO2LowPassBus_c : public Bus_c {
 public:
  XAUDIO2LowPassBus_c(::audio::Mixer& mixer, std::int32_t id,
                      const LowPassParameters_s& parameters);
  ~XAUDIO2LowPassBus_c() override;
  int GetKind() const override { return kLowPass; }
  // The voice sends only into the low-pass submix.
  void AttachVoice(::audio::SourceVoice* voice, std::int32_t) override;
  ::audio::MixNode* GetVoice() override { return m_submix; }
  void RouteTo(Bus_c* bus, std::int32_t) override;
  // Game thread: queues code 26.
  void SetParameters(float volume, float cutoff);
  void ApplyParameters(float volume, float cutoff);

 private:
  ::audio::Mixer& m_mixer;
  ::audio::SubmixVoice* m_submix;
};

// The reverb bus: a mono submix with a small reverb of ours (four combs and
// two all-passes) whose decay, damping and level follow the I3DL2 values.
class XAUDIO2ReverbBus_c : public Bus_c {
 public:
  XAUDIO2ReverbBus_c(::audio::Mixer& mixer, std::int32_t id,
                     const ReverbParameters_s& parameters);
  ~XAUDIO2ReverbBus_c() override;
  int GetKind() const override { return kReverb; }
  // The voice sends to the master voice and into the reverb.
  void AttachVoice(::audio::SourceVoice* voice, std::int32_t) override;
  ::audio::MixNode* GetVoice() override { return m_submix; }
  void RouteTo(Bus_c* bus, std::int32_t) override;
  // Game thread: codes 27, 28 and 29.
  void SetReverbParameters(const ReverbParameters_s& parameters);
  void SetFilter(float cutoff, float spare);
  void SetVolume(float volume);
  void ApplyReverbParameters(const ReverbParameters_s& parameters);
  void ApplyFilter(float cutoff, float spare);
  void ApplyVolume(float volume);

 private:
  class Reverb_c;
  ::audio::Mixer& m_mixer;
  ::audio::SubmixVoice* m_submix;
  Reverb_c* m_reverb;  // owned by the submix
};

// The cut-off conversion: 1.0 (open) when f x 6 >= r, else 2 sin(pi f / r).
float cutoffToCoefficient(float frequency, float sampleRate);

}  // namespace qvl
