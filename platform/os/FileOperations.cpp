/*
 * Answers questions about host paths and changes them through direct POSIX calls, holding no state
 * between calls.
 */
#include "platform/os/FileOperations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/os/FileStatus.h"

namespace os {

bool hasEntry(const std::string& path) {
  struct stat info;
  // lstat looks at the link itself, so a dangling link is found here but not by exists.
  return ::lstat(path.c_str(), &info) == 0;
}

bool exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

bool isFolder(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool fileTimes(const std::string& path, FileTimes& times) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return false;
  times = fileTimesOfStatus(info);
  return true;
}

bool removeFile(const std::string& path) {
  struct stat info;
  // With lstat a link to a folder is not taken for a folder, so the link is removed and its target
  // stays.
  if (::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  return ::unlink(path.c_str()) == 0;
}

bool renameDurably(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return false;
  // The folder part of the new name: "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives ".".
  const std::size_t slash = to.find_last_of('/');
  const std::string folder = slash == 0 || slash == std::string::npos
                                 ? std::string(slash == 0 ? "/" : ".")
                                 : to.substr(0, slash);
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The rename has already happened, so failing to open or flush the folder does not turn the
  // result into false.
  if (descriptor >= 0) {
    ::fsync(descriptor);
    ::close(descriptor);
  }
  return true;
}

bool createFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  return errno == EEXIST;
}

bool removeFolder(const std::string& path) {
  return ::rmdir(path.c_str()) == 0;
}

}  // namespace os
