// deps: vorsk_engine_audio vorsk_engine_files vorsk_engine_core
// Ogg Vorbis files from outside: loaded whole into memory, then streamed
// block by block as music is.
#include <cstdint>
#include <memory>

#include "engine/audio/Codec.h"
#include "engine/audio/CodecStreamer.h"
#include "engine/files/MountManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvl::MountManager_c* mounts = qvl::MountManager_c::Create();
  {
    std::unique_ptr<qvl::Stream_c> file(mounts->OpenWrite("memory:fuzz.ogg", false, 0));
    if (!file) return 0;
    file->Write(data, static_cast<int32_t>(size));
  }
  {
    qvl::OGGLoader_c codec;
    if (codec.Open("memory:fuzz.ogg")) codec.ReadHeader(false);
  }
  qvl::OGGLoader_c codec;
  if (!codec.Open("memory:fuzz.ogg") || !codec.ReadHeader(true)) return 0;
  codec.CloseFile();
  codec.looping = size % 2;
  qvl::OGGStreamer_c streamer(nullptr, &codec);
  static uint8_t block[32768];
  for (int i = 0; i < 8; ++i)
    if (streamer.ReadBlock(block, sizeof block) < static_cast<int32_t>(sizeof block)) break;
  return 0;
}
