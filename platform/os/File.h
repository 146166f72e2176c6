// A disk file opened by host path: reads and writes at an offset that retry
// interrupted calls, its size, its times and its flush to disk.
#pragma once

#include <cstdint>

namespace os {

// A moment as seconds and nanoseconds since 1970-01-01 00:00:00 UTC.
struct FileTime {
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
};

struct FileTimes {
  // POSIX keeps no creation time; the status-change time stands in for it.
  FileTime created;
  FileTime accessed;
  FileTime written;
};

class File {
 public:
  enum class Mode {
    kRead,    // an existing file, read only
    kWrite,   // read and write, created or truncated
    kUpdate,  // read and write, created when missing, kept otherwise
  };

  File() = default;
  ~File() { Close(); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens the host path; a folder is no file and does not open.
  bool Open(const char* path, Mode mode);
  void Close();
  bool IsOpen() const { return m_descriptor >= 0; }

  // The size in bytes; 0 when the file is not open or its status is unknown.
  std::int64_t Size() const;
  // Sets the size; false when that fails.
  bool Resize(std::int64_t size);
  bool Times(FileTimes& times) const;

  // Bytes moved, fewer than asked at the end of the file or on an error.
  std::int32_t ReadAt(void* buffer, std::int32_t count, std::int64_t offset);
  std::int32_t WriteAt(const void* bytes, std::int32_t count, std::int64_t offset);
  // Writes the file's data through to the disk.
  void Sync();

  // The descriptor, for a mapping of the file.
  int Descriptor() const { return m_descriptor; }

 private:
  int m_descriptor = -1;
};

}  // namespace os
