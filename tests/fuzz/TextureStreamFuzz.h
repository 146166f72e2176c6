// One input of a texture-file fuzz target: the bytes, read as a file of the
// given kind through the texture's stream load on the null device. A damaged
// file fails the load without reading past the data or sizing memory by a
// damaged field.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/config/ConfigSystem.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/MemStream.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/D3DTexture.h"
#include "platform/gfx/NullDevice.h"

inline int fuzzTextureStream(const uint8_t* data, size_t size, qvl::Texture_c::FileKind_e kind) {
  if (size > 0x7FFFFFFF) return 0;
  static qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::Create();
  static qvl::D3DGraphicsSystem_c* graphics =
      qvl::D3DGraphicsSystem_c::Create(gfx::NullDevice::Create(false));
  (void)config;
  (void)graphics;
  qvl::MemStream_c stream(data, static_cast<int32_t>(size), false);
  qvl::BinaryReader_c reader(&stream, qvl::kHostOrder);
  qvl::D3DTexture_c texture;
  texture.LoadFromStream(reader, kind);
  return 0;
}
