// deps: vorsk_engine_files vorsk_engine_core
// Reading every entry of a pack against reading the same bytes from plain
// files, and the save-game store against a plain fwrite/fread of 1 MiB.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/Stream.h"
#include "engine/files/MountManager.h"
#include "engine/files/PackFile.h"
#include "engine/files/PackWriter.h"
#include "engine/files/SaveGame.h"
#include "platform/os/Process.h"

namespace {

// Times reads and writes of generated data through the engine's pack and save-game classes and
// through plain stdio calls on the same bytes. The folder, the fixtures, the store and the save
// data are each made on first use and then kept in function statics, so any case can run alone or
// in any order. Pack cases check the byte total of every pass, save cases the store's result code,
// and each case reports its throughput in uncompressed bytes, which makes the rates comparable.
constexpr int kEntries = 200;
constexpr size_t kEntrySize = 16 * 1024;
constexpr int32_t kSaveSize = 1 << 20;

// Everything lives below the working folder, where the disk is mounted.
const std::string& benchFolder() {
  // The initialiser runs once, on the first call, so the directories, the mount manager and the
  // exit handler are set up together before anyone gets the path.
  static const std::string folder = [] {
    std::string name = "bench-files-" + std::to_string(os::processId());
    std::filesystem::create_directories(name + "/plain");
    qvl::MountManager_c::Create();
    // The handler builds the name again instead of using the static string. It is registered while
    // that string is still being initialised, so at exit the string is destroyed before the
    // handler runs.
    std::atexit(
        [] { std::filesystem::remove_all("bench-files-" + std::to_string(os::processId())); });
    return name;
  }();
  return folder;
}

std::string entryName(int i) {
  return "data/entry" + std::to_string(i) + ".bin";
}

// Text-like content that deflates to about a third.
std::vector<uint8_t> entryBytes(int i) {
  std::vector<uint8_t> bytes(kEntrySize);
  // The seed wraps modulo 2^32, and as the multiplier is odd, each entry gets a different one. The
  // content is the same in every run.
  uint32_t state = 0x9E3779B9u * (i + 1);
  for (size_t n = 0; n < bytes.size(); ++n) {
    state = state * 1664525u + 1013904223u;
    // The top five bits are used because the low bits of such a generator repeat after short
    // periods. They give 0 to 31, folded onto 'a' to 'l': 29 becomes 5, the letter 'f'.
    bytes[n] = static_cast<uint8_t>('a' + (state >> 27) % 12);
  }
  return bytes;
}

// Writes the stored and the compressed pack and the plain files once.
void makeFixtures() {
  static bool made = false;
  if (made) return;
  made = true;
  const std::string& folder = benchFolder();
  qvl::PackWriter_c writer;
  for (int i = 0; i < kEntries; ++i) {
    const std::vector<uint8_t> bytes = entryBytes(i);
    writer.Add(entryName(i).c_str(), bytes.data(), bytes.size(), false);
    const std::string plain = folder + "/plain/entry" + std::to_string(i) + ".bin";
    FILE* file = std::fopen(plain.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  // Both packs come from the same writer and so hold the same entries; only the last argument
  // differs.
  writer.WriteFiles((folder + "/stored").c_str(), false);
  writer.WriteFiles((folder + "/compressed").c_str(), true);
}

// Opens the pack and reads every entry, as a start-up that mounts it does.
void readPack(benchmark::State& state, const char* name) {
  makeFixtures();
  const std::string base = benchFolder() + "/" + name;
  std::vector<char> buffer(kEntrySize);
  for (auto _ : state) {
    qvl::PackFile_c pack(base.c_str(), false);
    size_t total = 0;
    for (int i = 0; i < kEntries; ++i) {
      std::unique_ptr<qvl::Stream_c> entry(pack.OpenRead(entryName(i).c_str(), 1, 0));
      // An entry that cannot be opened counts as 0 bytes, so the check below catches it: a full
      // pass is 200 * 16384 = 3276800 bytes.
      total += entry ? entry->Read(buffer.data(), static_cast<int32_t>(buffer.size())) : 0;
    }
    if (total != kEntries * kEntrySize) state.SkipWithError("short read");
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * kEntries * kEntrySize);
}

void readPlainFiles(benchmark::State& state) {
  makeFixtures();
  std::vector<char> buffer(kEntrySize);
  // The paths are built before the loop, so that only opening, reading and closing are timed.
  std::vector<std::string> paths;
  for (int i = 0; i < kEntries; ++i)
    paths.push_back(benchFolder() + "/plain/entry" + std::to_string(i) + ".bin");
  for (auto _ : state) {
    size_t total = 0;
    for (const std::string& path : paths) {
      FILE* file = std::fopen(path.c_str(), "rb");
      total += std::fread(buffer.data(), 1, buffer.size(), file);
      std::fclose(file);
    }
    if (total != kEntries * kEntrySize) state.SkipWithError("short read");
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * kEntries * kEntrySize);
}

qvl::SaveGameWin32_c& store() {
  // The store is never deleted, so no destructor of it runs at exit, when the folder is removed.
  // The call to benchFolder() ensures that the folder and the mount manager exist before SetFolder
  // runs, even if only save cases are run.
  static qvl::SaveGameWin32_c* made = [] {
    auto* s = new qvl::SaveGameWin32_c();
    s->SetFolder((benchFolder() + "/saves").c_str());
    return s;
  }();
  return *made;
}

const std::vector<uint8_t>& saveBytes() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> b(kSaveSize);
    // The first term repeats every 256 bytes, and the second raises the pattern by one every 512:
    // byte 0 is 0, byte 1 is 31 and byte 512 is 1 (15872 + 1, cut to eight bits).
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 31 + (i >> 9));
    return b;
  }();
  return bytes;
}

