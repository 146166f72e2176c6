/*
 * Keeps a tree of folders and files in memory, with names looked up in canonical form. The file
 * system's public operations take m_lock and then walk the tree from m_root through the Find
 * helpers, which do not lock. Streams point straight at file nodes, and each node counts its
 * readers and writers: several readers may share a file, while a writer needs it alone. Opening a
 * stream raises a count and Close lowers it, and a node with a count above zero is not removed,
 * renamed or replaced.
 */
#include "engine/files/RamFileSystem.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace qvl {

namespace {

// The first count characters of a text (count 0 gives the empty text).
String_c leading(const String_c& text, int32_t count) {
  String_c part;
  part.AppendN(text.Data(), count);
  return part;
}

// The file name of a canonical path: the text after its last '/'.
String_c fileNameOf(const String_c& canonical) {
  const int32_t slash = canonical.FindLastChar('/');
  // A path that ends in '/' gives an empty name, which OpenWrite and Rename refuse.
  return slash < 0 ? canonical : canonical.SubString(slash + 1);
}

// Splits off the text before the first '/' of rest; rest keeps what follows.
String_c nextComponent(String_c& rest) {
  const int32_t slash = rest.FindChar('/');
  // Text without a '/' is dropped, not returned, so callers first append a closing '/': "a/b/"
  // gives "a", then "b", and leaves rest empty.
  if (slash < 0) {
    rest.Clear();
    return String_c();
  }
  String_c component = leading(rest, slash);
  rest.Remove(0, slash + 1);
  return component;
}

bool isOpen(const RamFileNode_s& file) {
  return file.readers + file.writers != 0;
}

// Grows the capacity in 32 KiB steps, or to exactly the end when one step is
// not enough.
constexpr int64_t kGrowStep = 32768;

// Makes room for end bytes without changing the length. From capacity 32768, an end of 40000 gives
// 65536 and an end of 100000 gives exactly 100000. When the allocation fails the old block stays
// in place, so the file keeps its contents.
bool reserveFor(RamFileNode_s& file, int64_t end) {
  if (end <= file.capacity) return true;
  int64_t capacity = file.capacity + kGrowStep;
  if (end > capacity) capacity = end;
  uint8_t* bytes = new (std::nothrow) uint8_t[capacity];
  if (!bytes) return false;
  if (file.length > 0) std::memcpy(bytes, file.data, file.length);
  delete[] file.data;
  file.data = bytes;
  file.capacity = capacity;
  return true;
}

// Deletes every node of a name table and empties it.
template <typename Table>
void deleteAll(Table& table) {
  auto* slot = table.begin() != table.end() ? &*table.begin() : nullptr;
  while (slot) {
    delete slot->value;
    slot = table.Erase(slot);
  }
}

}  // namespace

// Deletes the nodes without looking at their reader and writer counts; RemoveAll checks those
// first.
void RamDirectoryNode_s::Clear() {
  deleteAll(subdirectories);
  deleteAll(files);
}

RamFileSystem_c::RamFileSystem_c() : FileSystem_c(true) {}

RamFileSystem_c::~RamFileSystem_c() {
  RemoveAll();
}

// Turns Data\Maps into data/maps. Only A to Z are lowered, and "." and ".." are not folded but
// stay ordinary names.
String_c RamFileSystem_c::CanonicalPath(const char* path) {
  String_c text(path);
  text.ToForwardSlashes();
  for (int32_t i = 0; i < text.Length(); ++i) {
    if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] - 'A' + 'a');
  }
  return text;
}

// Walks down one component at a time; an empty path gives the root, and a missing folder gives
// null.
RamDirectoryNode_s* RamFileSystem_c::FindDirectory(const char* path) {
  String_c rest = CanonicalPath(path);
  if (!rest.IsEmpty() && rest[rest.Length() - 1] != '/') rest.AppendChar('/');
  RamDirectoryNode_s* directory = &m_root;
  while (!rest.IsEmpty()) {
    const String_c component = nextComponent(rest);
    if (component.IsEmpty()) break;
    auto* found = directory->subdirectories.Find(component);
    if (!found) return nullptr;
    directory = found->value;
  }
  return directory;
}

// The folder part is what precedes the last '/': "a/b.txt" is looked up in "a", and a bare "b.txt"
// in the root.
RamDirectoryNode_s* RamFileSystem_c::FindFileDirectory(const char* path) {
  const String_c canonical = CanonicalPath(path);
  const int32_t slash = canonical.FindLastChar('/');
  if (slash < 0) return &m_root;
  return FindDirectory(leading(canonical, slash).Data());
}

