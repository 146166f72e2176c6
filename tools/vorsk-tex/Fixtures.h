// The texture test fixtures, laid out from the tables in Fixtures.cpp: DDS
// files for every pixel-format path of the reader, mip chains, cube maps and
// a volume; TGA files of types 1, 2, 9 and 10; PNG files through libpng;
// damaged files of each kind; and effect image lists. Also the two default
// textures and the effect images of the pack.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorsk_tex {

struct Fixture_s {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

std::vector<Fixture_s> MakeTextureFixtures();
// "Default.dds" (a grey and white checker) and "White.dds".
std::vector<Fixture_s> MakeDefaultTextures();
// "VfxBase.qvlimg", the effects' image list, and the two images it names in
// the pack's "Textures/": "VfxSmoke.tga", a soft white 32-bit puff whose
// alpha fades out from the centre, and "VfxGlow.tga", the same spot in 24
// bits of grey.
std::vector<Fixture_s> MakeEffectImages();

// The test pattern every fixture image shows: pixel (x, y) in blue, green,
// red, alpha order.
void PatternPixel(int x, int y, std::uint8_t* pixel);

}  // namespace vorsk_tex
