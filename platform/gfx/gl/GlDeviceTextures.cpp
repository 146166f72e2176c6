// The textures and surfaces of the OpenGL device: creating and filling
// textures, binding them to the sixteen stages with their sampler states,
// drawing into texture targets and surfaces, and copying and reading back
// what was drawn.
#include <algorithm>
#include <vector>

#include "platform/gfx/gl/GlDevice.h"
#include "platform/gfx/gl/GlTextureFormat.h"

namespace gfx {

namespace {

// Limit for each side of a texture or surface. CreateTexture and CreateSurface answer a larger
// request with handle 0, before any OpenGL object is made.
constexpr int kMaxTextureSize = 8192;

// Every value other than mirror and clamp wraps, so an unknown mode repeats the texture instead of
// causing an OpenGL error.
GLint GlAddress(std::uint32_t address) {
  switch (address) {
    case AddressMirror: return GL_MIRRORED_REPEAT;
    case AddressClamp: return GL_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
  }
}

// OpenGL folds the minifying filter and the mip filter into one value, while the device keeps them
// as two states. Linear with a point mip filter gives GL_LINEAR_MIPMAP_NEAREST: smooth within a
// level, one level at a time. A mip filter that is neither linear nor point leaves the smaller
// levels unused, and any minifying filter except FilterLinear counts as nearest.
GLint GlMinFilter(std::uint32_t filter, std::uint32_t mipFilter) {
  const bool linear = filter == FilterLinear;
  if (mipFilter == FilterLinear) return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  if (mipFilter == FilterPoint) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  return linear ? GL_LINEAR : GL_NEAREST;
}

// Decides in CreateTexture whether a texture keeps a copy of its bytes, and so whether it can be
// locked at all.
bool IsTarget(std::uint32_t usage) {
  return (usage & (UsageRenderTarget | UsageDepthStencil)) != 0;
}

// Halves the size once per level but stops at 1, because the two sides of an oblong texture run
// out at different levels. For 256 x 64, level 7 is 2 x 1: 256 >> 7 is 2, while 64 >> 7 would be
// 0.
int LevelSize(int size, int level) {
  return std::max(1, size >> level);
}

}  // namespace

// The format must first have OpenGL storage, and block-compressed ones also need the S3TC
// extension. The usage then decides: the depth-stencil test comes before the render-target test,
// so a request with both bits is judged as depth only.
bool GlDevice::IsFormatSupported(Format format, std::uint32_t usage) const {
  GlTextureFormat_s gl;
  if (!GlTextureFormat(format, gl) || (IsBlockCompressed(format) && !m_hasS3tc)) return false;
  // Depth formats are only for depth-stencil use, and only the formats a
  // frame buffer can draw into are targets.
  if (usage & UsageDepthStencil) return gl.depth;
  // Reached only without the depth-stencil bit, so a depth format asked for as an ordinary texture
  // is refused.
  if (gl.depth) return false;
  return !(usage & UsageRenderTarget) || (!IsBlockCompressed(format) && format != FormatR8G8B8);
}

// Accepts two or four samples only. One sample is not a multisampled surface here, and
// CreateSurface does not ask about it.
bool GlDevice::IsMultiSampleSupported(Format format, int samples) const {
  GlTextureFormat_s gl;
  if ((samples != 2 && samples != 4) || !GlTextureFormat(format, gl) ||
      IsBlockCompressed(format)) {
    return false;
  }
  // A driver asked for a count it lacks gives the next larger one, so only
  // the counts it lists for the format are the ones a surface gets.
  GLint listed = 0;
  // The list is fetched in two steps: the first query gives its length, the second fills a vector
  // of that size. An empty list means that the format has no multisampled storage.
  glGetInternalformativ(GL_RENDERBUFFER, gl.internalFormat, GL_NUM_SAMPLE_COUNTS, 1, &listed);
  if (listed <= 0) return false;
  std::vector<GLint> counts(static_cast<std::size_t>(listed));
  glGetInternalformativ(GL_RENDERBUFFER, gl.internalFormat, GL_SAMPLES, listed, counts.data());
  return std::find(counts.begin(), counts.end(), samples) != counts.end();
}

// Checks everything before it creates anything, so a refused request returns 0 and leaves nothing
// to release. A system-memory texture is only bytes, a target is only an OpenGL texture, and the
// other textures are both, with the bytes as the copy that callers lock.
Handle GlDevice::CreateTexture(int width, int height, int levels, Format format, bool cube,
                               std::uint32_t usage, Pool pool) {
  GlTextureFormat_s gl;
  if (width <= 0 || height <= 0 || width > kMaxTextureSize || height > kMaxTextureSize ||
      levels < 0 || (cube && width != height) || !IsFormatSupported(format, usage) ||
      !GlTextureFormat(format, gl)) {
    return 0;
  }
  // Targets and dynamic textures live in the device's own pool.
  if ((usage & (UsageDynamic | UsageRenderTarget | UsageDepthStencil)) && pool != Pool::Default) {
    return 0;
  }
  // A request for 0 levels means the full chain, and a request for too many is cut to it, since
  // OpenGL refuses storage with more levels than the size allows.
  const int chain = FullMipChain(width, height);
  Object_s texture;
  texture.kind = Kind_e::Texture;
  texture.width = width;
  texture.height = height;
  texture.faces = cube ? 6 : 1;
  texture.levels = levels == 0 || levels > chain ? chain : levels;
  texture.format = format;
  texture.pool = pool;
  texture.usage = usage;
  // Targets are drawn into, not locked: only the others keep their bytes.
  if (!IsTarget(usage)) {
    // Levels are stored face by face, so level l of face f is at f * levels + l. LockTexture and
    // UploadTextureLevel compute the same index, and the loops must keep this nesting. The bytes
    // start as zero.
    for (int face = 0; face < texture.faces; ++face) {
      for (int level = 0; level < texture.levels; ++level) {
        texture.levelBytes.emplace_back(
            static_cast<std::size_t>(FormatPitch(format, LevelSize(width, level))) *
                FormatRows(format, LevelSize(height, level)),
            0);
      }
    }
  }
  // System-memory textures get no OpenGL name. The tests for a zero name in UnlockTexture,
  // FindSurface, StretchRect and SetTexture keep them out of OpenGL calls.
  if (pool != Pool::SystemMemory) {
    glCreateTextures(cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, 1, &texture.name);
    glTextureStorage2D(texture.name, texture.levels, gl.internalFormat, width, height);
    // The swizzle acts when a shader samples the texture. It does not change the stored bytes or
    // what is read back.
    glTextureParameteriv(texture.name, GL_TEXTURE_SWIZZLE_RGBA, gl.swizzle);
    glTextureParameteri(texture.name, GL_TEXTURE_MAX_LEVEL, texture.levels - 1);
  }
  return AddObject(std::move(texture));
}

int GlDevice::GetTextureLevelCount(Handle texture) const {
  const Object_s* object = FindObject(texture, Kind_e::Texture);
  return object ? object->levels : 0;
}

// On failure width and height keep the values the caller had.
bool GlDevice::GetTextureLevelSize(Handle texture, int level, int& width, int& height) const {
  const Object_s* object = FindObject(texture, Kind_e::Texture);
  if (!object || level < 0 || level >= object->levels) return false;
  width = LevelSize(object->width, level);
  height = LevelSize(object->height, level);
  return true;
}

// Hands out a pointer into the kept bytes, not into OpenGL memory, so nothing waits for the
// graphics card. One lock at a time is allowed for the whole texture, whatever the face or level.
// Targets have no kept bytes and are refused.
bool GlDevice::LockTexture(Handle texture, int face, int level, std::uint32_t flags,
                           LockedRect_s& locked) {
  Object_s* object = FindObject(texture, Kind_e::Texture);
  if (!object || object->locked || object->levelBytes.empty() || face < 0 ||
      face >= object->faces || level < 0 || level >= object->levels) {
    return false;
  }
  object->locked = true;
  // Face and level are packed into one index. With 9 levels, face 2 and level 3 give 21, which
  // UnlockTexture splits again: 21 / 9 is 2 and 21 % 9 is 3.
  object->lockedLevel = face * object->levels + level;
  object->lockReadOnly = (flags & LockReadOnly) != 0;
  locked.data = object->levelBytes[static_cast<std::size_t>(object->lockedLevel)].data();
  locked.pitch = FormatPitch(object->format, LevelSize(object->width, level));
  return true;
}

// Changes made through the locked pointer reach OpenGL only here. A read-only lock skips the
// upload, so anything written under it stays in the kept bytes alone. Unlocking a texture that is
// not locked does nothing.
void GlDevice::UnlockTexture(Handle texture) {
  Object_s* object = FindObject(texture, Kind_e::Texture);
  if (!object || !object->locked) return;
  object->locked = false;
  if (object->name && !object->lockReadOnly) {
    UploadTextureLevel(*object, object->lockedLevel / object->levels,
                       object->lockedLevel % object->levels);
  }
}

// Sends one whole level from the kept bytes. The texture must have both an OpenGL name and kept
// bytes, which UnlockTexture ensures before it calls.
void GlDevice::UploadTextureLevel(const Object_s& texture, int face, int level) {
  GlTextureFormat_s gl;
  GlTextureFormat(texture.format, gl);
  const int width = LevelSize(texture.width, level);
  const int height = LevelSize(texture.height, level);
  const std::vector<std::uint8_t>& bytes =
      texture.levelBytes[static_cast<std::size_t>(face * texture.levels + level)];
  const GLsizei size = static_cast<GLsizei>(bytes.size());
  // Rows follow each other without padding. With OpenGL's default alignment of 4, a row of three
  // one-byte pixels would be read as four bytes and the rows below would shift.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (IsBlockCompressed(texture.format)) {
    if (texture.faces == 1) {
      glCompressedTextureSubImage2D(texture.name, level, 0, 0, width, height, gl.internalFormat,
                                    size, bytes.data());
    } else {
      // The calls that take a texture by name treat a cube map as six layers, so the face goes in
      // as the z offset with a depth of 1.
      glCompressedTextureSubImage3D(texture.name, level, 0, 0, face, width, height, 1,
                                    gl.internalFormat, size, bytes.data());
    }
  } else if (texture.faces == 1) {
    glTextureSubImage2D(texture.name, level, 0, 0, width, height, gl.format, gl.type,
                        bytes.data());
  } else {
    glTextureSubImage3D(texture.name, level, 0, 0, face, width, height, 1, gl.format, gl.type,
                        bytes.data());
  }
}