RamFileNode_s* RamFileSystem_c::FindFile(const char* path) {
  RamDirectoryNode_s* directory = FindFileDirectory(path);
  if (!directory) return nullptr;
  auto* found = directory->files.Find(fileNameOf(CanonicalPath(path)));
  return found ? found->value : nullptr;
}

// Does not create missing folders: without the parent folder the result is null. Callers make sure
// that the name is free first.
RamFileNode_s* RamFileSystem_c::CreateFileNode(const char* path) {
  RamDirectoryNode_s* directory = FindFileDirectory(path);
  if (!directory) return nullptr;
  RamFileNode_s* file = new RamFileNode_s();
  file->name = fileNameOf(CanonicalPath(path));
  file->parent = directory;
  directory->files.Insert(file->name, file);
  return file;
}

Stream_c* RamFileSystem_c::OpenRead(const char* path, uint32_t, uint32_t) {
  ScopedLock_c guard(&m_lock);
  RamFileNode_s* file = FindFile(path);
  // A file being written cannot be read, but other readers do no harm, so only writers is tested.
  if (!file || file->writers != 0) return nullptr;
  ++file->readers;
  return new RamFileStream_c(file, RamFileStream_c::MODE_READ);
}

Stream_c* RamFileSystem_c::OpenWrite(const char* path, bool append, uint32_t) {
  ScopedLock_c guard(&m_lock);
  if (fileNameOf(CanonicalPath(path)).IsEmpty()) return nullptr;
  RamFileNode_s* file = FindFile(path);
  if (file) {
    if (isOpen(*file)) return nullptr;
    if (!append) {
      // Replacing the node is what truncates the file. Remove cannot refuse, as isOpen was just
      // tested under the same lock; it locks m_lock again, so the lock must be re-entrant.
      Remove(path);
      file = CreateFileNode(path);
    }
  } else {
    file = CreateFileNode(path);
  }
  if (!file) return nullptr;
  ++file->writers;
  return new RamFileStream_c(file, RamFileStream_c::MODE_WRITE);
}

bool RamFileSystem_c::Exists(const char* path) {
  ScopedLock_c guard(&m_lock);
  return FindFile(path) != nullptr;
}

bool RamFileSystem_c::Remove(const char* path) {
  ScopedLock_c guard(&m_lock);
  RamFileNode_s* file = FindFile(path);
  if (!file || isOpen(*file)) return false;
  file->parent->files.Erase(file->parent->files.Find(file->name));
  delete file;
  return true;
}

bool RamFileSystem_c::Rename(const char* from, const char* to) {
  ScopedLock_c guard(&m_lock);
  const String_c toName = fileNameOf(CanonicalPath(to));
  if (toName.IsEmpty()) return false;
  RamFileNode_s* file = FindFile(from);
  if (!file || isOpen(*file)) return false;
  RamDirectoryNode_s* toDirectory = FindFileDirectory(to);
  if (!toDirectory) return false;
  RamFileNode_s* existing = FindFile(to);
  // Both paths can name one node, for example when they differ only in case. Without this test
  // Remove(to) would delete the very file being renamed.
  if (existing == file) return true;
  if (existing && isOpen(*existing)) return false;
  if (existing) Remove(to);
  // The file moves into the folder that the new name gives.
  file->parent->files.Erase(file->parent->files.Find(file->name));
  // The table is searched by file->name, so the node has to leave its old folder before the name
  // changes.
  file->name = toName;
  file->parent = toDirectory;
  toDirectory->files.Insert(toName, file);
  return true;
}

bool RamFileSystem_c::CreateDirectory(const char* path) {
  ScopedLock_c guard(&m_lock);
  if (IsDirectory(path)) return false;
  String_c rest = CanonicalPath(path);
  if (!rest.IsEmpty() && rest[rest.Length() - 1] != '/') rest.AppendChar('/');
  RamDirectoryNode_s* directory = &m_root;
  while (true) {
    const String_c component = nextComponent(rest);
    // An empty rest marks the last component, the only one that is created. For "a/b", "a" must
    // already exist and "b" is added to it; a missing "a" makes the call fail.
    if (rest.IsEmpty()) {
      if (component.IsEmpty()) return false;
      RamDirectoryNode_s* node = new RamDirectoryNode_s();
      node->parent = directory;
      node->name = component;
      directory->subdirectories.Insert(component, node);
      return true;
    }
    auto* found = directory->subdirectories.Find(component);
    if (!found) return false;
    directory = found->value;
  }
}

