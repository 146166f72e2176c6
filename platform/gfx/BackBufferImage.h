// The back buffer written as a PNG file: the program's one frame capture,
// which the match's stills and the screenshot key share.
#pragma once

#include <string>

#include "platform/gfx/Device.h"

namespace gfx {

// Reads the back buffer back and writes it to the path as PNG, through a
// file beside it that is renamed once complete, so that no reader sees half
// an image. False, with the reason in error and no file left, when the
// device cannot copy its back buffer or the file cannot be written.
bool WriteBackBufferImage(Device& device, const std::string& path, std::string& error);

}  // namespace gfx
