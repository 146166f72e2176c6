// The entry of the SDL audio back end's library.
#include "app/audio/SdlAudioBackend.h"

#include "platform/audio/sdl/SdlOutput.h"

extern "C" __attribute__((visibility("default"))) audio::Output* vorskSdlAudioOutput() {
  return new audio::SdlOutput();
}
