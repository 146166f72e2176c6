/*
 * Turns the engine's relative paths into host paths below one root folder and passes them to the
 * platform's file calls. Each operation that takes a path goes through ResolvePath first and does
 * nothing on disk when it refuses, so the rules on names live in that one place. Opening a file or
 * folder wraps the resolved path in a new stream or enumerator object. The root is fixed at
 * construction and is the only state kept between calls.
 */
#include "engine/files/Win7FileSystem.h"

#include <cstdio>
#include <vector>

#include "engine/files/Win7FileStream.h"
#include "platform/os/FileOperations.h"
#include "platform/os/Process.h"

namespace qvl {

// An empty root counts as none. Trailing slashes are dropped, except from "/" itself, so that
// joining adds a single separator and a path naming the root resolves to exactly m_root, which
// Rename and RemoveDirectory compare against.
Win7FileSystem_c::Win7FileSystem_c(const char* rootDirectory) : FileSystem_c(true) {
  if (rootDirectory && *rootDirectory) {
    m_root = rootDirectory;
  } else {
    m_root = os::workingFolder();
  }
  while (m_root.size() > 1 && m_root.back() == '/') m_root.pop_back();
}

// Works on the text first and looks at the disk only afterwards. A refusal leaves hostPath
// untouched; an empty path gives the root.
bool Win7FileSystem_c::ResolvePath(const char* path, std::string& hostPath) const {
  if (!path || m_root.empty()) return false;
  std::string text = path;
  for (char& c : text)
    if (c == '\\') c = '/';
  // Absolute paths and drive or stream names (anything with ':') never reach
  // the disk: only names below the root do.
  if (!text.empty() && text[0] == '/') return false;
  if (text.find(':') != std::string::npos) return false;

  std::vector<std::string> components;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    std::string component = text.substr(start, end - start);
    if (component == "..") {
      // Climbing above the root is refused at once, even if later names would lead back. With
      // "Data\maps/../Cfg.xml" the ".." just drops "maps", which need not exist, leaving "Data"
      // and "Cfg.xml".
      if (components.empty()) return false;
      components.pop_back();
    } else if (!component.empty() && component != ".") {
      components.push_back(std::move(component));
    }
    start = end + 1;
  }

  hostPath = m_root;
  if (components.empty()) return true;
  std::string exact = m_root;
  for (const std::string& component : components) (exact += '/') += component;
  // The spelling as given wins when it exists, which also saves the search through each folder.
  if (os::hasEntry(exact)) {
    hostPath = exact;
    return true;
  }
  bool found = true;
  for (const std::string& component : components) {
    std::string name = component;
    // After the first name that isn't on disk the rest is taken as given. If only "Data" exists,
    // "data/new/A.txt" becomes "Data/new/A.txt", so new files land in the existing folder.
    if (found) {
      std::string onDisk;
      if (os::hasEntry(hostPath + '/' + component)) {
        onDisk = component;
      } else if (!os::findNameAnyCase(hostPath, component, onDisk)) {
        found = false;
      }
      if (found) name = onDisk;
    }
    (hostPath += '/') += name;
  }
  return true;
}

Stream_c* Win7FileSystem_c::OpenRead(const char* path, uint32_t shareFlags, uint32_t) {
  std::string hostPath;
  if (!ResolvePath(path, hostPath)) return nullptr;
  // Null means a refused path only. A file that can't be opened still yields a stream, one that
  // reads nothing.
  return new Win7FileStream_c(hostPath.c_str(), Win7FileStream_c::MODE_READ, shareFlags);
}

Stream_c* Win7FileSystem_c::OpenWrite(const char* path, bool append, uint32_t shareFlags) {
  std::string hostPath;
  if (!ResolvePath(path, hostPath)) return nullptr;
  return new Win7FileStream_c(hostPath.c_str(),
                              append ? Win7FileStream_c::MODE_APPEND : Win7FileStream_c::MODE_WRITE,
                              shareFlags);
}

bool Win7FileSystem_c::Exists(const char* path) {
  std::string hostPath;
  if (!ResolvePath(path, hostPath)) return false;
  return os::exists(hostPath);
}

bool Win7FileSystem_c::GetFileTimes(const char* path, uint64_t* created, uint64_t* accessed,
                                    uint64_t* written) {
  // Cleared first, so that both failures below leave zeros and not old values.
  if (created) *created = 0;
  if (accessed) *accessed = 0;
  if (written) *written = 0;
  std::string hostPath;
  if (!ResolvePath(path, hostPath)) return false;
  os::FileTimes times;
  if (!os::fileTimes(hostPath, times)) return false;
  Win7FileStream_c::ToWindowsFileTimes(times, created, accessed, written);
  return true;
}

bool Win7FileSystem_c::Remove(const char* path) {
  std::string hostPath;
  if (!ResolvePath(path, hostPath)) return false;
  return os::removeFile(hostPath);
}

bool Win7FileSystem_c::Rename(const char* from, const char* to) {
  std::string hostFrom, hostTo;
  if (!ResolvePath(from, hostFrom) || !ResolvePath(to, hostTo)) return false;
  // Paths such as "" or "maps/.." resolve to the root, which must not be moved or replaced. A
  // target that exists in other letter case resolves to the name on disk, so that file is the one
  // meant.
  if (hostFrom == m_root || hostTo == m_root) return false;
  // The new name itself is made durable: a save replaced this way survives a
  // crash right after the rename.
  return os::renameDurably(hostFrom, hostTo);
}

DirEnum_c* Win7FileSystem_c::OpenDirectory(const char* path) {
  std::string hostPath;
  // A refused path still gives the caller an enumerator to delete, built on an empty path, and not
  // null.
  if (!ResolvePath(path, hostPath)) hostPath.clear();
  return new Win32DirEnum_c(hostPath);
}

bool Win7FileSystem_c::CreateDirectory(const char* path) {
  std::string hostPath;
  if (!ResolvePath(path, hostPath)) return false;
  // Parent folders take their spelling from the disk, while a new last name keeps the caller's.
  return os::createFolder(hostPath);
}

bool Win7FileSystem_c::RemoveDirectory(const char* path) {
  std::string hostPath;
  if (!ResolvePath(path, hostPath) || hostPath == m_root) return false;
  return os::removeFolder(hostPath);
}

bool Win7FileSystem_c::IsDirectory(const char* path) {
  std::string hostPath;
  if (!ResolvePath(path, hostPath)) return false;
  return os::isFolder(hostPath);
}

bool Win32DirEnum_c::Next(DirEntry_s& entry) {
  os::FolderEntry found;
  if (!m_listing.Next(found)) return false;
  // A name longer than the fixed buffer is cut and still terminated. At the end of the listing the
  // entry isn't touched.
  std::snprintf(entry.name, sizeof(entry.name), "%s", found.name.c_str());
  entry.isDirectory = found.isFolder;
  return true;
}

}  // namespace qvl