// Makes a renderbuffer, which can be drawn into and copied from but not sampled. The two public
// creators differ only in the usage they pass, and FindSurface later checks that usage.
Handle GlDevice::CreateSurface(int width, int height, Format format, int samples,
                               std::uint32_t usage) {
  GlTextureFormat_s gl;
  if (width <= 0 || height <= 0 || width > kMaxTextureSize || height > kMaxTextureSize ||
      !IsFormatSupported(format, usage) || !GlTextureFormat(format, gl) ||
      (samples > 1 && !IsMultiSampleSupported(format, samples))) {
    return 0;
  }
  Object_s surface;
  surface.kind = Kind_e::Surface;
  surface.width = width;
  surface.height = height;
  surface.format = format;
  surface.usage = usage;
  // The record says 1 for a plain surface, while the storage call takes 0 for it. Readers of the
  // record test for more than 1.
  surface.samples = samples > 1 ? samples : 1;
  glCreateRenderbuffers(1, &surface.name);
  glNamedRenderbufferStorageMultisample(surface.name, samples > 1 ? samples : 0,
                                        gl.internalFormat, width, height);
  return AddObject(std::move(surface));
}

Handle GlDevice::CreateRenderTargetSurface(int width, int height, Format format, int samples) {
  return CreateSurface(width, height, format, samples, UsageRenderTarget);
}

