// deps: vorsk_engine_graphics vorsk_engine_components vorsk_engine_files vorsk_engine_core vorsk_platform_gfx
// ".qvlmtl" material files from outside, read through an in-memory file
// system that holds one texture ("Textures/rock.dds", which a "Texture"
// named rock.tga finds), on the null device. A damaged file fails the load
// with its reason and never crashes; what it made is dropped after each
// input so that every input is read afresh.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/io/Stream.h"
#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/Material.h"
#include "platform/gfx/NullDevice.h"

namespace {

void putWord(std::string& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A 4 x 4 A8R8G8B8 DDS file.
std::string smallTexture() {
  std::string bytes = "DDS ";
  const std::uint32_t header[31] = {124, 0x1007, 4, 4, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    32, 0x41, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF,
                                    0xFF000000, 0x1000, 0, 0, 0, 0};
  for (std::uint32_t word : header) putWord(bytes, word);
  for (int i = 0; i < 16; ++i) putWord(bytes, 0xFF808080);
  return bytes;
}

struct World {
  World() {
    config = qvl::ConfigSystem_c::Create();
    resources = qvl::ResourceSystem_c::Create();
    qvl::MountManager_c::Create()->Mount("/", &files, true);
    files.CreateDirectory("Textures");
    Put("Textures/rock.dds", smallTexture());
    graphics = qvl::D3DGraphicsSystem_c::Create(gfx::NullDevice::Create(false));
  }
  void Put(const char* path, const std::string& bytes) {
    std::unique_ptr<qvl::Stream_c> stream(files.OpenWrite(path, false, 0));
    if (stream) stream->Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  }
  qvl::ConfigSystem_c* config;
  qvl::ResourceSystem_c* resources;
  qvl::RamFileSystem_c files;
  qvl::D3DGraphicsSystem_c* graphics;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  world.Put("Textures/fuzz.qvlmtl", std::string(reinterpret_cast<const char*>(data), size));
  qvl::MaterialSet_t set;
  qvl::LoadMaterialFile("Textures/fuzz.qvlmtl", nullptr, &set);
  qvl::ReleaseMaterialSet(set);
  // The programs and shaders the file named go too, so that names made up
  // by the fuzzer do not pile up.
  world.resources->FlushType(qvl::Material_c::s_typeIndex);
  world.resources->FlushType(world.graphics->GetShaderProgramType());
  world.resources->FlushType(world.graphics->GetVertexShaderType());
  world.resources->FlushType(world.graphics->GetPixelShaderType());
  return 0;
}
