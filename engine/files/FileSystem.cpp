/*
 * Supplies the default behaviour of a file system that can only open files for reading. Exists,
 * GetSize and GetFileTimes are built on OpenRead, and IsDirectory on OpenDirectory, so a derived
 * class gains them by overriding those two. The changing operations report failure and the mount
 * operations do nothing until overridden.
 */
#include "engine/files/FileSystem.h"

#include <string>

#include "engine/core/io/Stream.h"

namespace qvl {

void FileSystem_c::MountAlias(const char*, const char*, bool) {}

void FileSystem_c::Mount(const char*, FileSystem_c*, bool) {}

void FileSystem_c::Unmount(const char*) {}

FileSystem_c* FileSystem_c::GetMountedFileSystem(const char*) {
  return nullptr;
}

Stream_c* FileSystem_c::OpenWrite(const char*, bool, uint32_t) {
  return nullptr;
}

bool FileSystem_c::Exists(const char* path) {
  // Sharing everything lets the probe coexist with others that write or delete the file.
  Stream_c* stream = OpenRead(path, SHARE_READ | SHARE_WRITE | SHARE_DELETE, 0);
  if (!stream) return false;
  const bool readable = stream->IsReadable();
  delete stream;
  return readable;
}

int64_t FileSystem_c::GetSize(const char* path) {
  Stream_c* stream = OpenRead(path, SHARE_READ, 0);
  if (!stream) return 0;
  // Zero therefore stands for a missing, unreadable or empty file alike.
  const int64_t size = stream->IsReadable() ? stream->GetSize() : 0;
  delete stream;
  return size;
}

bool FileSystem_c::GetFileTimes(const char* path, uint64_t* created, uint64_t* accessed,
                                uint64_t* written) {
  Stream_c* stream = OpenRead(path, SHARE_READ, 0);
  if (!stream) return false;
  bool known = false;
  if (stream->IsReadable()) {
    int64_t c = 0, a = 0, w = 0;
    known = stream->GetFileTimes(c, a, w);
    // The outputs are optional, and once the stream is readable they are written even if the times
    // are not known; in that case rely on the return value.
    if (created) *created = static_cast<uint64_t>(c);
    if (accessed) *accessed = static_cast<uint64_t>(a);
    if (written) *written = static_cast<uint64_t>(w);
  }
  delete stream;
  return known;
}

bool FileSystem_c::Remove(const char*) {
  return false;
}

bool FileSystem_c::Rename(const char*, const char*) {
  return false;
}

DirEnum_c* FileSystem_c::OpenDirectory(const char*) {
  return nullptr;
}

bool FileSystem_c::CreateDirectory(const char*) {
  return false;
}

bool FileSystem_c::RemoveDirectory(const char*) {
  return false;
}

bool FileSystem_c::IsDirectory(const char* path) {
  DirEnum_c* listing = OpenDirectory(path);
  if (!listing) return false;
  delete listing;
  return true;
}

// Recurses to the parent first, then creates this level. For "a/b/c" the parents are "a/b/", "a/"
// and "", and the directories are made in the order "a/", "a/b/", "a/b/c".
bool FileSystem_c::CreateDirectoryTree(const char* path) {
  if (IsDirectory(path)) return true;
  std::string copy = path ? path : "";
  // The empty path ends the recursion; it counts as the root, which needs no creation.
  if (copy.empty()) return true;
  // With a final separator ensured, the same cut works for "a/b" and "a/b/": both have the parent
  // "a/".
  if (copy.back() != '/' && copy.back() != '\\') copy += '/';
  // The parent is the directory part of the copy without its final separator.
  const std::string withoutLast = copy.substr(0, copy.size() - 1);
  const size_t separator = withoutLast.find_last_of("/\\");
  const std::string parent =
      separator == std::string::npos ? std::string() : withoutLast.substr(0, separator + 1);
  if (!CreateDirectoryTree(parent.c_str())) return false;
  return CreateDirectory(path);
}

}  // namespace qvl
