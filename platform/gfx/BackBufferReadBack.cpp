/*
 * Copies the back buffer into a temporary system-memory texture, then row by row into a tightly
 * packed vector. The texture is released on success and failure alike.
 */
#include "platform/gfx/BackBufferReadBack.h"

#include <cstring>

namespace gfx {

bool ReadBackBuffer(Device& device, int& width, int& height, std::vector<std::uint8_t>& bgra) {
  width = device.GetBackBufferWidth();
  height = device.GetBackBufferHeight();
  if (width <= 0 || height <= 0) return false;
  const Handle copy =
      device.CreateTexture(width, height, 1, FormatA8R8G8B8, false, 0, Pool::SystemMemory);
  if (!copy) return false;
  LockedRect_s locked{};
  // The lock is tried only after the copy succeeds, and the unlock below runs only when the lock
  // was obtained.
  const bool read = device.GetRenderTargetData(device.GetBackBuffer(0), copy) &&
                    device.LockTexture(copy, 0, 0, LockReadOnly, locked);
  if (read) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    bgra.resize(rowBytes * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
      // The texture's pitch may exceed the packed row: at width 800 the output advances 3200 bytes
      // a row, the source by its pitch.
      std::memcpy(bgra.data() + rowBytes * static_cast<std::size_t>(row),
                  static_cast<const std::uint8_t*>(locked.data) +
                      static_cast<std::size_t>(row) * static_cast<std::size_t>(locked.pitch),
                  rowBytes);
    }
    device.UnlockTexture(copy);
  }
  device.ReleaseObject(copy);
  return read;
}

}  // namespace gfx
