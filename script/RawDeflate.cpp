/*
 * Compresses a whole buffer with zlib in a single deflate call; the output vector is cleared first
 * and keeps bytes only on success.
 */
#include "script/RawDeflate.h"

#include <zlib.h>

#include <climits>

namespace {

// Raw deflate: negative window bits leave out the zlib header and checksum.
constexpr int kRawWindowBits = -15;
constexpr int kMemoryLevel = 9;

}  // namespace

bool rawDeflate(const uint8_t* input, size_t inputSize, std::vector<uint8_t>& output) {
  output.clear();
  // avail_in is an unsigned int, so a larger size would be cut short.
  if (inputSize > UINT_MAX) return false;
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindowBits, kMemoryLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK)
    return false;
  // deflateBound gives the worst-case size, so one Z_FINISH call can reach the end of the stream.
  output.resize(deflateBound(&stream, static_cast<uLong>(inputSize)));
  stream.next_in = const_cast<Bytef*>(input);
  stream.avail_in = static_cast<uInt>(inputSize);
  stream.next_out = output.data();
  stream.avail_out = static_cast<uInt>(output.size());
  const int result = deflate(&stream, Z_FINISH);
  const size_t produced = stream.total_out;
  deflateEnd(&stream);
  if (result != Z_STREAM_END) {
    output.clear();
    return false;
  }
  output.resize(produced);
  return true;
}
