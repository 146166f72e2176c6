// deps: vorsk_engine_files vorsk_engine_core
// Save files from outside: loading and verifying a damaged file gives a
// result code, never a read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/io/Stream.h"
#include "engine/files/MountManager.h"
#include "engine/files/SaveGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x7FFFFFFF) return 0;
  qvl::MountManager_c* mounts = qvl::MountManager_c::Create();
  static qvl::SaveGameWin32_c* store = [] {
    auto* made = new qvl::SaveGameWin32_c();
    made->SetFolder("memory:saves");
    return made;
  }();
  {
    std::unique_ptr<qvl::Stream_c> file(mounts->OpenWrite("memory:saves/game_slot", false, 0));
    if (!file) return 0;
    file->Write(data, static_cast<int32_t>(size));
  }
  qvl::SaveGameDesc_c desc;
  desc.m_texts[0] = "slot";
  desc.m_texts[1] = "game";
  uint8_t* loaded = nullptr;
  int32_t length = 0;
  store->Load(desc, &loaded, &length);
  delete[] loaded;

  // A caller that expects the length the header claims (kept small).
  uint32_t claimed = 0;
  if (size >= 12) std::memcpy(&claimed, data + 8, 4);
  std::vector<uint8_t> buffer(claimed % 4096);
  store->ReadVerify(desc, buffer.data(), static_cast<int32_t>(buffer.size()));
  return 0;
}
