/*
 * Wraps one POSIX descriptor, where -1 means closed. Open obtains it and rejects folders; the
 * other calls work on it until Close. Reads and writes carry their own offset, so they neither use
 * nor move a shared file position.
 */
#include "platform/os/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/FileStatus.h"

namespace os {

namespace {

FileTime fileTimeOf(const struct timespec& time) {
  return FileTime{static_cast<std::int64_t>(time.tv_sec), static_cast<std::int64_t>(time.tv_nsec)};
}

}  // namespace

FileTimes fileTimesOfStatus(const struct stat& info) {
  FileTimes times;
  // st_ctim is the time of the last status change, so it moves when the file is written or its
  // mode changes.
  times.created = fileTimeOf(info.st_ctim);
  times.accessed = fileTimeOf(info.st_atim);
  times.written = fileTimeOf(info.st_mtim);
  return times;
}

bool File::Open(const char* path, Mode mode) {
  // Reopening drops the earlier file first, so a failed Open leaves the object closed rather than
  // on the old file.
  Close();
  int flags = O_CLOEXEC;
  if (mode == Mode::kRead) {
    flags |= O_RDONLY;
  } else if (mode == Mode::kWrite) {
    // Opened for reading too, which a shared writable mapping of the descriptor requires.
    flags |= O_RDWR | O_CREAT | O_TRUNC;
  } else {
    flags |= O_RDWR | O_CREAT;
  }
  m_descriptor = ::open(path, flags, 0666);
  if (m_descriptor < 0) return false;
  struct stat info;
  // A folder opens on POSIX but is no file.
  if (::fstat(m_descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
    Close();
    return false;
  }
  return true;
}

void File::Close() {
  if (m_descriptor >= 0) ::close(m_descriptor);
  m_descriptor = -1;
}

std::int64_t File::Size() const {
  struct stat info;
  if (m_descriptor < 0 || ::fstat(m_descriptor, &info) != 0) return 0;
  return info.st_size;
}

bool File::Resize(std::int64_t size) {
  // Growing the file fills the new part with zeros; a file opened with kRead cannot be resized.
  return m_descriptor >= 0 && ::ftruncate(m_descriptor, size) == 0;
}

bool File::Times(FileTimes& times) const {
  struct stat info;
  if (m_descriptor < 0 || ::fstat(m_descriptor, &info) != 0) return false;
  times = fileTimesOfStatus(info);
  return true;
}

std::int32_t File::ReadAt(void* buffer, std::int32_t count, std::int64_t offset) {
  std::int32_t total = 0;
  // One call may move less than asked. For count 100, if the first moves 60, the next asks for 40
  // at offset + 60.
  while (total < count) {
    const ssize_t n =
        ::pread(m_descriptor, static_cast<char*>(buffer) + total, count - total, offset + total);
    if (n < 0 && errno == EINTR) continue;
    // Zero is the end of the file and a negative value an error; both end the loop, and the bytes
    // already read are still reported.
    if (n <= 0) break;
    total += static_cast<std::int32_t>(n);
  }
  return total;
}

std::int32_t File::WriteAt(const void* bytes, std::int32_t count, std::int64_t offset) {
  std::int32_t total = 0;
  while (total < count) {
    const ssize_t n = ::pwrite(m_descriptor, static_cast<const char*>(bytes) + total, count - total,
                               offset + total);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    total += static_cast<std::int32_t>(n);
  }
  return total;
}

void File::Sync() {
  if (m_descriptor >= 0) ::fsync(m_descriptor);
}

}  // namespace os
