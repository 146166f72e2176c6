// The device's texture and surface formats as OpenGL storage: the internal
// format, how a level's bytes are laid out for upload and read-back, and the
// swizzle that makes luminance and alpha formats sample as the device's
// callers expect (L8 as (l, l, l, 1), A8 as (0, 0, 0, a)).
#pragma once

#include <epoxy/gl.h>

#include "platform/gfx/DeviceTypes.h"

namespace gfx {

struct GlTextureFormat_s {
  GLenum internalFormat;
  GLenum format;  // 0 for the block-compressed formats
  GLenum type;
  GLint swizzle[4];
  bool depth;
};

// False for a format that has no OpenGL storage (P8, unknown); the
// block-compressed ones need the S3TC extension.
bool GlTextureFormat(Format format, GlTextureFormat_s& out);

}  // namespace gfx
