// qvl::Voice_c and qvl::XAUDIO2Voice_c: one playing instance of a sound, of
// the device's fixed pool of 128. The game thread steers a voice only through
// operations that queue commands (Play, Stop, SetVolume, ...); the Apply and
// tick operations run on the audio update thread. XAUDIO2Voice_c binds the
// voice to a mixer source voice taken from the device's pool by format.
//
// A voice carries a generation, raised whenever it is reserved: a holder
// keeps the generation beside the pointer, and a command queued for an
// older generation is dropped when it is read.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/audio/AudioTypes.h"
#include "platform/audio/Mixer.h"

namespace qvl {

class CodecStreamer_c;
class AudioCommandBuffer_c;
struct SourceRecord_s;

class Voice_c {
 public:
  enum State_e {
    kFree = 0,
    kReserved = 1,
    kBuffering = 2,
    kBuffered = 3,
    kPlaying = 4,
    kStopped = 5,
    kPaused = 6,
    kFinished = 7,
    kCallbackPending = 8,
  };
  using FinishCallback_t = void (*)(void* argument, Voice_c* voice);

  Voice_c();
  virtual ~Voice_c();

  // Game thread: each queues one command.
  void Play();
  // Fades out over the fade-out time when it is above 0, else stops at once.
  void Stop();
  void SetVolume(float volume);
  void SetFadeOutTime(float milliseconds);
  void FadeTo(float target, int milliseconds);
  void SetPitch(float pitch);
  void SetPan(float pan);
  void SetPosition(const float* position);
  void SetVelocity(const float* velocity);
  void SetLooping(bool looping);
  void SetPositional(bool positional);
  void SetFilter(int index, int type, float frequency, float spare, float oneOverQ, bool enabled);
  void Pause();
  void Resume();
  void Steal();
  void RouteToBusId(std::int32_t id, std::int32_t parameter);
  void SetCallback(FinishCallback_t callback, void* argument) {
    m_finishCallback = callback;
    m_finishArgument = argument;
  }
  FinishCallback_t GetCallback() const { return m_finishCallback; }
  void* GetCallbackArgument() const { return m_finishArgument; }
  bool IsFinished() const { return m_finished.load(); }
  int GetState() const { return m_state.load(); }
  std::uint32_t GetGeneration() const { return m_generation.load(); }
  float GetVolume() const { return m_volume.load(); }
  float GetPan() const { return m_pan; }
  float GetPitch() const { return m_pitch; }
  Sound_c* GetSound() const { return m_sound.Get(); }
  AudioGroup_c* GetGroup() const { return m_group.Get(); }
  Bus_c* GetBus() const { return m_bus.Get(); }
  const FilterRecord_s& GetFilter() const { return m_filters[0]; }
  CodecStreamer_c* GetStreamer() const { return m_streamer.get(); }

  // Game thread, by the device.
  // Free to reserved, with a new generation.
  void Reserve();
  void RaiseGeneration() { ++m_generation; }
  void Free() { m_state = kFree; }
  bool IsStealPending() const { return m_stealPending; }
  void SetStealPending(bool pending) { m_stealPending = pending; }

  // Update thread.
  // Reads the operands of the command; a stale command (for an older
  // generation) is then dropped.
  void Execute(int code, AudioCommandBuffer_c& buffer, bool stale);
  void Start(const PlayDescription_s& description);
  void ApplyGroup(AudioRef_c<AudioGroup_c> group);
  void ApplyFadeTo(float target, int milliseconds);
  void ApplyPan(float pan);
  void ApplyStop();
  void RouteToBus(AudioRef_c<Bus_c> bus, std::int32_t parameter);
  void ApplyRouteToBusId(std::int32_t id, std::int32_t parameter);
  void ApplySteal();
  void UpdateFade();
  void Tick();
  // The voice's stream-submit step, called by its streamer.
  void OnStreamBuffer(int index, std::int32_t bytes);
  // The effective gain: volume x sound volume x group volume.
  float EffectiveGain() const;
  // The distance gain with the device's distance settings.
  static float DistanceGain(float distance);

  virtual void ApplyVolume(float volume);
  virtual void ApplyPitch(float pitch);
  virtual void ApplyPause() = 0;
  virtual void ApplyResume() = 0;
  virtual void ApplyPlay() = 0;
  virtual void StopNow() = 0;
  virtual void EnableFilter(int index, bool enabled) = 0;
  virtual void CreateSourceVoice() = 0;
  virtual bool IsRunning() const = 0;
  virtual void Reset();
  virtual void UpdateStreamProgress() {}
  // False without a source voice or with no bytes; otherwise whether bytes
  // fills a whole stream buffer.
  virtual bool SubmitStreamBuffer(int index, std::int32_t bytes, bool last) = 0;
  virtual void UpdateOutput() = 0;

 protected:
  void ApplyFilter(int index, const FilterRecord_s& filter, bool enabled);
  // The command buffer with the code, the voice and its generation written,
  // or null without a device.
  AudioCommandBuffer_c* Begin(int code);
  static std::uint32_t Now();

  std::atomic<int> m_state{kFree};
  std::atomic<std::uint32_t> m_generation{0};
  float m_targetVolume = 1.0f;
  float m_fadeStartVolume = 1.0f;
  std::atomic<float> m_volume{1.0f};
  float m_pan = 0.0f;
  float m_pitch = 1.0f;
  float m_fadeOutTime = 0.0f;
  std::uint32_t m_fadeStartTime = 0;
  std::uint32_t m_fadeEndTime = 0;
  std::uint8_t m_stopping = 0;
  std::uint8_t m_positional = 0;
  std::atomic<bool> m_finished{false};
  std::uint8_t m_looping = 0;
  AudioRef_c<Sound_c> m_sound;
  AudioRef_c<AudioGroup_c> m_group;
  float m_position[4] = {0, 0, 0, 0};
  float m_velocity[4] = {0, 0, 0, 0};
  void* m_finishArgument = nullptr;
  FinishCallback_t m_finishCallback = nullptr;
  FilterRecord_s m_filters[4];
  AudioRef_c<Bus_c> m_bus;
  std::unique_ptr<CodecStreamer_c> m_streamer;
  std::uint8_t m_playPending = 0;
  bool m_stealPending = false;
};

class XAUDIO2Voice_c : public Voice_c {
 public:
  ~XAUDIO2Voice_c() override;
  void ApplyVolume(float volume) override;
  void ApplyPitch(float pitch) override;
  void ApplyPause() override;
  void ApplyResume() override;
  void ApplyPlay() override;
  void StopNow() override;
  void EnableFilter(int index, bool enabled) override;
  void CreateSourceVoice() override;
  bool IsRunning() const override;
  void Reset() override;
  void UpdateStreamProgress() override;
  bool SubmitStreamBuffer(int index, std::int32_t bytes, bool last) override;
  void UpdateOutput() override;
  ::audio::SourceVoice* GetSourceVoice() const;

 private:
  SourceRecord_s* m_source = nullptr;
  int m_buffersAccounted = 0;
};

}  // namespace qvl
