// vorsk-pack: makes the program's pack files from a folder, lists them and
// extracts entries from them.
//
//   vorsk-pack create [--compress] [--compress-entries] <folder> <base>
//       packs every file below the folder under its path relative to it into
//       <base>.pkdwin and <base>.pkiwin; --compress deflates the whole image,
//       --compress-entries each entry that gets smaller by it, but sounds
//   vorsk-pack list <base> [<path>...]
//       prints the pack's records; with paths, whether each is in the pack
//   vorsk-pack extract <base> <path> [<output>]
//       writes one entry to the output file, or to standard output

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <strings.h>

#include "engine/core/io/Stream.h"
#include "engine/files/MountManager.h"
#include "engine/files/PackFile.h"
#include "engine/files/PackIndex.h"
#include "engine/files/PackWriter.h"

namespace fs = std::filesystem;

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: vorsk-pack create [--compress] [--compress-entries] <folder> <base>\n"
               "       vorsk-pack list <base> [<path>...]\n"
               "       vorsk-pack extract <base> <path> [<output>]\n");
  return 2;
}

// Sounds are stored as they are: an Ogg file is compressed already, and a
// stored entry is read in part (a sound's header at start-up, a stream a
// block at a time) where a deflated one is inflated whole on every open.
bool storedAsIs(const std::string& name) {
  return name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".ogg") == 0;
}

int create(const std::vector<std::string>& args) {
  bool compressImage = false, compressEntries = false;
  std::vector<std::string> operands;
  for (const std::string& arg : args) {
    if (arg == "--compress") {
      compressImage = true;
    } else if (arg == "--compress-entries") {
      compressEntries = true;
    } else {
      operands.push_back(arg);
    }
  }
  if (operands.size() != 2) return usage();
  const fs::path folder = operands[0];
  std::vector<fs::path> files;
  // A missing folder gives an empty pack.
  std::error_code error, missing;
  if (fs::is_directory(folder, missing)) {
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
      if (it->is_regular_file()) files.push_back(it->path());
    }
  }
  if (error) {
    std::fprintf(stderr, "vorsk-pack: cannot read %s\n", folder.c_str());
    return 1;
  }
  // The same folder gives the same pack byte for byte.
  std::sort(files.begin(), files.end());
  qvl::PackWriter_c writer;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::string name = file.lexically_relative(folder).generic_string();
    if (!in.good() && !in.eof()) {
      std::fprintf(stderr, "vorsk-pack: cannot read %s\n", file.c_str());
      return 1;
    }
    if (!writer.Add(name.c_str(), bytes.data(), bytes.size(),
                    compressEntries && !storedAsIs(name))) {
      std::fprintf(stderr, "vorsk-pack: %s: too large, or its path hash is taken\n", name.c_str());
      return 1;
    }
  }
  if (!writer.WriteFiles(operands[1].c_str(), compressImage)) {
    std::fprintf(stderr, "vorsk-pack: cannot write %s\n", operands[1].c_str());
    return 1;
  }
  return 0;
}

// Opens the pack through the mount manager, whose disk file system takes
// paths below the working folder: the tool moves into the pack's folder.
std::unique_ptr<qvl::PackFile_c> openPack(const std::string& base) {
  const fs::path full = fs::absolute(base);
  std::error_code error;
  fs::current_path(full.parent_path(), error);
  if (error) return nullptr;
  qvl::MountManager_c::Create();
  auto pack = std::make_unique<qvl::PackFile_c>(full.filename().c_str(), false);
  if (!pack->IsUsable()) {
    std::fprintf(stderr, "vorsk-pack: %s is no usable pack\n", base.c_str());
    return nullptr;
  }
  return pack;
}

int list(const std::vector<std::string>& args) {
  if (args.empty()) return usage();
  std::unique_ptr<qvl::PackFile_c> pack = openPack(args[0]);
  if (!pack) return 1;
  if (args.size() > 1) {
    int missing = 0;
    for (size_t i = 1; i < args.size(); ++i) {
      const bool found = pack->Exists(args[i].c_str());
      std::printf("%08x %s %s\n", qvl::PackIndex_c::HashPath(args[i].c_str()),
                  found ? "found  " : "missing", args[i].c_str());
      missing += found ? 0 : 1;
    }
    return missing == 0 ? 0 : 1;
  }
  qvl::PackIndex_c index(fs::path(args[0]).filename().c_str());
  if (!index.Load()) return 1;
  std::printf("%u entries\n%-8s %10s %10s %10s\n", index.GetCount(), "hash", "size", "packed",
              "offset");
  for (uint32_t hash : index.GetHashes()) {
    const qvl::PackEntry_s* entry = index.Find(hash);
    std::printf("%08x %10u %10u %10u\n", hash, entry->size, entry->packedSize, entry->offset);
  }
  return 0;
}

int extract(const std::vector<std::string>& args) {
  if (args.size() != 2 && args.size() != 3) return usage();
  // The output is named relative to the folder the tool was started in.
  const fs::path output = args.size() == 3 ? fs::absolute(args[2]) : fs::path();
  std::unique_ptr<qvl::PackFile_c> pack = openPack(args[0]);
  if (!pack) return 1;
  std::unique_ptr<qvl::Stream_c> entry(pack->OpenRead(args[1].c_str(), qvl::SHARE_READ, 0));
  if (!entry) {
    std::fprintf(stderr, "vorsk-pack: no entry %s\n", args[1].c_str());
    return 1;
  }
  FILE* out = output.empty() ? stdout : std::fopen(output.c_str(), "wb");
  if (!out) {
    std::fprintf(stderr, "vorsk-pack: cannot write %s\n", output.c_str());
    return 1;
  }
  char buffer[65536];
  bool ok = true;
  int32_t n;
  while (ok && (n = entry->Read(buffer, sizeof(buffer))) > 0)
    ok = std::fwrite(buffer, 1, n, out) == static_cast<size_t>(n);
  if (out != stdout) ok = std::fclose(out) == 0 && ok;
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "create") return create(args);
  if (command == "list") return list(args);
  if (command == "extract") return extract(args);
  return usage();
}
