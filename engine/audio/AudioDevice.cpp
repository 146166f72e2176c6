/*
 * Carries audio work from the game thread to an update thread through two command buffers. Calls
 * on the game side append to the write buffer; Update swaps the two once the other side has
 * finished and signals m_bufferReady, and ProcessUpdateTick then runs the commands, clears the
 * buffer and signals m_bufferFree. Both sides share the voices, and a generation number in the
 * voice commands tells those of an earlier owner apart. A streaming thread fills streamers and
 * passes them back through m_completedStreams. Init must come before any command is queued.
 */
#include "engine/audio/AudioDevice.h"

#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/audio/Bus.h"
#include "engine/audio/CodecStreamer.h"
#include "engine/audio/Sound.h"
#include "engine/audio/Voice.h"
#include "engine/core/thread/TimeHelpers.h"

namespace qvl {

AudioDevice_c::AudioDevice_c() {
  m_defaultGroup = CreateGroup("Default", 1.0f);
}

AudioDevice_c::~AudioDevice_c() {
  m_defaultGroup.Clear();
  m_buses.clear();
  m_groups.clear();
}

bool AudioDevice_c::Init(const AudioDeviceInit_s& config) {
  m_commandBuffers[0] = std::make_unique<AudioCommandBuffer_c>();
  m_commandBuffers[1] = std::make_unique<AudioCommandBuffer_c>();
  Register(true);
  m_config = config;
  // Format 2 takes 4 bytes a sample, others 2: six channels of format 2 make 24 bytes a frame, two
  // channels of another format 4.
  m_bytesPerSample = config.sampleFormat == 2 ? 4 : 2;
  m_bytesPerFrame = config.channelCount * m_bytesPerSample;
  return true;
}

std::uint32_t AudioDevice_c::Now() const {
  return m_clock ? m_clock() : std::uint32_t(getPerformanceTimeMs());
}

AudioRef_c<AudioGroup_c> AudioDevice_c::CreateGroup(const char* name, float volume) {
  AudioRef_c<AudioGroup_c> group(new AudioGroup_c(name, volume));
  m_groups.push_back(group);
  return group;
}

AudioRef_c<AudioGroup_c> AudioDevice_c::FindGroup(const char* name) {
  for (const auto& group : m_groups)
    if (std::strcmp(group->GetName().Data(), name) == 0) return group;
  return {};
}

AudioRef_c<Bus_c> AudioDevice_c::FindBus(std::int32_t id) {
  for (const auto& bus : m_buses)
    if (bus->GetId() == id) return bus;
  return {};
}

int AudioDevice_c::CountVoicesUsingSound(const Sound_c* sound) const {
  int count = 0;
  for (const auto& voice : m_voices)
    if (voice->GetState() != Voice_c::kFree && voice->GetSound() == sound) ++count;
  return count;
}

bool AudioDevice_c::StopVoicesUsingSound(const Sound_c* sound) {
  for (const auto& voice : m_voices)
    if (voice->GetSound() == sound && voice->GetState() == Voice_c::kPlaying) voice->Stop();
  return true;
}

Voice_c* AudioDevice_c::StartVoice(const PlayDescription_s& description) {
  if (!description.sound || !m_commandBuffers[0]) return nullptr;
  // Allocation comes before BeginCommand because a steal queues a command of its own and the old
  // owner's callback may queue more; inside an open play command they would break up its operands.
  // A steal also raises the generation that is written below.
  Voice_c* voice = AllocateVoice(description.sound.Get());
  if (!voice) return nullptr;
  AudioCommandBuffer_c& buffer = BeginCommand(0);
  buffer.WritePointer(voice);
  buffer.WriteWord(voice->GetGeneration());
  buffer.WriteDescription(description);
  return voice;
}

// Takes the first free voice, else steals the one with the lowest priority number and, among
// equals, the lowest volume. For a sound of priority 5 and volume 0.8, playing voices of 5/0.6,
// 3/1.0, 3/0.7 and 7/0.1 give 3/0.7; the last one outranks the new sound. With no voice to take
// the answer is null, and StartVoice then queues nothing.
Voice_c* AudioDevice_c::AllocateVoice(const Sound_c* sound) {
  if (!sound) return nullptr;
  const std::uint32_t priority = sound->priority;
  const float volume = sound->volume;
  Voice_c* winner = nullptr;
  std::uint32_t winnerPriority = 0;
  float winnerVolume = 0.0f;
  for (const auto& held : m_voices) {
    Voice_c* voice = held.get();
    if (voice->GetState() == Voice_c::kFree && !voice->IsStealPending()) {
      voice->Reserve();
      return voice;
    }
    // A voice already chosen for a steal this frame is not chosen again, so
    // that two callers never hold one voice.
    const Sound_c* playing = voice->GetSound();
    if (!playing || voice->IsStealPending()) continue;
    const std::uint32_t candidatePriority = playing->priority;
    const float candidateVolume = playing->volume;
    if (candidatePriority > priority) continue;
    if (candidatePriority == priority && volume < candidateVolume) continue;
    if (!winner || candidatePriority < winnerPriority ||
        (candidatePriority == winnerPriority && candidateVolume <= winnerVolume)) {
      winner = voice;
      winnerPriority = candidatePriority;
      winnerVolume = candidateVolume;
    }
  }
  if (!winner) return nullptr;
  // The old owner hears of the end of its sound now, on the game thread, and
  // its callback does not pass to the new owner.
  if (Voice_c::FinishCallback_t callback = winner->GetCallback()) {
    void* argument = winner->GetCallbackArgument();
    winner->SetCallback(nullptr, nullptr);
    callback(argument, winner);
  }
  // The steal (code 18) stops, resets and reserves the voice on the update
  // thread; the new generation drops whatever the old owner still queues.
  winner->SetStealPending(true);
  winner->RaiseGeneration();
  winner->Steal();
  return winner;
}

void AudioDevice_c::SetDistanceParameters(float maxDistance, float rolloffFactor,
                                          float referenceDistance) {
  m_maxDistance = maxDistance;
  m_rolloffFactor = rolloffFactor;
  m_referenceDistance = referenceDistance;
}

// Each pointer must give four floats. With the code at word 0 the vectors start at words 4, 8, 12
// and 16. Before Init the call does nothing.
void AudioDevice_c::SetListener(const float* position, const float* velocity, const float* front,
                                const float* top) {
  if (!m_commandBuffers[0]) return;
  AudioCommandBuffer_c& buffer = BeginCommand(33);
  buffer.WriteVector(position);
  buffer.WriteVector(velocity);
  buffer.WriteVector(front);
  buffer.WriteVector(top);
}

void AudioDevice_c::ApplyListener(const float* position, const float* velocity,
                                  const float* front, const float* top) {
  std::memcpy(m_listenerPosition, position, sizeof m_listenerPosition);
  std::memcpy(m_listenerVelocity, velocity, sizeof m_listenerVelocity);
  std::memcpy(m_listenerFront, front, sizeof m_listenerFront);
  std::memcpy(m_listenerTop, top, sizeof m_listenerTop);
  // right = top x front, normalised.
  float right[3] = {top[1] * front[2] - top[2] * front[1], top[2] * front[0] - top[0] * front[2],
                    top[0] * front[1] - top[1] * front[0]};
  const float length = std::sqrt(right[0] * right[0] + right[1] * right[1] + right[2] * right[2]);
  // Parallel or zero vectors give a zero right vector instead of a division by zero. Front (0,0,1)
  // with top (0,1,0) gives (1,0,0).
  for (int i = 0; i < 3; ++i) m_listenerRight[i] = length > 0.0f ? right[i] / length : 0.0f;
  m_listenerRight[3] = 0.0f;
}

// Callers must append exactly the operands that ExecuteCommands reads for the code: no length is
// stored, so a word too many or too few would shift the commands after it.
AudioCommandBuffer_c& AudioDevice_c::BeginCommand(std::uint32_t code) {
  AudioCommandBuffer_c& buffer = *m_commandBuffers[m_writeIndex];
  buffer.WriteWord(code);
  return buffer;
}

void AudioDevice_c::Update(float) {
  if (!m_commandBuffers[0]) return;
  // While the update thread is still busy with the last buffer nothing is swapped: new commands
  // pile up behind those already written, and finish callbacks wait for a later call.
  if (!m_bufferFree.Handle().TryWait()) return;
  // The swap comes before the callbacks, so what a callback queues goes to the new write buffer
  // and not to the one about to be read.
  m_readIndex = m_writeIndex;
  m_writeIndex = (m_writeIndex + 1) % 2;
  for (const auto& voice : m_voices) {
    // A voice stolen this frame is reserved by its steal, which runs in the
    // buffer handed over now: it is not freed meanwhile.
    const bool stolen = voice->IsStealPending();
    voice->SetStealPending(false);
    if (stolen || voice->GetState() != Voice_c::kCallbackPending) continue;
    if (Voice_c::FinishCallback_t callback = voice->GetCallback()) {
      void* argument = voice->GetCallbackArgument();
      voice->SetCallback(nullptr, nullptr);
      callback(argument, voice.get());
    }
    voice->Free();
  }
  // Signalled last, so that the update thread does not run the handed-over commands while the loop
  // above looks at the voices' states.
  m_bufferReady.Signal();
}

void AudioDevice_c::SubmitCompletedStreams() {
  std::vector<CodecStreamer_c*> completed;
  {
    std::lock_guard<std::mutex> hold(m_completedLock);
    completed.swap(m_completedStreams);
  }
  for (CodecStreamer_c* streamer : completed) streamer->SubmitFilled();
  // This follows the loop because a retired streamer can be among the completed ones and must
  // outlive its SubmitFilled.
  std::erase_if(m_retiredStreamers,
                [](const Retired_s& retired) { return retired.streamer->GetReadsInFlight() == 0; });
}

// The request queue and the completed list hold plain pointers, so a streamer with reads in flight
// is parked with its sound until SubmitCompletedStreams finds the count at 0. Otherwise it is
// destroyed on return.
void AudioDevice_c::RetireStreamer(std::unique_ptr<CodecStreamer_c> streamer,
                                   AudioRef_c<Sound_c> sound) {
  if (!streamer) return;
  streamer->Detach();
  if (streamer->GetReadsInFlight() > 0)
    m_retiredStreamers.push_back({std::move(streamer), std::move(sound)});
}

bool AudioDevice_c::ProcessUpdateTick() {
  SubmitCompletedStreams();
  if (m_bufferReady.Handle().TryWait()) {
    AudioCommandBuffer_c& buffer = *m_commandBuffers[m_readIndex];
    ExecuteCommands(buffer);
    // Cleared before the signal, since from then on Update may make this the write buffer.
    buffer.Clear();
    m_bufferFree.Signal();
  }
  for (const auto& voice : m_voices) voice->Tick();
  return true;
}

void AudioDevice_c::ExecuteCommands(AudioCommandBuffer_c& buffer) {
  while (!buffer.AtEnd()) {
    const std::uint32_t code = buffer.ReadWord();
    if (code == 34) break;
    if (code <= 21 && code != 2) {
      // A command queued under generation 4 is stale once a steal has raised the voice to 5.
      auto* voice = static_cast<Voice_c*>(buffer.ReadPointer());
      const std::uint32_t generation = buffer.ReadWord();
      // The operands are read whatever the generation, so that the next
      // command starts where it should.
      if (voice) voice->Execute(int(code), buffer, voice->GetGeneration() != generation);
      continue;
    }
    switch (code) {
      case 22: {
        // Operands are read before the null test, here and in the cases below, to leave the read
        // position at the next command.
        AudioRef_c<AudioGroup_c> group = buffer.ReadCounted<AudioGroup_c>();
        String_c name = buffer.ReadString();
        if (group) group->ApplyName(name);
        break;
      }
      case 23: {
        AudioRef_c<AudioGroup_c> group = buffer.ReadCounted<AudioGroup_c>();
        const float volume = buffer.ReadFloat();
        if (group) group->ApplyVolume(volume);
        break;
      }
      case 24: {
        AudioRef_c<Bus_c> from = buffer.ReadCounted<Bus_c>();
        AudioRef_c<Bus_c> to = buffer.ReadCounted<Bus_c>();
        const std::int32_t parameter = buffer.ReadInt();
        if (from) from->RouteTo(to.Get(), parameter);
        break;
      }
      case 25: {
        AudioRef_c<Bus_c> from = buffer.ReadCounted<Bus_c>();
        const std::int32_t id = buffer.ReadInt();
        const std::int32_t parameter = buffer.ReadInt();
        // The id is looked up when the command runs, not when it is queued; an unknown id passes
        // null to RouteTo.
        AudioRef_c<Bus_c> to = FindBus(id);
        if (from) from->RouteTo(to.Get(), parameter);
        break;
      }
      case 26: {
        AudioRef_c<Bus_c> bus = buffer.ReadCounted<Bus_c>();
        const float volume = buffer.ReadFloat();
        const float cutoff = buffer.ReadFloat();
        if (bus && bus->GetKind() == Bus_c::kLowPass)
          static_cast<XAUDIO2LowPassBus_c*>(bus.Get())->ApplyParameters(volume, cutoff);
        break;
      }
      case 27: {
        AudioRef_c<Bus_c> bus = buffer.ReadCounted<Bus_c>();
        const ReverbParameters_s parameters = buffer.ReadReverb();
        if (bus && bus->GetKind() == Bus_c::kReverb)
          static_cast<XAUDIO2ReverbBus_c*>(bus.Get())->ApplyReverbParameters(parameters);
        break;
      }
      case 28: {
        AudioRef_c<Bus_c> bus = buffer.ReadCounted<Bus_c>();
        const float cutoff = buffer.ReadFloat();
        const float spare = buffer.ReadFloat();
        if (bus && bus->GetKind() == Bus_c::kReverb)
          static_cast<XAUDIO2ReverbBus_c*>(bus.Get())->ApplyFilter(cutoff, spare);
        break;
      }
      case 29: {
        AudioRef_c<Bus_c> bus = buffer.ReadCounted<Bus_c>();
        const float volume = buffer.ReadFloat();
        if (bus && bus->GetKind() == Bus_c::kReverb)
          static_cast<XAUDIO2ReverbBus_c*>(bus.Get())->ApplyVolume(volume);
        break;
      }
      case 30: {
        AudioRef_c<Bus_c> bus = buffer.ReadCounted<Bus_c>();
        const float volume = buffer.ReadFloat();
        if (bus && bus->GetKind() == Bus_c::kMaster)
          static_cast<XAUDIO2MasterBus_c*>(bus.Get())->ApplyVolume(volume);
        break;
      }
      case 33: {
        float position[4], velocity[4], front[4], top[4];
        buffer.ReadVector(position);
        buffer.ReadVector(velocity);
        buffer.ReadVector(front);
        buffer.ReadVector(top);
        ApplyListener(position, velocity, front, top);
        break;
      }
      default:
        // 2 does nothing; 31, 32 and codes above 34 have no producer and are
        // skipped as one word.
        break;
    }
  }
}

// A null request is the stop signal of StreamingThreadMain, so callers must not pass one.
void AudioDevice_c::QueueStreamRequest(CodecStreamer_c* streamer) {
  m_streamRequests.Push(streamer);
}

void AudioDevice_c::FillStreamRequests() {
  CodecStreamer_c* streamer = nullptr;
  while (m_streamRequests.TryPop(streamer)) {
    if (!streamer) continue;
    streamer->Fill();
    std::lock_guard<std::mutex> hold(m_completedLock);
    m_completedStreams.push_back(streamer);
  }
}

void AudioDevice_c::UpdateThreadMain(void* argument) {
  auto* device = static_cast<AudioDevice_c*>(argument);
  while (device->m_updateThreadRunning) {
    device->ProcessUpdateTick();
    std::unique_lock<std::mutex> hold(device->m_updateWaitLock);
    device->m_updateWake.wait_for(hold, std::chrono::microseconds(kUpdateMicroseconds),
                                  [device] { return !device->m_updateThreadRunning; });
  }
}

void AudioDevice_c::StreamingThreadMain(void* argument) {
  auto* device = static_cast<AudioDevice_c*>(argument);
  for (;;) {
    CodecStreamer_c* streamer = nullptr;
    device->m_streamRequests.Pop(streamer);
    if (!streamer) return;
    // Filled without the lock, which is taken just for the push, so a slow fill does not hold up
    // SubmitCompletedStreams.
    streamer->Fill();
    std::lock_guard<std::mutex> hold(device->m_completedLock);
    device->m_completedStreams.push_back(streamer);
  }
}

void AudioDevice_c::StartThreads() {
  // Set before the thread exists, or its loop could see false and return at once.
  m_updateThreadRunning = true;
  m_updateThread = createThread("AudioUpdateThread", &UpdateThreadMain, this, 65536,
                                kThreadPriorityNormal, 0);
  m_streamingThread = createThread("AudioStreamingThread", &StreamingThreadMain, this, 32768,
                                   kThreadPriorityNormal, 0);
}

void AudioDevice_c::Shutdown() {
  if (m_updateThread) {
    {
      std::lock_guard<std::mutex> hold(m_updateWaitLock);
      // Changed under the lock, so that the change cannot fall between the thread's test and its
      // wait and lose the wake-up.
      m_updateThreadRunning = false;
    }
    m_updateWake.notify_all();
    waitForThread(m_updateThread);
    m_updateThread = nullptr;
  }
  if (m_streamingThread) {
    m_streamRequests.Push(nullptr);
    waitForThread(m_streamingThread);
    m_streamingThread = nullptr;
  } else {
    FillStreamRequests();
  }
  // Both threads have ended here. This empties m_completedStreams before the voices and retired
  // streamers are destroyed, so no pointer in it outlives its streamer.
  SubmitCompletedStreams();
  // Dropping the buffers releases the references of commands that never ran, and makes StartVoice,
  // SetListener and Update return early from here on.
  m_commandBuffers[0].reset();
  m_commandBuffers[1].reset();
  m_voices.clear();
  m_retiredStreamers.clear();
  m_buses.clear();
  m_groups.clear();
  m_defaultGroup.Clear();
}

}  // namespace qvl
