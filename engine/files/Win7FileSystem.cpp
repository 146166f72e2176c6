#include "engine/files/Win7FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/files/Win7FileStream.h"

namespace qvl {

namespace {

bool hostExists(const std::string& hostPath) {
  struct stat info;
  return ::lstat(hostPath.c_str(), &info) == 0;
}

// The name of the entry of a folder that equals the name apart from letter
// case (the caller has tried the exact name). Among several, the smallest name
// in byte order is taken, so the result never depends on the folder's listing order.
bool findNoCase(const std::string& folder, const std::string& name, std::string& found) {
  DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
  if (!dir) return false;
  bool any = false;
  while (struct dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, name.c_str()) != 0) continue;
    if (!any || found > entry->d_name) {
      found = entry->d_name;
      any = true;
    }
  }
  ::closedir(dir);
  return any;
}

}  // namespace

Win7FileSystem_c::Win7FileSystem_c(const char* rootDirectory) : FileSystem_c(true) {
  if (rootDirectory && *rootDirectory) {
    m_root = rootDirectory;
  } else {
    std::vector<char> buffer(4096);
    if (::getcwd(buffer.data(), buffer.size())) m_root = buffer.data();
  }
  while (m_root.size() > 1 && m_root.back() == '/') m_root.pop_back();
}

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
  if (hostExists(exact)) {
    hostPath = exact;
    return true;
  }
  bool found = true;
  for (const std::string& component : components) {
    std::string name = component;
    if (found) {
      std::string onDisk;
      if (hostExists(hostPath + '/' + component)) {
        onDisk = component;
      } else if (!findNoCase(hostPath, component, onDisk)) {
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
  struct stat info;
  return ::stat(hostPath.c_str(), &info) == 0;
}

bool Win7FileSystem_c::GetFileTimes(const char* path, uint64_t* created, uint64_t* accessed,
                                    uint64_t* written) {
  if (created) *created = 0;
  if (accessed) *accessed = 0;
  if (written) *written = 0;
  std::string hostPath;
  if (!ResolvePath(path, hostPath)) return false;
  struct stat info;
  if (::stat(hostPath.c_str(), &info) != 0) return false;
  Win7FileStream_c::FileTimesFromStat(&info, created, accessed, written);
  return true;
}

bool Win7FileSystem_c::Remove(const char* path) {
  std::string hostPath;
  if (!ResolvePath(path, hostPath)) return false;
  struct stat info;
  if (::lstat(hostPath.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  return ::unlink(hostPath.c_str()) == 0;
}

bool Win7FileSystem_c::Rename(const char* from, const char* to) {
  std::string hostFrom, hostTo;
  if (!ResolvePath(from, hostFrom) || !ResolvePath(to, hostTo)) return false;
  if (hostFrom == m_root || hostTo == m_root) return false;
  if (::rename(hostFrom.c_str(), hostTo.c_str()) != 0) return false;
  // Make the new name itself durable: a save replaced this way survives a
  // crash right after the rename.
  const size_t slash = hostTo.find_last_of('/');
  const std::string folder = slash == 0 ? std::string("/") : hostTo.substr(0, slash);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return true;
}

DirEnum_c* Win7FileSystem_c::OpenDirectory(const char* path) {
  std::string hostPath;
  if (!ResolvePath(path, hostPath)) hostPath.clear();
  return new Win32DirEnum_c(hostPath);
}

bool Win7FileSystem_c::CreateDirectory(const char* path) {
  std::string hostPath;
  if (!ResolvePath(path, hostPath)) return false;
  if (::mkdir(hostPath.c_str(), 0777) == 0) return true;
  return errno == EEXIST;
}

bool Win7FileSystem_c::RemoveDirectory(const char* path) {
  std::string hostPath;
  if (!ResolvePath(path, hostPath) || hostPath == m_root) return false;
  return ::rmdir(hostPath.c_str()) == 0;
}

bool Win7FileSystem_c::IsDirectory(const char* path) {
  std::string hostPath;
  if (!ResolvePath(path, hostPath)) return false;
  struct stat info;
  return ::stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

Win32DirEnum_c::Win32DirEnum_c(const std::string& hostPath)
    : m_hostPath(hostPath), m_handle(hostPath.empty() ? nullptr : ::opendir(hostPath.c_str())) {}

Win32DirEnum_c::~Win32DirEnum_c() {
  if (m_handle) ::closedir(static_cast<DIR*>(m_handle));
}

bool Win32DirEnum_c::Next(DirEntry_s& entry) {
  if (!m_handle) return false;
  struct dirent* found = ::readdir(static_cast<DIR*>(m_handle));
  if (!found) return false;
  std::snprintf(entry.name, sizeof(entry.name), "%s", found->d_name);
  bool isDirectory = found->d_type == DT_DIR;
  if (found->d_type == DT_UNKNOWN || found->d_type == DT_LNK) {
    struct stat info;
    const std::string full = m_hostPath + '/' + found->d_name;
    isDirectory = ::stat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  }
  entry.isDirectory = isDirectory;
  return true;
}

}  // namespace qvl
