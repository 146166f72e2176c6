// qvl::XAUDIO2AudioDevice_c: the audio device over our mixer. It owns the
// mixer, the output the program chose, the master bus, the pool of mixer
// source voices (reused by format) and the spatialiser of positional voices.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Output.h"
#include "platform/audio/Spatialiser.h"

namespace qvl {

class XAUDIO2MasterBus_c;

// A pooled mixer source voice and what its callbacks report.
struct SourceRecord_s : ::audio::VoiceCallback {
  void OnBufferEnd(void*) override {
    if (streamed)
      ++buffersCompleted;
    else
      playing = false;
  }
  void OnStreamEnd() override { playing = false; }

  bool streamed = false;
  std::atomic<int> buffersCompleted{0};
  std::uint32_t channels = 0;
  std::uint32_t formatTag = 1;
  ::audio::SourceVoice* voice = nullptr;
  std::atomic<bool> playing{false};
};

class XAUDIO2AudioDevice_c : public AudioDevice_c {
 public:
  // The output the program chose, opened on the device's mixer; null when
  // no output can be had.
  using OutputFactory_t = std::function<::audio::Output*(::audio::Mixer& mixer)>;

  // The started device, or null when Init fails. Without threads the caller
  // runs Update and ProcessUpdateTick itself.
  static XAUDIO2AudioDevice_c* Create(const AudioDeviceInit_s& config, OutputFactory_t makeOutput,
                                      bool startThreads = true);

  bool Init(const AudioDeviceInit_s& config) override;
  void Shutdown() override;
  ~XAUDIO2AudioDevice_c() override;

  AudioRef_c<Bus_c> CreateLowPassBus(std::int32_t id,
                                     const LowPassParameters_s& parameters) override;
  AudioRef_c<Bus_c> CreateReverbBus(std::int32_t id,
                                    const ReverbParameters_s& parameters) override;
  AudioRef_c<Bus_c> CreateMasterBus() override;
  AudioRef_c<Sound_c> LoadSound(const char* name, bool streamed, bool looping) override;

  ::audio::Mixer& GetMixer() { return *m_mixer; }
  ::audio::Output* GetOutput() { return m_output.get(); }
  const ::audio::Spatialiser& GetSpatialiser() const { return m_spatialiser; }
  XAUDIO2MasterBus_c* GetMasterBus() const { return m_masterBus; }
  ::audio::MasterVoice* GetMasterVoice() const;

  // A pooled source voice of the format, or a new one; null when the format
  // cannot be played.
  SourceRecord_s* AcquireSource(std::uint32_t channels, std::uint32_t formatTag,
                                std::uint32_t sampleRate, bool streamed);
  void ReleaseSource(SourceRecord_s* record);

 private:
  XAUDIO2AudioDevice_c(OutputFactory_t makeOutput, bool startThreads);

  std::unique_ptr<::audio::Mixer> m_mixer;
  OutputFactory_t m_makeOutput;
  std::unique_ptr<::audio::Output> m_output;
  bool m_startThreads;
  XAUDIO2MasterBus_c* m_masterBus = nullptr;  // one reference held
  std::vector<std::unique_ptr<SourceRecord_s>> m_sourceRecords;
  std::vector<SourceRecord_s*> m_sourcePool;
  ::audio::Spatialiser m_spatialiser;
};

}  // namespace qvl
