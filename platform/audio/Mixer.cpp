/*
 * Turns queued PCM16 buffers into mixed float stereo, one quantum at a time. In each quantum the
 * planes of the nodes are cleared, started source voices resample and filter their frames and add
 * them to the nodes they send to, submixes pass their sums on, and the master's planes are
 * interleaved, run through its effect and scaled. A source voice carries two source frames and a
 * fixed-point read position from one quantum to the next, so the joins are seamless. Setters share
 * the mixer's recursive lock with rendering, so calls from other threads take effect between
 * quanta, while buffer callbacks may call back in.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/audio/SampleLoops.h"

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

// A quantum holds the lock throughout, so once this returns to another thread, rendering has
// finished with the previous effect.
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

// A submix made after this one has already rendered when this one adds to it, and its planes are
// cleared before the next quantum, so sound sent there would be lost.
void SubmixVoice::SetDestination(MixNode* node) {
  Lock lock(m_mixer.m_lock);
  m_destination = node ? node : m_mixer.GetMaster();
}

namespace {

void interleave(const float* left, const float* right, float* into, std::uint32_t frames) {
  for (std::uint32_t i = 0; i < frames; ++i) {
    into[2 * i] = left[i];
    into[2 * i + 1] = right[i];
  }
}

// Adds rather than overwrites, so that several voices sum in one plane; the two planes must not
// overlap.
void addScaled(float* __restrict into, const float* __restrict from, std::uint32_t frames,
               float gain) {
  for (std::uint32_t i = 0; i < frames; ++i) into[i] += from[i] * gain;
}

}  // namespace

// Runs once everything that feeds this submix has been added to its planes. The effect takes
// interleaved samples, hence the round trip through a local block, and it hears the filtered sound
// before the volume.
void SubmixVoice::Render(std::uint32_t frames) {
  m_filter.ProcessBlock(m_left, m_right, frames);
  if (m_effect) {
    float samples[kQuantumFrames * kMixChannels];
    interleave(m_left, m_right, samples, frames);
    m_effect->Process(samples, frames, kMixChannels);
    for (std::uint32_t i = 0; i < frames; ++i) {
      m_left[i] = samples[2 * i];
      m_right[i] = samples[2 * i + 1];
    }
  }
  addScaled(m_destination->m_left, m_left, frames, m_volume);
  addScaled(m_destination->m_right, m_right, frames, m_volume);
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
  // A loop that begins at or past the end becomes an empty region, which Fetch ignores: with a
  // begin of 500 and a play length of 300 it is stored as 300, and the buffer plays once.
  queued.buffer.loopBegin = std::min(buffer.loopBegin, buffer.playLength);
  // Counts the jumps back, not the passes: a loop count of 2 plays the looped region three times.
  queued.loopsLeft = buffer.loopCount;
  m_queue.push_back(queued);
  return true;
}

void SourceVoice::Start() {
  Lock lock(m_mixer.m_lock);
  m_started = true;
}

// Keeps the queue, the read position and the held frames, so Start resumes where the voice left
// off.
void SourceVoice::Stop() {
  Lock lock(m_mixer.m_lock);
  m_started = false;
}

void SourceVoice::Flush() {
  Lock lock(m_mixer.m_lock);
  m_queue.clear();
  // Back to the initial resampler state; otherwise the last frames of the dropped sound would
  // blend into the next buffer.
  m_previous[0] = m_previous[1] = m_current[0] = m_current[1] = 0.0f;
  m_position = kPositionOne;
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

// Channels beyond the second are ignored, and channels not covered by count keep their volume.
void SourceVoice::SetChannelVolumes(std::uint32_t count, const float* volumes) {
  Lock lock(m_mixer.m_lock);
  for (std::uint32_t c = 0; c < std::min<std::uint32_t>(count, 2); ++c)
    m_channelVolumes[c] = volumes[c];
}

// A ratio of 0 does not stop the voice: it goes on repeating the value at its read position.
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

// Replaces the sends together with their filters, so SetSendFilter has to be called again
// afterwards. Null nodes are skipped, and a node listed twice receives the voice twice.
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

// Each pass of the loop either copies one run of frames or retires the front buffer. The caller
// must have sized m_source for at + count frames. A buffer whose last frame exactly fills the
// request stays queued, and its callback comes with the next fetch that needs a frame.
VORSK_SAMPLE_LOOPS void SourceVoice::Fetch(std::uint32_t at, std::uint32_t count) {
  float* const left = m_source[0].data();
  float* const right = m_source[1].data();
  constexpr float kScale = 1.0f / 32768.0f;
  while (count > 0 && !m_queue.empty()) {
    Queued& queued = m_queue.front();
    const AudioBuffer& buffer = queued.buffer;
    // While loops are left, reading stops at the loop's end and wraps.
    std::uint32_t end = buffer.playLength;
    if (queued.loopsLeft > 0) {
      std::uint32_t loopEnd =
          buffer.loopLength ? buffer.loopBegin + buffer.loopLength : buffer.playLength;
      loopEnd = std::min(loopEnd, buffer.playLength);
      if (loopEnd > buffer.loopBegin) {
        // The jump back is made when the next frame is wanted. After the last one, end stays at
        // the play length, so the tail is heard: with a play length of 100, a loop of 30 frames
        // from 20 and a count of 1, frames 0 to 49 play, then 20 to 99.
        if (queued.cursor >= loopEnd) {
          queued.cursor = buffer.loopBegin;
          if (queued.loopsLeft != kLoopInfinite) --queued.loopsLeft;
        }
        if (queued.loopsLeft > 0) end = loopEnd;
      }
    }
    if (queued.cursor < end) {
      const std::uint32_t run = std::min(count, end - queued.cursor);
      const std::int16_t* __restrict from =
          buffer.samples + std::size_t(queued.cursor) * m_channels;
      float* __restrict toLeft = left + at;
      float* __restrict toRight = right + at;
      if (m_channels == 1) {
        for (std::size_t i = 0; i < run; ++i) toLeft[i] = float(from[i]) * kScale;
      } else {
        std::size_t i = 0;
#if defined(__SSE2__)
        // Four frames in one load: each 32-bit lane holds a frame, left in
        // its low half; shifts sign-extend either half.
        const __m128 scale = _mm_set1_ps(kScale);
        for (; i + 4 <= run; i += 4) {
          const __m128i frames = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 2 * i));
          const __m128i lefts = _mm_srai_epi32(_mm_slli_epi32(frames, 16), 16);
          const __m128i rights = _mm_srai_epi32(frames, 16);
          _mm_storeu_ps(toLeft + i, _mm_mul_ps(_mm_cvtepi32_ps(lefts), scale));
          _mm_storeu_ps(toRight + i, _mm_mul_ps(_mm_cvtepi32_ps(rights), scale));
        }
#endif
        for (; i < run; ++i) {
          toLeft[i] = float(from[2 * i]) * kScale;
          toRight[i] = float(from[2 * i + 1]) * kScale;
        }
      }
      queued.cursor += run;
      at += run;
      count -= run;
      continue;
    }
    // Copied out first because pop_front destroys the entry that buffer refers to. Popping before
    // the callbacks means the queued count no longer includes this buffer, and one submitted from
    // a callback can follow without a gap, since the loop looks at the queue again.
    void* context = buffer.context;
    const bool endOfStream = buffer.endOfStream;
    m_queue.pop_front();
    if (m_callback) {
      m_callback->OnBufferEnd(context);
      if (endOfStream) m_callback->OnStreamEnd();
    }
  }
  // Whatever the queue could not supply becomes silence; count is 0 here if it supplied
  // everything.
  std::fill(left + at, left + at + count, 0.0f);
  std::fill(right + at, right + at + count, 0.0f);
}

VORSK_SAMPLE_LOOPS void SourceVoice::Render(std::uint32_t frames) {
  // With an empty queue the voice still renders while its newest held frame is not zero, so that
  // the sound runs out into the silence Fetch supplies instead of being cut.
  if (!m_started || (m_queue.empty() && m_current[0] == 0.0f && m_current[1] == 0.0f)) return;
  // Read positions in 32.32 fixed point, relative to the first of the two
  // source frames the last quantum ended between: output frame i reads
  // between frames k and k + 1 at k = the position's whole part.
  const double step = double(m_ratio) * double(m_sampleRate) / double(kMixRate);
  const auto stepFixed = std::uint64_t(step * kPositionOne + 0.5);
  // The last output frame lies frames - 1 steps on; the quantum has at least one frame, so this
  // does not wrap.
  const std::uint64_t lastPosition = m_position + std::uint64_t(frames - 1) * stepFixed;
  // That frame reads indices fetched and fetched + 1. Two frames are already held at 0 and 1, so
  // exactly fetched new ones are needed, from index 2.
  const auto fetched = std::uint32_t(lastPosition >> 32);
  // The third extra slot is for the repeated frame that guards against rounding in the general
  // case below. The vectors only grow, so a steady rate soon stops allocating.
  const std::size_t needed = std::size_t(fetched) + 3;
  for (std::vector<float>& channel : m_source)
    if (channel.size() < needed) channel.resize(needed);
  for (std::uint32_t c = 0; c < 2; ++c) {
    m_source[c][0] = m_previous[c];
    m_source[c][1] = m_current[c];
  }
  // Buffer callbacks run in here. The step is already fixed, so a new rate or ratio waits for the
  // next quantum, while volumes, matrix and sends are read later and count in this one.
  Fetch(2, fetched);
  const std::uint32_t channels = m_channels;
  // 2 to the power of -24. Weights drop the low 8 bits of the fraction because the 24 left fit a
  // float exactly, so a weight stays below 1; a fraction of 0x80000000 gives 8388608 / 16777216 =
  // 0.5.
  constexpr float kWeightScale = 1.0f / 16777216.0f;
  // The quantum's frames per channel, resampled; filtered in place below.
  float* played[2] = {m_resampled[0], m_resampled[1]};
  if (stepFixed == kPositionOne && std::uint32_t(m_position) == 0) {
    // The source rate on a whole frame: the frames read are the frames
    // played.
    const auto k = std::size_t(m_position >> 32);
    played[0] = m_source[0].data() + k;
    played[1] = m_source[1].data() + k;
  } else if ((stepFixed & 0xFFFFFFFFu) == 0) {
    // A whole step keeps the place between frames: one weight for the
    // quantum.
    const std::size_t stride = std::size_t(stepFixed >> 32);
    const auto k = std::size_t(m_position >> 32);
    const float t = float(std::uint32_t(m_position) >> 8) * kWeightScale;
    for (std::uint32_t c = 0; c < channels; ++c) {
      const float* __restrict from = m_source[c].data() + k;
      float* __restrict to = m_resampled[c];
      if (stride == 1) {
        for (std::size_t i = 0; i < frames; ++i) to[i] = from[i] + (from[i + 1] - from[i]) * t;
      } else {
        for (std::size_t i = 0; i < frames; ++i)
          to[i] = from[i * stride] + (from[i * stride + 1] - from[i * stride]) * t;
      }
    }
  } else {
    // Within the quantum the positions are floats (a float holds a place
    // among the few hundred frames to well under a thousandth of a frame),
    // which lets the indices and weights be worked out several at once. A
    // float just short of a whole number may round up to it: the frame after
    // the last read repeats it, so that place reads what it should.
    std::int32_t index[kQuantumFrames];
    float weight[kQuantumFrames];
    const float start = float(m_position >> 32) + float(std::uint32_t(m_position) >> 8) * kWeightScale;
    const auto stepFloat = float(double(stepFixed) / kPositionOne);
    for (std::uint32_t i = 0; i < frames; ++i) {
      // Multiplied out from the start rather than accumulated, so rounding errors do not add up
      // and no frame depends on the one before. Positions are not negative, so the cast below
      // rounds down.
      const float position = start + float(std::int32_t(i)) * stepFloat;
      const auto k = std::int32_t(position);
      index[i] = k;
      weight[i] = position - float(k);
    }
    for (std::uint32_t c = 0; c < channels; ++c) m_source[c][fetched + 2] = m_source[c][fetched + 1];
    for (std::uint32_t c = 0; c < channels; ++c) {
      const float* __restrict from = m_source[c].data();
      float* __restrict to = m_resampled[c];
      std::uint32_t i = 0;
#if defined(__SSE2__)
      // Each pair of neighbouring frames comes in one 64-bit load; four
      // pairs make the two vectors the interpolation needs.
      for (; i + 4 <= frames; i += 4) {
        const __m128i p0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + index[i]));
        const __m128i p1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + index[i + 1]));
        const __m128i p2 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + index[i + 2]));
        const __m128i p3 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + index[i + 3]));
        const __m128 low = _mm_castsi128_ps(_mm_unpacklo_epi64(p0, p1));
        const __m128 high = _mm_castsi128_ps(_mm_unpacklo_epi64(p2, p3));
        // a gathers the first frame of each pair and b the second.
        const __m128 a = _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 b = _mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1));
        const __m128 w = _mm_loadu_ps(weight + i);
        _mm_storeu_ps(to + i, _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), w)));
      }
#endif
      // Finishes what is left over from the groups of four: one frame of a full quantum of 441.
      for (; i < frames; ++i) {
        const float a = from[index[i]];
        to[i] = a + (from[index[i] + 1] - a) * weight[i];
      }
    }
  }
  // Makes the position relative to the pair held next. With a step of 0.5, a start at 1.0 and 441
  // frames, the last frame reads at 221.0, so fetched is 221 and the new position is 1 + 220.5 -
  // 221 = 0.5. Integer arithmetic keeps the fraction from drifting between quanta.
  m_position = m_position + std::uint64_t(frames) * stepFixed - (std::uint64_t(fetched) << 32);
  // Must come before the filter: played may point straight into m_source, and filtered samples
  // would otherwise be carried into the next quantum and filtered again.
  m_previous[0] = m_source[0][fetched];
  m_previous[1] = m_source[1][fetched];
  m_current[0] = m_source[0][fetched + 1];
  m_current[1] = m_source[1][fetched + 1];
  // Null tells the filter and MixInto that the voice is mono.
  float* second = channels == 2 ? played[1] : nullptr;
  m_filter.ProcessBlock(played[0], second, frames);

  // The gains of each source channel toward left and right are fixed for the
  // quantum.
  float toLeft[2], toRight[2];
  for (std::uint32_t c = 0; c < 2; ++c) {
    const float gain = m_volume * m_channelVolumes[c];
    toLeft[c] = gain * m_matrix[c][0];
    toRight[c] = gain * m_matrix[c][1];
  }
  for (Send& send : m_sends) {
    MixNode& node = *send.node;
    // An open filter changes nothing, so the voice is added straight to the node.
    if (send.filter.Get().IsOpen()) {
      MixInto(node.m_left, node.m_right, frames, played[0], second, toLeft, toRight);
      continue;
    }
    // The node's planes already hold other voices, so this send is mixed and filtered on its own
    // before being added. The planes start at zero because MixInto adds.
    float left[kQuantumFrames] = {}, right[kQuantumFrames] = {};
    MixInto(left, right, frames, played[0], second, toLeft, toRight);
    send.filter.ProcessBlock(left, right, frames);
    addScaled(node.m_left, left, frames, 1.0f);
    addScaled(node.m_right, right, frames, 1.0f);
  }
}

VORSK_SAMPLE_LOOPS void SourceVoice::MixInto(float* left, float* right, std::uint32_t frames, const float* first,
                          const float* second, const float* toLeft, const float* toRight) const {
  float* __restrict outLeft = left;
  float* __restrict outRight = right;
  const float* __restrict a = first;
  if (!second) {
    const float gainLeft = toLeft[0], gainRight = toRight[0];
    for (std::uint32_t i = 0; i < frames; ++i) {
      outLeft[i] += a[i] * gainLeft;
      outRight[i] += a[i] * gainRight;
    }
    return;
  }
  const float* __restrict b = second;
  // The first letter is the source channel and the second the output side: rl carries the right
  // channel into the left plane.
  const float ll = toLeft[0], rl = toLeft[1], lr = toRight[0], rr = toRight[1];
  for (std::uint32_t i = 0; i < frames; ++i) {
    outLeft[i] += a[i] * ll + b[i] * rl;
    outRight[i] += a[i] * lr + b[i] * rr;
  }
}

Mixer::Mixer() : m_master(*this) {}
Mixer::~Mixer() = default;

// The mixer owns the voice, which starts out stopped and sending to the master; the pointer holds
// until DestroyVoice or the end of the mixer.
SourceVoice* Mixer::CreateSourceVoice(std::uint32_t channels, std::uint32_t sampleRate,
                                      VoiceCallback* callback) {
  if (channels != 1 && channels != 2) return nullptr;
  Lock lock(m_lock);
  m_sources.push_back(std::make_unique<SourceVoice>(*this, channels, sampleRate, callback));
  return m_sources.back().get();
}

// Buffers still queued are dropped without callbacks. A pointer the mixer does not hold is
// ignored.
void Mixer::DestroyVoice(SourceVoice* voice) {
  Lock lock(m_lock);
  std::erase_if(m_sources, [voice](const auto& held) { return held.get() == voice; });
}

SubmixVoice* Mixer::CreateSubmixVoice() {
  Lock lock(m_lock);
  // The position in this list is the order of creation, which RenderQuantum relies on when it
  // walks the list backwards.
  m_submixes.push_back(std::make_unique<SubmixVoice>(*this));
  return m_submixes.back().get();
}

// Everything that points at the submix is redirected before it is freed, or the next quantum would
// write into freed planes. A source that sent only there falls back to the master; one with other
// sends just loses this one.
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

// The lock is taken per quantum, so other threads can get in between: 1000 frames render as 441,
// 441 and 118.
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
  // All planes are cleared before any voice runs, because voices only add to them.
  std::memset(m_master.m_left, 0, sizeof m_master.m_left);
  std::memset(m_master.m_right, 0, sizeof m_master.m_right);
  for (auto& submix : m_submixes) {
    std::memset(submix->m_left, 0, sizeof submix->m_left);
    std::memset(submix->m_right, 0, sizeof submix->m_right);
  }
  for (auto& source : m_sources) source->Render(frames);
  // Later submixes first, so one that sends into an earlier one is heard in
  // the same quantum.
  for (auto it = m_submixes.rbegin(); it != m_submixes.rend(); ++it) (*it)->Render(frames);
  // Overwrites samples, so the caller need not clear them.
  interleave(m_master.m_left, m_master.m_right, samples, frames);
  if (m_master.m_effect) m_master.m_effect->Process(samples, frames, kMixChannels);
  for (std::uint32_t i = 0; i < frames * kMixChannels; ++i) samples[i] *= m_master.m_volume;
}

}  // namespace audio