// Writing and loading both use these texts, so that readSave asks for the very save it has
// written.
qvl::SaveGameDesc_c saveDescriptor() {
  qvl::SaveGameDesc_c desc;
  desc.m_texts[0] = "slot";
  desc.m_texts[1] = "campaign";
  return desc;
}

// The store flushes every save to the disk before it replaces the old one;
// the baseline only hands the bytes to the system.
void writeSave(benchmark::State& state) {
  const qvl::SaveGameDesc_c desc = saveDescriptor();
  for (auto _ : state) {
    if (store().Write(desc, saveBytes().data(), kSaveSize) != qvl::SAVEGAME_OK)
      state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(state.iterations() * kSaveSize);
}

void writePlain(benchmark::State& state) {
  const std::string path = benchFolder() + "/plain-save.bin";
  for (auto _ : state) {
    // Mode "wb" empties the file first, so every iteration writes the same 1 MiB and the file does
    // not grow.
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(saveBytes().data(), 1, kSaveSize, file);
    std::fclose(file);
  }
  state.SetBytesProcessed(state.iterations() * kSaveSize);
}

void readSave(benchmark::State& state) {
  qvl::SaveGameDesc_c desc = saveDescriptor();
  // Written once before the loop, so this case does not depend on writeSave having run.
  store().Write(desc, saveBytes().data(), kSaveSize);
  for (auto _ : state) {
    uint8_t* data = nullptr;
    int32_t length = 0;
    if (store().Load(desc, &data, &length) != qvl::SAVEGAME_OK) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(data);
    // The loaded array belongs to the caller and must be freed with delete[] in each iteration, or
    // every pass would leak 1 MiB.
    delete[] data;
  }
  state.SetBytesProcessed(state.iterations() * kSaveSize);
}

void readPlain(benchmark::State& state) {
  const std::string path = benchFolder() + "/plain-read.bin";
  FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(saveBytes().data(), 1, kSaveSize, out);
  std::fclose(out);
  for (auto _ : state) {
    FILE* file = std::fopen(path.c_str(), "rb");
    // Allocated inside the loop because the store's load also hands back a buffer to be freed each
    // time.
    std::vector<uint8_t> data(kSaveSize);
    std::fread(data.data(), 1, data.size(), file);
    std::fclose(file);
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(state.iterations() * kSaveSize);
}

// Registration happens while the program's statics are initialised. The extra argument is passed
// on to readPack as the pack's name, and readPlainFiles is registered twice because both packs
// hold the bytes of the same plain files.
const bool registered = [] {
  benchmark::RegisterBenchmark("pack_stored/ours", readPack, "stored");
  benchmark::RegisterBenchmark("pack_stored/base", readPlainFiles);
  benchmark::RegisterBenchmark("pack_compressed/ours", readPack, "compressed");
  benchmark::RegisterBenchmark("pack_compressed/base", readPlainFiles);
  benchmark::RegisterBenchmark("savegame_write/ours", writeSave);
  benchmark::RegisterBenchmark("savegame_write/base", writePlain);
  benchmark::RegisterBenchmark("savegame_read/ours", readSave);
  benchmark::RegisterBenchmark("savegame_read/base", readPlain);
  return true;
}();

}  // namespace
