/*
 * Inflates a stream onto the end of a caller's vector in growing steps, and deflates a whole
 * buffer into a vector it resizes. inflateExact alternates between enlarging the output and
 * calling inflate until the stream ends, fails or fills one byte more than expected; deflateAll
 * sizes for the worst case and trims afterwards.
 */
#include "engine/files/ZlibCodec.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <new>

namespace qvl {

namespace {

// Window bits of a zlib-framed stream; negated, the stream is raw.
constexpr int kWindowBits = 15;

// zlib takes its memory from the engine's allocation operators.
voidpf zlibAlloc(voidpf, uInt items, uInt size) {
  // The nothrow form returns null on failure, which zlib reports as an error code, so no exception
  // has to pass through its C code.
  return ::operator new(static_cast<size_t>(items) * size, std::nothrow);
}

void zlibFree(voidpf, voidpf block) {
  ::operator delete(block);
}

}  // namespace

bool inflateExact(const uint8_t* input, size_t inputSize, size_t expectedSize,
                  std::vector<uint8_t>& output, DeflateFraming_e framing) {
  const size_t start = output.size();
  if (!input || inputSize > UINT_MAX) return false;
  z_stream stream{};
  stream.zalloc = zlibAlloc;
  stream.zfree = zlibFree;
  if (inflateInit2(&stream, framing == DEFLATE_RAW ? -kWindowBits : kWindowBits) != Z_OK)
    return false;
  stream.next_in = const_cast<Bytef*>(input);
  stream.avail_in = static_cast<uInt>(inputSize);
  int result = Z_OK;
  size_t produced = 0, room = 0;
  // One byte beyond the expected size lets an overlong stream show itself.
  const size_t limit = expectedSize + 1;
  while (result == Z_OK) {
    // With 100 input bytes and 1000000 expected, room goes 65536, 131072, 262144, 524288 and then
    // stops at 1000001.
    if (produced == room) {
      if (room >= limit) break;
      const size_t grown = std::max<size_t>({room * 2, inputSize * 4, 64 * 1024});
      room = std::min(grown, limit);
      output.resize(start + room);
    }
    const size_t chunk = std::min<size_t>(room - produced, UINT_MAX);
    stream.next_out = output.data() + start + produced;
    stream.avail_out = static_cast<uInt>(chunk);
    result = inflate(&stream, Z_NO_FLUSH);
    produced += chunk - stream.avail_out;
    if (result == Z_BUF_ERROR && stream.avail_in == 0) break;  // truncated input
    // Input is left, so the call only lacked output space; the loop goes on and enlarges it.
    if (result == Z_BUF_ERROR) result = Z_OK;
  }
  inflateEnd(&stream);
  // This also runs on failure: the caller's earlier bytes stay, followed by whatever came out.
  output.resize(start + produced);
  return result == Z_STREAM_END && produced == expectedSize;
}

bool deflateAll(const uint8_t* input, size_t inputSize, std::vector<uint8_t>& output) {
  uLongf bound = compressBound(static_cast<uLong>(inputSize));
  output.resize(bound);
  const int result =
      compress2(output.data(), &bound, input, static_cast<uLong>(inputSize), Z_BEST_COMPRESSION);
  if (result != Z_OK) return false;
  output.resize(bound);
  return true;
}

}  // namespace qvl