Handle GlDevice::CreateDepthStencilSurface(int width, int height, Format format, int samples) {
  return CreateSurface(width, height, format, samples, UsageDepthStencil);
}

// The surface of a texture is the texture's own handle, so no second object has to be tracked or
// released. Only level 0 of a target that is not a cube map has one, which fits Attach, where the
// level is always 0.
Handle GlDevice::GetTextureSurface(Handle texture, int level) const {
  const Object_s* object = FindObject(texture, Kind_e::Texture);
  return object && IsTarget(object->usage) && object->faces == 1 && level == 0 ? texture : 0;
}

// Accepts both kinds of handle, a surface or a texture used as one. The usage test keeps a depth
// surface out of a colour slot and a colour surface out of the depth slot.
const GlDevice::Object_s* GlDevice::FindSurface(Handle surface, std::uint32_t usage) const {
  const Object_s* object = FindObject(surface, Kind_e::Surface);
  if (!object) object = FindObject(surface, Kind_e::Texture);
  return object && object->name && (object->usage & usage) ? object : nullptr;
}

// A null surface attaches texture 0, which detaches whatever was there, a renderbuffer included.
void GlDevice::Attach(GLuint frameBuffer, GLenum attachment, const Object_s* surface) {
  if (surface && surface->kind == Kind_e::Surface) {
    glNamedFramebufferRenderbuffer(frameBuffer, attachment, GL_RENDERBUFFER, surface->name);
  } else {
    glNamedFramebufferTexture(frameBuffer, attachment, surface ? surface->name : 0, 0);
  }
}

