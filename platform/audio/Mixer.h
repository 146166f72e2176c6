// Our float mixer: 44,100 Hz stereo, rendered in quanta of at most 441
// frames. Source voices play queues of PCM16 buffers through a resampler,
// a filter, channel volumes and an output matrix, and send into submix
// voices or the master voice; the master voice carries one effect, which
// sees every block before its volume is applied. One lock guards the whole
// mixer: every call and every quantum takes it briefly. Voice callbacks run
// on the rendering thread, in buffer order, inside the quantum that finished
// the buffer, with the lock held (they may call the mixer again).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/StateVariableFilter.h"

namespace audio {

constexpr std::uint32_t kMixRate = 44100;
constexpr std::uint32_t kMixChannels = 2;
constexpr std::uint32_t kQuantumFrames = 441;
constexpr std::uint32_t kLoopInfinite = 255;
constexpr float kMaxFrequencyRatio = 2.0f;

// One buffer of interleaved PCM16 frames. The samples are not copied: they
// must live until the buffer's end callback.
struct AudioBuffer {
  const std::int16_t* samples = nullptr;
  std::uint32_t playLength = 0;  // frames
  std::uint32_t loopBegin = 0;
  std::uint32_t loopLength = 0;  // 0: to the end of the play length
  std::uint32_t loopCount = 0;   // kLoopInfinite loops for ever
  bool endOfStream = false;
  void* context = nullptr;
};

class VoiceCallback {
 public:
  virtual ~VoiceCallback() = default;
  virtual void OnBufferEnd(void* context) = 0;
  // After the end of a buffer marked as the end of the stream.
  virtual void OnStreamEnd() {}
};

// An effect in the master voice's chain: processes each block in place.
class Effect {
 public:
  virtual ~Effect() = default;
  virtual void Process(float* samples, std::uint32_t frames, std::uint32_t channels) = 0;
};

class Mixer;

// Something voices send into: the master voice or a submix voice.
class MixNode {
 public:
  virtual ~MixNode() = default;

 protected:
  friend class Mixer;
  friend class SourceVoice;
  friend class SubmixVoice;
  // What the quantum's sends add up to, one plane per channel: planes let
  // each voice add its channels without interleaving them.
  float m_left[kQuantumFrames] = {};
  float m_right[kQuantumFrames] = {};
};

class MasterVoice : public MixNode {
 public:
  explicit MasterVoice(Mixer& mixer) : m_mixer(mixer) {}
  void SetVolume(float volume);
  float GetVolume() const;
  // The one effect of the chain, not owned; null for none.
  void SetEffect(Effect* effect);

 private:
  friend class Mixer;
  Mixer& m_mixer;
  float m_volume = 1.0f;
  Effect* m_effect = nullptr;
};

class SubmixVoice : public MixNode {
 public:
  explicit SubmixVoice(Mixer& mixer);
  void SetVolume(float volume);
  void SetFilter(const FilterSettings& settings);
  // The one effect of the submix, owned; null for none.
  void SetEffect(std::unique_ptr<Effect> effect);
  // Where the submix sends: the master voice, or a submix made before it.
  void SetDestination(MixNode* node);

 private:
  friend class Mixer;
  void Render(std::uint32_t frames);

  Mixer& m_mixer;
  float m_volume = 1.0f;
  StateVariableFilter m_filter;
  std::unique_ptr<Effect> m_effect;
  MixNode* m_destination;
};

class SourceVoice {
 public:
  SourceVoice(Mixer& mixer, std::uint32_t channels, std::uint32_t sampleRate,
              VoiceCallback* callback);

  // False when the buffer is empty or its samples are missing.
  bool Submit(const AudioBuffer& buffer);
  void Start();
  void Stop();
  // Drops every queued buffer at once, without callbacks.
  void Flush();
  std::uint32_t GetQueuedCount() const;
  std::uint32_t GetChannels() const { return m_channels; }
  void SetSampleRate(std::uint32_t sampleRate);
  void SetVolume(float volume);
  void SetChannelVolumes(std::uint32_t count, const float* volumes);
  // Clamped to [0, kMaxFrequencyRatio].
  void SetFrequencyRatio(float ratio);
  float GetFrequencyRatio() const;
  // channels rows of two gains (left, right).
  void SetOutputMatrix(const float* matrix);
  void SetFilter(const FilterSettings& settings);
  // The nodes the voice sends into (the master when the list is empty); each
  // send has its own filter, open until SetSendFilter.
  void SetSends(const std::vector<MixNode*>& nodes);
  void SetSendFilter(MixNode* node, const FilterSettings& settings);

 private:
  friend class Mixer;
  struct Queued {
    AudioBuffer buffer;
    std::uint32_t cursor = 0;
    std::uint32_t loopsLeft = 0;
  };
  struct Send {
    MixNode* node;
    StateVariableFilter filter;
  };

  // Reads count source frames into m_source from index at, one channel
  // after the other, looping and finishing buffers (with their callbacks) as
  // it goes; silence once the queue is empty.
  void Fetch(std::uint32_t at, std::uint32_t count);
  void Render(std::uint32_t frames);
  // Adds the quantum's channels (first and, for two channels, second)
  // through the gains into the planes left and right.
  void MixInto(float* left, float* right, std::uint32_t frames, const float* first,
               const float* second, const float* toLeft, const float* toRight) const;

  Mixer& m_mixer;
  const std::uint32_t m_channels;
  std::uint32_t m_sampleRate;
  VoiceCallback* m_callback;
  bool m_started = false;
  std::deque<Queued> m_queue;
  float m_volume = 1.0f;
  float m_channelVolumes[2] = {1.0f, 1.0f};
  float m_ratio = 1.0f;
  float m_matrix[2][2] = {{1.0f, 0.0f}, {0.0f, 1.0f}};
  StateVariableFilter m_filter;
  std::vector<Send> m_sends;
  // The resampler: the two source frames around the read position.
  float m_previous[2] = {0.0f, 0.0f};
  float m_current[2] = {0.0f, 0.0f};
  static constexpr std::uint64_t kPositionOne = std::uint64_t{1} << 32;
  // The read position (32.32 fixed point) from the first of the two.
  std::uint64_t m_position = kPositionOne;
  // A quantum's source frames per channel (the two above first, then those
  // read), and the resampled and filtered frames per channel.
  std::vector<float> m_source[2];
  float m_resampled[2][kQuantumFrames] = {};
};

class Mixer {
 public:
  Mixer();
  ~Mixer();

  // Channels are 1 or 2; null otherwise.
  SourceVoice* CreateSourceVoice(std::uint32_t channels, std::uint32_t sampleRate,
                                 VoiceCallback* callback);
  void DestroyVoice(SourceVoice* voice);
  SubmixVoice* CreateSubmixVoice();
  void DestroyVoice(SubmixVoice* voice);
  MasterVoice* GetMaster() { return &m_master; }

  // Renders frames of interleaved stereo into samples, quantum by quantum.
  void Render(float* samples, std::uint32_t frames);

 private:
  friend class MasterVoice;
  friend class SubmixVoice;
  friend class SourceVoice;
  void RenderQuantum(float* samples, std::uint32_t frames);

  mutable std::recursive_mutex m_lock;
  MasterVoice m_master;
  std::vector<std::unique_ptr<SourceVoice>> m_sources;
  std::vector<std::unique_ptr<SubmixVoice>> m_submixes;
};

}  // namespace audio
