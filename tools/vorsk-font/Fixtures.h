// The font test fixtures: small fonts in both layouts with their pages, the
// debug menu's test font with a glyph cell of its own for every byte, and
// damaged files of each layout. Also the seeds of the font fuzz target.
#pragma once

#include <string>
#include <vector>

#include "tools/vorsk-font/FontWriter.h"

namespace vorsk_font {

struct Fixture_s {
  std::string name;
  Bytes bytes;
};

std::vector<Fixture_s> MakeFontFixtures();
std::vector<Fixture_s> MakeFontSeeds();

}  // namespace vorsk_font