// Only records the handle. BindDrawTarget looks it up later, and one that does not name a render
// target by then leaves the slot empty.
void GlDevice::SetRenderTarget(int slot, Handle surface) {
  if (slot < 0 || slot >= kRenderTargets) return;
  m_targets[slot] = surface;
  m_targetsDirty = true;
}

void GlDevice::SetDepthStencilSurface(Handle surface) {
  m_depthSurface = surface;
  m_targetsDirty = true;
}

Handle GlDevice::GetDepthStencilSurface() const {
  return kBackBufferDepthStencil;
}

// Attachments are rebuilt only when a target has changed. While slot 0 is empty or names the back
// buffer, the device's own frame buffer is used and the other slots and depth surface are ignored.
// The dirty flag then stays set, so those changes are still applied once slot 0 gets a target.
void GlDevice::BindDrawTarget() {
  if (m_targets[0] == 0 || m_targets[0] == kBackBuffer) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_frameBuffer);
    return;
  }
  if (m_targetsDirty) {
    GLenum buffers[kRenderTargets];
    for (int slot = 0; slot < kRenderTargets; ++slot) {
      const Object_s* target = FindSurface(m_targets[slot], UsageRenderTarget);
      Attach(m_targetFrameBuffer, GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(slot), target);
      // An empty slot gets GL_NONE but keeps its place, so shader output 2 still goes to slot 2
      // when slot 1 is empty.
      buffers[slot] = target ? GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(slot) : GL_NONE;
    }
    glNamedFramebufferDrawBuffers(m_targetFrameBuffer, kRenderTargets, buffers);
    // Depth and stencil are detached before the new surface goes in. D16 fills only the depth
    // point, so after a D24S8 surface the old stencil would otherwise stay attached.
    glNamedFramebufferTexture(m_targetFrameBuffer, GL_DEPTH_STENCIL_ATTACHMENT, 0, 0);
    glNamedFramebufferTexture(m_targetFrameBuffer, GL_DEPTH_ATTACHMENT, 0, 0);
    if (m_depthSurface == kBackBufferDepthStencil) {
      glNamedFramebufferRenderbuffer(m_targetFrameBuffer, GL_DEPTH_STENCIL_ATTACHMENT,
                                     GL_RENDERBUFFER, m_depthStencil);
    } else if (const Object_s* depth = FindSurface(m_depthSurface, UsageDepthStencil)) {
      Attach(m_targetFrameBuffer,
             depth->format == FormatD16 ? GL_DEPTH_ATTACHMENT : GL_DEPTH_STENCIL_ATTACHMENT, depth);
    }
    m_targetsDirty = false;
  }
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_targetFrameBuffer);
}

