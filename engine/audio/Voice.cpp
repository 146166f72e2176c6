/*
 * Carries a sound from a recorded command to the mixer. Calls such as Play and SetVolume do not
 * act at once: Begin records a numbered command with the voice and its generation, and Execute
 * later reads it back and applies it. Tick moves the voice through its states, from kPlaying by
 * way of kFinished to kFree, and renews gain, pan or spatial output while it plays. For a streamed
 * sound, OnStreamBuffer queues filled buffers and UpdateStreamProgress asks for refills. Voice_c
 * holds settings and state; XAUDIO2Voice_c applies them to a source voice borrowed from the
 * device.
 */
#include "engine/audio/Voice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioCommandBuffer.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioResource.h"
#include "engine/audio/Bus.h"
#include "engine/audio/CodecStreamer.h"
#include "engine/audio/Sound.h"
#include "engine/audio/XAUDIO2AudioDevice.h"

namespace qvl {

Voice_c::Voice_c() = default;
Voice_c::~Voice_c() = default;

std::uint32_t Voice_c::Now() {
  AudioDevice_c* device = AudioDevice_c::GetInstance();
  return device ? device->Now() : 0;
}

// Commands recorded for the former user keep the old generation number, so they can be told apart
// from those of the new user.
void Voice_c::Reserve() {
  ++m_generation;
  m_finished = false;
  m_state = kReserved;
}

// Writes the header the commands share: code, voice, generation. The caller adds its arguments in
// the order Execute reads them. Null means there is no device, and the command is dropped.
AudioCommandBuffer_c* Voice_c::Begin(int code) {
  AudioDevice_c* device = AudioDevice_c::GetInstance();
  if (!device) return nullptr;
  AudioCommandBuffer_c& buffer = device->BeginCommand(std::uint32_t(code));
  buffer.WritePointer(this);
  buffer.WriteWord(m_generation);
  return &buffer;
}

void Voice_c::Play() {
  Begin(1);
}

// With a fade-out time the voice plays on while it fades to zero, and Tick stops it once
// m_stopping is set and the effective gain is 0.01 or less. Without one, the stop itself is
// queued.
void Voice_c::Stop() {
  if (m_fadeOutTime > 0.0f) {
    m_stopping = 1;
    FadeTo(0.0f, int(m_fadeOutTime));
  } else {
    Begin(3);
  }
}

void Voice_c::Pause() {
  Begin(4);
}

void Voice_c::Resume() {
  Begin(5);
}

void Voice_c::SetFadeOutTime(float milliseconds) {
  if (AudioCommandBuffer_c* buffer = Begin(6)) buffer->WriteFloat(milliseconds);
}

void Voice_c::SetVolume(float volume) {
  if (AudioCommandBuffer_c* buffer = Begin(7)) buffer->WriteFloat(volume);
}

void Voice_c::SetLooping(bool looping) {
  if (AudioCommandBuffer_c* buffer = Begin(8)) buffer->WriteBool(looping);
}

void Voice_c::SetPan(float pan) {
  if (AudioCommandBuffer_c* buffer = Begin(9)) buffer->WriteFloat(pan);
}

void Voice_c::FadeTo(float target, int milliseconds) {
  if (AudioCommandBuffer_c* buffer = Begin(11)) {
    buffer->WriteFloat(target);
    buffer->WriteInt(milliseconds);
  }
}

void Voice_c::SetPosition(const float* position) {
  if (AudioCommandBuffer_c* buffer = Begin(12)) buffer->WriteVector(position);
}

void Voice_c::SetVelocity(const float* velocity) {
  if (AudioCommandBuffer_c* buffer = Begin(13)) buffer->WriteVector(velocity);
}

void Voice_c::SetPositional(bool positional) {
  if (AudioCommandBuffer_c* buffer = Begin(14)) buffer->WriteBool(positional);
}

void Voice_c::SetFilter(int index, int type, float frequency, float spare, float oneOverQ,
                        bool enabled) {
  if (AudioCommandBuffer_c* buffer = Begin(15)) {
    buffer->WriteInt(index);
    buffer->WriteInt(type);
    buffer->WriteFloat(frequency);
    buffer->WriteFloat(spare);
    buffer->WriteFloat(oneOverQ);
    buffer->WriteBool(enabled);
  }
}

void Voice_c::Steal() {
  Begin(18);
}

void Voice_c::SetPitch(float pitch) {
  if (AudioCommandBuffer_c* buffer = Begin(19)) buffer->WriteFloat(pitch);
}

void Voice_c::RouteToBusId(std::int32_t id, std::int32_t parameter) {
  if (AudioCommandBuffer_c* buffer = Begin(21)) {
    buffer->WriteInt(id);
    buffer->WriteInt(parameter);
  }
}

// Arguments are read even for a stale command: they lie in the buffer ahead of the next command,
// so leaving them there would put the reader in the middle of a record. Only the effect is
// dropped.
void Voice_c::Execute(int code, AudioCommandBuffer_c& buffer, bool stale) {
  switch (code) {
    case 0: {
      PlayDescription_s description = buffer.ReadDescription();
      if (!stale) Start(description);
      return;
    }
    case 1:
      if (stale) return;
      // A streamed voice must not start before both initial buffers are in. Until then the wish to
      // play is noted, and OnStreamBuffer starts the voice.
      if (!m_streamer || m_streamer->GetInitialOutstanding() == 0)
        ApplyPlay();
      else
        m_playPending = 1;
      return;
    case 3:
      if (!stale) ApplyStop();
      return;
    case 4:
      if (!stale) ApplyPause();
      return;
    case 5:
      if (stale) return;
      // A voice that has not started has no pause to come back from, so Resume counts as Play
      // here. Code 1 has no arguments, so the nested call reads nothing from the buffer.
      if (m_state == kBuffering || m_state == kBuffered)
        Execute(1, buffer, false);
      else
        ApplyResume();
      return;
    case 6: {
      const float milliseconds = buffer.ReadFloat();
      if (!stale) m_fadeOutTime = milliseconds;
      return;
    }
    case 7: {
      const float volume = buffer.ReadFloat();
      if (stale) return;
      // For a volume between 0 and 1 this also ends a running fade: UpdateFade does nothing while
      // the volume equals the target.
      m_targetVolume = m_fadeStartVolume = volume;
      m_fadeEndTime = 0;
      ApplyVolume(volume);
      return;
    }
    case 8: {
      const bool looping = buffer.ReadBool();
      if (!stale) m_looping = looping;
      return;
    }
    case 9: {
      const float pan = buffer.ReadFloat();
      if (!stale) ApplyPan(pan);
      return;
    }
    case 10: {
      AudioRef_c<AudioGroup_c> group = buffer.ReadCounted<AudioGroup_c>();
      if (!stale) ApplyGroup(group);
      return;
    }
    case 11: {
      const float target = buffer.ReadFloat();
      const int milliseconds = buffer.ReadInt();
      if (!stale) ApplyFadeTo(target, milliseconds);
      return;
    }
    case 12:
    case 13: {
      float vector[4];
      buffer.ReadVector(vector);
      if (!stale) std::copy(vector, vector + 4, code == 12 ? m_position : m_velocity);
      return;
    }
    case 14: {
      const bool positional = buffer.ReadBool();
      if (!stale) m_positional = positional;
      return;
    }
    case 15: {
      const int index = buffer.ReadInt();
      FilterRecord_s filter;
      filter.type = buffer.ReadInt();
      filter.frequency = buffer.ReadFloat();
      filter.spare = buffer.ReadFloat();
      filter.oneOverQ = buffer.ReadFloat();
      const bool enabled = buffer.ReadBool();
      if (!stale) ApplyFilter(index, filter, enabled);
      return;
    }
    case 16: {
      const int index = buffer.ReadInt();
      const FilterRecord_s filter = buffer.ReadFilter();
      const bool enabled = buffer.ReadBool();
      if (!stale) ApplyFilter(index, filter, enabled);
      return;
    }
    case 17: {
      const int index = buffer.ReadInt();
      const bool enabled = buffer.ReadBool();
      if (!stale) EnableFilter(index, enabled);
      return;
    }
    case 18:
      if (!stale) ApplySteal();
      return;
    case 19: {
      const float pitch = buffer.ReadFloat();
      if (!stale) ApplyPitch(pitch);
      return;
    }
    case 20: {
      AudioRef_c<Bus_c> bus = buffer.ReadCounted<Bus_c>();
      const std::int32_t parameter = buffer.ReadInt();
      if (!stale) RouteToBus(bus, parameter);
      return;
    }
    case 21: {
      const std::int32_t id = buffer.ReadInt();
      const std::int32_t parameter = buffer.ReadInt();
      if (!stale) ApplyRouteToBusId(id, parameter);
      return;
    }
    default:
      return;
  }
}

// The order matters. The looping flag comes first because CreateSourceVoice reads it, and the
// group because the gain is computed from it. The source voice comes before pitch, bus and volume,
// since those are applied to it.
void Voice_c::Start(const PlayDescription_s& description) {
  if (!description.sound) return;
  m_sound = description.sound;
  ApplyGroup(description.group);
  m_looping = description.looping;
  Sound_c* sound = m_sound.Get();
  if (sound->IsStreamed()) m_streamer.reset(sound->GetCodec()->CreateStreamer(this));
  CreateSourceVoice();
  if (m_streamer) {
    m_state = kBuffering;
    m_streamer->RequestInitialBuffers();
  }
  m_targetVolume = m_fadeStartVolume = description.volume;
  m_fadeEndTime = 0;
  m_volume = -10.0f;
  m_positional = description.positional;
  std::copy(description.position, description.position + 4, m_position);
  std::copy(description.velocity, description.velocity + 4, m_velocity);
  ApplyPitch(description.pitch);
  RouteToBus(description.bus, description.sendParameter);
  ApplyPan(description.pan);
  ApplyVolume(description.volume);
  UpdateOutput();
  // A deferred voice is fully set up and waits for a Play command.
  if (description.deferStart) return;
  // A new streamer still waits for its two buffers, so a streamed voice leaves here with
  // m_playPending set.
  if (!m_streamer || m_streamer->GetInitialOutstanding() == 0)
    ApplyPlay();
  else
    m_playPending = 1;
}

void Voice_c::ApplyGroup(AudioRef_c<AudioGroup_c> group) {
  AudioDevice_c* device = AudioDevice_c::GetInstance();
  m_group = group ? group : (device ? device->GetDefaultGroup() : AudioRef_c<AudioGroup_c>());
}

// The fade sets out from the present volume, so one that cuts into another makes no jump. A
// negative time counts as 0, and the next UpdateFade then goes straight to the target.
void Voice_c::ApplyFadeTo(float target, int milliseconds) {
  m_fadeStartVolume = m_volume;
  m_fadeStartTime = Now();
  m_targetVolume = std::clamp(target, 0.0f, 1.0f);
  m_fadeEndTime = m_fadeStartTime + std::uint32_t(std::max(milliseconds, 0));
}

void Voice_c::ApplyPan(float pan) {
  m_pan = std::clamp(pan, -1.0f, 1.0f);
}

void Voice_c::ApplyStop() {
  StopNow();
}

void Voice_c::ApplyVolume(float volume) {
  m_volume = std::clamp(volume, 0.0f, 1.0f);
}

void Voice_c::ApplyPitch(float pitch) {
  m_pitch = std::clamp(pitch, 0.0f, 2.0f);
}

void Voice_c::ApplyFilter(int index, const FilterRecord_s& filter, bool enabled) {
  if (index != 0) return;
  // The enabled field copied with the record does not decide: EnableFilter sets it from the
  // argument.
  m_filters[0] = filter;
  EnableFilter(0, enabled);
}

// Without a bus the voice goes to the master bus. The source voice to attach belongs to
// XAUDIO2Voice_c, hence the cast.
void Voice_c::RouteToBus(AudioRef_c<Bus_c> bus, std::int32_t parameter) {
  AudioDevice_c* device = AudioDevice_c::GetInstance();
  if (!bus && device) bus = device->FindBus(Bus_c::kMasterId);
  m_bus = bus;
  auto* self = dynamic_cast<XAUDIO2Voice_c*>(this);
  if (m_bus && self) m_bus->AttachVoice(self->GetSourceVoice(), parameter);
}

// The id is looked up when the command runs, not when it was recorded. If no bus is found,
// RouteToBus takes the master.
void Voice_c::ApplyRouteToBusId(std::int32_t id, std::int32_t parameter) {
  AudioDevice_c* device = AudioDevice_c::GetInstance();
  RouteToBus(device ? device->FindBus(id) : AudioRef_c<Bus_c>(), parameter);
}

// Bypasses the kStopped and kFinished steps of Tick, so the voice is ready for its next user at
// once. Reads in flight are not waited for; Reset hands the streamer to the device instead. The
// state is set last because StopNow leaves kStopped behind.
void Voice_c::ApplySteal() {
  StopNow();
  Reset();
  m_state = kReserved;
  m_finished = false;
}

void Voice_c::Reset() {
  // The sound goes along with the streamer because the streamer's destructor calls the codec,
  // which the sound owns. With no device the streamer is deleted here, before m_sound is cleared,
  // for the same reason.
  if (AudioDevice_c* device = AudioDevice_c::GetInstance())
    device->RetireStreamer(std::move(m_streamer), m_sound);
  m_streamer.reset();
  m_sound.Clear();
  m_targetVolume = m_fadeStartVolume = 1.0f;
  m_volume = 1.0f;
  m_pitch = 1.0f;
  m_pan = 0.0f;
  m_fadeOutTime = 0.0f;
  m_fadeStartTime = m_fadeEndTime = 0;
  m_looping = m_stopping = m_positional = m_playPending = 0;
  std::fill(m_position, m_position + 4, 0.0f);
  std::fill(m_velocity, m_velocity + 4, 0.0f);
}

// The three volumes multiply: 0.5 for the voice, 0.8 for the sound and 0.5 for the group give 0.2.
// A missing sound or group counts as 1.
float Voice_c::EffectiveGain() const {
  const float sound = m_sound ? m_sound->volume.load() : 1.0f;
  const float group = m_group ? m_group->GetAppliedVolume() : 1.0f;
  return m_volume * sound * group;
}

// The fade is linear in time: from 1.0 to 0.0 in 2000 ms, the volume after 500 ms is 1.0 + 0.25 *
// -1.0 = 0.75. A duration of zero fails the comparison and lands on the target, so it never
// becomes a divisor. Times are subtracted unsigned, which stays right when the clock wraps.
void Voice_c::UpdateFade() {
  if (m_targetVolume == m_volume) return;
  const float duration = float(m_fadeEndTime - m_fadeStartTime) * 0.001f;
  const float elapsed = float(Now() - m_fadeStartTime) * 0.001f;
  if (duration > elapsed)
    ApplyVolume(m_fadeStartVolume + (elapsed / duration) * (m_targetVolume - m_fadeStartVolume));
  else
    ApplyVolume(m_targetVolume);
}

// A voice stopped by StopNow needs at least two more ticks to become free, one to reach kFinished
// and one for the reset. A voice that ran out goes to kFinished directly.
void Voice_c::Tick() {
  switch (m_state) {
    case kPlaying:
      UpdateOutput();
      if (!m_sound) {
        StopNow();
      } else if (!IsRunning()) {
        m_state = kFinished;
        m_finished = true;
      } else if (m_stopping && EffectiveGain() <= 0.01f) {
        StopNow();
      } else {
        UpdateFade();
        if (m_streamer) UpdateStreamProgress();
      }
      return;
    case kStopped:
      m_state = kFinished;
      m_finished = true;
      return;
    case kFinished:
      // While a read is in flight the streamer's buffers may still be written, so the reset waits
      // for the count to reach zero.
      if (m_streamer && m_streamer->GetReadsInFlight() > 0) return;
      Reset();
      m_state = m_finishCallback ? kCallbackPending : kFree;
      return;
    default:
      return;
  }
}

void Voice_c::OnStreamBuffer(int index, std::int32_t bytes) {
  if (m_state == kStopped || m_state == kFinished || !m_streamer) return;
  // ReadBlock places less than a full buffer when the sound runs out: 20000 bytes of 32768 mark
  // the last one.
  const bool last = bytes < m_streamer->GetBufferBytes();
  if (!SubmitStreamBuffer(index, bytes, last)) {
    // Nothing was read: the stream ends here.
    m_streamer->SetEnded();
    if (m_state != kPlaying) StopNow();
    return;
  }
  if (last) m_streamer->SetEnded();
  // SubmitFilled has already lowered the outstanding count, so it is 0 here once the second
  // initial buffer arrives. Only then does a waiting Play take effect.
  if (m_state == kBuffering && m_streamer->GetInitialOutstanding() == 0) {
    if (m_playPending)
      ApplyPlay();
    else
      m_state = kBuffered;
  }
}

// The distance is first held between reference and maximum. With reference 1, maximum 11 and
// rolloff 1, model 2 falls in a straight line, and distance 6 gives 1 - 5/10 = 0.5. Model 4 gives
// 1/(1 + 3) = 0.25 at distance 4. Model 6 raises the ratio to a negative power: with rolloff 2,
// distance 4 gives 0.0625. The conditions in models 2 and 6 keep a zero out of the divisor.
float Voice_c::DistanceGain(float distance) {
  AudioDevice_c* device = AudioDevice_c::GetInstance();
  if (!device) return 1.0f;
  const float reference = device->GetReferenceDistance();
  const float maximum = device->GetMaxDistance();
  const float rolloff = device->GetRolloffFactor();
  const float d = std::min(std::max(distance, reference), maximum);
  switch (device->GetDistanceModel()) {
    case 2:
      return maximum > reference ? 1.0f - rolloff * (d - reference) / (maximum - reference) : 1.0f;
    case 4:
      return reference / (reference + rolloff * (d - reference));
    case 6:
      return reference > 0.0f ? std::pow(d / reference, -rolloff) : 1.0f;
    default:
      return 0.0f;
  }
}

// The source is on loan from the device through AcquireSource, so it is handed back and not
// deleted.
XAUDIO2Voice_c::~XAUDIO2Voice_c() {
  if (m_source)
    if (auto* device = static_cast<XAUDIO2AudioDevice_c*>(AudioDevice_c::GetInstance()))
      device->ReleaseSource(m_source);
}

::audio::SourceVoice* XAUDIO2Voice_c::GetSourceVoice() const {
  return m_source ? m_source->voice : nullptr;
}

// The base class clamps and stores the volume first, because EffectiveGain reads m_volume. The two
// gains serve mono and stereo.
void XAUDIO2Voice_c::ApplyVolume(float volume) {
  Voice_c::ApplyVolume(volume);
  if (!m_source || !m_sound) return;
  const float gain = EffectiveGain();
  const float gains[2] = {gain, gain};
  m_source->voice->SetChannelVolumes(m_sound->GetChannelCount(), gains);
}

void XAUDIO2Voice_c::ApplyPitch(float pitch) {
  Voice_c::ApplyPitch(pitch);
  if (m_source) m_source->voice->SetFrequencyRatio(m_pitch);
}

// The state has to leave kPlaying along with the playing flag: Tick takes a voice in kPlaying that
// is not running for a finished one.
void XAUDIO2Voice_c::ApplyPause() {
  if (!m_source || m_state != kPlaying) return;
  m_source->voice->Stop();
  m_source->playing = false;
  m_state = kPaused;
}

void XAUDIO2Voice_c::ApplyResume() {
  if (!m_source || m_state != kPaused) return;
  m_source->voice->Start();
  m_state = kPlaying;
  m_source->playing = true;
}

void XAUDIO2Voice_c::ApplyPlay() {
  if (!m_source) return;
  m_source->voice->Start();
  m_source->playing = true;
  m_state = kPlaying;
}

void XAUDIO2Voice_c::StopNow() {
  if (!m_source) return;
  m_source->voice->Stop();
  m_source->voice->Flush();
  m_source->playing = false;
  m_state = kStopped;
}

void XAUDIO2Voice_c::EnableFilter(int index, bool enabled) {
  if (index != 0 || !m_source || !m_sound) return;
  m_filters[0].enabled = enabled;
  const float rate = float(m_sound->GetSampleRate());
  const FilterRecord_s& filter = m_filters[0];
  // Switching off does not remove the filter but opens it wide: a low pass with its cutoff at the
  // sample rate. At 48000 Hz that lies above the 24000 Hz which the sound can hold at most.
  if (enabled)
    m_source->voice->SetFilter(
        {filter.type, cutoffToCoefficient(filter.frequency, rate), filter.oneOverQ});
  else
    m_source->voice->SetFilter({::audio::kLowPass, cutoffToCoefficient(rate, rate), 1.0f});
}

void XAUDIO2Voice_c::CreateSourceVoice() {
  auto* device = static_cast<XAUDIO2AudioDevice_c*>(AudioDevice_c::GetInstance());
  Sound_c* sound = m_sound.Get();
  if (!device || !sound || !sound->GetCodec()) return;
  // A source held from before is given back first, or it would be lost when m_source is
  // overwritten.
  if (m_source) device->ReleaseSource(m_source);
  m_source = device->AcquireSource(sound->GetChannelCount(), sound->GetCodec()->formatTag,
                                   sound->GetSampleRate(), sound->IsStreamed());
  // A streamed sound has nothing to submit yet; its buffers arrive through SubmitStreamBuffer.
  if (!m_source || sound->IsStreamed()) return;
  const Codec_c& codec = *sound->GetCodec();
  ::audio::AudioBuffer buffer;
  buffer.samples = reinterpret_cast<const std::int16_t*>(codec.data.data());
  buffer.playLength = codec.frameCount;
  buffer.loopBegin = codec.loopBegin;
  buffer.loopLength = codec.loopLength;
  buffer.loopCount = codec.loopCount;
  // A looping file with a count of 0 repeats without end. A voice told to loop does so too, even
  // if the file gives a count such as 3.
  if ((codec.looping && codec.loopCount == 0) || m_looping) buffer.loopCount = ::audio::kLoopInfinite;
  m_source->voice->Submit(buffer);
}

bool XAUDIO2Voice_c::IsRunning() const {
  if (!m_source || !m_source->playing) return false;
  // A stream whose last read came back empty ends once its queue has played.
  return !(m_streamer && m_streamer->HasEnded() && m_source->voice->GetQueuedCount() == 0);
}

void XAUDIO2Voice_c::Reset() {
  Voice_c::Reset();
  if (m_source)
    if (auto* device = static_cast<XAUDIO2AudioDevice_c*>(AudioDevice_c::GetInstance()))
      device->ReleaseSource(m_source);
  // With m_source null the destructor cannot release the same source again. The count of accounted
  // buffers starts over for the next source.
  m_source = nullptr;
  m_buffersAccounted = 0;
}

// The source counts the buffers it has played, and the difference from the last look is the number
// to refill: 5 completed with 3 accounted asks for 2. Since a buffer is refilled only after it was
// played, and the two alternate, Fill does not write into one that is still queued.
void XAUDIO2Voice_c::UpdateStreamProgress() {
  if (!m_source || !m_streamer) return;
  const int completed = m_source->buffersCompleted;
  if (completed == m_buffersAccounted) return;
  m_streamer->RequestRefills(completed - m_buffersAccounted);
  m_buffersAccounted = completed;
}

bool XAUDIO2Voice_c::SubmitStreamBuffer(int index, std::int32_t bytes, bool last) {
  if (!m_source || bytes < 1 || !m_streamer) return false;
  ::audio::AudioBuffer buffer;
  buffer.samples = reinterpret_cast<const std::int16_t*>(m_streamer->GetBuffer(index));
  // The length is in frames of 16-bit samples: 32768 bytes of stereo are 32768 / (2 * 2) = 8192
  // frames.
  buffer.playLength = std::uint32_t(bytes) / (m_sound->GetChannelCount() * 2);
  buffer.endOfStream = last;
  m_source->voice->Submit(buffer);
  return true;
}

// ApplyPan and the position and velocity commands only store their values; they reach the source
// voice here, at the start and then on each tick in kPlaying.
void XAUDIO2Voice_c::UpdateOutput() {
  auto* device = static_cast<XAUDIO2AudioDevice_c*>(AudioDevice_c::GetInstance());
  if (!device || !device->GetMasterVoice() || !m_source || !m_sound) return;
  ::audio::SourceVoice* source = m_source->voice;
  // Groups and sounds change their volume without telling their voices: the
  // effective gain is set again every tick.
  const float gain = EffectiveGain();
  const float gains[2] = {gain, gain};
  source->SetChannelVolumes(m_sound->GetChannelCount(), gains);
  // Spatial output is for mono sounds. A stereo sound marked positional falls through to the pan
  // matrix below.
  if (m_positional && m_sound->GetChannelCount() == 1) {
    ::audio::Listener listener;
    ::audio::Emitter emitter;
    std::copy(device->GetListenerPosition(), device->GetListenerPosition() + 3, listener.position);
    std::copy(device->GetListenerVelocity(), device->GetListenerVelocity() + 3, listener.velocity);
    std::copy(device->GetListenerFront(), device->GetListenerFront() + 3, listener.front);
    std::copy(device->GetListenerTop(), device->GetListenerTop() + 3, listener.top);
    std::copy(m_position, m_position + 3, emitter.position);
    std::copy(m_velocity, m_velocity + 3, emitter.velocity);
    emitter.dopplerScaler = device->GetDopplerScale();
    float offset[3];
    for (int i = 0; i < 3; ++i) offset[i] = m_position[i] - listener.position[i];
    const float distance =
        std::sqrt(offset[0] * offset[0] + offset[1] * offset[1] + offset[2] * offset[2]);
    const ::audio::SpatialResult result =
        device->GetSpatialiser().Calculate(listener, emitter, DistanceGain(distance));
    source->SetFrequencyRatio(result.doppler);
    source->SetOutputMatrix(result.matrix);
    // Turns the spatialiser's low-pass value into a filter coefficient: 1.0 gives 2 * sin(30
    // degrees) = 1.0, and 0.5 gives about 0.52.
    const float coefficient = 2.0f * std::sin(3.14159265f / 6.0f * result.lowPassDirect);
    source->SetSendFilter(device->GetMasterVoice(), {::audio::kLowPass, coefficient, 1.0f});
    return;
  }
  if (m_sound->GetChannelCount() == 1) {
    // The two shares add up to 1: pan 0 sends 0.5 to each side, pan 1 sends 0 to the left and 1 to
    // the right.
    const float matrix[2] = {(1.0f - m_pan) * 0.5f, (1.0f + m_pan) * 0.5f};
    source->SetOutputMatrix(matrix);
  } else {
    // Stereo channels stay on their own sides, so the cross terms are 0 and pan only shifts the
    // balance: at -1 the left channel has 1 and the right is silent.
    const float matrix[4] = {(1.0f - m_pan) * 0.5f, 0.0f, 0.0f, (1.0f + m_pan) * 0.5f};
    source->SetOutputMatrix(matrix);
  }
}

}  // namespace qvl
