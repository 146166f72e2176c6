/*
 * Turns interleaved float samples into a complete Ogg Vorbis or WAV file in memory, and writes
 * finished bytes to disk. The Ogg path feeds the encoder slice by slice and moves its packets into
 * an Ogg stream, whose pages are appended to the result. The WAV path builds each chunk's body
 * first, because its size goes before it. Both clamp samples to -1..1 and label them as 44,100 Hz.
 * An empty result from the Ogg path means that the encoder refused the channel count or quality.
 */
#include "tools/vorsk-sound/SoundFiles.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace sound {

namespace {

// The same serial for every stream: Ogg picks one at random otherwise.
constexpr int kSerial = 0x566F7273;
constexpr long kRateHz = 44100;

}  // namespace

std::vector<std::uint8_t> encodeOgg(const Sound& sound, float quality) {
  vorbis_info info;
  vorbis_info_init(&info);
  std::vector<std::uint8_t> bytes;
  if (vorbis_encode_init_vbr(&info, sound.channels, kRateHz, quality) != 0) {
    vorbis_info_clear(&info);
    return bytes;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, kSerial);
  ogg_page page;
  // Without flush a page comes out only once enough data has gathered; with it the remainder is
  // forced out too. A page points into the stream's own memory, so its bytes are copied before the
  // next call.
  auto pages = [&](bool flush) {
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
      bytes.insert(bytes.end(), page.header, page.header + page.header_len);
      bytes.insert(bytes.end(), page.body, page.body + page.body_len);
    }
  };
  ogg_packet header, commentPacket, codePacket;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codePacket);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentPacket);
  ogg_stream_packetin(&stream, &codePacket);
  // Vorbis wants the audio to begin on a fresh page, so the three header packets are flushed
  // before any sound goes in.
  pages(true);
  const std::size_t channels = std::size_t(sound.channels);
  const std::size_t frames = sound.samples.size() / channels;
  for (std::size_t at = 0;;) {
    // For 4410 frames this gives four slices of 1024, one of 314 and then 0, which ends the loop.
    const std::size_t count = std::min<std::size_t>(1024, frames - at);
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, int(count));
      for (std::size_t i = 0; i < count; ++i)
        for (std::size_t c = 0; c < channels; ++c)
          buffer[c][i] = std::clamp(sound.samples[(at + i) * channels + c], -1.0f, 1.0f);
    }
    // A count of 0 tells the encoder that the input has ended. It then releases its last blocks,
    // so they must still be drained below before the loop breaks.
    vorbis_analysis_wrote(&dsp, int(count));
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        pages(false);
      }
    }
    if (count == 0) break;
    at += count;
  }
  pages(true);
  // The block and the encoder state refer to info, so info is cleared last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return bytes;
}

namespace {

void put32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(value >> (8 * i)));
}

void put16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
  bytes.push_back(std::uint8_t(value));
  bytes.push_back(std::uint8_t(value >> 8));
}

// The size field holds the unpadded length: a body of 9 bytes is stored as 9 and followed by one
// zero byte. The id must have at least four characters.
void putChunk(std::vector<std::uint8_t>& bytes, const char* id,
              const std::vector<std::uint8_t>& body) {
  bytes.insert(bytes.end(), id, id + 4);
  put32(bytes, std::uint32_t(body.size()));
  bytes.insert(bytes.end(), body.begin(), body.end());
  if (body.size() % 2) bytes.push_back(0);
}

}  // namespace

std::vector<std::uint8_t> encodeWav(const Sound& sound, bool listFirst) {
  const auto channels = std::uint16_t(sound.channels);
  std::vector<std::uint8_t> format;
  put16(format, 1);
  put16(format, channels);
  put32(format, std::uint32_t(kRateHz));
  // Bytes per second, then bytes per frame below: 176,400 and 4 for stereo.
  put32(format, std::uint32_t(kRateHz) * channels * 2);
  put16(format, std::uint16_t(channels * 2));
  put16(format, 16);
  std::vector<std::uint8_t> data;
  for (float sample : sound.samples)
    put16(data, std::uint16_t(std::int16_t(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f))));
  std::vector<std::uint8_t> body{'W', 'A', 'V', 'E'};
  if (listFirst) {
    // An odd-sized chunk the reader skips, padded to an even size.
    const std::vector<std::uint8_t> list{'I', 'N', 'F', 'O', 'v', 'o', 'r', 's', 'k'};
    putChunk(body, "LIST", list);
  }
  putChunk(body, "fmt ", format);
  putChunk(body, "data", data);
  std::vector<std::uint8_t> bytes{'R', 'I', 'F', 'F'};
  // The size counts "WAVE" and the chunks but not the eight bytes of "RIFF" and the size itself.
  put32(bytes, std::uint32_t(body.size()));
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
               std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed write.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) error = path + ": cannot be written";
  return written && closed;
}

}  // namespace sound
