/*
 * One switch turns a device format into a filled record, built by Plain where the channels are
 * sampled as stored and by Swizzled where they are rearranged or replaced by constants. The
 * internal format serves to allocate storage, the format and type to move bytes in and out, and
 * the swizzle to sample. A format without a case returns false and leaves the caller's record
 * unchanged.
 */
#include "platform/gfx/gl/GlTextureFormat.h"

namespace gfx {

namespace {

constexpr GLint kRgba[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};

GlTextureFormat_s Plain(GLenum internalFormat, GLenum format, GLenum type) {
  return {internalFormat, format, type, {kRgba[0], kRgba[1], kRgba[2], kRgba[3]}, false};
}

// The swizzle names, for each of red, green, blue and alpha, the stored channel or constant that a
// shader sees there.
GlTextureFormat_s Swizzled(GLenum internalFormat, GLenum format, GLenum type, GLint r, GLint g,
                           GLint b, GLint a) {
  return {internalFormat, format, type, {r, g, b, a}, false};
}

}  // namespace

bool GlTextureFormat(Format format, GlTextureFormat_s& out) {
  switch (format) {
    // Little-endian A8R8G8B8 is the bytes B, G, R, A.
    case FormatA8R8G8B8:
      out = Plain(GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV);
      return true;
    case FormatX8R8G8B8:
      // Same bytes as A8R8G8B8, but the fourth may hold anything, so alpha is sampled as 1.
      out = Swizzled(GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, GL_RED, GL_GREEN, GL_BLUE,
                     GL_ONE);
      return true;
    case FormatA8B8G8R8:
      out = Plain(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
      return true;
    case FormatX8B8G8R8:
      out = Swizzled(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
      return true;
    case FormatR8G8B8:
      out = Plain(GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE);
      return true;
    case FormatA8:
      // The alpha byte is stored in the red channel. A byte of 255 is sampled as (0, 0, 0, 1).
      out = Swizzled(GL_R8, GL_RED, GL_UNSIGNED_BYTE, GL_ZERO, GL_ZERO, GL_ZERO, GL_RED);
      return true;
    case FormatL8:
      out = Swizzled(GL_R8, GL_RED, GL_UNSIGNED_BYTE, GL_RED, GL_RED, GL_RED, GL_ONE);
      return true;
    case FormatL16:
      out = Swizzled(GL_R16, GL_RED, GL_UNSIGNED_SHORT, GL_RED, GL_RED, GL_RED, GL_ONE);
      return true;
    // The luminance byte comes first, then the alpha byte.
    case FormatA8L8:
      out = Swizzled(GL_RG8, GL_RG, GL_UNSIGNED_BYTE, GL_RED, GL_RED, GL_RED, GL_GREEN);
      return true;
    // Missing channels of the float formats read as 1.
    case FormatR16F:
      out = Swizzled(GL_R16F, GL_RED, GL_HALF_FLOAT, GL_RED, GL_ONE, GL_ONE, GL_ONE);
      return true;
    case FormatG16R16F:
      out = Swizzled(GL_RG16F, GL_RG, GL_HALF_FLOAT, GL_RED, GL_GREEN, GL_ONE, GL_ONE);
      return true;
    case FormatA16B16G16R16F:
      out = Plain(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT);
      return true;
    case FormatR32F:
      out = Swizzled(GL_R32F, GL_RED, GL_FLOAT, GL_RED, GL_ONE, GL_ONE, GL_ONE);
      return true;
    case FormatG32R32F:
      out = Swizzled(GL_RG32F, GL_RG, GL_FLOAT, GL_RED, GL_GREEN, GL_ONE, GL_ONE);
      return true;
    case FormatA32B32G32R32F:
      out = Plain(GL_RGBA32F, GL_RGBA, GL_FLOAT);
      return true;
    // DXT2 and DXT4 hold premultiplied colour in the blocks of DXT3 and DXT5.
    case FormatDxt1:
      // Format and type are 0 because compressed blocks go through the compressed upload calls,
      // which take the internal format instead.
      out = Plain(GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0);
      return true;
    case FormatDxt2:
    case FormatDxt3:
      out = Plain(GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0);
      return true;
    case FormatDxt4:
    case FormatDxt5:
      out = Plain(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0);
      return true;
    case FormatD16:
      out = Plain(GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT);
      // Plain clears the depth flag, so it has to be set after the assignment.
      out.depth = true;
      return true;
    case FormatD24S8:
    case FormatIntz:
      // Each pixel is one 32-bit word with depth in the upper 24 bits and stencil in the lower 8.
      // Both formats share this storage.
      out = Plain(GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8);
      out.depth = true;
      return true;
    default:
      return false;
  }
}

}  // namespace gfx
