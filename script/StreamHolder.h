// qvl::StreamHolder_c: owns one stream opened through the mount manager.
#pragma once

#include <cstdint>

#include "engine/core/Stream.h"

namespace qvl {

class StreamHolder_c {
 public:
  StreamHolder_c() = default;
  ~StreamHolder_c() { Release(); }
  StreamHolder_c(const StreamHolder_c&) = delete;
  StreamHolder_c& operator=(const StreamHolder_c&) = delete;

  // mode 0 reads (flags are the mount manager's share flags), 1 writes an
  // emptied file, 2 appends. A stream still held is released first. False
  // when no stream results.
  bool Open(const char* path, int32_t mode, uint32_t flags);
  Stream_c* Get() const { return m_stream; }
  // Closes and deletes the stream.
  void Release();

 private:
  Stream_c* m_stream = nullptr;
};

}  // namespace qvl
