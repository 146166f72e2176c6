#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cstring>

namespace audio {

using Lock = std::lock_guard<std::recursive_mutex>;

void MasterVoice::SetVolume(float volume) {
  Lock lock(m_mixer.m_lock);
  m_volume = volume;
}

float MasterVoice::GetVolume() const {
  Lock lock(m_mixer.m_lock);
  return m_volume;
}

void MasterVoice::SetEffect(Effect* effect) {
  Lock lock(m_mixer.m_lock);
  m_effect = effect;
}

SubmixVoice::SubmixVoice(Mixer& mixer) : m_mixer(mixer), m_destination(mixer.GetMaster()) {}

void SubmixVoice::SetVolume(float volume) {
  Lock lock(m_mixer.m_lock);
  m_volume = volume;
}

void SubmixVoice::SetFilter(const FilterSettings& settings) {
  Lock lock(m_mixer.m_lock);
  m_filter.Set(settings);
}

void SubmixVoice::SetEffect(std::unique_ptr<Effect> effect) {
  Lock lock(m_mixer.m_lock);
  m_effect = std::move(effect);
}

void SubmixVoice::SetDestination(MixNode* node) {
  Lock lock(m_mixer.m_lock);
  m_destination = node ? node : m_mixer.GetMaster();
}

void SubmixVoice::Render(std::uint32_t frames) {
  for (std::uint32_t i = 0; i < frames; ++i)
    for (std::uint32_t c = 0; c < kMixChannels; ++c)
      m_input[i * 2 + c] = m_filter.Process(int(c), m_input[i * 2 + c]);
  if (m_effect) m_effect->Process(m_input, frames, kMixChannels);
  for (std::uint32_t i = 0; i < frames * kMixChannels; ++i)
    m_destination->m_input[i] += m_input[i] * m_volume;
}

SourceVoice::SourceVoice(Mixer& mixer, std::uint32_t channels, std::uint32_t sampleRate,
                         VoiceCallback* callback)
    : m_mixer(mixer), m_channels(channels), m_sampleRate(sampleRate), m_callback(callback) {
  if (channels == 1) m_matrix[0][1] = 1.0f;  // mono to both sides
  m_sends.push_back({mixer.GetMaster(), {}});
}

bool SourceVoice::Submit(const AudioBuffer& buffer) {
  if (!buffer.samples || buffer.playLength == 0) return false;
  Lock lock(m_mixer.m_lock);
  Queued queued;
  queued.buffer = buffer;
  queued.buffer.loopBegin = std::min(buffer.loopBegin, buffer.playLength);
  queued.loopsLeft = buffer.loopCount;
  m_queue.push_back(queued);
  return true;
}

void SourceVoice::Start() {
  Lock lock(m_mixer.m_lock);
  m_started = true;
}

void SourceVoice::Stop() {
  Lock lock(m_mixer.m_lock);
  m_started = false;
}

void SourceVoice::Flush() {
  Lock lock(m_mixer.m_lock);
  m_queue.clear();
  m_previous[0] = m_previous[1] = m_current[0] = m_current[1] = 0.0f;
  m_fraction = 1.0;
}

std::uint32_t SourceVoice::GetQueuedCount() const {
  Lock lock(m_mixer.m_lock);
  return std::uint32_t(m_queue.size());
}

void SourceVoice::SetSampleRate(std::uint32_t sampleRate) {
  Lock lock(m_mixer.m_lock);
  m_sampleRate = sampleRate;
}

void SourceVoice::SetVolume(float volume) {
  Lock lock(m_mixer.m_lock);
  m_volume = volume;
}

void SourceVoice::SetChannelVolumes(std::uint32_t count, const float* volumes) {
  Lock lock(m_mixer.m_lock);
  for (std::uint32_t c = 0; c < std::min<std::uint32_t>(count, 2); ++c)
    m_channelVolumes[c] = volumes[c];
}

void SourceVoice::SetFrequencyRatio(float ratio) {
  Lock lock(m_mixer.m_lock);
  m_ratio = std::clamp(ratio, 0.0f, kMaxFrequencyRatio);
}

float SourceVoice::GetFrequencyRatio() const {
  Lock lock(m_mixer.m_lock);
  return m_ratio;
}

void SourceVoice::SetOutputMatrix(const float* matrix) {
  Lock lock(m_mixer.m_lock);
  for (std::uint32_t c = 0; c < m_channels; ++c) {
    m_matrix[c][0] = matrix[c * 2];
    m_matrix[c][1] = matrix[c * 2 + 1];
  }
}

void SourceVoice::SetFilter(const FilterSettings& settings) {
  Lock lock(m_mixer.m_lock);
  m_filter.Set(settings);
}

void SourceVoice::SetSends(const std::vector<MixNode*>& nodes) {
  Lock lock(m_mixer.m_lock);
  m_sends.clear();
  for (MixNode* node : nodes)
    if (node) m_sends.push_back({node, {}});
  if (m_sends.empty()) m_sends.push_back({m_mixer.GetMaster(), {}});
}

void SourceVoice::SetSendFilter(MixNode* node, const FilterSettings& settings) {
  Lock lock(m_mixer.m_lock);
  for (Send& send : m_sends)
    if (send.node == node) send.filter.Set(settings);
}

bool SourceVoice::NextFrame(float* frame) {
  while (!m_queue.empty()) {
    Queued& queued = m_queue.front();
    const AudioBuffer& buffer = queued.buffer;
    if (queued.loopsLeft > 0) {
      std::uint32_t loopEnd =
          buffer.loopLength ? buffer.loopBegin + buffer.loopLength : buffer.playLength;
      loopEnd = std::min(loopEnd, buffer.playLength);
      if (queued.cursor >= loopEnd && loopEnd > buffer.loopBegin) {
        queued.cursor = buffer.loopBegin;
        if (queued.loopsLeft != kLoopInfinite) --queued.loopsLeft;
      }
    }
    if (queued.cursor < buffer.playLength) {
      const std::int16_t* at = buffer.samples + std::size_t(queued.cursor) * m_channels;
      for (std::uint32_t c = 0; c < m_channels; ++c) frame[c] = float(at[c]) * (1.0f / 32768.0f);
      ++queued.cursor;
      return true;
    }
    void* context = buffer.context;
    const bool end = buffer.endOfStream;
    m_queue.pop_front();
    if (m_callback) {
      m_callback->OnBufferEnd(context);
      if (end) m_callback->OnStreamEnd();
    }
  }
  frame[0] = frame[1] = 0.0f;
  return false;
}

void SourceVoice::Render(std::uint32_t frames) {
  if (!m_started || (m_queue.empty() && m_current[0] == 0.0f && m_current[1] == 0.0f)) return;
  const double step = double(m_ratio) * double(m_sampleRate) / double(kMixRate);
  // The gains of each source channel toward left and right, and whether
  // the filter does anything, are fixed for the quantum.
  float toLeft[2], toRight[2];
  for (std::uint32_t c = 0; c < 2; ++c) {
    const float gain = m_volume * m_channelVolumes[c];
    toLeft[c] = gain * m_matrix[c][0];
    toRight[c] = gain * m_matrix[c][1];
  }
  const bool filtered = !m_filter.Get().IsOpen();
  float mixed[kQuantumFrames * kMixChannels];
  for (std::uint32_t i = 0; i < frames; ++i) {
    while (m_fraction >= 1.0) {
      m_fraction -= 1.0;
      m_previous[0] = m_current[0];
      m_previous[1] = m_current[1];
      NextFrame(m_current);
    }
    const float t = float(m_fraction);
    float left = 0.0f, right = 0.0f;
    for (std::uint32_t c = 0; c < m_channels; ++c) {
      float sample = m_previous[c] + (m_current[c] - m_previous[c]) * t;
      if (filtered) sample = m_filter.Process(int(c), sample);
      left += sample * toLeft[c];
      right += sample * toRight[c];
    }
    mixed[i * 2] = left;
    mixed[i * 2 + 1] = right;
    m_fraction += step;
  }
  for (Send& send : m_sends) {
    float* into = send.node->m_input;
    if (send.filter.Get().IsOpen()) {
      for (std::uint32_t i = 0; i < frames * kMixChannels; ++i) into[i] += mixed[i];
      continue;
    }
    for (std::uint32_t i = 0; i < frames; ++i) {
      into[i * 2] += send.filter.Process(0, mixed[i * 2]);
      into[i * 2 + 1] += send.filter.Process(1, mixed[i * 2 + 1]);
    }
  }
}

Mixer::Mixer() : m_master(*this) {}
Mixer::~Mixer() = default;

SourceVoice* Mixer::CreateSourceVoice(std::uint32_t channels, std::uint32_t sampleRate,
                                      VoiceCallback* callback) {
  if (channels != 1 && channels != 2) return nullptr;
  Lock lock(m_lock);
  m_sources.push_back(std::make_unique<SourceVoice>(*this, channels, sampleRate, callback));
  return m_sources.back().get();
}

void Mixer::DestroyVoice(SourceVoice* voice) {
  Lock lock(m_lock);
  std::erase_if(m_sources, [voice](const auto& held) { return held.get() == voice; });
}

SubmixVoice* Mixer::CreateSubmixVoice() {
  Lock lock(m_lock);
  m_submixes.push_back(std::make_unique<SubmixVoice>(*this));
  return m_submixes.back().get();
}

void Mixer::DestroyVoice(SubmixVoice* voice) {
  Lock lock(m_lock);
  for (auto& source : m_sources) {
    auto& sends = source->m_sends;
    std::erase_if(sends, [voice](const SourceVoice::Send& send) { return send.node == voice; });
    if (sends.empty()) sends.push_back({&m_master, {}});
  }
  for (auto& submix : m_submixes)
    if (submix->m_destination == voice) submix->m_destination = &m_master;
  std::erase_if(m_submixes, [voice](const auto& held) { return held.get() == voice; });
}

void Mixer::Render(float* samples, std::uint32_t frames) {
  while (frames > 0) {
    const std::uint32_t quantum = std::min(frames, kQuantumFrames);
    RenderQuantum(samples, quantum);
    samples += quantum * kMixChannels;
    frames -= quantum;
  }
}

void Mixer::RenderQuantum(float* samples, std::uint32_t frames) {
  Lock lock(m_lock);
  std::memset(m_master.m_input, 0, sizeof m_master.m_input);
  for (auto& submix : m_submixes) std::memset(submix->m_input, 0, sizeof submix->m_input);
  for (auto& source : m_sources) source->Render(frames);
  // Later submixes first, so one that sends into an earlier one is heard in
  // the same quantum.
  for (auto it = m_submixes.rbegin(); it != m_submixes.rend(); ++it) (*it)->Render(frames);
  if (m_master.m_effect) m_master.m_effect->Process(m_master.m_input, frames, kMixChannels);
  for (std::uint32_t i = 0; i < frames * kMixChannels; ++i)
    samples[i] = m_master.m_input[i] * m_master.m_volume;
}

}  // namespace audio
