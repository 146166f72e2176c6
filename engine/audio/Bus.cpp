/*
 * Builds the mixer stages that voices send into and carries their settings from the game thread to
 * the update thread. A setter only queues a command with the bus and its values, and does nothing
 * while there is no device; the matching Apply method later changes the mixer voice. The submix
 * buses call an Apply method in their constructors, so they start out configured. The low-pass bus
 * replaces a voice's path to the master, while the reverb bus adds a second path beside it,
 * because its effect outputs only the processed signal.
 */
#include "engine/audio/Bus.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace qvl {

float cutoffToCoefficient(float frequency, float sampleRate) {
  // Both branches meet at the limit: for 44100 Hz that is 7350 Hz, where 2 sin(pi / 6) is already
  // 1. A cutoff of 1000 Hz gives about 0.142.
  if (frequency * 6.0f >= sampleRate) return 1.0f;
  return 2.0f * std::sin(3.14159265f * frequency / sampleRate);
}

void XAUDIO2_XAPO_c::Process(float* samples, std::uint32_t frames, std::uint32_t channels) {
  AudioDevice_c* device = AudioDevice_c::GetInstance();
  AudioDevice_c::OutputTap_t tap = device ? device->outputTap : nullptr;
  if (tap) tap(samples, frames, channels, sizeof(float));
}

XAUDIO2MasterBus_c::XAUDIO2MasterBus_c(::audio::Mixer& mixer)
    : Bus_c(kMasterId), m_master(mixer.GetMaster()) {
  m_master->SetEffect(&m_effect);
}

XAUDIO2MasterBus_c::~XAUDIO2MasterBus_c() {
  // The master voice is not destroyed here and holds a plain pointer to m_effect, so it must let
  // go before that member dies.
  m_master->SetEffect(nullptr);
}

// The master voice sends nowhere; the command's reference to the other bus
// is released by the update thread as for every command.
void XAUDIO2MasterBus_c::RouteTo(Bus_c*, std::int32_t) {}

void XAUDIO2MasterBus_c::SetVolume(float volume) {
  if (AudioDevice_c* device = AudioDevice_c::GetInstance()) {
    AudioCommandBuffer_c& buffer = device->BeginCommand(30);
    buffer.WriteCounted(static_cast<Bus_c*>(this));
    buffer.WriteFloat(volume);
  }
}

void XAUDIO2MasterBus_c::ApplyVolume(float volume) {
  m_master->SetVolume(volume);
}

XAUDIO2LowPassBus_c::XAUDIO2LowPassBus_c(::audio::Mixer& mixer, std::int32_t id,
                                         const LowPassParameters_s& parameters)
    : Bus_c(id), m_mixer(mixer), m_submix(mixer.CreateSubmixVoice()) {
  ApplyParameters(parameters.volume, parameters.cutoff);
}

XAUDIO2LowPassBus_c::~XAUDIO2LowPassBus_c() {
  m_mixer.DestroyVoice(m_submix);
}

void XAUDIO2LowPassBus_c::AttachVoice(::audio::SourceVoice* voice, std::int32_t) {
  if (voice) voice->SetSends({m_submix});
}

void XAUDIO2LowPassBus_c::RouteTo(Bus_c* bus, std::int32_t) {
  // A null bus or one without a voice leaves the current destination in place.
  if (bus && bus->GetVoice()) m_submix->SetDestination(bus->GetVoice());
}

void XAUDIO2LowPassBus_c::SetParameters(float volume, float cutoff) {
  if (AudioDevice_c* device = AudioDevice_c::GetInstance()) {
    AudioCommandBuffer_c& buffer = device->BeginCommand(26);
    buffer.WriteCounted(static_cast<Bus_c*>(this));
    buffer.WriteFloat(volume);
    buffer.WriteFloat(cutoff);
  }
}

void XAUDIO2LowPassBus_c::ApplyParameters(float volume, float cutoff) {
  // Against 44100 Hz, a cutoff of 7350 Hz or more, such as the default 22050, gives the open
  // coefficient 1.
  m_submix->SetFilter({::audio::kLowPass, cutoffToCoefficient(cutoff, 44100.0f), 0.667f});
  m_submix->SetVolume(volume);
}

}  // namespace qvl

namespace qvl {

// Four parallel feedback combs with damping, then two all-passes in series,
// on the mono sum; the result goes to both sides.
class XAUDIO2ReverbBus_c::Reverb_c : public ::audio::Effect {
 public:
  // The lines get their fixed, non-zero lengths here, which the modulo in Process relies on. The
  // lengths differ so that the echoes of the combs do not coincide.
  Reverb_c() {
    const int combs[4] = {1116, 1188, 1277, 1356};
    const int allPasses[2] = {556, 441};
    for (int i = 0; i < 4; ++i) m_combs[i].line.assign(std::size_t(combs[i]), 0.0f);
    for (int i = 0; i < 2; ++i) m_allPasses[i].line.assign(std::size_t(allPasses[i]), 0.0f);
  }

