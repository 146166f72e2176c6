// The texture test fixtures, laid out from the tables in Fixtures.cpp: DDS
// files for every pixel-format path of the reader, mip chains, cube maps and
// a volume; TGA files of types 1, 2, 9 and 10; PNG files through libpng;
// damaged files of each kind; and effect image lists. Also the two default
// textures, the effect images and the material sheet's textures of the pack.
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
// "Default.dds" (a grey and white checker), "White.dds", the floor's
// "Environment/GameFloor.dds" (grey stone slabs) and the rooms'
// "Environment/RoomFloor.dds" (finer warm tiles) and
// "Environment/RoomBorder.dds" (a dark band with light stripes).
std::vector<Fixture_s> MakeDefaultTextures();
// The wall panels' "Plasma.dds": streaks of cyan over blue that tile, alpha
// following the brightness, which a cut-away wall part dissolves in.
std::vector<Fixture_s> MakeWallTextures();
// "VfxBase.qvlimg", the effects' image list, and the two images it names in
// the pack's "Textures/": "VfxSmoke.tga", a soft white 32-bit puff whose
// alpha fades out from the centre, and "VfxGlow.tga", the same spot in 24
// bits of grey; and "Vfx/noise.dds", 64 x 64 texels of 32-bit noise, each
// channel on its own, that tiles; and the explosions' sprite sheets
// "Vfx/ExplosionBB_1.dds", "_2", "Vfx/GrenadeBB_1.dds" and "_2", 256 x 256
// texels of 32 bits, each frame's fireball where the game's frame table puts
// its pieces; and the shots' images: "Vfx/MuzzleFlash.dds" (the three looks'
// flames and stars in cells a quarter wide), "Vfx/PlayerImpact.dds" and
// "Vfx/PlayerImpactPlasma.dds" (8 x 4 frames of an expanding ring),
// "Vfx/PlayerImpactGlow.dds" (8 x 2 frames of a dying glow),
// "Vfx/BulletTrail.dds" (the tracer's streak) and "Vfx/BulletTop.dds" (its
// head).
std::vector<Fixture_s> MakeEffectImages();
// The textures of the viewer's material sheet, 32-bit with full mip chains:
// "Diffuse.dds" (an orange and cream checker), "Normal.dds" (a grid of
// round bumps), "Specular.dds" (white and dark stripes), "Sky.dds" (a cube
// of sky over a tiled ground) and "LightMap.dds" (warm bands of light and
// shade).
std::vector<Fixture_s> MakeMaterialTextures();
// The technicians' uniforms: "Technician-DM.dds" and the mission variants
// "TechnicianV2-DM.dds" to "TechnicianV6-DM.dds", each a different cloth
// colour with the same seams.
std::vector<Fixture_s> MakeTechnicianTextures();

// A DDS file of one level of 32-bit texels, given in blue, green, red,
// alpha order from the top row.
std::vector<std::uint8_t> Argb32Dds(int width, int height, const std::vector<std::uint8_t>& bgra);

// The test pattern every fixture image shows: pixel (x, y) in blue, green,
// red, alpha order.
void PatternPixel(int x, int y, std::uint8_t* pixel);

}  // namespace vorsk_tex
