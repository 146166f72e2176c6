// vorsk-tex: writes the texture fixtures and tells what the engine's readers
// make of a texture file.
//
//   vorsk-tex make-fixtures <dir> [<seeds dir>]
//       writes the texture test fixtures into dir and, with a seeds folder,
//       the seeds of the texture fuzz targets into its fuzz_* subfolders
//   vorsk-tex make-defaults <dir>
//       writes Default.dds and White.dds, the renderer's default textures,
//       Environment/GameFloor.dds, the level floor's texture, and
//       Environment/RoomFloor.dds and RoomBorder.dds, the rooms' floors
//   vorsk-tex make-wall-textures <dir>
//       writes Plasma.dds, the texture cut-away wall parts dissolve in, and
//       TriggerSigns.dds, the atlas of the zone beacons' signs
//   vorsk-tex make-effect-images <dir>
//       writes VfxBase.qvlimg, the effects' image list, and its TGA images,
//       Vfx/noise.dds, the noise the render view's cross-fade dissolves by,
//       and the explosions' sprite sheets
//   vorsk-tex make-technician-textures <dir>
//       writes the technicians' uniform textures into the folder
//   vorsk-tex make-material-textures <dir>
//       writes the textures of the viewer's material sheet
//   vorsk-tex make-overlay-sheets <dir> <face.ttf>
//       writes the overlays' sheets and icons into dir/Overlays, the wait
//       digits drawn from the face
//   vorsk-tex info <file>
//       kind, format, size, levels and estimated bytes of a DDS, TGA or PNG
//
// A file that cannot be read or decoded gives a one-line error on stderr and
// exit status 1.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/MemStream.h"
#include "engine/graphics/DdsFile.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureFormat.h"
#include "engine/graphics/TgaFile.h"
#include "platform/gfx/ImageDecoder.h"
#include "tools/vorsk-tex/Fixtures.h"
#include "tools/vorsk-tex/OverlaySheets.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

int usage() {
  std::fprintf(stderr,
               "usage: vorsk-tex make-fixtures <dir> [<seeds dir>]\n"
               "       vorsk-tex make-defaults <dir>\n"
               "       vorsk-tex make-wall-textures <dir>\n"
               "       vorsk-tex make-effect-images <dir>\n"
               "       vorsk-tex make-technician-textures <dir>\n"
               "       vorsk-tex make-material-textures <dir>\n"
               "       vorsk-tex make-overlay-sheets <dir> <face.ttf>\n"
               "       vorsk-tex info <file>\n");
  return 2;
}

bool writeFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool writeAll(const std::filesystem::path& dir, const std::vector<vorsk_tex::Fixture_s>& files) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  for (const vorsk_tex::Fixture_s& file : files) {
    std::filesystem::create_directories((dir / file.name).parent_path(), error);
    if (!writeFile(dir / file.name, file.bytes)) {
      std::fprintf(stderr, "vorsk-tex: %s: cannot be written\n", (dir / file.name).c_str());
      return false;
    }
  }
  return true;
}

