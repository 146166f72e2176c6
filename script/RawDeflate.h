// Raw deflate data (no zlib header or checksum), as the scripts' in-memory
// compression makes it; engine/files/ZlibCodec.h inflates it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Deflates the bytes in one pass (default level, memory level 9). False when
// zlib fails; the output is then empty.
bool rawDeflate(const uint8_t* input, size_t inputSize, std::vector<uint8_t>& output);
