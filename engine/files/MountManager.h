// The one object every file access of the program goes through: a table of
// (prefix, file system) pairs. Reads ask every file system whose prefix
// begins the path, newest mount first; writes, removals, renames and folder
// changes go to the writable file system with the longest matching prefix.
// The manager never owns the file systems mounted in it.
#pragma once

#include "engine/core/memory/Vector.h"
#include "engine/core/string/String.h"
#include "engine/core/thread/CriticalSection.h"
#include "engine/files/FileSystem.h"

namespace qvl {

class MountManager_c : public FileSystem_c {
 public:
  // An empty manager; Create makes the program's instance.
  MountManager_c();
  ~MountManager_c() override = default;

  // Makes the program's instance (once) with a disk file system at "/" and a
  // RAM file system at "memory:", and returns it.
  static MountManager_c* Create();
  static MountManager_c* GetInstance();

  void MountAlias(const char* prefix, const char* existingPrefix, bool readOnly) override;
  void Mount(const char* prefix, FileSystem_c* fileSystem, bool readOnly) override;
  void Unmount(const char* prefix) override;
  FileSystem_c* GetMountedFileSystem(const char* prefix) override;
  Stream_c* OpenRead(const char* path, uint32_t shareFlags, uint32_t reserved) override;
  Stream_c* OpenWrite(const char* path, bool append, uint32_t shareFlags) override;
  bool Exists(const char* path) override;
  int64_t GetSize(const char* path) override;
  bool GetFileTimes(const char* path, uint64_t* created, uint64_t* accessed,
                    uint64_t* written) override;
  bool Remove(const char* path) override;
  bool Rename(const char* from, const char* to) override;
  DirEnum_c* OpenDirectory(const char* path) override;
  bool CreateDirectory(const char* path) override;
  bool RemoveDirectory(const char* path) override;
  bool IsDirectory(const char* path) override;

  // Reads a whole file. With a null *buffer a block of the file's size (one
  // byte more and a terminating 0 with terminate) is allocated with new[];
  // the caller frees it with delete[], also after a failure. A caller's
  // buffer is filled with exactly the file's size and gets no terminator.
  // Returns the size, or 0 when the file is missing, empty or short.
  int64_t ReadFile(const char* path, char** buffer, bool terminate);

  // The writable file system with the longest prefix that begins the path;
  // the path is advanced past that prefix. Null when none matches.
  FileSystem_c* FindWritable(const char*& path);

  // Removes every mount of the file system.
  void RemoveFileSystem(FileSystem_c* fileSystem);

  // The prefix form the tables hold: '\\' becomes '/', a '/' is appended
  // unless the text ends in '/' or ':', and a leading '/' is dropped.
  static String_c NormalisePrefix(const char* prefix);

 private:
  struct MountEntry_s {
    String_c prefix;
    FileSystem_c* fileSystem;
  };

  static bool Matches(const MountEntry_s& entry, const char* path);

  CriticalSection_c m_lock;
  Vector_c<MountEntry_s> m_mounts;          // newest first
  Vector_c<MountEntry_s> m_writableMounts;  // longest prefix first
};

}  // namespace qvl
