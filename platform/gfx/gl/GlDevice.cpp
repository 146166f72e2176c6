/*
 * Implements the graphics device on OpenGL by keeping the callers' settings as plain values and
 * handles and turning them into GL state when a draw needs them. Setters mostly record a value and
 * mark it dirty; PrepareDraw then binds the targets, applies states, shaders and streams and
 * uploads the changed constants before either draw call goes out. Resources live in one map from
 * handle to record, and a handle of the wrong kind is treated as no object. Create must succeed
 * before anything else, since it makes the context current that the GL calls rely on. Drawing goes
 * to a private back buffer, which Present copies to the window.
 */
#include "platform/gfx/gl/GlDevice.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cstring>

#include "platform/gfx/gl/GlTranslation.h"
#include "platform/os/DebugLog.h"
#include "platform/os/sdl/SdlWindow.h"

namespace gfx {

namespace {

// Nothing in the device assigns block bindings to a program, so the GLSL sources have to declare
// their constant blocks at these binding points.
constexpr GLuint kVertexConstantBlock = 0;
constexpr GLuint kPixelConstantBlock = 1;
// With the upper-left origin, GL's window y runs down the screen as the
// device's rows do, so a triangle's winding in GL's window coordinates is
// the winding the device's callers see.
constexpr GLenum kClockwiseWinding = GL_CW;
// The freed memory the C library's heap keeps at its top before it hands
// pages back to the system (see GlDevice::Create).
constexpr int kHeapTrimThreshold = 64 << 20;

int StateIndex(RenderState state) {
  return static_cast<int>(state);
}

// Unpacks alpha from the top byte, then red, green and blue, each scaled so that 255 gives 1.0.
// For example 0x80FF0000 becomes red 1.0, green 0, blue 0 and alpha 128/255, about 0.502.
void ColourOf(std::uint32_t argb, float out[4]) {
  out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
  out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
  out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
  out[3] = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
}

}  // namespace

// Failures before the device exists must delete the context by hand; once the device is
// constructed it owns the context, and deleting the device frees both. The window is only borrowed
// and has to outlive the device, because Present uses it.
GlDevice* GlDevice::Create(os::SdlWindow* window, int swapInterval, std::string& error) {
  if (!window || !window->GetSdlWindow() || !window->HasOpenGl()) {
    error = "the window cannot carry OpenGL";
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window->GetSdlWindow());
  if (!context) {
    error = std::string("no OpenGL 4.5 core context: ") + SDL_GetError();
    return nullptr;
  }
  // SDL makes a new context current, which epoxy needs to answer these queries. The version comes
  // back as ten times the major number plus the minor, so 4.5 reads as 45.
  if (epoxy_gl_version() < 45 || epoxy_is_desktop_gl() == 0) {
    error = "the OpenGL context is older than 4.5";
    SDL_GL_DeleteContext(context);
    return nullptr;
  }
  // A refused interval is only logged, because the device draws correctly with whatever interval
  // the display keeps.
  if (SDL_GL_SetSwapInterval(swapInterval) != 0) {
    os::debugLogLine("gfx: the display keeps its own swap interval: %s", SDL_GetError());
  }
  // A software driver (Mesa's llvmpipe) allocates the transformed vertices
  // of every draw and frees them after it. With the C library's default
  // trim threshold each of those frees hands the heap's top pages back to
  // the system and the next draw faults them in again: some ten thousand
  // page faults a frame, each of which also stalls the driver's raster
  // threads on the process's memory map. The heap keeps that much freed
  // memory instead.
  mallopt(M_TRIM_THRESHOLD, kHeapTrimThreshold);
  GlDevice* device = new GlDevice(window, context);
  // The back buffer is made outside the constructor because it can fail, and a constructor could
  // not return that failure here.
  if (!device->MakeBackBuffer()) {
    error = "the back buffer cannot be made";
    delete device;
    return nullptr;
  }
  return device;
}

// Needs the context to be current already. It makes the GL objects that live as long as the device
// and fills in the starting states; the back buffer, which Reset replaces, is left to
// MakeBackBuffer.
GlDevice::GlDevice(os::SdlWindow* window, void* context) : m_window(window), m_context(context) {
  const int display = window->GetDisplayIndex();
  const os::VideoMode_s desktop = window->GetDesktopMode(display);
  for (const os::VideoMode_s& mode : window->GetDisplayModes(display)) {
    if (mode.width == desktop.width && mode.height == desktop.height &&
        mode.refreshRate == desktop.refreshRate) {
      // The mode is pushed just below, so the list's present size is the index it is about to get.
      // When several modes match the desktop the last one wins, and when none does the index stays
      // 0.
      m_defaultMode = static_cast<int>(m_modes.size());
    }
    m_modes.push_back({mode.width, mode.height, mode.refreshRate});
  }
  window->GetClientSize(m_width, m_height);

  glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
  glFrontFace(kClockwiseWinding);
  glCreateProgramPipelines(1, &m_pipeline);
  // The pipeline stays bound from here on; a change of shader only swaps the program in one of its
  // stages.
  glBindProgramPipeline(m_pipeline);
  // Core GL refuses to draw without a vertex array bound, so this one without attributes stands in
  // when no declaration is set.
  glCreateVertexArrays(1, &m_emptyVertexArray);
  glCreateSamplers(kTextureStages, m_samplers);
  // Each sampler object is tied to its texture unit once. Later changes of sampler state go into
  // the object and need no new binding.
  for (int stage = 0; stage < kTextureStages; ++stage) {
    glBindSampler(static_cast<GLuint>(stage), m_samplers[stage]);
  }
  glCreateFramebuffers(1, &m_targetFrameBuffer);
  glCreateFramebuffers(1, &m_readFrameBuffer);
  glCreateFramebuffers(1, &m_copyFrameBuffer);
  m_hasS3tc = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
  // The GL buffer starts with the same zeros as the CPU copy. WriteConstants relies on the two
  // agreeing, as it skips values that the CPU copy already holds.
  for (ConstantFile_s* file : {&m_vertexConstants, &m_pixelConstants}) {
    const int registers =
        file == &m_vertexConstants ? kVertexConstantRegisters : kPixelConstantRegisters;
    file->values.assign(static_cast<std::size_t>(registers) * 4, 0.0f);
    glCreateBuffers(1, &file->buffer);
    glNamedBufferData(file->buffer, static_cast<GLsizeiptr>(file->values.size() * sizeof(float)),
                      file->values.data(), GL_DYNAMIC_DRAW);
  }
  // These bindings hold for the device's life, because uploads change the buffers' contents in
  // place and do not replace the buffers.
  glBindBufferBase(GL_UNIFORM_BUFFER, kVertexConstantBlock, m_vertexConstants.buffer);
  glBindBufferBase(GL_UNIFORM_BUFFER, kPixelConstantBlock, m_pixelConstants.buffer);

  // The states a fresh device starts with.
  m_states[StateIndex(RenderState::CullMode)] = CullCounterClockwise;
  // The array starts zeroed, so states not named here, such as blending, the scissor test and the
  // stencil test, begin switched off. Writing the array directly is enough because m_statesDirty
  // starts true and the first draw applies everything.
  m_states[StateIndex(RenderState::ZEnable)] = 1;
  m_states[StateIndex(RenderState::ZWriteEnable)] = 1;
  m_states[StateIndex(RenderState::ZFunc)] = CompareLessEqual;
  m_states[StateIndex(RenderState::SrcBlend)] = BlendOne;
  m_states[StateIndex(RenderState::DestBlend)] = BlendZero;
  m_states[StateIndex(RenderState::SrcBlendAlpha)] = BlendOne;
  m_states[StateIndex(RenderState::DestBlendAlpha)] = BlendZero;
  m_states[StateIndex(RenderState::BlendOp)] = BlendOpAdd;
  m_states[StateIndex(RenderState::BlendOpAlpha)] = BlendOpAdd;
  m_states[StateIndex(RenderState::BlendFactor)] = 0xFFFFFFFFu;
  m_states[StateIndex(RenderState::FillMode)] = FillSolid;
  // One bit for each of the four channels, so all of them are written.
  m_states[StateIndex(RenderState::ColourWriteEnable)] = 0xF;
  for (RenderState state : {RenderState::StencilFail, RenderState::StencilZFail,
                            RenderState::StencilPass, RenderState::CcwStencilFail,
                            RenderState::CcwStencilZFail, RenderState::CcwStencilPass}) {
    m_states[StateIndex(state)] = StencilKeep;
  }
  m_states[StateIndex(RenderState::StencilFunc)] = CompareAlways;
  m_states[StateIndex(RenderState::CcwStencilFunc)] = CompareAlways;
  m_states[StateIndex(RenderState::StencilMask)] = 0xFFFFFFFFu;
  m_states[StateIndex(RenderState::StencilWriteMask)] = 0xFFFFFFFFu;
  m_states[StateIndex(RenderState::MultisampleAntialias)] = 1;
}

// The GL objects go first and the context last, since the delete calls need a current context to
// act on. Objects the callers have not released are freed here too, and their handles end with the
// device.
GlDevice::~GlDevice() {
  for (auto& [handle, object] : m_objects) {
    if (object.kind == Kind_e::Declaration) {
      glDeleteVertexArrays(1, &object.name);
    } else if (object.kind == Kind_e::VertexShader || object.kind == Kind_e::PixelShader) {
      glDeleteProgram(object.name);
    } else if (object.kind == Kind_e::Texture) {
      // A system-memory texture is only bytes on the CPU and has no GL name to delete.
      if (object.name) glDeleteTextures(1, &object.name);
    } else if (object.kind == Kind_e::Surface) {
      glDeleteRenderbuffers(1, &object.name);
    } else {
      glDeleteBuffers(1, &object.name);
    }
  }
  DeleteBackBuffer();
  glDeleteSamplers(kTextureStages, m_samplers);
  glDeleteFramebuffers(1, &m_targetFrameBuffer);
  glDeleteFramebuffers(1, &m_readFrameBuffer);
  glDeleteFramebuffers(1, &m_copyFrameBuffer);
  glDeleteBuffers(1, &m_vertexConstants.buffer);
  glDeleteBuffers(1, &m_pixelConstants.buffer);
  glDeleteVertexArrays(1, &m_emptyVertexArray);
  glDeleteProgramPipelines(1, &m_pipeline);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
}

// Makes colour, depth-stencil and frame buffer anew at the stored size. The old ones are deleted
// first, so a failure leaves the device without a usable back buffer until a later call succeeds.
bool GlDevice::MakeBackBuffer() {
  DeleteBackBuffer();
  if (m_width <= 0 || m_height <= 0) return false;
  glCreateTextures(GL_TEXTURE_2D, 1, &m_colour);
  glTextureStorage2D(m_colour, 1, GL_RGBA8, m_width, m_height);
  glCreateRenderbuffers(1, &m_depthStencil);
  glNamedRenderbufferStorage(m_depthStencil, GL_DEPTH24_STENCIL8, m_width, m_height);
  glCreateFramebuffers(1, &m_frameBuffer);
  glNamedFramebufferTexture(m_frameBuffer, GL_COLOR_ATTACHMENT0, m_colour, 0);
  glNamedFramebufferRenderbuffer(m_frameBuffer, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                 m_depthStencil);
  // The names made so far stay in the members, where the next DeleteBackBuffer or the destructor
  // finds and frees them.
  if (glCheckNamedFramebufferStatus(m_frameBuffer, GL_DRAW_FRAMEBUFFER) !=
      GL_FRAMEBUFFER_COMPLETE) {
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
  m_backBufferSurface.width = m_width;
  m_backBufferSurface.height = m_height;
  m_backBufferSurface.samples = 1;
  // Targets drawn with the device's depth-stencil surface take the new one.
  m_targetsDirty = true;
  // A new back buffer brings a viewport and scissor rectangle that cover all of it, so callers who
  // want smaller ones have to set them again after a Reset.
  SetViewport(0, 0, m_width, m_height, 0.0f, 1.0f);
  SetScissorRect(0, 0, m_width, m_height);
  m_statesDirty = true;
  return true;
}

// Zeroing the names makes a second call harmless, which matters because MakeBackBuffer calls this
// even when nothing has been made yet.
void GlDevice::DeleteBackBuffer() {
  if (m_frameBuffer) glDeleteFramebuffers(1, &m_frameBuffer);
  if (m_colour) glDeleteTextures(1, &m_colour);
  if (m_depthStencil) glDeleteRenderbuffers(1, &m_depthStencil);
  m_frameBuffer = m_colour = m_depthStencil = 0;
}

void GlDevice::SetBackBufferSize(int width, int height) {
  m_width = width;
  m_height = height;
}

// Only the back buffer is replaced. Buffers, textures, shaders, render states and bound handles
// all survive, so callers need not create them again.
bool GlDevice::Reset() {
  return MakeBackBuffer();
}

// Indices 0 to 2 give the same handle; others give 0, the value that stands for no object.
Handle GlDevice::GetBackBuffer(int index) const {
  return index >= 0 && index < 3 ? kBackBuffer : 0;
}

// Takes the record by value and moves it into the map. Handles count up from 3, as 1 and 2 stand
// for the back buffer and its depth-stencil surface, and a released number is not handed out
// again, so a stale handle finds nothing.
Handle GlDevice::AddObject(Object_s object) {
  const Handle handle = m_nextHandle++;
  m_objects.emplace(handle, std::move(object));
  return handle;
}

// Returns null for an unknown handle and also for one of another kind, so callers can use it as a
// type check. The pointer stays good while other objects come and go, because map nodes do not
// move, but it ends when this object is released.
GlDevice::Object_s* GlDevice::FindObject(Handle handle, Kind_e kind) {
  auto it = m_objects.find(handle);
  return it == m_objects.end() || it->second.kind != kind ? nullptr : &it->second;
}

const GlDevice::Object_s* GlDevice::FindObject(Handle handle, Kind_e kind) const {
  auto it = m_objects.find(handle);
  return it == m_objects.end() || it->second.kind != kind ? nullptr : &it->second;
}

Handle GlDevice::CreateVertexBuffer(std::uint32_t bytes, bool dynamic) {
  if (bytes == 0) return 0;
  Object_s buffer;
  buffer.kind = Kind_e::VertexBuffer;
  // The CPU copy is zeroed and then uploaded, so both sides agree before the first lock, and a
  // partial lock leaves known bytes around it.
  buffer.bytes.assign(bytes, 0);
  glCreateBuffers(1, &buffer.name);
  glNamedBufferData(buffer.name, bytes, buffer.bytes.data(),
                    dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  return AddObject(std::move(buffer));
}

Handle GlDevice::CreateIndexBuffer(std::uint32_t bytes, bool sixteenBit, bool dynamic) {
  if (bytes == 0) return 0;
  Object_s buffer;
  buffer.kind = Kind_e::IndexBuffer;
  buffer.bytes.assign(bytes, 0);
  // The index width is kept with the buffer because the draw calls do not pass it.
  buffer.sixteenBit = sixteenBit;
  glCreateBuffers(1, &buffer.name);
  glNamedBufferData(buffer.name, bytes, buffer.bytes.data(),
                    dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  return AddObject(std::move(buffer));
}

// Hands out a pointer into the CPU copy, so it never waits for the GPU and the old contents can be
// read. One lock at a time is allowed for each buffer; a second returns null until UnlockBuffer.
// The pointer must not be used after the unlock, as later writes would not reach GL.
void* GlDevice::LockBuffer(Handle buffer, std::uint32_t offset, std::uint32_t size,
                           std::uint32_t /*flags*/) {
  Object_s* object = FindObject(buffer, Kind_e::VertexBuffer);
  if (!object) object = FindObject(buffer, Kind_e::IndexBuffer);
  if (!object || object->locked) return nullptr;
  const std::size_t length = object->bytes.size();
  // Checking the offset first keeps the subtraction below from wrapping around. An offset equal to
  // the length passes and gives an empty lock when the size is 0.
  if (offset > length) return nullptr;
  // Size 0 means the rest of the buffer: offset 40 in a buffer of 100 bytes locks 60.
  if (size == 0) size = static_cast<std::uint32_t>(length - offset);
  if (size > length - offset) return nullptr;
  object->locked = true;
  object->lockOffset = offset;
  object->lockSize = size;
  return object->bytes.data() + offset;
}

void GlDevice::UnlockBuffer(Handle buffer) {
  Object_s* object = FindObject(buffer, Kind_e::VertexBuffer);
  if (!object) object = FindObject(buffer, Kind_e::IndexBuffer);
  if (!object || !object->locked) return;
  object->locked = false;
  // An empty lock has nothing to send. Otherwise just the locked range is uploaded, whether or not
  // the caller changed it.
  if (object->lockSize > 0) {
    glNamedBufferSubData(object->name, object->lockOffset, object->lockSize,
                         object->bytes.data() + object->lockOffset);
  }
}

// Reads elements up to the one whose stream is 0xFF, so the caller's array must end with it. The
// vertex array made here holds only the layout; PrepareDraw attaches the buffers of the streams
// before each draw.
Handle GlDevice::CreateVertexDeclaration(const VertexElement_s* elements) {
  if (!elements) return 0;
  constexpr int kMaxElements = 16;
  Object_s declaration;
  declaration.kind = Kind_e::Declaration;
  for (int count = 0; elements[count].stream != 0xFF; ++count) {
    const VertexElement_s& element = elements[count];
    // The terminator is tested first, so 16 elements followed by it are accepted and a 17th
    // element is refused. Returning here leaks nothing, as the GL object is made only after the
    // whole list has passed.
    if (count == kMaxElements || element.stream >= kStreams || element.type > DeclUnused) return 0;
    declaration.elements.push_back(element);
  }
  glCreateVertexArrays(1, &declaration.name);
  for (const VertexElement_s& element : declaration.elements) {
    GlVertexFormat_s format;
    const int location = GlAttributeLocation(element.usage, element.usageIndex);
    // An element without an attribute location or a GL format is left out, and the rest of the
    // declaration still works.
    if (location < 0 || !GlVertexFormat(element.type, format)) continue;
    const GLuint attribute = static_cast<GLuint>(location);
    glEnableVertexArrayAttrib(declaration.name, attribute);
    glVertexArrayAttribFormat(declaration.name, attribute, format.size, format.type,
                              format.normalised, element.offset);
    // The stream number doubles as the binding index, which is how PrepareDraw knows where each
    // stream's buffer belongs.
    glVertexArrayAttribBinding(declaration.name, attribute, element.stream);
  }
  return AddObject(std::move(declaration));
}

// Compiles and links one stage into a separable program, so that any vertex shader can be paired
// with any pixel shader without another link. Returns 0 for a null or empty source and for one
// that fails.
Handle GlDevice::CreateShader(GLenum stage, Kind_e kind, const char* source) {
  if (!source || !*source) return 0;
  const GLuint program = glCreateShaderProgramv(stage, 1, &source);
  GLint linked = GL_FALSE;
  // The call gives 0 when it cannot make a program at all. A compile error still gives a program,
  // unlinked and with the compiler's messages in its log, so both cases have to be handled.
  if (program) glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    if (program) {
      GLint length = 0;
      glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
      // At least one byte is kept, so the log is a valid empty string even when the driver reports
      // a length of 0.
      std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
      glGetProgramInfoLog(program, length, nullptr, log.data());
      os::debugLogLine("gfx: a %s shader does not compile: %s",
                       kind == Kind_e::VertexShader ? "vertex" : "pixel", log.c_str());
      glDeleteProgram(program);
    }
    return 0;
  }
  Object_s shader;
  shader.kind = kind;
  shader.name = program;
  return AddObject(std::move(shader));
}

Handle GlDevice::CreateVertexShader(const char* source) {
  return CreateShader(GL_VERTEX_SHADER, Kind_e::VertexShader, source);
}

Handle GlDevice::CreatePixelShader(const char* source) {
  return CreateShader(GL_FRAGMENT_SHADER, Kind_e::PixelShader, source);
}

// Deletes the GL object, clears the places where the handle is bound, and erases the record last,
// because object refers into it. Unknown handles, 0 and the two back buffer handles are not in the
// map and are ignored.
void GlDevice::ReleaseObject(Handle handle) {
  auto it = m_objects.find(handle);
  if (it == m_objects.end()) return;
  Object_s& object = it->second;
  switch (object.kind) {
    case Kind_e::Declaration:
      glDeleteVertexArrays(1, &object.name);
      if (m_declaration == handle) m_declaration = 0;
      break;
    case Kind_e::VertexShader:
    case Kind_e::PixelShader:
      glDeleteProgram(object.name);
      if (m_vertexShader == handle) m_vertexShader = 0;
      if (m_pixelShader == handle) m_pixelShader = 0;
      break;
    case Kind_e::VertexBuffer:
    case Kind_e::IndexBuffer:
      glDeleteBuffers(1, &object.name);
      if (m_indices == handle) m_indices = 0;
      // One buffer may feed several streams, so the search does not stop at the first match.
      for (Stream_s& stream : m_streams) {
        if (stream.buffer == handle) stream = {};
      }
      break;
    case Kind_e::Texture:
      if (object.name) glDeleteTextures(1, &object.name);
      ForgetBindings(handle);
      break;
    case Kind_e::Surface:
      glDeleteRenderbuffers(1, &object.name);
      ForgetBindings(handle);
      break;
  }
  m_objects.erase(it);
}

// Only records the value; ApplyRenderStates sends it at the next draw. Setting a state to the
// value it has does not mark anything dirty, so repeated settings cost no GL calls.
void GlDevice::SetRenderState(RenderState state, std::uint32_t value) {
  const int index = StateIndex(state);
  if (index < 0 || index >= StateIndex(RenderState::Count) || m_states[index] == value) return;
  m_states[index] = value;
  m_statesDirty = true;
}

// A handle that is not a vertex shader unbinds the current one, after which draws do nothing until
// a valid shader is set.
void GlDevice::SetVertexShader(Handle shader) {
  m_vertexShader = FindObject(shader, Kind_e::VertexShader) ? shader : 0;
}

void GlDevice::SetPixelShader(Handle shader) {
  m_pixelShader = FindObject(shader, Kind_e::PixelShader) ? shader : 0;
}

void GlDevice::SetVertexDeclaration(Handle declaration) {
  m_declaration = FindObject(declaration, Kind_e::Declaration) ? declaration : 0;
}

void GlDevice::SetStreamSource(int stream, Handle buffer, std::uint32_t offset,
                               std::uint32_t stride) {
  if (stream < 0 || stream >= kStreams) return;
  // A handle that is not a vertex buffer leaves the stream empty, and the draw then binds buffer 0
  // to it.
  m_streams[stream] = {FindObject(buffer, Kind_e::VertexBuffer) ? buffer : 0, offset, stride};
}

void GlDevice::SetIndices(Handle buffer) {
  m_indices = FindObject(buffer, Kind_e::IndexBuffer) ? buffer : 0;
}

// Copies registers of four floats into the CPU copy and widens the range waiting for upload.
// Nothing reaches GL until PrepareDraw, so many small writes between two draws become one upload.
void GlDevice::WriteConstants(ConstantFile_s& file, int startRegister, const float* data,
                              int count) {
  const int registers = static_cast<int>(file.values.size() / 4);
  // Comparing with registers - count avoids a sum that could overflow. In a file of 256 registers,
  // 6 starting at 250 fit exactly, while 7 are refused whole and not cut short.
  if (startRegister < 0 || count <= 0 || startRegister > registers - count || !data) return;
  // Registers written with the values they hold already are not sent again:
  // each upload makes the driver take in the whole constant block anew
  // (llvmpipe copies it into the frame for the next draw), and most draws
  // of a frame set their material's constants unchanged.
  float* values = file.values.data() + startRegister * 4;
  const std::size_t bytes = sizeof(float) * 4 * static_cast<std::size_t>(count);
  // The comparison is by bytes, so 0.0 and -0.0 count as different and an identical NaN counts as
  // unchanged.
  if (std::memcmp(values, data, bytes) == 0) return;
  std::memcpy(values, data, bytes);
  if (file.dirtyBegin == file.dirtyEnd) {
    file.dirtyBegin = startRegister;
    file.dirtyEnd = startRegister + count;
  } else {
    // One range covers all the writes. Changing register 4 and then register 100 gives 4 up to but
    // not including 101; the registers between are sent again with the values they already have,
    // which does no harm.
    file.dirtyBegin = std::min(file.dirtyBegin, startRegister);
    file.dirtyEnd = std::max(file.dirtyEnd, startRegister + count);
  }
}

void GlDevice::UploadConstants(ConstantFile_s& file) {
  if (file.dirtyBegin == file.dirtyEnd) return;
  // A register is 16 bytes, so a range from 10 to 14 uploads 64 bytes at offset 160.
  glNamedBufferSubData(file.buffer, static_cast<GLintptr>(file.dirtyBegin) * 16,
                       static_cast<GLsizeiptr>(file.dirtyEnd - file.dirtyBegin) * 16,
                       file.values.data() + file.dirtyBegin * 4);
  file.dirtyBegin = file.dirtyEnd = 0;
}

void GlDevice::SetVertexShaderConstantF(int startRegister, const float* data, int registerCount) {
  WriteConstants(m_vertexConstants, startRegister, data, registerCount);
}

void GlDevice::SetPixelShaderConstantF(int startRegister, const float* data, int registerCount) {
  WriteConstants(m_pixelConstants, startRegister, data, registerCount);
}

// GL's clear ignores the viewport but obeys the scissor rectangle and the write masks. The area is
// therefore passed as a scissor rectangle, and the masks are opened for the duration of the clear.
void GlDevice::Clear(std::uint32_t flags, std::uint32_t argb, float depth,
                     std::uint32_t stencil) {
  int left = m_viewport[0];
  int top = m_viewport[1];
  int right = m_viewport[0] + m_viewport[2];
  int bottom = m_viewport[1] + m_viewport[3];
  if (m_states[StateIndex(RenderState::ScissorTestEnable)]) {
    // With a viewport of 640 by 480 at the origin and a scissor rectangle of 200 by 100 at (100,
    // 50), the area runs from 100 to 300 across and from 50 to 150 down.
    left = std::max(left, m_scissor[0]);
    top = std::max(top, m_scissor[1]);
    right = std::min(right, m_scissor[0] + m_scissor[2]);
    bottom = std::min(bottom, m_scissor[1] + m_scissor[3]);
  }
  if (right <= left || bottom <= top) return;
  GLbitfield bits = 0;
  if (flags & ClearTarget) bits |= GL_COLOR_BUFFER_BIT;
  if (flags & ClearZBuffer) bits |= GL_DEPTH_BUFFER_BIT;
  if (flags & ClearStencil) bits |= GL_STENCIL_BUFFER_BIT;
  if (!bits) return;
  float colour[4];
  ColourOf(argb, colour);
  BindDrawTarget();
  glEnable(GL_SCISSOR_TEST);
  glScissor(left, top, right - left, bottom - top);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFFFFFFFFu);
  glClearColor(colour[0], colour[1], colour[2], colour[3]);
  glClearDepthf(depth);
  glClearStencil(static_cast<GLint>(stencil));
  glClear(bits);
  // The rectangle has to be put back here, because ApplyRenderStates only switches the scissor
  // test and does not set its rectangle. The masks and the test itself come back through the dirty
  // flag.
  glScissor(m_scissor[0], m_scissor[1], m_scissor[2], m_scissor[3]);
  m_statesDirty = true;
}

// Goes to GL at once and not through the dirty flag. The rectangle is also kept for Clear.
// Negative sizes become 0, as GL would reject them and keep the old viewport.
void GlDevice::SetViewport(int x, int y, int width, int height, float minZ, float maxZ) {
  m_viewport[0] = x;
  m_viewport[1] = y;
  m_viewport[2] = std::max(width, 0);
  m_viewport[3] = std::max(height, 0);
  glViewport(x, y, m_viewport[2], m_viewport[3]);
  glDepthRangef(minZ, maxZ);
}

// Takes edges but stores position and size, the form GL and Clear use: (10, 20, 110, 70) is kept
// as 100 by 50 at (10, 20). Edges in the wrong order give an empty rectangle.
void GlDevice::SetScissorRect(int left, int top, int right, int bottom) {
  m_scissor[0] = left;
  m_scissor[1] = top;
  m_scissor[2] = std::max(right - left, 0);
  m_scissor[3] = std::max(bottom - top, 0);
  glScissor(m_scissor[0], m_scissor[1], m_scissor[2], m_scissor[3]);
}

// Factors, operations and the constant colour are set even while blending is off. Unless separate
// alpha blending is on, the alpha channel follows the colour settings and its own states are
// ignored.
void GlDevice::ApplyBlend() {
  const bool separate = m_states[StateIndex(RenderState::SeparateAlphaBlendEnable)] != 0;
  const std::uint32_t source = m_states[StateIndex(RenderState::SrcBlend)];
  const std::uint32_t destination = m_states[StateIndex(RenderState::DestBlend)];
  const std::uint32_t operation = m_states[StateIndex(RenderState::BlendOp)];
  if (m_states[StateIndex(RenderState::AlphaBlendEnable)]) {
    glEnable(GL_BLEND);
  } else {
    glDisable(GL_BLEND);
  }
  glBlendFuncSeparate(
      GlBlendFactor(source), GlBlendFactor(destination),
      GlBlendFactor(separate ? m_states[StateIndex(RenderState::SrcBlendAlpha)] : source),
      GlBlendFactor(separate ? m_states[StateIndex(RenderState::DestBlendAlpha)] : destination));
  glBlendEquationSeparate(
      GlBlendOperation(operation),
      GlBlendOperation(separate ? m_states[StateIndex(RenderState::BlendOpAlpha)] : operation));
  float factor[4];
  ColourOf(m_states[StateIndex(RenderState::BlendFactor)], factor);
  glBlendColor(factor[0], factor[1], factor[2], factor[3]);
}

void GlDevice::ApplyStencil() {
  if (m_states[StateIndex(RenderState::StencilEnable)]) {
    glEnable(GL_STENCIL_TEST);
  } else {
    glDisable(GL_STENCIL_TEST);
  }
  const GLint reference = static_cast<GLint>(m_states[StateIndex(RenderState::StencilRef)]);
  const GLuint mask = m_states[StateIndex(RenderState::StencilMask)];
  // The clockwise faces are GL's front faces (kClockwiseWinding).
  glStencilFuncSeparate(GL_FRONT, GlCompare(m_states[StateIndex(RenderState::StencilFunc)]),
                        reference, mask);
  glStencilOpSeparate(GL_FRONT, GlStencilOperation(m_states[StateIndex(RenderState::StencilFail)]),
                      GlStencilOperation(m_states[StateIndex(RenderState::StencilZFail)]),
                      GlStencilOperation(m_states[StateIndex(RenderState::StencilPass)]));
  // Without two-sided mode the back faces get the same settings as the front, since GL always
  // keeps a set for each side. The reference value and both masks are shared by the two sides in
  // either mode.
  const bool twoSided = m_states[StateIndex(RenderState::TwoSidedStencilMode)] != 0;
  const RenderState func = twoSided ? RenderState::CcwStencilFunc : RenderState::StencilFunc;
  const RenderState fail = twoSided ? RenderState::CcwStencilFail : RenderState::StencilFail;
  const RenderState zFail = twoSided ? RenderState::CcwStencilZFail : RenderState::StencilZFail;
  const RenderState pass = twoSided ? RenderState::CcwStencilPass : RenderState::StencilPass;
  glStencilFuncSeparate(GL_BACK, GlCompare(m_states[StateIndex(func)]), reference, mask);
  glStencilOpSeparate(GL_BACK, GlStencilOperation(m_states[StateIndex(fail)]),
                      GlStencilOperation(m_states[StateIndex(zFail)]),
                      GlStencilOperation(m_states[StateIndex(pass)]));
  glStencilMask(m_states[StateIndex(RenderState::StencilWriteMask)]);
}

// Sends every render state again, not just the changed ones, because a single flag covers them
// all. Code that alters GL state behind the table, as Clear and Present do, must set m_statesDirty
// so that this puts it right.
void GlDevice::ApplyRenderStates() {
  switch (m_states[StateIndex(RenderState::CullMode)]) {
    case CullClockwise:
      glEnable(GL_CULL_FACE);
      // Clockwise faces are GL's front faces here, so culling clockwise means culling the front.
      glCullFace(GL_FRONT);
      break;
    case CullCounterClockwise:
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      break;
    default:
      glDisable(GL_CULL_FACE);
      break;
  }
  if (m_states[StateIndex(RenderState::ZEnable)]) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // GL writes no depth while the depth test is disabled, so this mask matters only when ZEnable is
  // set.
  glDepthMask(m_states[StateIndex(RenderState::ZWriteEnable)] ? GL_TRUE : GL_FALSE);
  glDepthFunc(GlCompare(m_states[StateIndex(RenderState::ZFunc)]));
  ApplyBlend();
  glPolygonMode(GL_FRONT_AND_BACK, GlPolygonMode(m_states[StateIndex(RenderState::FillMode)]));
  const std::uint32_t mask = m_states[StateIndex(RenderState::ColourWriteEnable)];
  // Bits 0 to 3 stand for red, green, blue and alpha; a mask of 7 writes the colours and leaves
  // alpha as it was.
  glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
  if (m_states[StateIndex(RenderState::ScissorTestEnable)]) {
    glEnable(GL_SCISSOR_TEST);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  ApplyStencil();
  if (m_states[StateIndex(RenderState::AntialiasedLineEnable)]) {
    glEnable(GL_LINE_SMOOTH);
  } else {
    glDisable(GL_LINE_SMOOTH);
  }
  if (m_states[StateIndex(RenderState::MultisampleAntialias)]) {
    glEnable(GL_MULTISAMPLE);
  } else {
    glDisable(GL_MULTISAMPLE);
  }
  m_statesDirty = false;
}

bool GlDevice::PrepareDraw() {
  Object_s* vertexShader = FindObject(m_vertexShader, Kind_e::VertexShader);
  Object_s* pixelShader = FindObject(m_pixelShader, Kind_e::PixelShader);
  // Both shaders are required, and the check comes before any GL call, so a draw that is refused
  // leaves the pending changes waiting for the next one.
  if (!vertexShader || !pixelShader) return false;
  BindDrawTarget();
  if (m_statesDirty) ApplyRenderStates();
  ApplyTextures();
  glUseProgramStages(m_pipeline, GL_VERTEX_SHADER_BIT, vertexShader->name);
  glUseProgramStages(m_pipeline, GL_FRAGMENT_SHADER_BIT, pixelShader->name);
  Object_s* declaration = FindObject(m_declaration, Kind_e::Declaration);
  const GLuint vertexArray = declaration ? declaration->name : m_emptyVertexArray;
  if (declaration) {
    // Buffers are attached on every draw because the vertex array belongs to the declaration and
    // may still hold the streams of an earlier draw. Without a declaration no attribute reads a
    // stream, so the loop is skipped.
    for (int stream = 0; stream < kStreams; ++stream) {
      Object_s* buffer = FindObject(m_streams[stream].buffer, Kind_e::VertexBuffer);
      glVertexArrayVertexBuffer(vertexArray, static_cast<GLuint>(stream),
                                buffer ? buffer->name : 0, m_streams[stream].offset,
                                static_cast<GLsizei>(m_streams[stream].stride));
    }
  }
  Object_s* indices = FindObject(m_indices, Kind_e::IndexBuffer);
  // The index buffer binding is part of the vertex array as well, so it too has to follow the
  // current declaration.
  glVertexArrayElementBuffer(vertexArray, indices ? indices->name : 0);
  glBindVertexArray(vertexArray);
  UploadConstants(m_vertexConstants);
  UploadConstants(m_pixelConstants);
  return true;
}

void GlDevice::DrawPrimitive(Primitive type, int startVertex, int primitiveCount) {
  int vertexCount = 0;
  const GLenum mode = GlPrimitive(type, primitiveCount, vertexCount);
  // PrepareDraw stands last so that a draw with bad arguments does no state work.
  if (mode == GL_NONE || startVertex < 0 || !PrepareDraw()) return;
  glDrawArrays(mode, startVertex, vertexCount);
}

void GlDevice::DrawIndexedPrimitive(Primitive type, int baseVertex, int /*minVertexIndex*/,
                                    int /*vertexCount*/, int startIndex, int primitiveCount) {
  int indexCount = 0;
  const GLenum mode = GlPrimitive(type, primitiveCount, indexCount);
  Object_s* indices = FindObject(m_indices, Kind_e::IndexBuffer);
  if (mode == GL_NONE || startIndex < 0 || !indices) return;
  const std::size_t indexSize = indices->sixteenBit ? 2 : 4;
  // The range must lie inside the buffer: 6 indices of 16 bits starting at index 6 need (6 + 6) *
  // 2 = 24 bytes. The sum is made in size_t, so large counts do not overflow an int.
  if ((static_cast<std::size_t>(startIndex) + static_cast<std::size_t>(indexCount)) * indexSize >
      indices->bytes.size()) {
    return;
  }
  if (!PrepareDraw()) return;
  // GL takes the start as a byte offset into the bound index buffer, passed as a pointer.
  // baseVertex is added to each index after it is read.
  glDrawElementsBaseVertex(
      mode, indexCount, indices->sixteenBit ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
      reinterpret_cast<const void*>(static_cast<std::uintptr_t>(startIndex) * indexSize),
      baseVertex);
}

PresentResult GlDevice::Present() {
  int width = 0;
  int height = 0;
  // The drawable is measured in pixels on every call, as it can differ from the back buffer's
  // size; the copy is then stretched with linear filtering.
  SDL_GL_GetDrawableSize(m_window->GetSdlWindow(), &width, &height);
  // A blit is clipped by the scissor test, so a rectangle left on would cut the picture short.
  glDisable(GL_SCISSOR_TEST);
  // GL's window rows run from the bottom: the top row goes to the top.
  glBlitNamedFramebuffer(m_frameBuffer, 0, 0, 0, m_width, m_height, 0, height, width, 0,
                         GL_COLOR_BUFFER_BIT, GL_LINEAR);
  SDL_GL_SwapWindow(m_window->GetSdlWindow());
  glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
  // The scissor test was switched off above without the state table knowing, so the next draw has
  // to apply the states again.
  m_statesDirty = true;
  return PresentResult::Ok;
}

// Each call needs a matching EndEvent, as the groups nest on a stack in the context. The length of
// -1 tells GL that the text ends with a null character, and a null text becomes an empty name.
void GlDevice::BeginEvent(const char* text) {
  glPushDebugGroup(GL_DEBUG_SOURCE_APPLICATION, 0, -1, text ? text : "");
}

void GlDevice::EndEvent() {
  glPopDebugGroup();
}

}  // namespace gfx
