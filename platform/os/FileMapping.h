// Views of a disk file mapped into memory. The mapping keeps its own handle
// on the file, so its views stay valid after the file is closed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace os {

class File;

class FileMapping {
 public:
  enum class View {
    kReadOnly,
    kShared,  // writes reach the file
    kCopy,    // writes stay in this process
  };

  FileMapping() = default;
  ~FileMapping();
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;

  // Takes a handle on the open file; false when the file is not open.
  bool Open(const File& file);

  // Maps length bytes from offset; null when that fails.
  void* Map(std::int64_t offset, std::size_t length, View view);
  static bool Unmap(void* view, std::size_t length);

 private:
  int m_descriptor = -1;
};

}  // namespace os
