// The in-memory file system mounted under "memory:": a tree of folders and
// files held in memory. Names are case-insensitive ('\\' separates like '/')
// and stored in lower case. A file has either one writer or any number of
// readers; a file that is open cannot be removed, renamed or rewritten.
#pragma once

#include <atomic>

#include "engine/core/io/Stream.h"
#include "engine/core/string/HashTable.h"
#include "engine/core/string/String.h"
#include "engine/core/thread/CriticalSection.h"
#include "engine/files/FileSystem.h"

namespace qvl {

struct RamDirectoryNode_s;

struct RamFileNode_s {
  String_c name;
  RamDirectoryNode_s* parent = nullptr;
  uint8_t* data = nullptr;
  int64_t length = 0;
  int64_t capacity = 0;
  std::atomic<int32_t> readers{0};
  std::atomic<int32_t> writers{0};

  ~RamFileNode_s() { delete[] data; }
};

// A folder owns its subfolders and files.
struct RamDirectoryNode_s {
  RamDirectoryNode_s() = default;
  RamDirectoryNode_s(const RamDirectoryNode_s&) = delete;
  RamDirectoryNode_s& operator=(const RamDirectoryNode_s&) = delete;
  ~RamDirectoryNode_s() { Clear(); }

  // Deletes every subfolder and file.
  void Clear();

  RamDirectoryNode_s* parent = nullptr;
  String_c name;
  THashTable_c<String_c, RamDirectoryNode_s*, ByteKeyHash_s> subdirectories;
  THashTable_c<String_c, RamFileNode_s*, ByteKeyHash_s> files;
};

class RamFileSystem_c : public FileSystem_c {
 public:
  RamFileSystem_c();
  ~RamFileSystem_c() override;

  Stream_c* OpenRead(const char* path, uint32_t shareFlags, uint32_t reserved) override;
  Stream_c* OpenWrite(const char* path, bool append, uint32_t shareFlags) override;
  bool Exists(const char* path) override;
  bool Remove(const char* path) override;
  bool Rename(const char* from, const char* to) override;
  bool CreateDirectory(const char* path) override;
  bool RemoveDirectory(const char* path) override;
  bool IsDirectory(const char* path) override;

  // Deletes every file and folder below the root when no file is open;
  // otherwise changes nothing and returns false.
  bool RemoveAll();

  // '\\' becomes '/' and every letter lower case.
  static String_c CanonicalPath(const char* path);

 private:
  RamDirectoryNode_s* FindDirectory(const char* path);
  RamDirectoryNode_s* FindFileDirectory(const char* path);
  RamFileNode_s* FindFile(const char* path);
  RamFileNode_s* CreateFileNode(const char* path);
  bool AnyFileOpen(const RamDirectoryNode_s& directory) const;

  CriticalSection_c m_lock;
  RamDirectoryNode_s m_root;
};

class RamFileStream_c : public Stream_c {
 public:
  enum Mode_e { MODE_READ = 0, MODE_WRITE = 1 };

  // Attaches to a file whose reader or writer count the caller has raised.
  RamFileStream_c(RamFileNode_s* file, int mode);
  ~RamFileStream_c() override;

  int64_t Tell() override;
  int64_t GetSize() override;
  int64_t Seek(int64_t offset, int32_t origin) override;
  const uint8_t* GetReadWindow(int32_t& available) override;
  int32_t Write(const void* bytes, int32_t count) override;
  int32_t WriteAt(const void* bytes, int32_t count, int64_t offset) override;
  int32_t Read(void* buffer, int32_t count) override;
  int32_t ReadAt(void* buffer, int32_t count, int64_t offset) override;
  bool Close() override;

 private:
  RamFileNode_s* m_file;
  int m_mode;
  int64_t m_position;
};

}  // namespace qvl
