// The file-system interface every mounted file system implements, and the
// directory enumerator some of them hand out.
#pragma once

#include <cstdint>

namespace qvl {

class Stream_c;

// One entry of a directory listing.
struct DirEntry_s {
  char name[256];  // UTF-8, NUL-terminated
  bool isDirectory;
};

class DirEnum_c {
 public:
  virtual ~DirEnum_c() = default;
  // Fills the entry with the next name; false when none is left.
  virtual bool Next(DirEntry_s& entry) = 0;
};

// Share flags of OpenRead and OpenWrite.
enum ShareFlags_e : uint32_t {
  SHARE_READ = 1,
  SHARE_WRITE = 2,
  SHARE_DELETE = 4,
};

class FileSystem_c {
 public:
  virtual void MountAlias(const char* prefix, const char* existingPrefix, bool readOnly);
  virtual void Mount(const char* prefix, FileSystem_c* fileSystem, bool readOnly);
  virtual void Unmount(const char* prefix);
  virtual FileSystem_c* GetMountedFileSystem(const char* prefix);
  virtual Stream_c* OpenRead(const char* path, uint32_t shareFlags, uint32_t reserved) = 0;
  virtual Stream_c* OpenWrite(const char* path, bool append, uint32_t shareFlags);
  virtual bool Exists(const char* path);
  virtual int64_t GetSize(const char* path);
  virtual bool GetFileTimes(const char* path, uint64_t* created, uint64_t* accessed,
                            uint64_t* written);
  virtual bool Remove(const char* path);
  virtual bool Rename(const char* from, const char* to);
  virtual DirEnum_c* OpenDirectory(const char* path);
  virtual bool CreateDirectory(const char* path);
  virtual bool RemoveDirectory(const char* path);
  virtual bool IsDirectory(const char* path);
  virtual ~FileSystem_c() = default;

  // Creates the directory and every missing parent.
  bool CreateDirectoryTree(const char* path);

  bool IsWritable() const { return m_writable; }

 protected:
  explicit FileSystem_c(bool writable) : m_writable(writable) {}

  bool m_writable;
};

}  // namespace qvl
