/*
 * Builds WAV and Ogg Vorbis files as byte vectors in memory and writes them out through the mount
 * manager. For WAV the pieces nest: a body is wrapped by chunk, the chunks are joined by riff, and
 * wav does both for plain 16-bit samples, so a test can also assemble an unusual file by hand. The
 * ogg function runs the libvorbis encoder instead and collects its pages. No state is kept between
 * calls.
 */
#include "tests/engine/audio/support/AudioTestFiles.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/io/Stream.h"
#include "engine/files/MountManager.h"

namespace audiotest {

std::vector<std::int16_t> tone(double hz, std::uint32_t frames, std::uint32_t channels,
                               double rate) {
  std::vector<std::int16_t> samples(std::size_t(frames) * channels);
  // Channels are interleaved, so frame i starts at i * channels. At 441 Hz and a rate of 44100 the
  // sine repeats every 100 frames.
  for (std::uint32_t i = 0; i < frames; ++i)
    for (std::uint32_t c = 0; c < channels; ++c)
      samples[i * channels + c] =
          std::int16_t(16000.0 * std::sin(2.0 * 3.14159265358979 * hz * i / rate));
  return samples;
}

namespace {

void put32(Bytes& bytes, std::uint32_t value) {
  // Lowest byte first, as RIFF needs, whatever the machine's own order: 0x01020304 becomes 04 03
  // 02 01.
  for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(value >> (8 * i)));
}

void put16(Bytes& bytes, std::uint16_t value) {
  bytes.push_back(std::uint8_t(value));
  bytes.push_back(std::uint8_t(value >> 8));
}

}  // namespace

Bytes chunk(const char* id, const Bytes& body) {
  // Exactly four characters are read, so a shorter id must be padded, as in "fmt " with its space.
  Bytes bytes(id, id + 4);
  put32(bytes, std::uint32_t(body.size()));
  bytes.insert(bytes.end(), body.begin(), body.end());
  // The pad byte is not counted in the size: a body of 3 bytes is stored with size 3 and takes 12
  // bytes in all.
  if (body.size() % 2) bytes.push_back(0);
  return bytes;
}

Bytes formatChunkBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                      std::uint16_t bits) {
  Bytes body;
  put16(body, tag);
  put16(body, channels);
  put32(body, rate);
  // Bytes per second, then bytes per frame: 44100 Hz stereo at 16 bits gives 176400 and 4.
  put32(body, rate * channels * bits / 8);
  put16(body, std::uint16_t(channels * bits / 8));
  put16(body, bits);
  return body;
}

Bytes samplesAsBytes(const std::vector<std::int16_t>& samples) {
  Bytes bytes;
  for (std::int16_t sample : samples) put16(bytes, std::uint16_t(sample));
  return bytes;
}

Bytes riff(const std::vector<Bytes>& chunks) {
  Bytes body{'W', 'A', 'V', 'E'};
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes bytes{'R', 'I', 'F', 'F'};
  put32(bytes, std::uint32_t(body.size()));
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

Bytes wav(const std::vector<std::int16_t>& samples, std::uint16_t channels, std::uint32_t rate) {
  return riff({chunk("fmt ", formatChunkBody(1, channels, rate, 16)),
               chunk("data", samplesAsBytes(samples))});
}

Bytes ogg(const std::vector<std::int16_t>& samples, std::uint32_t channels, std::uint32_t rate) {
  vorbis_info info;
  vorbis_info_init(&info);
  vorbis_encode_init_vbr(&info, long(channels), long(rate), 0.4f);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x566F72);
  Bytes bytes;
  ogg_page page;
  auto flush = [&](bool all) {
    // A page points into memory of the stream, so it is copied before the next call. With all set,
    // part-filled pages come out too.
    while (all ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
      bytes.insert(bytes.end(), page.header, page.header + page.header_len);
      bytes.insert(bytes.end(), page.body, page.body + page.body_len);
    }
  };
  ogg_packet header, commentPacket, codePacket;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codePacket);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentPacket);
  ogg_stream_packetin(&stream, &codePacket);
  // Vorbis audio has to begin on a fresh page, so the three headers are forced out first.
  flush(true);
  const std::size_t frames = samples.size() / channels;
  // The <= allows one more pass with count 0, which tells the encoder that the input has ended.
  // 2500 frames go in as 1024, 1024, 452 and 0.
  for (std::size_t at = 0; at <= frames;) {
    const std::size_t count = std::min<std::size_t>(1024, frames - at);
    if (count == 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, int(count));
      for (std::size_t i = 0; i < count; ++i)
        for (std::uint32_t c = 0; c < channels; ++c)
          buffer[c][i] = samples[(at + i) * channels + c] / 32768.0f;
      vorbis_analysis_wrote(&dsp, int(count));
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        flush(false);
      }
    }
    if (count == 0) break;
    at += count;
  }
  flush(true);
  // Cleared in reverse of the setup, with the info last, because the encoder state refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return bytes;
}

void writeFile(const std::string& path, const Bytes& bytes) {
  qvl::MountManager_c* mounts = qvl::MountManager_c::Create();
  // Every folder on the way is made first.
  for (std::size_t slash = path.find('/'); slash != std::string::npos;
       slash = path.find('/', slash + 1))
    mounts->CreateDirectory(path.substr(0, slash).c_str());
  // Folders come first: "a/b/c.wav" has made "a" and "a/b" by now. If no stream is returned,
  // nothing is written.
  std::unique_ptr<qvl::Stream_c> file(mounts->OpenWrite(path.c_str(), false, 0));
  if (file) file->Write(bytes.data(), std::int32_t(bytes.size()));
}

}  // namespace audiotest
