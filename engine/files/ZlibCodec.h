// Deflate streams: inflation that never trusts the size a file or a peer
// claims (zlib-framed for packs, raw for the scripts' compressed buffers and
// transfers), and deflation for the pack writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qvl {

// How a deflate stream is framed: with the zlib header and checksum, or raw.
enum DeflateFraming_e { DEFLATE_ZLIB, DEFLATE_RAW };

// Inflates one complete stream of the framing that must unpack to exactly
// expectedSize bytes, appending them to the output. The output grows only as
// bytes actually come out, so a damaged size field never sizes an
// allocation. False for a damaged or truncated stream, or one that unpacks to
// any other size.
bool inflateExact(const uint8_t* input, size_t inputSize, size_t expectedSize,
                  std::vector<uint8_t>& output, DeflateFraming_e framing);

// Deflates the bytes into one zlib stream.
bool deflateAll(const uint8_t* input, size_t inputSize, std::vector<uint8_t>& output);

}  // namespace qvl
