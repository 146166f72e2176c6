/*
 * Presents several file systems as one by matching the start of a path against mounted prefixes
 * and passing on the rest. Reads walk m_mounts, newest first, and fall through to the next match
 * when one has no result. Changes go through FindWritable, which picks a single entry of
 * m_writableMounts, ordered by longest prefix, with no fallback. Reads hold m_lock during the
 * forwarded call, while changes hold it only for the lookup.
 */
#include "engine/files/MountManager.h"

#include <cstring>
#include <new>

#include "engine/core/io/Stream.h"
#include "engine/files/RamFileSystem.h"
#include "engine/files/Win7FileSystem.h"

namespace qvl {

namespace {

MountManager_c* g_instance = nullptr;

}  // namespace

// The manager reports itself as not writable, so mounting it in another manager would serve reads
// only.
MountManager_c::MountManager_c() : FileSystem_c(false) {}

MountManager_c* MountManager_c::Create() {
  if (!g_instance) {
    // The manager and the two file systems live until the process ends.
    g_instance = new MountManager_c();
    // "/" normalises to the empty prefix, which matches every path. "memory:" is mounted
    // afterwards and so is searched before it.
    g_instance->Mount("/", new Win7FileSystem_c(), false);
    g_instance->Mount("memory:", new RamFileSystem_c(), false);
  }
  return g_instance;
}

MountManager_c* MountManager_c::GetInstance() {
  return g_instance;
}

// Brings prefixes to one form so that they can be compared for equality: "data", "/data" and
// "\data\" all become "data/", while "memory:" stays as it is and "/" becomes empty. Only prefixes
// pass through here; paths are matched as given.
String_c MountManager_c::NormalisePrefix(const char* prefix) {
  String_c text(prefix);
  text.ToForwardSlashes();
  const char last = text.IsEmpty() ? 0 : text[text.Length() - 1];
  if (!text.IsEmpty() && last != '/' && last != ':') text.AppendChar('/');
  if (!text.IsEmpty() && text[0] == '/') text.Remove(0, 1);
  return text;
}

bool MountManager_c::Matches(const MountEntry_s& entry, const char* path) {
  // The separator at the end of a prefix keeps "data/" from matching "database/x". An empty prefix
  // compares zero characters and matches everything.
  return std::strncmp(entry.prefix.Data(), path, entry.prefix.Length()) == 0;
}

void MountManager_c::MountAlias(const char* prefix, const char* existingPrefix, bool readOnly) {
  const String_c alias = NormalisePrefix(prefix);
  const String_c existing = NormalisePrefix(existingPrefix);
  // Mount and FindWritable take m_lock again below, so it must allow the same thread to enter
  // repeatedly.
  ScopedLock_c guard(&m_lock);
  FileSystem_c* fileSystem = nullptr;
  // With the newest mount first, the newest file system under that prefix gets the alias.
  for (const MountEntry_s& entry : m_mounts) {
    if (entry.prefix == existing) {
      fileSystem = entry.fileSystem;
      break;
    }
  }
  if (!fileSystem) return;
  if (!fileSystem->IsWritable()) readOnly = true;
  if (!readOnly) {
    const char* rest = alias.Data();
    // An alias that falls under an existing writable prefix becomes read-only, so writes keep
    // going where they went before. With "data/" writable, the alias "data/mods/" only adds a
    // place to read from.
    if (FindWritable(rest)) readOnly = true;
  }
  Mount(alias.Data(), fileSystem, readOnly);
}

void MountManager_c::Mount(const char* prefix, FileSystem_c* fileSystem, bool readOnly) {
  if (!fileSystem) return;
  const String_c normalised = NormalisePrefix(prefix);
  ScopedLock_c guard(&m_lock);
  const MountEntry_s entry{normalised, fileSystem};
  // Inserting at the front makes a new mount hide files of the same path in older ones.
  m_mounts.InsertRange(m_mounts.begin(), &entry, &entry + 1);
  if (readOnly || !fileSystem->IsWritable()) return;
  // An equal writable prefix already in the table keeps its place.
  const char* rest = prefix ? prefix : "";
  if (FindWritable(rest) && *rest == '\0') return;
  MountEntry_s* position = m_writableMounts.begin();
  // Longer prefixes come first, so the first match in FindWritable is the most specific.
  // "data/mods/" (10) precedes "data/" (5), and "data/mods/x" is written to the former. Among
  // equal lengths the older entry stays ahead.
  while (position != m_writableMounts.end() && position->prefix.Length() >= normalised.Length())
    ++position;
  m_writableMounts.InsertRange(position, &entry, &entry + 1);
}

// Removes each file system found under the prefix from both tables entirely, including its aliases
// and other prefixes. The file system object itself is not deleted.
void MountManager_c::Unmount(const char* prefix) {
  const String_c normalised = NormalisePrefix(prefix);
  ScopedLock_c guard(&m_lock);
  for (int32_t i = 0; i < m_mounts.Count();) {
    if (m_mounts[i].prefix == normalised) {
      RemoveFileSystem(m_mounts[i].fileSystem);
      // The removal may have erased entries before i as well, so the scan restarts. It ends
      // because every removal shrinks the table.
      i = 0;
    } else {
      ++i;
    }
  }
}

FileSystem_c* MountManager_c::GetMountedFileSystem(const char* prefix) {
  const String_c normalised = NormalisePrefix(prefix);
  ScopedLock_c guard(&m_lock);
  for (const MountEntry_s& entry : m_mounts)
    if (entry.prefix == normalised) return entry.fileSystem;
  return nullptr;
}

Stream_c* MountManager_c::OpenRead(const char* path, uint32_t shareFlags, uint32_t reserved) {
  if (!path) return nullptr;
  ScopedLock_c guard(&m_lock);
  for (const MountEntry_s& entry : m_mounts) {
    if (!Matches(entry, path)) continue;
    Stream_c* stream =
        entry.fileSystem->OpenRead(path + entry.prefix.Length(), shareFlags, reserved);
    if (!stream) continue;
    if (stream->IsReadable()) return stream;
    // An unreadable stream counts as a miss, so an older mount may still supply the file.
    delete stream;
  }
  return nullptr;
}

Stream_c* MountManager_c::OpenWrite(const char* path, bool append, uint32_t shareFlags) {
  if (!path) return nullptr;
  // FindWritable moves path past the matched prefix, so the call below receives the path relative
  // to that file system.
  FileSystem_c* fileSystem = FindWritable(path);
  if (!fileSystem) return nullptr;
  Stream_c* stream = fileSystem->OpenWrite(path, append, shareFlags);
  if (stream && !stream->IsWritable()) {
    delete stream;
    stream = nullptr;
  }
  return stream;
}

bool MountManager_c::Exists(const char* path) {
  if (!path) return false;
  ScopedLock_c guard(&m_lock);
  for (const MountEntry_s& entry : m_mounts)
    if (Matches(entry, path) && entry.fileSystem->Exists(path + entry.prefix.Length())) return true;
  return false;
}

int64_t MountManager_c::GetSize(const char* path) {
  if (!path) return 0;
  ScopedLock_c guard(&m_lock);
  for (const MountEntry_s& entry : m_mounts) {
    if (!Matches(entry, path)) continue;
    const int64_t size = entry.fileSystem->GetSize(path + entry.prefix.Length());
    // An empty file does not stop the search, so a later mount with a larger file of that path
    // determines the size.
    if (size > 0) return size;
  }
  return 0;
}

bool MountManager_c::GetFileTimes(const char* path, uint64_t* created, uint64_t* accessed,
                                  uint64_t* written) {
  if (!path) return false;
  ScopedLock_c guard(&m_lock);
  for (const MountEntry_s& entry : m_mounts) {
    // The rest of the path exists only where the prefix matched.
    if (!Matches(entry, path)) continue;
    const char* rest = path + entry.prefix.Length();
    // The first mount that has the file decides, even when it cannot tell the times.
    if (entry.fileSystem->Exists(rest))
      return entry.fileSystem->GetFileTimes(rest, created, accessed, written);
  }
  return false;
}

bool MountManager_c::Remove(const char* path) {
  if (!path) return false;
  FileSystem_c* fileSystem = FindWritable(path);
  return fileSystem && fileSystem->Remove(path);
}

bool MountManager_c::Rename(const char* from, const char* to) {
  if (!from || !to) return false;
  const char* rest = from;
  FileSystem_c* fileSystem = FindWritable(rest);
  if (!fileSystem) return false;
  const size_t prefixLength = static_cast<size_t>(rest - from);
  // Both names must lie under the prefix matched for the source, since one file system does the
  // renaming. With "data/" matched, "data/a" to "data/b" is passed on as "a" to "b", and a target
  // outside "data/" fails.
  if (std::strncmp(from, to, prefixLength) != 0) return false;
  return fileSystem->Rename(rest, to + prefixLength);
}

DirEnum_c* MountManager_c::OpenDirectory(const char* path) {
  if (!path) return nullptr;
  ScopedLock_c guard(&m_lock);
  for (const MountEntry_s& entry : m_mounts) {
    if (!Matches(entry, path)) continue;
    if (DirEnum_c* listing = entry.fileSystem->OpenDirectory(path + entry.prefix.Length()))
      return listing;
  }
  return nullptr;
}

bool MountManager_c::CreateDirectory(const char* path) {
  if (!path) return false;
  FileSystem_c* fileSystem = FindWritable(path);
  return fileSystem && fileSystem->CreateDirectory(path);
}

bool MountManager_c::RemoveDirectory(const char* path) {
  if (!path) return false;
  FileSystem_c* fileSystem = FindWritable(path);
  return fileSystem && fileSystem->RemoveDirectory(path);
}

bool MountManager_c::IsDirectory(const char* path) {
  if (!path) return false;
  ScopedLock_c guard(&m_lock);
  for (const MountEntry_s& entry : m_mounts)
    if (Matches(entry, path) && entry.fileSystem->IsDirectory(path + entry.prefix.Length()))
      return true;
  return false;
}

// Returns the size only if the whole file was read, otherwise 0. When *buffer is null an array is
// allocated that the caller must release with delete[], and it stays in *buffer even after a short
// read. A buffer passed in must be large enough for the whole file.
int64_t MountManager_c::ReadFile(const char* path, char** buffer, bool terminate) {
  if (!buffer) return 0;
  Stream_c* stream = OpenRead(path, SHARE_READ, 0);
  if (!stream) return 0;
  const int64_t size = stream->GetSize();
  int64_t result = 0;
  // Streams count in 32-bit steps; a file of 2 GiB or more is not read whole.
  if (size > 0 && size < 0x7FFFFFFF) {
    const bool allocate = *buffer == nullptr;
    if (allocate) *buffer = new (std::nothrow) char[size + (terminate ? 1 : 0)];
    if (*buffer) {
      const int32_t read = stream->Read(*buffer, static_cast<int32_t>(size));
      if (read == size) {
        result = size;
        // Only an array allocated here has the extra byte; a caller's buffer is never terminated.
        if (terminate && allocate) (*buffer)[size] = 0;
      }
    }
  }
  delete stream;
  return result;
}

// On a match, advances path beyond the prefix within the caller's string; without one, path is
// unchanged and null is returned.
FileSystem_c* MountManager_c::FindWritable(const char*& path) {
  ScopedLock_c guard(&m_lock);
  for (const MountEntry_s& entry : m_writableMounts) {
    if (Matches(entry, path)) {
      path += entry.prefix.Length();
      return entry.fileSystem;
    }
  }
  return nullptr;
}

void MountManager_c::RemoveFileSystem(FileSystem_c* fileSystem) {
  ScopedLock_c guard(&m_lock);
  auto drop = [fileSystem](Vector_c<MountEntry_s>& table) {
    for (MountEntry_s* entry = table.begin(); entry != table.end();) {
      // Erasing shifts the following entries, so the loop goes on from the position Erase returns
      // instead of stepping forward.
      entry = entry->fileSystem == fileSystem ? table.Erase(entry) : entry + 1;
    }
  };
  drop(m_mounts);
  drop(m_writableMounts);
}

}  // namespace qvl
