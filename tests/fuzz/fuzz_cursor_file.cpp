// deps: vorsk_platform_gfx
// Cursor files from outside through the cursor reader: a damaged or
// truncated file is refused without a crash, and a read one has its pixels
// and a hotspot inside them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gfx/CursorFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gfx::CursorImage_s cursor;
  std::string error;
  if (gfx::ReadCursorFile(data, size, cursor, error) &&
      (cursor.rgba.size() != static_cast<size_t>(cursor.width) * cursor.height * 4 ||
       cursor.hotX >= cursor.width || cursor.hotY >= cursor.height)) {
    __builtin_trap();
  }
  return 0;
}
