// Raw deflate data (no zlib header or checksum), as the scripts' in-memory
// compression and the TCP transport's compressed dumps use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Deflates the bytes in one pass (default level, memory level 9). False when
// zlib fails; the output is then empty.
bool rawDeflate(const uint8_t* input, size_t inputSize, std::vector<uint8_t>& output);

// Inflates one complete raw deflate stream that must unpack to exactly
// expectedSize bytes. The output grows only as bytes come out, so the size
// never sizes an allocation by itself. False for damaged or truncated data,
// or data that unpacks to any other size.
bool rawInflateExact(const uint8_t* input, size_t inputSize, size_t expectedSize,
                     std::vector<uint8_t>& output);