// Binds the surface for reading and returns its record, so that callers can check size and
// samples. The back buffer has no handle-table lookup here and answers with its own record. Other
// surfaces share one read frame buffer, so each call replaces the surface attached by the last.
const GlDevice::Object_s* GlDevice::BindReadSurface(Handle surface) {
  if (surface == kBackBuffer) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frameBuffer);
    return &m_backBufferSurface;
  }
  const Object_s* source = FindSurface(surface, UsageRenderTarget);
  if (!source) return nullptr;
  Attach(m_readFrameBuffer, GL_COLOR_ATTACHMENT0, source);
  glNamedFramebufferReadBuffer(m_readFrameBuffer, GL_COLOR_ATTACHMENT0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m_readFrameBuffer);
  return source;
}

// Copies the top-left width x height pixels to the same place in level 0, without scaling. The
// rectangle must fit both sides. The texture needs a format that can be drawn into, but not the
// render-target usage.
bool GlDevice::StretchRect(Handle surface, Handle texture, int width, int height) {
  Object_s* target = FindObject(texture, Kind_e::Texture);
  if (!target || !target->name || target->faces != 1 || target->locked || width <= 0 ||
      height <= 0 || width > target->width || height > target->height ||
      !IsFormatSupported(target->format, UsageRenderTarget)) {
    return false;
  }
  const Object_s* source = BindReadSurface(surface);
  if (!source || width > source->width || height > source->height) return false;
  glNamedFramebufferTexture(m_copyFrameBuffer, GL_COLOR_ATTACHMENT0, target->name, 0);
  glNamedFramebufferDrawBuffer(m_copyFrameBuffer, GL_COLOR_ATTACHMENT0);
  // Copies ignore the scissor rectangle; a multisampled source is resolved,
  // which takes a copy of the same rectangle.
  glDisable(GL_SCISSOR_TEST);
  // Both frame buffers are named, so the current draw binding is left alone. With equal rectangles
  // the filter does not alter the pixels, but OpenGL accepts a multisampled source on these terms
  // with GL_NEAREST.
  glBlitNamedFramebuffer(source == &m_backBufferSurface ? m_frameBuffer : m_readFrameBuffer,
                         m_copyFrameBuffer, 0, 0, width, height, 0, 0, width, height,
                         GL_COLOR_BUFFER_BIT, source->samples > 1 ? GL_NEAREST : GL_LINEAR);
  // The scissor test was switched off behind the tracked states, so they are marked as out of
  // date.
  m_statesDirty = true;
  // A texture that keeps its bytes gets what was copied.
  if (!target->levelBytes.empty()) {
    GlTextureFormat_s gl;
    GlTextureFormat(target->format, gl);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The whole level is read back, even after a smaller copy. Without this, a later lock would
    // show the old bytes and its unlock would upload them over the copied picture.
    std::vector<std::uint8_t>& bytes = target->levelBytes[0];
    glGetTextureImage(target->name, 0, gl.format, gl.type, static_cast<GLsizei>(bytes.size()),
                      bytes.data());
  }
  return true;
}

