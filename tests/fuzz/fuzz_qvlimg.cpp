// deps: vorsk_engine_graphics vorsk_engine_files vorsk_engine_core
// Effect image lists: any text either fails as XML or gives images whose
// pixel count matches their size. The texture fixtures are mounted as "tex:"
// (relative to the working folder) so that the seeds' images load.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/graphics/VfxImageList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qvl::Win7FileSystem_c disk{"tests/fixtures/gfx/textures"};
  static const bool mounted = [] {
    qvl::MountManager_c::Create()->Mount("tex:", &disk, true);
    return true;
  }();
  (void)mounted;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<qvl::VfxImageEntry_s> images;
  if (!qvl::LoadVfxImageList("fuzz.qvlimg", text.c_str(), images) && !images.empty()) __builtin_trap();
  for (const qvl::VfxImageEntry_s& entry : images) {
    if (entry.image->GetPixelCount() != entry.image->GetWidth() * entry.image->GetHeight()) __builtin_trap();
  }
  return 0;
}
