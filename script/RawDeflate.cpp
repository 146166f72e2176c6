#include "script/RawDeflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace {

// Raw deflate: negative window bits leave out the zlib header and checksum.
constexpr int kRawWindowBits = -15;
constexpr int kMemoryLevel = 9;
constexpr size_t kInflateStep = 64 * 1024;

}  // namespace

bool rawDeflate(const uint8_t* input, size_t inputSize, std::vector<uint8_t>& output) {
  output.clear();
  if (inputSize > UINT_MAX) return false;
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindowBits, kMemoryLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK)
    return false;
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

bool rawInflateExact(const uint8_t* input, size_t inputSize, size_t expectedSize,
                     std::vector<uint8_t>& output) {
  output.clear();
  if (inputSize > UINT_MAX) return false;
  z_stream stream{};
  if (inflateInit2(&stream, kRawWindowBits) != Z_OK) return false;
  stream.next_in = const_cast<Bytef*>(input);
  stream.avail_in = static_cast<uInt>(inputSize);
  int result = Z_OK;
  // One byte of room beyond the expected size shows a stream that unpacks to more.
  const size_t limit = expectedSize + 1;
  while (result == Z_OK) {
    const size_t have = output.size();
    if (have >= limit) break;
    output.resize(have + std::min(kInflateStep, limit - have));
    stream.next_out = output.data() + have;
    stream.avail_out = static_cast<uInt>(output.size() - have);
    result = inflate(&stream, Z_NO_FLUSH);
    output.resize(output.size() - stream.avail_out);
    if (result == Z_BUF_ERROR && stream.avail_in == 0) break;  // truncated
  }
  const bool complete = result == Z_STREAM_END;
  inflateEnd(&stream);
  if (!complete || output.size() != expectedSize) {
    output.clear();
    return false;
  }
  return true;
}