// Reads a whole surface into level 0 of a system-memory texture of the same size. OpenGL cannot
// read pixels straight from a multisampled frame buffer, so such a surface must first be resolved
// with StretchRect.
bool GlDevice::GetRenderTargetData(Handle surface, Handle texture) {
  Object_s* copy = FindObject(texture, Kind_e::Texture);
  if (!copy || copy->pool != Pool::SystemMemory || copy->faces != 1 || copy->locked ||
      (copy->format != FormatA8R8G8B8 && copy->format != FormatX8R8G8B8)) {
    return false;
  }
  const Object_s* source = BindReadSurface(surface);
  if (!source || source->samples > 1 || source->width != copy->width ||
      source->height != copy->height) {
    return false;
  }
  // Level 0 is there because CreateTexture refuses targets outside the default pool, so a
  // system-memory texture has kept bytes.
  std::vector<std::uint8_t>& bytes = copy->levelBytes[0];
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // As 32-bit words on a little-endian machine, B, G, R, A bytes are
  // 0xAARRGGBB. A target's row 0 is its top row.
  glReadnPixels(0, 0, copy->width, copy->height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                static_cast<GLsizei>(bytes.size()), bytes.data());
  return true;
}

// An unknown handle or a system-memory texture empties the stage instead of leaving the previous
// texture in place. The binding itself waits for ApplyTextures.
void GlDevice::SetTexture(int stage, Handle texture) {
  if (stage < 0 || stage >= kTextureStages) return;
  const Object_s* object = FindObject(texture, Kind_e::Texture);
  m_textures[stage] = object && object->name ? texture : 0;
  m_texturesDirty = true;
}

// Setting the same value again returns early, so repeated calls cost no OpenGL work.
void GlDevice::SetSamplerState(int sampler, SamplerState state, std::uint32_t value) {
  const int index = static_cast<int>(state);
  if (sampler < 0 || sampler >= kTextureStages || index >= static_cast<int>(SamplerState::Count)) {
    return;
  }
  if (m_samplerStates[sampler][index] == value) return;
  m_samplerStates[sampler][index] = value;
  m_samplerDirty[sampler] = true;
}

// Brings OpenGL up to date with the recorded stages. Sampler states have a flag per stage, while
// textures share one flag and are all bound again when any has changed.
void GlDevice::ApplyTextures() {
  for (int stage = 0; stage < kTextureStages; ++stage) {
    if (m_samplerDirty[stage]) {
      const std::uint32_t* states = m_samplerStates[stage];
      const GLuint sampler = m_samplers[stage];
      glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S,
                          GlAddress(states[static_cast<int>(SamplerState::AddressU)]));
      glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T,
                          GlAddress(states[static_cast<int>(SamplerState::AddressV)]));
      glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R,
                          GlAddress(states[static_cast<int>(SamplerState::AddressW)]));
      glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                          states[static_cast<int>(SamplerState::MagFilter)] == FilterLinear
                              ? GL_LINEAR
                              : GL_NEAREST);
      glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                          GlMinFilter(states[static_cast<int>(SamplerState::MinFilter)],
                                      states[static_cast<int>(SamplerState::MipFilter)]));
      m_samplerDirty[stage] = false;
    }
  }
  if (!m_texturesDirty) return;
  for (int stage = 0; stage < kTextureStages; ++stage) {
    // Handles are looked up again at this point, so one that no longer names a texture unbinds its
    // unit.
    const Object_s* texture = FindObject(m_textures[stage], Kind_e::Texture);
    glBindTextureUnit(static_cast<GLuint>(stage), texture ? texture->name : 0);
  }
  m_texturesDirty = false;
}

// Clears every place that still holds the handle. All are searched because a texture can be on
// several stages and, through GetTextureSurface, also be a target. Once slot 0 is cleared,
// BindDrawTarget goes back to the device's own frame buffer.
void GlDevice::ForgetBindings(Handle handle) {
  for (Handle& texture : m_textures) {
    if (texture == handle) {
      texture = 0;
      m_texturesDirty = true;
    }
  }
  for (Handle& target : m_targets) {
    if (target == handle) {
      target = 0;
      m_targetsDirty = true;
    }
  }
  if (m_depthSurface == handle) {
    m_depthSurface = 0;
    m_targetsDirty = true;
  }
}

}  // namespace gfx
