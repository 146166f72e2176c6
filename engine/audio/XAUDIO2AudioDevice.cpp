/*
 * Builds the audio device over the mixer and lends mixer source voices to playing sounds. Init
 * makes the output, the master bus and the voices in that order, and Shutdown closes the output
 * before it takes the rest down. One list owns the source records until Shutdown, while a second
 * list of plain pointers holds the idle ones, so lending a source and taking it back never changes
 * its owner.
 */
#include "engine/audio/XAUDIO2AudioDevice.h"

#include "engine/audio/Bus.h"
#include "engine/audio/Sound.h"
#include "engine/audio/Voice.h"
#include "engine/components/ResourceSystem.h"

namespace qvl {

XAUDIO2AudioDevice_c* XAUDIO2AudioDevice_c::Create(const AudioDeviceInit_s& config,
                                                   OutputFactory_t makeOutput,
                                                   bool startThreads) {
  auto* device = new XAUDIO2AudioDevice_c(std::move(makeOutput), startThreads);
  if (!device->Init(config)) {
    // The destructor runs Shutdown, whose null checks cover an Init that stopped before the output
    // or the master bus was made.
    delete device;
    return nullptr;
  }
  return static_cast<XAUDIO2AudioDevice_c*>(GetInstance());
}

XAUDIO2AudioDevice_c::XAUDIO2AudioDevice_c(OutputFactory_t makeOutput, bool startThreads)
    : m_mixer(std::make_unique<::audio::Mixer>()),
      m_makeOutput(std::move(makeOutput)),
      m_startThreads(startThreads) {}

XAUDIO2AudioDevice_c::~XAUDIO2AudioDevice_c() {
  Shutdown();
}

bool XAUDIO2AudioDevice_c::Init(const AudioDeviceInit_s& config) {
  if (ResourceSystem_c* resources = ResourceSystem_c::GetInstance()) {
    const int index = resources->RegisterResourceType("XAUDIO2Sound_c");
    if (index >= 0) XAUDIO2Sound_c::s_typeIndex = index;
  }
  AudioDevice_c::Init(config);
  m_output.reset(m_makeOutput ? m_makeOutput(*m_mixer) : nullptr);
  if (!m_output) return false;
  AudioRef_c<Bus_c> master = CreateMasterBus();
  // Detach hands the reference over to the plain pointer, and Shutdown gives it back with Release.
  m_masterBus = static_cast<XAUDIO2MasterBus_c*>(master.Detach());
  for (int i = 0; i < kVoiceCount; ++i) m_voices.push_back(std::make_unique<XAUDIO2Voice_c>());
  m_spatialiser.Init(3, 3433000.0f);
  if (m_startThreads) StartThreads();
  for (const auto& voice : m_voices) {
    AudioCommandBuffer_c& buffer = BeginCommand(20);
    buffer.WritePointer(voice.get());
    buffer.WriteWord(voice->GetGeneration());
    buffer.WriteCounted(static_cast<Bus_c*>(m_masterBus));
    buffer.WriteInt(1);
  }
  return true;
}

void XAUDIO2AudioDevice_c::Shutdown() {
  // The output stops pulling before the voices go.
  if (m_output) m_output->Close();
  AudioDevice_c::Shutdown();
  m_sourcePool.clear();
  // Each voice is destroyed before its record is freed, because the record is the voice's callback
  // object.
  for (const auto& record : m_sourceRecords) m_mixer->DestroyVoice(record->voice);
  m_sourceRecords.clear();
  if (m_masterBus) m_masterBus->Release();
  m_masterBus = nullptr;
  m_output.reset();
}

::audio::MasterVoice* XAUDIO2AudioDevice_c::GetMasterVoice() const {
  return m_masterBus ? m_masterBus->GetMasterVoice() : nullptr;
}

AudioRef_c<Bus_c> XAUDIO2AudioDevice_c::CreateMasterBus() {
  AudioRef_c<Bus_c> bus(new XAUDIO2MasterBus_c(*m_mixer));
  AddBus(bus);
  return bus;
}

AudioRef_c<Bus_c> XAUDIO2AudioDevice_c::CreateLowPassBus(std::int32_t id,
                                                         const LowPassParameters_s& parameters) {
  AudioRef_c<Bus_c> bus(new XAUDIO2LowPassBus_c(*m_mixer, id, parameters));
  AddBus(bus);
  return bus;
}

AudioRef_c<Bus_c> XAUDIO2AudioDevice_c::CreateReverbBus(std::int32_t id,
                                                        const ReverbParameters_s& parameters) {
  AudioRef_c<Bus_c> bus(new XAUDIO2ReverbBus_c(*m_mixer, id, parameters));
  AddBus(bus);
  return bus;
}

AudioRef_c<Sound_c> XAUDIO2AudioDevice_c::LoadSound(const char* name, bool streamed,
                                                    bool looping) {
  if (!name || !ResourceSystem_c::GetInstance() || XAUDIO2Sound_c::s_typeIndex < 0) return {};
  // The static flag carries the streaming choice into the load, which is given only the name, and
  // is cleared afterwards so that it does not carry over to the next load.
  XAUDIO2Sound_c::s_loadStreamed = streamed;
  XAUDIO2Sound_c* sound = loadResource<XAUDIO2Sound_c>(name);
  XAUDIO2Sound_c::s_loadStreamed = false;
  if (!sound) return {};
  if (sound->GetCodec()) sound->GetCodec()->looping = looping;
  return AudioRef_c<Sound_c>::Adopt(sound);
}

SourceRecord_s* XAUDIO2AudioDevice_c::AcquireSource(std::uint32_t channels,
                                                    std::uint32_t formatTag,
                                                    std::uint32_t sampleRate, bool streamed) {
  if (!GetMasterVoice()) return nullptr;
  SourceRecord_s* record = nullptr;
  for (std::size_t i = 0; i < m_sourcePool.size(); ++i) {
    // A match needs the same channels and format tag but not the same rate, which is set again
    // below: a mono voice made for 44100 Hz can serve a 48000 Hz sound.
    if (m_sourcePool[i]->channels == channels && m_sourcePool[i]->formatTag == formatTag) {
      // Swapping the match to the end makes removal cheap, as the pool's order does not matter:
      // taking A from A, B, C leaves C, B.
      std::swap(m_sourcePool[i], m_sourcePool.back());
      record = m_sourcePool.back();
      m_sourcePool.pop_back();
      break;
    }
  }
  if (!record) {
    auto made = std::make_unique<SourceRecord_s>();
    // The mixer gets the record's address as the callback; it stays good when the list grows,
    // because the list holds pointers to the records.
    made->voice = m_mixer->CreateSourceVoice(channels, sampleRate, made.get());
    if (!made->voice) return nullptr;
    made->channels = channels;
    made->formatTag = formatTag;
    record = made.get();
    m_sourceRecords.push_back(std::move(made));
  }
  record->streamed = streamed;
  record->buffersCompleted = 0;
  record->playing = false;
  // Flushing completes every queued buffer at once, so the wait for an
  // empty queue is over as soon as it begins.
  record->voice->Stop();
  record->voice->Flush();
  record->voice->SetSampleRate(sampleRate);
  record->voice->SetFrequencyRatio(1.0f);
  record->voice->SetFilter({});
  record->voice->SetSends({});
  const float identity[4] = {1.0f, 0.0f, 0.0f, 1.0f};
  const float mono[2] = {1.0f, 1.0f};
  record->voice->SetOutputMatrix(channels == 1 ? mono : identity);
  return record;
}

// A record must come back once per loan, since a second release would list it twice and lend it to
// two voices.
void XAUDIO2AudioDevice_c::ReleaseSource(SourceRecord_s* record) {
  if (!record) return;
  record->voice->Stop();
  record->voice->Flush();
  // For a streamed source the end of a buffer only raises the count, so the flag is cleared here
  // directly.
  record->playing = false;
  m_sourcePool.push_back(record);
}

}  // namespace qvl
