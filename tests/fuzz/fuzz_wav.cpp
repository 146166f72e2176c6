// deps: vorsk_engine_audio vorsk_engine_files vorsk_engine_core
// WAV files from outside, through the WAV loader's chunk walk and sample read.
#include <cstdint>
#include <memory>

#include "engine/audio/Codec.h"
#include "engine/files/MountManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvl::MountManager_c* mounts = qvl::MountManager_c::Create();
  {
    std::unique_ptr<qvl::Stream_c> file(mounts->OpenWrite("memory:fuzz.wav", false, 0));
    if (!file) return 0;
    file->Write(data, static_cast<int32_t>(size));
  }
  qvl::WAVLoader_c codec;
  if (codec.Open("memory:fuzz.wav")) codec.ReadHeader(false);
  return 0;
}
