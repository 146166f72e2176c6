#pragma once

#include <cstdint>

namespace qvl {

// A mapping of (part of) a stream's data into memory.
class MemoryMappable_c {
 public:
  virtual ~MemoryMappable_c() = default;

  // Maps size bytes from offset; returns the mapped bytes or null.
  virtual void* MapView(int64_t offset, int64_t size, bool readOnly) = 0;
  virtual bool UnmapView(void* view, int64_t size) = 0;
};

// The engine's byte-stream interface. Every operation has a harmless default
// (nothing done, zero counts, null windows) so that a stream implements only
// what it supports. Failures show as short counts, false results and null
// windows: callers compare the count they got with the count they asked for.
class Stream_c {
 public:
  // Seek origins.
  static constexpr int32_t kSeekStart = 0;
  static constexpr int32_t kSeekCurrent = 1;
  static constexpr int32_t kSeekEnd = 2;

  // Access modes of CreateMemoryMappable.
  static constexpr int32_t kMapReadOnly = 0;
  static constexpr int32_t kMapReadWrite = 1;
  static constexpr int32_t kMapCopyOnWrite = 2;

  virtual ~Stream_c() = default;

  // Prepares room for extra more bytes of data.
  virtual void Reserve(int64_t extra);
  virtual int64_t Tell();
  virtual int64_t GetSize();
  // Moves the position (origin: kSeekStart, kSeekCurrent or kSeekEnd) and
  // returns the new position.
  virtual int64_t Seek(int64_t offset, int32_t origin);
  // The bytes that may be written in place at the position, or null.
  virtual uint8_t* GetWriteWindow(int32_t& available);
  // The bytes that may be read in place at the position, or null.
  virtual const uint8_t* GetReadWindow(int32_t& available);
  virtual MemoryMappable_c* CreateMemoryMappable(int32_t access, int64_t size);
  // Writes at the position and moves it on; returns the count written.
  virtual int32_t Write(const void* bytes, int32_t count);
  // Writes at offset without moving the position; returns the count written.
  virtual int32_t WriteAt(const void* bytes, int32_t count, int64_t offset);
  // Reads at the position and moves it on; returns the count read.
  virtual int32_t Read(void* buffer, int32_t count);
  // Reads at offset without moving the position; returns the count read.
  virtual int32_t ReadAt(void* buffer, int32_t count, int64_t offset);
  // Creation, last access and last write time in file-time units; false
  // (and all three 0) when the stream does not know them.
  virtual bool GetFileTimes(int64_t& creation, int64_t& lastAccess, int64_t& lastWrite);
  virtual void Flush();
  virtual bool Close();

  bool IsReadable() const { return m_readable; }
  bool IsWritable() const { return m_writable; }
  bool IsSeekable() const { return m_seekable; }

 protected:
  bool m_readable = false;
  bool m_writable = false;
  bool m_seekable = false;
};

// Copies up to count bytes from the source's position to the destination's
// position through one 1024-byte buffer. Stops at the end of the source, when
// the destination takes fewer bytes than offered, or when count is reached.
// Returns the number of bytes written.
int64_t copyStream(Stream_c& source, Stream_c& destination, int64_t count);

}  // namespace qvl
