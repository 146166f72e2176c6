// qvl::CodecStreamer_c and qvl::OGGStreamer_c: the two fixed buffers through
// which a streamed voice plays its sound. The streaming thread fills them
// (Fill), the update thread hands them to the voice (SubmitFilled), and the
// voice asks for a refill each time the mixer has played one.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include <vorbis/vorbisfile.h>

#include "engine/core/io/Stream.h"

namespace qvl {

class Codec_c;
class Voice_c;

class CodecStreamer_c {
 public:
  CodecStreamer_c(Voice_c* voice, Codec_c* codec);
  virtual ~CodecStreamer_c();
  CodecStreamer_c(const CodecStreamer_c&) = delete;
  CodecStreamer_c& operator=(const CodecStreamer_c&) = delete;

  // Update thread: queue fill requests on the device.
  void RequestInitialBuffers();
  void RequestRefills(int count);
  // Streaming thread: fills the next buffer.
  void Fill();
  // Update thread: hands the next filled buffer to the voice.
  void SubmitFilled();

  // Places up to bytes into buffer; the count placed.
  virtual std::int32_t ReadBlock(std::uint8_t* buffer, std::int32_t bytes);

  const std::uint8_t* GetBuffer(int index) const { return m_buffers[index]; }
  std::int32_t GetBufferBytes() const { return m_bufferBytes; }
  int GetReadsInFlight() const { return m_readsInFlight.load(); }
  int GetInitialOutstanding() const { return m_initialOutstanding; }
  // A steal hands the streamer away: it feeds no voice any more and is
  // deleted once its reads have come back.
  void Detach() { m_voice = nullptr; }
  // The last buffer of the sound was handed over: no more refills.
  bool HasEnded() const { return m_ended; }
  void SetEnded() { m_ended = true; }

 protected:
  Codec_c* m_codec;

 private:
  void Request();

  Voice_c* m_voice;
  std::atomic<int> m_readsInFlight{0};
  int m_initialOutstanding = 2;
  int m_submitIndex = 0;
  int m_fillIndex = 0;
  std::int64_t m_readOffset;
  std::int32_t m_filledBytes[2] = {0, 0};
  std::int32_t m_bufferBytes;
  std::uint8_t* m_buffers[2];
  bool m_ended = false;
};

class OGGStreamer_c : public CodecStreamer_c {
 public:
  OGGStreamer_c(Voice_c* voice, Codec_c* codec);
  ~OGGStreamer_c() override;
  // Decodes until the buffer is full. At the end of the stream a looping
  // sound goes on from sample 0; any other fills the rest with zeros and
  // returns the bytes decoded.
  std::int32_t ReadBlock(std::uint8_t* buffer, std::int32_t bytes) override;

 private:
  std::unique_ptr<Stream_c> m_file;
  OggVorbis_File m_vorbis;
  bool m_open = false;
};

}  // namespace qvl
