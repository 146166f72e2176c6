// The textures of the match's overlays, drawn by code in white and grey (the
// overlays tint them with the unit's colour): the waypoint sheets (8 x 8
// hexagon cells at three levels of detail, cells 0-55 the selected
// waypoint's turning light and 56-63 the minor waypoint's pulse), the
// selected waypoint's highlight (8 x 8 cells of a widening ring), the wait
// marker and its ring, the wait digits (8 x 2 cells, "0" to "9" and the
// point, drawn from the given DejaVu Sans face), the glow ring, the class
// and spectre icons, the data-cell sheet (4 x 2), the order markers and the
// cancel badge, each "Overlays/<name>.dds".
#pragma once

#include <string>
#include <vector>

#include "tools/vorsk-tex/Fixtures.h"

namespace vorsk_tex {

// Empty, with the error set, when the face cannot be read.
std::vector<Fixture_s> MakeOverlaySheets(const std::string& facePath, std::string& error);

}  // namespace vorsk_tex
