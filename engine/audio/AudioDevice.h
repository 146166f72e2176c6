// qvl::AudioDevice_c: the engine system that owns the 128 voices, the volume
// groups, the buses, the listener and distance settings, and the command
// buffers through which the game thread steers the audio update thread.
// Game-thread calls append commands and return; "AudioUpdateThread" drains
// them every 33,333 µs and ticks the voices; "AudioStreamingThread" fills
// stream buffers. Without threads (tests) the caller runs Update and
// ProcessUpdateTick itself.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioCommandBuffer.h"
#include "engine/audio/AudioRef.h"
#include "engine/audio/AudioResource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/Bus.h"
#include "engine/audio/Sound.h"
#include "engine/core/thread/BlockingQueue.h"
#include "engine/core/thread/EngineSystem.h"
#include "engine/core/thread/Semaphore.h"
#include "engine/core/thread/Thread.h"

namespace qvl {

class Bus_c;
class CodecStreamer_c;
class Sound_c;
class Voice_c;

struct AudioDeviceInit_s {
  std::uint32_t configWord0;  // stored, not read
  std::uint32_t channelCount;
  std::uint32_t sampleRate;
  std::uint32_t sampleFormat;  // 1: 16-bit samples, 2: 32-bit samples
};

class AudioDevice_c : public TEngineSystem_c<AudioDevice_c> {
 public:
  static constexpr int kVoiceCount = 128;
  static constexpr int kUpdateMicroseconds = 33333;
  using OutputTap_t = void (*)(const float* samples, std::uint32_t frames,
                               std::uint32_t channels, std::uint32_t bytesPerSample);
  using Clock_t = std::uint32_t (*)();

  // The hand-over of the write buffer to the update thread, and the finish
  // callbacks of the voices that ended.
  void Update(float dt) override;
  void Shutdown() override;
  ~AudioDevice_c() override;

  AudioRef_c<AudioGroup_c> CreateGroup(const char* name, float volume);
  virtual AudioRef_c<Bus_c> CreateLowPassBus(std::int32_t id,
                                             const LowPassParameters_s& parameters) = 0;
  virtual AudioRef_c<Bus_c> CreateReverbBus(std::int32_t id,
                                            const ReverbParameters_s& parameters) = 0;
  AudioRef_c<Bus_c> CreateOtherBus(std::int32_t, const void*) { return {}; }
  virtual AudioRef_c<Bus_c> CreateMasterBus() = 0;
  // The first group with the name (byte-wise), or none.
  AudioRef_c<AudioGroup_c> FindGroup(const char* name);
  AudioRef_c<Bus_c> FindBus(std::int32_t id);
  AudioRef_c<AudioGroup_c> GetDefaultGroup() { return m_defaultGroup; }

  float GetDopplerScale() const { return m_dopplerScale; }
  float GetAuxScale() const { return m_auxScale; }
  const float* GetListenerPosition() const { return m_listenerPosition; }
  const float* GetListenerVelocity() const { return m_listenerVelocity; }
  const float* GetListenerFront() const { return m_listenerFront; }
  const float* GetListenerTop() const { return m_listenerTop; }
  const float* GetListenerRight() const { return m_listenerRight; }
  float GetMaxDistance() const { return m_maxDistance; }
  float GetRolloffFactor() const { return m_rolloffFactor; }
  float GetReferenceDistance() const { return m_referenceDistance; }
  float GetSpeedOfSound() const { return m_speedOfSound; }
  int GetDistanceModel() const { return m_distanceModel; }
  const AudioDeviceInit_s& GetConfig() const { return m_config; }

  int CountVoicesUsingSound(const Sound_c* sound) const;
  // Every playing voice of the sound gets Stop (with its fade-out).
  bool StopVoicesUsingSound(const Sound_c* sound);
  virtual AudioRef_c<Sound_c> LoadSound(const char* name, bool streamed, bool looping) = 0;
  // A reserved voice with its start queued, or null.
  Voice_c* StartVoice(const PlayDescription_s& description);
  Voice_c* AllocateVoice(const Sound_c* sound);

