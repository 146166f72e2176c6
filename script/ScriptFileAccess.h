// The script engine's file access, rewired onto the engine's mount manager: the stream
// holder that write streams are opened through, the resource manager's file operations
// (with the scripts' "memory:" files) and the platform file layer.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/memory/Vector.h"
#include "engine/core/string/String.h"
#include "platform/script/StringTable.h"

namespace qvl {
class Stream_c;
class MountManager_c;

// Owns at most one stream; deletes it when destroyed.
class StreamHolder_c {
 public:
  enum Mode_e : int32_t { kRead = 0, kWrite = 1, kAppend = 2 };

  StreamHolder_c() = default;
  ~StreamHolder_c();
  StreamHolder_c(const StreamHolder_c&) = delete;
  StreamHolder_c& operator=(const StreamHolder_c&) = delete;

  // Opens path for reading (mode 0, flags the mount manager's read mode), writing (1:
  // created or emptied) or appending (2). False when no stream results. A stream still
  // held is released first.
  bool Open(const char* path, int32_t mode, uint32_t flags);
  void Release();
  Stream_c* Get() const { return m_stream; }

 private:
  Stream_c* m_stream = nullptr;
};

// The mount manager scripts use: the program's instance, made on first use.
MountManager_c* ScriptMounts();
}  // namespace qvl

// Two 64-bit file times; the file layer stores the same time in both halves.
struct FileTime_s {
  uint64_t first = 0;
  uint64_t second = 0;
};

namespace PlatformFiles {
// Deletes a disk file; false for a null path or one of 260 characters or more.
bool removeFile(const char* path);
// Creation and modification times (each pointer may be null); on failure both are zeroed
// and false returned.
bool readFileTimes(const char* path, FileTime_s* created, FileTime_s* modified);
// -1, 0 or 1: the second times first, then the first, both unsigned.
int orderFileTimes(const FileTime_s& a, const FileTime_s& b);
// Creates the folder named by the text before every '/' (not the last part); true.
bool makeFolders(const char* path);
// The process's current folder with '/' separators, read once.
StringTableEntry workingFolder();
bool fileExists(const char* path);
bool folderExists(const char* path);
bool subFolderExists(const char* parent, const char* name);
// Adds the disk sub-folders of path, a folder inside the working folder
// given as a script path (relative, without "." or ".." parts), in byte
// order: each folder followed by its own, depth further levels down (all,
// up to 32, when negative). Folders of the exclusion list are left out.
// Names are relative to path when noBase is set, else start with path.
// False when nothing is found or the path is refused.
bool listFolders(const char* path, qvl::Vector_c<StringTableEntry>& out, int depth, bool noBase);
}  // namespace PlatformFiles

// The script engine's record of one file.
struct ResourceObject {
  enum Flags_e : uint32_t { kArchiveMember = 1, kPlainFile = 2, kAdded = 4 };

  StringTableEntry path = nullptr;  // folder
  StringTableEntry name = nullptr;  // file name
  uint32_t flags = 0;
  uint32_t fileSize = 0;
  uint32_t storedSize = 0;
  StringTableEntry archivePath = nullptr;
  StringTableEntry archiveName = nullptr;
  uint32_t fileOffset = 0;
};

class ResourceManager {
 public:
  static ResourceManager& get();

  // The record of the file, made from the mount manager when the dictionary has none;
  // null when the file does not exist.
  ResourceObject* lookUp(const char* path);
  // A read stream of the file (its size is stored in the record); null for others.
  qvl::Stream_c* openResourceStream(ResourceObject* object);
  // Opens path for writing (mode 1) or appending (mode 2) through the holder, after
  // creating its folders. Refuses names that are not writable file names and paths
  // without '/'.
  bool openForWrite(qvl::StreamHolder_c& holder, const char* path, int32_t mode);

  qvl::Stream_c* openMemoryFile(const char* name);
  qvl::Stream_c* createMemoryFile(const char* name);
  void removeMemoryFile(const char* name);
  void removeAllMemoryFiles();
  const qvl::Vector_c<qvl::String_c>& memoryFiles() const { return m_memoryFiles; }

  // A relative path with no empty, "." or ".." part, no '\\' and no ':'.
  static bool isValidWriteFileName(const char* path);

 private:
  std::map<std::pair<StringTableEntry, StringTableEntry>, std::unique_ptr<ResourceObject>>
      m_dictionary;
  qvl::Vector_c<qvl::String_c> m_memoryFiles;
};
