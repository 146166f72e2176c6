// zlib streams for packs: inflation that never trusts the size a file
// claims, and deflation for the pack writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qvl {

// Inflates one complete zlib stream that must unpack to exactly expectedSize
// bytes, appending them to the output. The output grows only as bytes
// actually come out, so a damaged size field never sizes an allocation.
// False for a damaged or truncated stream, or one that unpacks to any other
// size.
bool inflateExact(const uint8_t* input, size_t inputSize, size_t expectedSize,
                  std::vector<uint8_t>& output);

// Deflates the bytes into one zlib stream.
bool deflateAll(const uint8_t* input, size_t inputSize, std::vector<uint8_t>& output);

}  // namespace qvl
