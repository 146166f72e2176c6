#include "engine/files/Win7FileStream.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qvl {

namespace {

// Seconds between 1601-01-01 and 1970-01-01.
constexpr uint64_t kEpochDifference = 11644473600ull;

uint64_t toFileTime(const struct timespec& time) {
  if (time.tv_sec < 0) return 0;
  return (static_cast<uint64_t>(time.tv_sec) + kEpochDifference) * 10000000ull +
         static_cast<uint64_t>(time.tv_nsec) / 100;
}

}  // namespace

Win7FileStream_c::Win7FileStream_c(const char* hostPath, int mode, uint32_t)
    : m_fd(-1), m_position(0) {
  int flags = O_CLOEXEC;
  if (mode == MODE_READ) {
    flags |= O_RDONLY;
  } else if (mode == MODE_WRITE) {
    flags |= O_RDWR | O_CREAT | O_TRUNC;
  } else {
    flags |= O_RDWR | O_CREAT;
  }
  m_fd = ::open(hostPath, flags, 0666);
  if (m_fd < 0) return;
  struct stat info;
  // A folder opens on POSIX but is no file.
  if (::fstat(m_fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(m_fd);
    m_fd = -1;
    return;
  }
  m_readable = mode != MODE_WRITE;
  m_writable = mode != MODE_READ;
  m_seekable = true;
  if (mode != MODE_READ && mode != MODE_WRITE) m_position = info.st_size;
}

Win7FileStream_c::~Win7FileStream_c() {
  Close();
}

int64_t Win7FileStream_c::Tell() {
  return m_position;
}

int64_t Win7FileStream_c::GetSize() {
  struct stat info;
  if (m_fd < 0 || ::fstat(m_fd, &info) != 0) return 0;
  return info.st_size;
}

int64_t Win7FileStream_c::Seek(int64_t offset, int origin) {
  if (m_fd < 0) return m_position;
  int64_t base = 0;
  if (origin == 1) {
    base = m_position;
  } else if (origin == 2) {
    base = GetSize();
  }
  const int64_t target = base + offset;
  if (target < 0) return m_position;
  m_position = target;
  return m_position;
}

MemoryMappable_c* Win7FileStream_c::CreateMemoryMappable(int32_t access, int64_t maximumSize) {
  if (m_fd < 0) return nullptr;
  if (maximumSize > GetSize() && (access != 1 || ::ftruncate(m_fd, maximumSize) != 0))
    return nullptr;
  const int copy = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return nullptr;
  return new Win7MemoryMappable_c(copy, access);
}

int32_t Win7FileStream_c::Write(const void* bytes, int32_t count) {
  const int32_t written = WriteAt(bytes, count, m_position);
  m_position += written;
  return written;
}

int32_t Win7FileStream_c::WriteAt(const void* bytes, int32_t count, int64_t offset) {
  if (m_fd < 0 || !m_writable || !bytes || count <= 0 || offset < 0) return 0;
  int32_t total = 0;
  while (total < count) {
    const ssize_t n =
        ::pwrite(m_fd, static_cast<const char*>(bytes) + total, count - total, offset + total);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    total += static_cast<int32_t>(n);
  }
  return total;
}

int32_t Win7FileStream_c::Read(void* buffer, int32_t count) {
  const int32_t read = ReadAt(buffer, count, m_position);
  m_position += read;
  return read;
}

int32_t Win7FileStream_c::ReadAt(void* buffer, int32_t count, int64_t offset) {
  if (m_fd < 0 || !m_readable || !buffer || count <= 0 || offset < 0) return 0;
  int32_t total = 0;
  while (total < count) {
    const ssize_t n =
        ::pread(m_fd, static_cast<char*>(buffer) + total, count - total, offset + total);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    total += static_cast<int32_t>(n);
  }
  return total;
}

bool Win7FileStream_c::GetFileTimes(int64_t& created, int64_t& accessed, int64_t& written) {
  uint64_t c = 0, a = 0, w = 0;
  struct stat info;
  const bool known = m_fd >= 0 && ::fstat(m_fd, &info) == 0;
  if (known) FileTimesFromStat(&info, &c, &a, &w);
  created = static_cast<int64_t>(c);
  accessed = static_cast<int64_t>(a);
  written = static_cast<int64_t>(w);
  return known;
}

void Win7FileStream_c::Flush() {
  if (m_fd >= 0 && m_writable) ::fsync(m_fd);
}

bool Win7FileStream_c::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_readable = m_writable = m_seekable = false;
  return true;
}

void Win7FileStream_c::FileTimesFromStat(const struct stat* info, uint64_t* created,
                                         uint64_t* accessed, uint64_t* written) {
  // POSIX keeps no creation time; the status-change time stands in for it.
  if (created) *created = toFileTime(info->st_ctim);
  if (accessed) *accessed = toFileTime(info->st_atim);
  if (written) *written = toFileTime(info->st_mtim);
}

Win7MemoryMappable_c::Win7MemoryMappable_c(int fd, int access) : m_fd(fd), m_access(access) {}

Win7MemoryMappable_c::~Win7MemoryMappable_c() {
  ::close(m_fd);
}

void* Win7MemoryMappable_c::MapView(int64_t offset, int64_t size, bool readOnly) {
  const size_t length = static_cast<uint32_t>(size);
  if (length == 0 || offset < 0) return nullptr;
  int protection = PROT_READ;
  int flags = MAP_SHARED;
  if (!readOnly) {
    if (m_access == 0) return nullptr;
    protection |= PROT_WRITE;
    if (m_access != 1) flags = MAP_PRIVATE;
  }
  void* view = ::mmap(nullptr, length, protection, flags, m_fd, offset);
  return view == MAP_FAILED ? nullptr : view;
}

bool Win7MemoryMappable_c::UnmapView(void* view, int64_t size) {
  return view && ::munmap(view, static_cast<uint32_t>(size)) == 0;
}

}  // namespace qvl
