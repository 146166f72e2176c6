/*
 * Serves reads and writes on a disk file from a position kept in the stream itself: Read and Write
 * pass it to ReadAt and WriteAt as an explicit offset and advance it by the count returned. ReadAt
 * and WriteAt leave it where it is, so they can be mixed with sequential access. Three flags set
 * when the file opens and cleared by Close tell what is allowed. The stream can also hand out a
 * mapping of its file, whose access value decides which views it gives.
 */
#include "engine/files/Win7FileStream.h"

#include <memory>

namespace qvl {

namespace {

// Seconds between 1601-01-01 and 1970-01-01.
constexpr uint64_t kEpochDifference = 11644473600ull;

// Times before 1970 become 0. One second and 500 ns after the 1970 epoch gives 116444736010000005:
// the seconds moved to 1601 and scaled by ten million, plus 500 / 100.
uint64_t toFileTime(const os::FileTime& time) {
  if (time.seconds < 0) return 0;
  return (static_cast<uint64_t>(time.seconds) + kEpochDifference) * 10000000ull +
         static_cast<uint64_t>(time.nanoseconds) / 100;
}

os::File::Mode fileModeOf(int mode) {
  if (mode == Win7FileStream_c::MODE_READ) return os::File::Mode::kRead;
  if (mode == Win7FileStream_c::MODE_WRITE) return os::File::Mode::kWrite;
  return os::File::Mode::kUpdate;
}

}  // namespace

// A failed open shows only in the stream's state, as nothing is returned or thrown here: reads and
// writes then give 0. The share flags are ignored.
Win7FileStream_c::Win7FileStream_c(const char* hostPath, int mode, uint32_t) : m_position(0) {
  if (!m_file.Open(hostPath, fileModeOf(mode))) return;
  m_readable = mode != MODE_WRITE;
  m_writable = mode != MODE_READ;
  m_seekable = true;
  if (mode != MODE_READ && mode != MODE_WRITE) m_position = m_file.Size();
}

Win7FileStream_c::~Win7FileStream_c() {
  Close();
}

int64_t Win7FileStream_c::Tell() {
  return m_position;
}

int64_t Win7FileStream_c::GetSize() {
  return m_file.Size();
}

// Origin 1 counts from the position, 2 from the end, any other value from the start. A target
// before the start changes nothing: from position 10, an offset of -20 with origin 1 returns 10. A
// target past the end is accepted.
int64_t Win7FileStream_c::Seek(int64_t offset, int origin) {
  if (!m_file.IsOpen()) return m_position;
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
  if (!m_file.IsOpen()) return nullptr;
  // Only access 1 may grow the file, and that happens before the mapping is opened. A maximum
  // within the current size, such as 0, leaves the file as it is.
  if (maximumSize > GetSize() && (access != 1 || !m_file.Resize(maximumSize))) return nullptr;
  auto mappable = std::make_unique<Win7MemoryMappable_c>(access);
  if (!mappable->Open(m_file)) return nullptr;
  return mappable.release();
}

int32_t Win7FileStream_c::Write(const void* bytes, int32_t count) {
  const int32_t written = WriteAt(bytes, count, m_position);
  m_position += written;
  return written;
}

int32_t Win7FileStream_c::WriteAt(const void* bytes, int32_t count, int64_t offset) {
  if (!m_file.IsOpen() || !m_writable || !bytes || count <= 0 || offset < 0) return 0;
  return m_file.WriteAt(bytes, count, offset);
}

int32_t Win7FileStream_c::Read(void* buffer, int32_t count) {
  const int32_t read = ReadAt(buffer, count, m_position);
  m_position += read;
  return read;
}

int32_t Win7FileStream_c::ReadAt(void* buffer, int32_t count, int64_t offset) {
  if (!m_file.IsOpen() || !m_readable || !buffer || count <= 0 || offset < 0) return 0;
  return m_file.ReadAt(buffer, count, offset);
}

bool Win7FileStream_c::GetFileTimes(int64_t& created, int64_t& accessed, int64_t& written) {
  uint64_t c = 0, a = 0, w = 0;
  os::FileTimes times;
  const bool known = m_file.Times(times);
  // When the times can't be read, the three zeros from above are what the caller receives.
  if (known) ToWindowsFileTimes(times, &c, &a, &w);
  created = static_cast<int64_t>(c);
  accessed = static_cast<int64_t>(a);
  written = static_cast<int64_t>(w);
  return known;
}

void Win7FileStream_c::Flush() {
  if (m_writable) m_file.Sync();
}

// Also runs from the destructor after an explicit call, so closing twice must stay harmless.
bool Win7FileStream_c::Close() {
  m_file.Close();
  m_readable = m_writable = m_seekable = false;
  return true;
}

void Win7FileStream_c::ToWindowsFileTimes(const os::FileTimes& times, uint64_t* created,
                                          uint64_t* accessed, uint64_t* written) {
  if (created) *created = toFileTime(times.created);
  if (accessed) *accessed = toFileTime(times.accessed);
  if (written) *written = toFileTime(times.written);
}

void* Win7MemoryMappable_c::MapView(int64_t offset, int64_t size, bool readOnly) {
  const size_t length = static_cast<uint32_t>(size);
  if (length == 0 || offset < 0) return nullptr;
  // A read-only request gets a read-only view whatever the access. For a writable one, access 0 is
  // refused, 1 writes through to the file and any other value gives a private copy.
  os::FileMapping::View view = os::FileMapping::View::kReadOnly;
  if (!readOnly) {
    if (m_access == 0) return nullptr;
    view = m_access == 1 ? os::FileMapping::View::kShared : os::FileMapping::View::kCopy;
  }
  return m_mapping.Map(offset, length, view);
}

bool Win7MemoryMappable_c::UnmapView(void* view, int64_t size) {
  // The size is narrowed as in MapView, so that both name the same length for the same argument.
  return os::FileMapping::Unmap(view, static_cast<uint32_t>(size));
}

}  // namespace qvl
