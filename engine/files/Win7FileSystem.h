// The disk file system. Paths are relative to a root folder (the working
// folder when the program starts); a path that is absolute, names a drive or
// climbs above the root with ".." is refused. Names are found whatever their
// letter case, and '\\' separates like '/', since the game's data names are
// case-insensitive.
#pragma once

#include <string>

#include "engine/files/FileSystem.h"
#include "platform/os/FolderListing.h"

namespace qvl {

class Win7FileSystem_c : public FileSystem_c {
 public:
  // A null root means the current working folder.
  explicit Win7FileSystem_c(const char* rootDirectory = nullptr);

  Stream_c* OpenRead(const char* path, uint32_t shareFlags, uint32_t reserved) override;
  Stream_c* OpenWrite(const char* path, bool append, uint32_t shareFlags) override;
  bool Exists(const char* path) override;
  bool GetFileTimes(const char* path, uint64_t* created, uint64_t* accessed,
                    uint64_t* written) override;
  bool Remove(const char* path) override;
  bool Rename(const char* from, const char* to) override;
  DirEnum_c* OpenDirectory(const char* path) override;
  bool CreateDirectory(const char* path) override;
  bool RemoveDirectory(const char* path) override;
  bool IsDirectory(const char* path) override;

  const std::string& GetRoot() const { return m_root; }

  // The host path of a path below the root, with every existing component
  // spelled as it is on disk; false when the path is refused.
  bool ResolvePath(const char* path, std::string& hostPath) const;

 private:
  std::string m_root;
};

// Lists one disk folder; "." and ".." come like any other entry.
class Win32DirEnum_c : public DirEnum_c {
 public:
  explicit Win32DirEnum_c(const std::string& hostPath) : m_listing(hostPath) {}
  bool Next(DirEntry_s& entry) override;

 private:
  os::FolderListing m_listing;
};

}  // namespace qvl
