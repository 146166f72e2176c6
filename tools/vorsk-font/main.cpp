// vorsk-font: makes the program's bitmap fonts and the font fixtures, and
// tells what the engine's reader makes of a ".fnt" file.
//
//   vorsk-font make <face.ttf> <pixel size> <out.fnt> [--bmfont]
//       rasterises the face into a glyph page written as the ".dds" of the
//       same base name, and writes the glyph table in the engine's own
//       layout, or in BMFont binary version 3 with --bmfont
//   vorsk-font make-fixtures <dir> [<seeds dir>]
//       writes the font test fixtures into dir and, with a seeds folder,
//       the seeds of fuzz_fnt into its fuzz_fnt subfolder
//   vorsk-font info <file.fnt>
//       the layout, line height and glyph count
//
// A file that cannot be read, written or parsed gives a one-line error on
// stderr and exit status 1.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/graphics/FontFile.h"
#include "tools/vorsk-font/Fixtures.h"
#include "tools/vorsk-font/FontWriter.h"
#include "tools/vorsk-font/Rasteriser.h"

namespace {

using vorsk_font::Bytes;

int usage() {
  std::fprintf(stderr,
               "usage: vorsk-font make <face.ttf> <pixel size> <out.fnt> [--bmfont]\n"
               "       vorsk-font make-fixtures <dir> [<seeds dir>]\n"
               "       vorsk-font info <file.fnt>\n");
  return 2;
}

bool writeFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (out) return true;
  std::fprintf(stderr, "vorsk-font: %s: cannot be written\n", path.c_str());
  return false;
}

bool writeAll(const std::filesystem::path& dir, const std::vector<vorsk_font::Fixture_s>& files) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  for (const vorsk_font::Fixture_s& file : files) {
    if (!writeFile(dir / file.name, file.bytes)) return false;
  }
  return true;
}

int make(int argc, char** argv) {
  if (argc < 5 || argc > 6) return usage();
  const bool bmFont = argc == 6 && std::strcmp(argv[5], "--bmfont") == 0;
  if (argc == 6 && !bmFont) return usage();
  char* end = nullptr;
  const long size = std::strtol(argv[3], &end, 10);
  if (*end != '\0' || size < 4 || size > 128) {
    std::fprintf(stderr, "vorsk-font: %s: the pixel size must be 4 to 128\n", argv[3]);
    return 1;
  }
  vorsk_font::Page_s page;
  std::string error;
  if (!vorsk_font::RasteriseFace(argv[2], static_cast<int>(size), bmFont, !bmFont, page, error)) {
    std::fprintf(stderr, "vorsk-font: %s\n", error.c_str());
    return 1;
  }
  std::filesystem::path out = argv[4];
  std::filesystem::path pagePath = out;
  pagePath.replace_extension(".dds");
  page.font.page = pagePath.filename().string();
  std::error_code ignored;
  if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ignored);
  const Bytes table =
      bmFont ? vorsk_font::WriteBmFont(page.font) : vorsk_font::WriteOwnLayout(page.font);
  const Bytes image =
      vorsk_font::WritePageDds(page.font.pageWidth, page.font.pageHeight, page.pixels);
  return writeFile(out, table) && writeFile(pagePath, image) ? 0 : 1;
}

int info(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "vorsk-font: %s: cannot be read\n", path);
    return 1;
  }
  const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  qvl::FontData_s font;
  std::string error;
  std::string warning;
  if (!qvl::ParseFontFile(bytes.data(), bytes.size(), 0, 0, font, error, warning)) {
    std::fprintf(stderr, "vorsk-font: %s: refused: %s\n", path, error.c_str());
    return 1;
  }
  if (!warning.empty()) std::fprintf(stderr, "vorsk-font: %s: %s\n", path, warning.c_str());
  std::printf("%s: %s, line height %d, %zu glyphs, codes 0-%zu\n", path,
              font.bmFont ? "BMFont 3" : "own layout", font.lineHeight, font.glyphs.size(),
              font.glyphIndex.empty() ? std::size_t(0) : font.glyphIndex.size() - 1);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string command = argv[1];
  if (command == "make") return make(argc, argv);
  if (command == "make-fixtures" && (argc == 3 || argc == 4)) {
    if (!writeAll(argv[2], vorsk_font::MakeFontFixtures())) return 1;
    if (argc == 4 && !writeAll(std::filesystem::path(argv[3]) / "fuzz_fnt", vorsk_font::MakeFontSeeds()))
      return 1;
    return 0;
  }
  if (command == "info" && argc == 3) return info(argv[2]);
  return usage();
}