bool endsWith(const std::string& text, const char* end) {
  const std::size_t n = std::strlen(end);
  return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

// The seeds of each fuzz target: the fixtures of its file kind.
bool writeSeeds(const std::filesystem::path& seeds,
                const std::vector<vorsk_tex::Fixture_s>& fixtures) {
  struct Target {
    const char* name;
    const char* extension;
  };
  for (const Target& target : {Target{"fuzz_dds", ".dds"}, Target{"fuzz_tga", ".tga"},
                               Target{"fuzz_rgba_image", ".tga"}, Target{"fuzz_png", ".png"},
                               Target{"fuzz_qvlimg", ".qvlimg"}}) {
    std::vector<vorsk_tex::Fixture_s> files;
    for (const vorsk_tex::Fixture_s& fixture : fixtures) {
      if (endsWith(fixture.name, target.extension)) files.push_back(fixture);
    }
    if (!writeAll(seeds / target.name, files)) return false;
  }
  return true;
}

const char* formatName(std::int32_t format) {
  static const char* const kNames[] = {
      "none",     "(unused)", "DXT1",        "DXT2",          "DXT3",     "DXT4",
      "DXT5",     "A8",       "L8",          "P8",            "L16",      "V8U8",
      "A8L8",     "R5G6B5",   "X1R5G5B5",    "A1R5G5B5",      "A4R4G4B4", "X4R4G4B4",
      "R8G8B8",   "A8R8G8B8", "A8B8G8R8",    "X8R8G8B8",      "X8B8G8R8", "R16F",
      "G16R16F",  "A16B16G16R16F", "R32F",   "G32R32F",       "A32B32G32R32F", "D16",
      "D24S8"};
  return format >= 0 && format < static_cast<std::int32_t>(std::size(kNames)) ? kNames[format]
                                                                              : "other";
}

void printInfo(const char* kind, std::int32_t format, int width, int height, int levels) {
  std::int64_t bytes = static_cast<std::int64_t>(qvl::GetTextureFormatBits(format)) * width *
                       height / 8;
  if (levels > 1) bytes = static_cast<std::int64_t>(static_cast<float>(bytes) * 1.333f);
  std::printf("kind %s\nformat %s (%d)\nsize %dx%d\nlevels %d\nbytes %lld\n", kind,
              formatName(format), format, width, height, levels, static_cast<long long>(bytes));
}

int info(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    std::fprintf(stderr, "vorsk-tex: %s: cannot be read\n", path.c_str());
    return 1;
  }
  std::string lower = path;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const char* error = "";
  if (endsWith(lower, ".dds")) {
    qvl::MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
    qvl::BinaryReader_c reader(&stream, qvl::kHostOrder);
    qvl::DdsImage_s image;
    if (qvl::ReadDds(reader, image, error)) {
      printInfo(image.kind == qvl::Texture_c::kKindCube ? "cube" : "2D", image.format,
                image.width, image.height, image.levelCount);
      return 0;
    }
  } else if (endsWith(lower, ".tga")) {
    qvl::TgaImage_s image;
    if (qvl::DecodeTga(bytes.data(), static_cast<std::int64_t>(bytes.size()), image, error)) {
      printInfo("2D", qvl::kFormatA8R8G8B8, image.width, image.height, 1);
      return 0;
    }
  } else {
    gfx::DecodedImage_s image;
    std::string decodeError;
    if (gfx::DecodeImage(bytes.data(), bytes.size(), image, decodeError)) {
      printInfo("2D", image.hasAlpha ? qvl::kFormatA8R8G8B8 : qvl::kFormatX8R8G8B8, image.width,
                image.height, qvl::GetFullChainLevels(image.width, image.height));
      return 0;
    }
    std::fprintf(stderr, "vorsk-tex: %s: %s\n", path.c_str(), decodeError.c_str());
    return 1;
  }
  std::fprintf(stderr, "vorsk-tex: %s: %s\n", path.c_str(), error);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string command = argv[1];
  if (command == "make-fixtures" && argc <= 4) {
    const std::vector<vorsk_tex::Fixture_s> fixtures = vorsk_tex::MakeTextureFixtures();
    if (!writeAll(argv[2], fixtures)) return 1;
    return argc == 4 && !writeSeeds(argv[3], fixtures) ? 1 : 0;
  }
  if (command == "make-wall-textures" && argc == 3) {
    return writeAll(argv[2], vorsk_tex::MakeWallTextures()) ? 0 : 1;
  }
  if (command == "make-defaults" && argc == 3) {
    return writeAll(argv[2], vorsk_tex::MakeDefaultTextures()) ? 0 : 1;
  }
  if (command == "make-effect-images" && argc == 3) {
    return writeAll(argv[2], vorsk_tex::MakeEffectImages()) ? 0 : 1;
  }
  if (command == "make-technician-textures" && argc == 3) {
    return writeAll(argv[2], vorsk_tex::MakeTechnicianTextures()) ? 0 : 1;
  }
  if (command == "make-material-textures" && argc == 3) {
    return writeAll(argv[2], vorsk_tex::MakeMaterialTextures()) ? 0 : 1;
  }
  if (command == "make-overlay-sheets" && argc == 4) {
    std::string error;
    const std::vector<vorsk_tex::Fixture_s> sheets = vorsk_tex::MakeOverlaySheets(argv[3], error);
    if (sheets.empty()) {
      std::fprintf(stderr, "vorsk-tex: %s\n", error.c_str());
      return 1;
    }
    return writeAll(argv[2], sheets) ? 0 : 1;
  }
  if (command == "info" && argc == 3) return info(argv[2]);
  return usage();
}
