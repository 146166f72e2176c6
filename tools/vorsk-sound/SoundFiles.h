// The files a generated sound becomes: Ogg Vorbis with a fixed stream serial
// (so that the same samples always give the same bytes) or 16-bit PCM WAV,
// optionally with a "LIST" chunk before "fmt ".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/vorsk-sound/Sound.h"

namespace sound {

std::vector<std::uint8_t> encodeOgg(const Sound& sound, float quality);
std::vector<std::uint8_t> encodeWav(const Sound& sound, bool listFirst);
// False, with the reason in error, when the file cannot be written.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
               std::string& error);

}  // namespace sound