  // With the default parameters, decay 1.49 gives a feedback of 10^(-0.084 / 1.49), about 0.878;
  // the ratio 0.83 gives a damping of 0.17; room -1000 plus reverb 200 is -800 millibels, a level
  // of about 0.398.
  void Set(const ReverbParameters_s& parameters) {
    // The combs' feedback gives the decay time to -60 dB (about 0.03 s a
    // pass at these lengths); high-frequency damping from the decay ratio.
    const float decay = std::max(parameters.decayTime, 0.1f);
    // The cap of 0.98 keeps the loop below unity gain, so that the echoes still die away; it takes
    // effect from a decay of about 9.6 s.
    m_feedback = std::clamp(std::pow(10.0f, -3.0f * 0.028f / decay), 0.0f, 0.98f);
    m_damping = std::clamp(1.0f - parameters.decayHFRatio, 0.0f, 0.9f);
    // Room and reverb levels are millibels.
    m_level = std::pow(10.0f, std::clamp(parameters.room + parameters.reverb, -10000.0f, 2000.0f) /
                                  2000.0f);
  }

  void Process(float* samples, std::uint32_t frames, std::uint32_t channels) override {
    for (std::uint32_t i = 0; i < frames; ++i) {
      float in = 0.0f;
      for (std::uint32_t c = 0; c < channels; ++c) in += samples[i * channels + c];
      in *= 0.5f;
      float out = 0.0f;
      for (Comb_s& comb : m_combs) {
        float& slot = comb.line[comb.at];
        const float delayed = slot;
        // A one-pole low-pass inside the loop, so each pass loses more of the high frequencies.
        // The old sample was copied to delayed because the next line overwrites the slot.
        comb.store = delayed * (1.0f - m_damping) + comb.store * m_damping;
        slot = in + comb.store * m_feedback;
        comb.at = (comb.at + 1) % comb.line.size();
        out += delayed;
      }
      for (AllPass_s& pass : m_allPasses) {
        float& slot = pass.line[pass.at];
        const float delayed = slot;
        // The slot needs the stage's input, so it is written before out takes the new value.
        slot = out + delayed * 0.5f;
        out = delayed - out;
        pass.at = (pass.at + 1) % pass.line.size();
      }
      for (std::uint32_t c = 0; c < channels; ++c) samples[i * channels + c] = out * 0.25f * m_level;
    }
  }

 private:
  struct Comb_s {
    std::vector<float> line;
    std::size_t at = 0;
    float store = 0.0f;
  };
  struct AllPass_s {
    std::vector<float> line;
    std::size_t at = 0;
  };
  Comb_s m_combs[4];
  AllPass_s m_allPasses[2];
  float m_feedback = 0.8f;
  float m_damping = 0.2f;
  float m_level = 1.0f;
};

XAUDIO2ReverbBus_c::XAUDIO2ReverbBus_c(::audio::Mixer& mixer, std::int32_t id,
                                       const ReverbParameters_s& parameters)
    : Bus_c(id), m_mixer(mixer), m_submix(mixer.CreateSubmixVoice()), m_reverb(new Reverb_c()) {
  // The submix now owns the effect; m_reverb stays as a plain pointer for parameter changes and
  // must not be used after DestroyVoice.
  m_submix->SetEffect(std::unique_ptr<::audio::Effect>(m_reverb));
  ApplyReverbParameters(parameters);
}

XAUDIO2ReverbBus_c::~XAUDIO2ReverbBus_c() {
  m_mixer.DestroyVoice(m_submix);
}

void XAUDIO2ReverbBus_c::AttachVoice(::audio::SourceVoice* voice, std::int32_t) {
  if (voice) voice->SetSends({m_mixer.GetMaster(), m_submix});
}

void XAUDIO2ReverbBus_c::RouteTo(Bus_c* bus, std::int32_t) {
  if (bus && bus->GetVoice()) m_submix->SetDestination(bus->GetVoice());
}

void XAUDIO2ReverbBus_c::SetReverbParameters(const ReverbParameters_s& parameters) {
  if (AudioDevice_c* device = AudioDevice_c::GetInstance()) {
    AudioCommandBuffer_c& buffer = device->BeginCommand(27);
    buffer.WriteCounted(static_cast<Bus_c*>(this));
    buffer.WriteReverb(parameters);
  }
}

void XAUDIO2ReverbBus_c::SetFilter(float cutoff, float spare) {
  if (AudioDevice_c* device = AudioDevice_c::GetInstance()) {
    AudioCommandBuffer_c& buffer = device->BeginCommand(28);
    buffer.WriteCounted(static_cast<Bus_c*>(this));
    buffer.WriteFloat(cutoff);
    buffer.WriteFloat(spare);
  }
}

void XAUDIO2ReverbBus_c::SetVolume(float volume) {
  if (AudioDevice_c* device = AudioDevice_c::GetInstance()) {
    AudioCommandBuffer_c& buffer = device->BeginCommand(29);
    buffer.WriteCounted(static_cast<Bus_c*>(this));
    buffer.WriteFloat(volume);
  }
}

void XAUDIO2ReverbBus_c::ApplyReverbParameters(const ReverbParameters_s& parameters) {
  // The millibel levels lose their fractions toward zero in a copy, -1000.7 becoming -1000; the
  // caller's record stays as it was.
  ReverbParameters_s truncated = parameters;
  truncated.room = std::trunc(parameters.room);
  truncated.roomHF = std::trunc(parameters.roomHF);
  truncated.reflections = std::trunc(parameters.reflections);
  truncated.reverb = std::trunc(parameters.reverb);
  m_reverb->Set(truncated);
}

void XAUDIO2ReverbBus_c::ApplyFilter(float cutoff, float) {
  m_submix->SetFilter({::audio::kLowPass, cutoffToCoefficient(cutoff, 44100.0f), 1.4992504f});
}

void XAUDIO2ReverbBus_c::ApplyVolume(float volume) {
  m_submix->SetVolume(volume);
}

}  // namespace qvl
