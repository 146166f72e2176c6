// Reading and writing whole texts through streams in tests.
#pragma once

#include <memory>
#include <string>

#include "engine/core/io/Stream.h"

namespace qvl::test {

// Everything from the stream's position to its end; the stream is deleted.
inline std::string readAll(Stream_c* stream) {
  std::unique_ptr<Stream_c> owned(stream);
  std::string text;
  if (!stream) return text;
  char buffer[4096];
  int32_t n;
  while ((n = stream->Read(buffer, sizeof(buffer))) > 0) text.append(buffer, n);
  return text;
}

// Writes the text and deletes the stream; false when it was not all taken.
inline bool writeAll(Stream_c* stream, const std::string& text) {
  std::unique_ptr<Stream_c> owned(stream);
  return stream && stream->Write(text.data(), static_cast<int32_t>(text.size())) ==
                       static_cast<int32_t>(text.size());
}

}  // namespace qvl::test
