// qvl::Codec_c and its loaders: the format of one sound file and the means to
// read it. qvl::WAVLoader_c walks RIFF/WAVE chunks (16-bit PCM only);
// qvl::OGGLoader_c decodes Ogg Vorbis with libvorbisfile. An in-memory sound
// keeps its decoded PCM here; a streamed one keeps the path and reopens the
// file for each streamer.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "engine/core/io/Stream.h"
#include "engine/core/string/String.h"

namespace qvl {

class CodecStreamer_c;
class Voice_c;

class Codec_c {
 public:
  // An in-memory sound larger than this much PCM is refused before it is
  // allocated.
  static constexpr std::uint64_t kMaxMemoryBytes = 64ull << 20;

  virtual ~Codec_c();
  // Opens path through the mount manager; true when a stream was returned.
  bool Open(const char* path);
  void CloseFile();
  virtual bool ReadHeader(bool streamed) = 0;
  virtual CodecStreamer_c* CreateStreamer(Voice_c* voice);

  // The file, opened again by path when it was closed.
  Stream_c* GetFile();
  void AddStreamer();
  void RemoveStreamer();

  String_c path;
  std::uint32_t sampleRate = 0;
  std::uint32_t channelCount = 0;
  std::uint32_t dataBytes = 0;
  std::uint32_t frameCount = 0;
  std::uint32_t loopBegin = 0;
  std::uint32_t loopLength = 0;
  std::uint32_t loopCount = 0;
  std::uint32_t formatTag = 1;
  std::int64_t dataOffset = 0;
  std::uint32_t streamBufferBytes = 32768;
  std::uint32_t streamBufferAlignment = 16;
  std::uint8_t streamed = 0;
  std::uint8_t looping = 0;
  std::vector<std::uint8_t> data;

 protected:
  std::unique_ptr<Stream_c> m_file;

 private:
  std::mutex m_fileLock;
  int m_openStreamers = 0;
};

class WAVLoader_c : public Codec_c {
 public:
  bool ReadHeader(bool streamed) override;
};

class OGGLoader_c : public Codec_c {
 public:
  bool ReadHeader(bool streamed) override;
  CodecStreamer_c* CreateStreamer(Voice_c* voice) override;
};

// Opens the decoder with read, seek, close and tell callbacks over the
// stream (close does nothing: the stream's owner closes it).
bool openVorbis(OggVorbis_File* vorbis, Stream_c* stream);

}  // namespace qvl
