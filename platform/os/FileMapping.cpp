/*
 * Maps parts of a file through a duplicate of its descriptor. Open must succeed before Map; each
 * view then lasts until it is passed to Unmap with its length, even beyond the life of this
 * object.
 */
#include "platform/os/FileMapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/os/File.h"

namespace os {

FileMapping::~FileMapping() {
  if (m_descriptor >= 0) ::close(m_descriptor);
}

bool FileMapping::Open(const File& file) {
  // A mapping is bound to one file for life: a second Open fails and keeps the first.
  if (m_descriptor >= 0 || !file.IsOpen()) return false;
  m_descriptor = ::fcntl(file.Descriptor(), F_DUPFD_CLOEXEC, 0);
  return m_descriptor >= 0;
}

void* FileMapping::Map(std::int64_t offset, std::size_t length, View view) {
  if (m_descriptor < 0) return nullptr;
  const int protection = view == View::kReadOnly ? PROT_READ : PROT_READ | PROT_WRITE;
  // MAP_PRIVATE copies a page on its first write, so kCopy works even on a file opened read only,
  // while kShared needs one opened for writing.
  const int flags = view == View::kCopy ? MAP_PRIVATE : MAP_SHARED;
  // The offset must be a multiple of the page size and the length above zero, or mmap fails and
  // the result is null.
  void* mapped = ::mmap(nullptr, length, protection, flags, m_descriptor, offset);
  return mapped == MAP_FAILED ? nullptr : mapped;
}

bool FileMapping::Unmap(void* view, std::size_t length) {
  return view && ::munmap(view, length) == 0;
}

}  // namespace os
