// The script engine's file access over the engine's mount manager: files
// opened for writing, and the scripts' "memory:" files.
#pragma once

#include <cstdint>

#include "engine/core/Stream.h"
#include "script/StreamHolder.h"

class ResourceManager {
 public:
  // Opens the path for writing through the holder: mode 1 empties the file,
  // mode 2 appends. The path's folders are created first. A path without '/'
  // is refused (nothing is written in the root). False when no stream results.
  static bool openForWrite(qvl::StreamHolder_c& holder, const char* path, int32_t mode);

  // The "memory:" file of exactly that name opened for reading, or null.
  static qvl::Stream_c* openMemoryFile(const char* name);
  // Creates (or empties) the "memory:" file, with the folders of its name,
  // and opens it for writing. Null when no stream results.
  static qvl::Stream_c* createMemoryFile(const char* name);
};
