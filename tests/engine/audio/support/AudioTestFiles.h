// Sound files the audio tests write into the "memory:" file system: WAV
// files chunk by chunk, and Ogg Vorbis files encoded from generated tones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

using Bytes = std::vector<std::uint8_t>;

// A sine of the frequency, amplitude 16000, as 16-bit samples (the same on
// every channel).
std::vector<std::int16_t> tone(double hz, std::uint32_t frames, std::uint32_t channels = 1,
                               double rate = 44100.0);
// A RIFF chunk: id, size, body and a pad byte when the size is odd.
Bytes chunk(const char* id, const Bytes& body);
Bytes formatChunkBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                      std::uint16_t bits);
Bytes samplesAsBytes(const std::vector<std::int16_t>& samples);
// "RIFF", the size, "WAVE" and the chunks.
Bytes riff(const std::vector<Bytes>& chunks);
Bytes wav(const std::vector<std::int16_t>& samples, std::uint16_t channels, std::uint32_t rate);
// Ogg Vorbis at quality 0.4 with a fixed stream serial.
Bytes ogg(const std::vector<std::int16_t>& samples, std::uint32_t channels, std::uint32_t rate);
void writeFile(const std::string& path, const Bytes& bytes);

}  // namespace audiotest