bool RamFileSystem_c::RemoveDirectory(const char* path) {
  ScopedLock_c guard(&m_lock);
  RamDirectoryNode_s* directory = FindDirectory(path);
  if (!directory || directory == &m_root) return false;
  // Only empty folders go, so no file or subfolder is lost with its parent.
  if (directory->subdirectories.Count() != 0 || directory->files.Count() != 0) return false;
  RamDirectoryNode_s* parent = directory->parent;
  parent->subdirectories.Erase(parent->subdirectories.Find(directory->name));
  delete directory;
  return true;
}

bool RamFileSystem_c::IsDirectory(const char* path) {
  ScopedLock_c guard(&m_lock);
  return FindDirectory(path) != nullptr;
}

bool RamFileSystem_c::AnyFileOpen(const RamDirectoryNode_s& directory) const {
  for (const auto& slot : directory.files)
    if (isOpen(*slot.value)) return true;
  for (const auto& slot : directory.subdirectories)
    if (AnyFileOpen(*slot.value)) return true;
  return false;
}

bool RamFileSystem_c::RemoveAll() {
  ScopedLock_c guard(&m_lock);
  // All or nothing: one open file anywhere in the tree keeps everything, because its stream still
  // points at the node.
  if (AnyFileOpen(m_root)) return false;
  m_root.Clear();
  return true;
}
// A writer starts at the end of the file. That is what makes append work, and for a freshly
// created node the end is also the start.
RamFileStream_c::RamFileStream_c(RamFileNode_s* file, int mode)
    : m_file(file), m_mode(mode), m_position(mode == MODE_WRITE ? file->length : 0) {
  m_readable = mode == MODE_READ;
  m_writable = mode == MODE_WRITE;
}

RamFileStream_c::~RamFileStream_c() {
  Close();
}

int64_t RamFileStream_c::Tell() {
  return m_position;
}

int64_t RamFileStream_c::GetSize() {
  return m_file ? m_file->length : 0;
}

int64_t RamFileStream_c::Seek(int64_t offset, int origin) {
  if (!m_file) return m_position;
  int64_t target = offset;
  if (origin == 1) target = m_position + offset;
  if (origin == 2) target = m_file->length + offset;
  // A target outside the file is ignored, not clamped: with length 10 and position 4, Seek(20, 0)
  // leaves the position at 4.
  if (target >= 0 && target <= m_file->length) m_position = target;
  return m_position;
}

const uint8_t* RamFileStream_c::GetReadWindow(int32_t& available) {
  available = 0;
  if (!m_file || !m_readable) return nullptr;
  // The window covers the file from its start, whatever the position. Its pointer holds while the
  // stream is open, since OpenWrite refuses a file with readers and so nothing reallocates the
  // data.
  available = static_cast<int32_t>(std::min<int64_t>(m_file->length, 0x7FFFFFFF));
  return m_file->data;
}

int32_t RamFileStream_c::Write(const void* bytes, int32_t count) {
  const int32_t written = WriteAt(bytes, count, m_position);
  m_position += written;
  return written;
}

int32_t RamFileStream_c::WriteAt(const void* bytes, int32_t count, int64_t offset) {
  if (!m_file || !m_writable || !bytes || count <= 0 || offset < 0) return 0;
  const int64_t end = offset + count;
  // Only a write past the end changes the length. With length 10, 5 bytes at offset 15 make it 20
  // and zero bytes 10 to 14; 5 bytes at offset 2 just overwrite.
  if (end > m_file->length) {
    if (!reserveFor(*m_file, end)) return 0;
    // Bytes between the old end and the write are zero, never old contents.
    if (offset > m_file->length)
      std::memset(m_file->data + m_file->length, 0, offset - m_file->length);
    m_file->length = end;
  }
  std::memcpy(m_file->data + offset, bytes, count);
  return count;
}

int32_t RamFileStream_c::Read(void* buffer, int32_t count) {
  const int32_t read = ReadAt(buffer, count, m_position);
  m_position += read;
  return read;
}

int32_t RamFileStream_c::ReadAt(void* buffer, int32_t count, int64_t offset) {
  if (!m_file || !m_readable || !buffer || offset < 0) return 0;
  // Negative when the offset lies past the end or count is negative; both then read nothing.
  const int64_t n = std::min<int64_t>(count, m_file->length - offset);
  if (n <= 0) return 0;
  std::memcpy(buffer, m_file->data + offset, n);
  return static_cast<int32_t>(n);
}

bool RamFileStream_c::Close() {
  if (!m_file) return false;
  if (m_mode == MODE_READ) {
    --m_file->readers;
  } else {
    --m_file->writers;
  }
  // Clearing the pointer keeps the count from being lowered twice when the destructor calls Close
  // again, and makes later reads and writes return 0.
  m_file = nullptr;
  m_readable = m_writable = false;
  return true;
}

}  // namespace qvl
