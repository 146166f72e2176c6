/*
 * Connects the mixer to an SDL audio device that pulls blocks through a static callback. Open and
 * Close pair the subsystem's start and stop, and a failed Open undoes its own start, so Close has
 * work only while a device is held.
 */
#include "platform/audio/sdl/SdlOutput.h"

#include <SDL.h>

#include "platform/audio/Mixer.h"
#include "platform/os/DebugLog.h"

namespace audio {

bool SdlOutput::Open(Mixer& mixer) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    os::debugLogLine("audio: SDL audio does not start: %s", SDL_GetError());
    return false;
  }
  // Set before the device opens, because Fill dereferences it.
  m_mixer = &mixer;
  SDL_AudioSpec wanted{};
  wanted.freq = int(kMixRate);
  wanted.format = AUDIO_F32SYS;
  wanted.channels = std::uint8_t(kMixChannels);
  wanted.samples = 512;
  wanted.callback = &SdlOutput::Fill;
  wanted.userdata = this;
  SDL_AudioSpec got{};
  // Allowing no changes makes SDL convert to the hardware's format itself, so Fill can rely on the
  // wanted one.
  m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (m_device == 0) {
    os::debugLogLine("audio: no SDL audio device opens: %s", SDL_GetError());
    m_mixer = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  os::debugLogLine("audio: SDL audio driver %s", SDL_GetCurrentAudioDriver());
  // SDL opens devices paused; callbacks begin here.
  SDL_PauseAudioDevice(m_device, 0);
  return true;
}

void SdlOutput::Close() {
  if (m_device == 0) return;
  // Closing the device ends the callbacks, so the mixer pointer may be cleared only afterwards.
  SDL_CloseAudioDevice(m_device);
  m_device = 0;
  m_mixer = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlOutput::Fill(void* self, std::uint8_t* stream, int bytes) {
  auto* output = static_cast<SdlOutput*>(self);
  const auto frames = std::uint32_t(bytes) / std::uint32_t(sizeof(float) * kMixChannels);
  output->m_mixer->Render(reinterpret_cast<float*>(stream), frames);
  ++output->m_callbacks;
}

}  // namespace audio
