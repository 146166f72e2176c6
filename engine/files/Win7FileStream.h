// A stream over a disk file, and the memory mapping it can hand out.
#pragma once

#include <cstdint>

#include "engine/core/io/Stream.h"
#include "platform/os/File.h"
#include "platform/os/FileMapping.h"

namespace qvl {

class Win7FileStream_c : public Stream_c {
 public:
  enum Mode_e { MODE_READ = 0, MODE_WRITE = 1, MODE_APPEND = 2 };

  // Opens the host path: read opens an existing file, write creates or
  // truncates it, append opens or creates it and starts at its end.
  Win7FileStream_c(const char* hostPath, int mode, uint32_t shareFlags);
  ~Win7FileStream_c() override;

  int64_t Tell() override;
  int64_t GetSize() override;
  int64_t Seek(int64_t offset, int32_t origin) override;
  MemoryMappable_c* CreateMemoryMappable(int32_t access, int64_t maximumSize) override;
  int32_t Write(const void* bytes, int32_t count) override;
  int32_t WriteAt(const void* bytes, int32_t count, int64_t offset) override;
  int32_t Read(void* buffer, int32_t count) override;
  int32_t ReadAt(void* buffer, int32_t count, int64_t offset) override;
  bool GetFileTimes(int64_t& created, int64_t& accessed, int64_t& written) override;
  void Flush() override;
  bool Close() override;

  // Windows file times (100 ns units since 1601) of a host file's times.
  static void ToWindowsFileTimes(const os::FileTimes& times, uint64_t* created, uint64_t* accessed,
                                 uint64_t* written);

 private:
  os::File m_file;
  int64_t m_position;
};

class Win7MemoryMappable_c : public MemoryMappable_c {
 public:
  explicit Win7MemoryMappable_c(int access) : m_access(access) {}
  // Takes a handle on the stream's open file; false when that fails.
  bool Open(const os::File& file) { return m_mapping.Open(file); }
  void* MapView(int64_t offset, int64_t size, bool readOnly) override;
  bool UnmapView(void* view, int64_t size) override;

 private:
  os::FileMapping m_mapping;
  int m_access;
};

}  // namespace qvl