  void SetDistanceParameters(float maxDistance, float rolloffFactor, float referenceDistance);
  void SetListener(const float* position, const float* velocity, const float* front,
                   const float* top);
  void ApplyListener(const float* position, const float* velocity, const float* front,
                     const float* top);
  void SetDopplerScale(float scale) { m_dopplerScale = scale; }
  void SetAuxScale(float scale) { m_auxScale = scale; }
  void SetDistanceModel(int model) { m_distanceModel = model; }
  void SetSpeedOfSound(float speed) { m_speedOfSound = speed; }

  virtual bool Init(const AudioDeviceInit_s& config);
  // One pass of the update thread: submits finished stream reads, drains
  // the handed-over commands, ticks every voice.
  bool ProcessUpdateTick();

  // Game thread: appends the code word to the write buffer and returns it
  // for the operands.
  AudioCommandBuffer_c& BeginCommand(std::uint32_t code);
  AudioCommandBuffer_c& GetCommandBuffer(int index) { return *m_commandBuffers[index]; }
  void QueueStreamRequest(CodecStreamer_c* streamer);
  // Update thread: a stolen voice's streamer, deleted once its reads are
  // back; it keeps the sound it reads alive until then.
  void RetireStreamer(std::unique_ptr<CodecStreamer_c> streamer, AudioRef_c<Sound_c> sound);
  Voice_c* GetVoice(int index) const { return m_voices[index].get(); }
  // The engine millisecond clock the fades run on.
  std::uint32_t Now() const;
  void SetClock(Clock_t clock) { m_clock = clock; }
  // Streaming without the streaming thread: fills every queued request.
  void FillStreamRequests();

  OutputTap_t outputTap = nullptr;

 protected:
  AudioDevice_c();
  void StartThreads();
  void AddBus(const AudioRef_c<Bus_c>& bus) { m_buses.push_back(bus); }
  // Runs the commands of one buffer (update thread).
  void ExecuteCommands(AudioCommandBuffer_c& buffer);
  void SubmitCompletedStreams();

  std::vector<std::unique_ptr<Voice_c>> m_voices;

 private:
  static void UpdateThreadMain(void* device);
  static void StreamingThreadMain(void* device);

  std::unique_ptr<AudioCommandBuffer_c> m_commandBuffers[2];
  int m_writeIndex = 0;
  int m_readIndex = 1;
  std::vector<AudioRef_c<Bus_c>> m_buses;
  std::vector<AudioRef_c<AudioGroup_c>> m_groups;
  Semaphore_c m_bufferFree{1};
  Semaphore_c m_bufferReady{0};
  std::mutex m_completedLock;
  BlockingQueue_c<CodecStreamer_c*> m_streamRequests;
  std::vector<CodecStreamer_c*> m_completedStreams;
  struct Retired_s {
    std::unique_ptr<CodecStreamer_c> streamer;
    AudioRef_c<Sound_c> sound;
  };
  std::vector<Retired_s> m_retiredStreamers;
  ThreadHandle_t m_updateThread = nullptr;
  ThreadHandle_t m_streamingThread = nullptr;
  std::atomic<bool> m_updateThreadRunning{false};
  // The update thread waits between ticks on this, so that a shutdown wakes it at once.
  std::mutex m_updateWaitLock;
  std::condition_variable m_updateWake;
  float m_listenerPosition[4] = {0, 0, 0, 0};
  float m_listenerVelocity[4] = {0, 0, 0, 0};
  float m_listenerFront[4] = {0, 0, 1, 0};
  float m_listenerTop[4] = {0, 1, 0, 0};
  float m_listenerRight[4] = {1, 0, 0, 0};
  int m_distanceModel = 2;
  float m_maxDistance = 2000.0f;
  float m_rolloffFactor = 2.0f;
  float m_referenceDistance = 1.0f;
  float m_speedOfSound = 3433000.0f;
  float m_dopplerScale = 1.0f;
  float m_auxScale = 0.0f;
  AudioDeviceInit_s m_config{};
  std::uint32_t m_bytesPerSample = 2;
  std::uint32_t m_bytesPerFrame = 4;
  AudioRef_c<AudioGroup_c> m_defaultGroup;
  Clock_t m_clock = nullptr;
};

}  // namespace qvl
