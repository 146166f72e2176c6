/*
 * Compresses a text with zlib in both framings and checks that inflateExact succeeds just when the
 * framing matches and the output has exactly the expected size.
 */
#include "engine/files/ZlibCodec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The text deflated with the framing's window bits.
Bytes deflated(const std::string& text, int windowBits) {
  z_stream stream{};
  EXPECT_EQ(
      deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY),
      Z_OK);
  // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can complete
  // the stream. The buffer is cut to the real length afterwards.
  Bytes out(deflateBound(&stream, static_cast<uLong>(text.size())));
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

TEST(ZlibCodec, InflatesEachFramingToExactlyTheExpectedSize) {
  const std::string text(5000, 'v');
  // Window bits of 15 write a zlib header and checksum; the negative value writes the bare deflate
  // data.
  const Bytes zlib = deflated(text, 15);
  const Bytes raw = deflated(text, -15);
  const Bytes truncated(raw.begin(), raw.begin() + raw.size() / 2);
  struct Case {
    const char* name;
    // A reference, so the buffers above must outlive the table.
    const Bytes& input;
    size_t expected;
    qvl::DeflateFraming_e framing;
    bool ok;
  } cases[] = {
      {"zlib stream", zlib, text.size(), qvl::DEFLATE_ZLIB, true},
      {"raw stream", raw, text.size(), qvl::DEFLATE_RAW, true},
      {"raw stream read as zlib", raw, text.size(), qvl::DEFLATE_ZLIB, false},
      {"zlib stream read as raw", zlib, text.size(), qvl::DEFLATE_RAW, false},
      {"unpacks to more", raw, text.size() - 1, qvl::DEFLATE_RAW, false},
      {"unpacks to less", raw, text.size() + 1, qvl::DEFLATE_RAW, false},
      {"truncated", truncated, text.size(), qvl::DEFLATE_RAW, false},
  };
  for (const Case& c : cases) {
    // One byte is already there, so a successful call must leave 5001 bytes with the text starting
    // at index 1. After a failure the contents are not checked.
    Bytes out = {'x'};
    EXPECT_EQ(qvl::inflateExact(c.input.data(), c.input.size(), c.expected, out, c.framing), c.ok)
        << c.name;
    if (c.ok) {
      EXPECT_EQ(out.size(), 1 + text.size()) << c.name << ": the bytes are appended";
      EXPECT_EQ(std::string(out.begin() + 1, out.end()), text) << c.name;
    }
  }
}

}  // namespace
