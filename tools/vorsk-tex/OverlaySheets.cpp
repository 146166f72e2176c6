/*
 * Draws the overlay pictures by arithmetic: for each texel of a cell, a shape function takes a
 * point in -1..1 and turns its distance to lines, circles or hexagons into coverage. The distance
 * helpers feed band and inside, overlapping parts join by the larger coverage, and Canvas lays the
 * result over its float texels, which dds() turns into bytes for Argb32Dds. Digits and icon labels
 * come from glyph bitmaps rendered by FreeType instead. MakeOverlaySheets opens the face before
 * drawing, closes it after the last sheet, and returns either the full list or an empty one with
 * the error set.
 */
#include "tools/vorsk-tex/OverlaySheets.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace vorsk_tex {
namespace {

constexpr float kPi = 3.14159265f;

// A picture of floats (white with an alpha, or an added grey) that becomes
// a DDS file of 32-bit texels.
struct Canvas {
  // Starts as transparent black, so texels no shape reaches keep alpha 0.
  Canvas(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w * h) * 4, 0.0f) {}

  // Does not check its range; blend turns away points off the canvas before calling it.
  float* at(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  // Lays the colour over the texel by its alpha.
  void blend(int x, int y, float r, float g, float b, float a) {
    // Glyphs may hang over the canvas edge, so those texels are dropped here. Writing the alpha
    // test as a negation also turns away a NaN.
    if (x < 0 || y < 0 || x >= width || y >= height || !(a > 0.0f)) return;
    float* t = at(x, y);
    const float keep = 1.0f - a;
    // Over an empty texel the stored colour comes out multiplied by the alpha: white at 0.5 leaves
    // 0.5 in all four channels.
    t[0] = r * a + t[0] * keep;
    t[1] = g * a + t[1] * keep;
    t[2] = b * a + t[2] * keep;
    t[3] = a + t[3] * keep;
  }
  // Each texel of the cell (columns x rows cells) from its point in -1..1
  // (y down) by the shape: white, or dark where the shape says so.
  void cell(int index, int columns, int rows, const std::function<void(float, float, float*)>& shape) {
    // Cells count row by row from the top left. On a 512 x 512 sheet of 8 x 8, index 10 is column
    // 2, row 1, so it starts at (128, 64). The division is whole, so a size that is no multiple of
    // the cell count leaves a strip undrawn.
    const int cw = width / columns, ch = height / rows;
    const int x0 = (index % columns) * cw, y0 = (index / columns) * ch;
    for (int y = 0; y < ch; ++y) {
      for (int x = 0; x < cw; ++x) {
        // Samples the texel's centre, which keeps shapes symmetric: in a cell 64 wide the first
        // and last points are -0.984 and 0.984. Neighbours lie 2/64 apart, which is the e the
        // shapes soften by.
        const float px = (static_cast<float>(x) + 0.5f) / static_cast<float>(cw) * 2.0f - 1.0f;
        const float py = (static_cast<float>(y) + 0.5f) / static_cast<float>(ch) * 2.0f - 1.0f;
        // A shape that sets only c[3] therefore draws in white, and one that sets nothing draws
        // nothing.
        float c[4] = {1.0f, 1.0f, 1.0f, 0.0f};
        shape(px, py, c);
        blend(x0 + x, y0 + y, c[0], c[1], c[2], c[3]);
      }
    }
  }
  std::vector<std::uint8_t> dds() const {
    std::vector<std::uint8_t> bgra;
    bgra.reserve(rgba.size());
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
      // The floats are kept as red, green, blue, alpha, but Argb32Dds takes blue first.
      for (int channel : {2, 1, 0, 3}) {
        // The clamp has to come before the cast, or a value above 1 would not fit the byte. 0.5
        // becomes 127.5 and rounds to 128.
        bgra.push_back(static_cast<std::uint8_t>(
            std::lround(std::clamp(rgba[i + static_cast<std::size_t>(channel)], 0.0f, 1.0f) * 255.0f)));
      }
    }
    return Argb32Dds(width, height, bgra);
  }

  int width, height;
  std::vector<float> rgba;
};

// 1 inside a band of half width w around the distance 0, soft over the
// texel size e.
float band(float distance, float w, float e) {
  // The value is exactly 0.5 at the distance w, full at w - e/2 and zero at w + e/2, so the edge
  // ramp is one texel wide.
  return std::clamp((w - std::fabs(distance)) / e + 0.5f, 0.0f, 1.0f);
}
// Fills everything with a negative distance, with the same one-texel ramp as band centred on the
// distance 0.
float inside(float distance, float e) { return std::clamp(-distance / e + 0.5f, 0.0f, 1.0f); }

// The distance to a hexagon with its corners on the x axis at the radius.
float hexagon(float x, float y, float radius) {
  // Folding by the absolute values leaves one quadrant, where only the flat top edge and one
  // slanted edge matter. The larger of the two wins, less the distance from the centre to an edge.
  // The result is negative inside; at (0.9, 0) with radius 0.9 it is 0.
  const float ax = std::fabs(x), ay = std::fabs(y);
  const float flat = std::max(ay, ax * 0.8660254f + ay * 0.5f);
  return flat - radius * 0.8660254f;
}

float circle(float x, float y, float radius) { return std::sqrt(x * x + y * y) - radius; }

// The distance to the segment from (ax, ay) to (bx, by).
float segment(float x, float y, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  // The clamp holds the nearest point between the two ends, which gives drawn lines round caps.
  // The ends must differ, since the squared length is the divisor.
  const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  const float ex = x - ax - dx * t, ey = y - ay - dy * t;
  return std::sqrt(ex * ex + ey * ey);
}

// Runs from -pi to pi. As y points down, angles grow clockwise on the picture and straight up is
// -pi/2.
float angleOf(float x, float y) { return std::atan2(y, x); }

// One waypoint cell: a hexagon outline over a faint fill with a centre dot;
// the selected frames add a light that runs round the outline, the pulse
// frames widen and brighten the outline.
void waypointCell(Canvas& canvas, int index, float outline) {
  canvas.cell(index, 8, 8, [index, outline](float x, float y, float* c) {
    // The texel size of a cell 64 texels wide, so the sheet must be 512 across for its 8 columns.
    const float e = 2.0f / 64.0f;
    float width = outline;
    float glow = 0.0f;
    if (index < 56) {
      // The light makes one turn in 56 cells. The remainder takes the shorter way round, so it
      // crosses the angle's seam: in cell 55 the phase is 6.17, and a point at angle 0 is only
      // 0.11 away, not 6.17. Cell 0 is kept without the light.
      const float phase = static_cast<float>(index) / 56.0f * 2.0f * kPi;
      float d = std::fabs(std::remainder(angleOf(x, y) - phase, 2.0f * kPi));
      glow = index == 0 ? 0.0f : std::max(0.0f, 1.0f - d / 1.2f);
    } else {
      // k goes from 0 in cell 56 to 1 in cell 63, taking the outline from 0.7 to 1.3 times its
      // width.
      const float k = static_cast<float>(index - 56) / 7.0f;
      width = outline * (0.7f + 0.6f * k);
      glow = 0.3f * k;
    }
    const float h = hexagon(x, y, 0.9f);
    // Adding the width moves the band inwards: it covers h from -2 * width to 0. A thicker outline
    // thus grows towards the centre and never past the hexagon's edge.
    const float rim = band(h + width, width, e);
    const float fill = inside(h, e) * 0.22f;
    const float dot = inside(circle(x, y, 0.14f), e) * 0.9f;
    // On the rim the alpha is 0.85 without glow and already reaches 1 at a glow of 0.5; beyond
    // that only the grey below still brightens.
    c[3] = std::min(1.0f, std::max({rim * (0.85f + 0.15f * glow), fill, dot}) + rim * glow * 0.15f);
    const float grey = 0.8f + 0.2f * glow;
    c[0] = c[1] = c[2] = grey;
  });
}

// The glyph (or text) from the face, white by its coverage, centred in the
// rectangle at the pixel size.
bool drawText(FT_Face face, Canvas& canvas, const char* text, int x0, int y0, int w, int h,
              int pixelSize, float alpha) {
  // A width of 0 tells FreeType to use the height for both.
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
  // The advance of the whole text, then each glyph on the baseline.
  int advance = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    // Each char is passed as a character code, so the text has to be plain ASCII.
    if (FT_Load_Char(face, static_cast<FT_ULong>(*p), FT_LOAD_RENDER) != 0) return false;
    // Advances are in 1/64 pixel; the shift makes whole pixels, as it does for the pen below, so
    // the measured and the drawn width agree.
    advance += static_cast<int>(face->glyph->advance.x >> 6);
  }
  const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
  const int descender = static_cast<int>(face->size->metrics.descender >> 6);
  int penX = x0 + (w - advance) / 2;
  // The descender is negative, so the difference is the line's height. With 28 and -7 in a box 32
  // high at y0 = 0, the half gap is -1 and the baseline lands on row 27. The rectangle only
  // centres the text and does not clip it.
  const int baseline = y0 + (h - (ascender - descender)) / 2 + ascender;
  for (const char* p = text; *p != '\0'; ++p) {
    // The face has one glyph slot, overwritten by each load, so a glyph is loaded again here and
    // copied out before the next one.
    if (FT_Load_Char(face, static_cast<FT_ULong>(*p), FT_LOAD_RENDER) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      for (unsigned column = 0; column < bitmap.width; ++column) {
        // Rows are stepped by the pitch, as FreeType may pad them beyond the width.
        const float coverage =
            static_cast<float>(bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column]) / 255.0f;
        // bitmap_top counts upwards from the baseline while canvas rows count down, hence the
        // subtraction.
        canvas.blend(penX + slot->bitmap_left + static_cast<int>(column),
                     baseline - slot->bitmap_top + static_cast<int>(row), 1.0f, 1.0f, 1.0f,
                     coverage * alpha);
      }
    }
    penX += static_cast<int>(slot->advance.x >> 6);
  }
  return true;
}

// A round badge: a dark disc with a white rim.
void badge(Canvas& canvas, bool dashed) {
  canvas.cell(0, 1, 1, [dashed](float x, float y, float* c) {
    const float e = 2.0f / static_cast<float>(128);
    const float r = circle(x, y, 0.8f);
    float rim = band(r, 0.07f, e);
    // Of every 30 degrees the first 18 keep the rim and the other 12 lose it, giving twelve
    // dashes. The inner half of a gap still shows the dark disc.
    if (dashed && std::fmod(angleOf(x, y) + kPi, kPi / 6.0f) > kPi / 10.0f) rim = 0.0f;
    const float disc = inside(r, e) * 0.55f;
    // The stronger of the two picks the colour outright, so rim white and disc grey are not mixed.
    const float grey = rim > disc ? 1.0f : 0.08f;
    c[0] = c[1] = c[2] = grey;
    c[3] = std::max(rim, disc);
  });
}

using Shape = std::function<float(float, float, float)>;

// A white line drawing of the order marker, by its coverage at a point for
// the texel size.
Canvas markerSheet(const Shape& shape) {
  // The canvas is one cell, so the size here and the 128 in the texel size below must change
  // together.
  Canvas canvas(128, 128);
  canvas.cell(0, 1, 1, [&shape](float x, float y, float* c) {
    c[3] = std::clamp(shape(x, y, 2.0f / 128.0f), 0.0f, 1.0f);
  });
  return canvas;
}

float crosshair(float x, float y, float e) {
  // The ticks run from 0.35 to 0.95, crossing the ring at 0.62 and leaving the middle free for the
  // dot that AimTargetFocus adds.
  const float ring = band(circle(x, y, 0.62f), 0.06f, e);
  float ticks = 0.0f;
  for (const float s : {1.0f, -1.0f}) {
    ticks = std::max(ticks, band(segment(x, y, 0.35f * s, 0.0f, 0.95f * s, 0.0f), 0.05f, e));
    ticks = std::max(ticks, band(segment(x, y, 0.0f, 0.35f * s, 0.0f, 0.95f * s), 0.05f, e));
  }
  return std::max(ring, ticks);
}

float eye(float x, float y, float e) {
  return std::max(band(circle(x, y, 0.6f), 0.06f, e), inside(circle(x, y, 0.2f), e));
}

float corners(float x, float y, float e) {
  float best = 0.0f;
  for (const float sx : {1.0f, -1.0f}) {
    for (const float sy : {1.0f, -1.0f}) {
      best = std::max(best, band(segment(x, y, 0.85f * sx, 0.85f * sy, 0.45f * sx, 0.85f * sy), 0.06f, e));
      best = std::max(best, band(segment(x, y, 0.85f * sx, 0.85f * sy, 0.85f * sx, 0.45f * sy), 0.06f, e));
    }
  }
  return best;
}

float crossed(float x, float y, float e) {
  return std::max(band(segment(x, y, -0.6f, -0.6f, 0.6f, 0.6f), 0.07f, e),
                  band(segment(x, y, -0.6f, 0.6f, 0.6f, -0.6f), 0.07f, e));
}

float square(float x, float y, float e) {
  // The larger coordinate is the distance measure whose level lines are squares, so the line lies
  // between 0.64 and 0.76 from the centre.
  return band(std::max(std::fabs(x), std::fabs(y)) - 0.7f, 0.06f, e);
}

}  // namespace

std::vector<Fixture_s> MakeOverlaySheets(const std::string& facePath, std::string& error) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The face is only tried once the library stands, so a library still null below means that the
  // first step failed and there is nothing to close.
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, facePath.c_str(), 0, &face) != 0) {
    if (library != nullptr) FT_Done_FreeType(library);
    error = facePath + ": the face cannot be read";
    return {};
  }
  std::vector<Fixture_s> files;
  auto add = [&files](const char* name, const Canvas& canvas) {
    // The canvas is encoded at once, so it may go out of scope after the call.
    files.push_back({std::string("Overlays/") + name + ".dds", canvas.dds()});
  };

  // Waypoints: the outline grows with the camera's height.
  const float outlines[3] = {0.09f, 0.13f, 0.18f};
  for (int level = 0; level < 3; ++level) {
    Canvas sheet(512, 512);
    for (int cell = 0; cell < 64; ++cell) waypointCell(sheet, cell, outlines[level]);
    add(level == 0 ? "Waypoints0" : (level == 1 ? "Waypoints1" : "Waypoints2"), sheet);
  }
  // The selected waypoint's highlight: a ring that widens and fades, added
  // to the scene (its grey is its strength).
  Canvas highlight(512, 512);
  for (int cell = 0; cell < 64; ++cell) {
    highlight.cell(cell, 8, 8, [cell](float x, float y, float* c) {
      // The ring's run is 62 cells long, and cells 62 and 63 repeat 0 and 1. Halfway, in cell 31,
      // the radius is 0.75 and the strength 0.5.
      const float t = static_cast<float>(cell % 62) / 62.0f;
      const float k = band(hexagon(x, y, 0.55f + 0.4f * t), 0.08f, 2.0f / 64.0f) * (1.0f - t);
      c[0] = c[1] = c[2] = k;
      // Full alpha makes blend store the grey unscaled and leaves black, which adds nothing,
      // around the ring.
      c[3] = 1.0f;
    });
  }
  add("SelectedWaypoint", highlight);

  Canvas indicator(128, 128);
  indicator.cell(0, 1, 1, [](float x, float y, float* c) {
    const float e = 2.0f / 128.0f;
    const float ring = band(circle(x, y, 0.8f), 0.08f, e);
    // With y down, -0.55 points up and 0.4 along x points right, like a clock at three.
    const float hands = std::max(band(segment(x, y, 0.0f, 0.0f, 0.0f, -0.55f), 0.06f, e),
                                 band(segment(x, y, 0.0f, 0.0f, 0.4f, 0.0f), 0.06f, e));
    c[3] = std::max(ring, hands);
  });
  add("WaitIndicator", indicator);
  Canvas waitpoint(128, 128);
  waitpoint.cell(0, 1, 1, [](float x, float y, float* c) {
    const float e = 2.0f / 128.0f;
    c[3] = std::max(inside(circle(x, y, 0.55f), e) * 0.6f, band(circle(x, y, 0.8f), 0.08f, e));
  });
  add("WaitWaitpoint", waitpoint);

  // The wait digits, 32 x 32 texels a cell.
  Canvas digits(256, 64);
  const char* const kGlyphs[11] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "."};
  bool drawnAll = true;
  // The call stands left of the &&, so later glyphs are still drawn after a failure, which is
  // reported once at the end. The point, glyph 10, lands at (64, 32).
  for (int cell = 0; cell < 11; ++cell)
    drawnAll = drawText(face, digits, kGlyphs[cell], (cell % 8) * 32, (cell / 8) * 32, 32, 32, 30,
                        1.0f) && drawnAll;
  add("WaitDigits", digits);

  Canvas glow(128, 128);
  glow.cell(0, 1, 1, [](float x, float y, float* c) {
    const float r = std::sqrt(x * x + y * y);
    // A bell curve around the radius 0.7: alpha 1 there, 0.37 at 0.5 and 0.9, almost nothing at
    // the centre, and cut off from 1 outwards.
    const float d = (r - 0.7f) / 0.2f;
    c[3] = r < 1.0f ? std::exp(-d * d) : 0.0f;
  });
  add("PlayerGlow", glow);

  struct Icon {
    const char* name;
    const char* label;
    bool dashed;
  };
  const Icon kIcons[] = {{"ClassShotgun", "SG", false},   {"ClassMG", "MG", false},
                         {"ClassSniper", "SN", false},    {"ClassGrenade", "GL", false},
                         {"ClassRocket", "RL", false},    {"ClassCiv", "CV", false},
                         {"ClassHostage", "H", false},    {"ClassDevastater", "DV", false},
                         {"ClassCommando", "CO", false},  {"SpectreUnseen", "?", true},
                         {"SpectreLastSeen", "!", true}};
  for (const Icon& icon : kIcons) {
    Canvas canvas(128, 128);
    badge(canvas, icon.dashed);
    // Must follow the badge, as the label is blended over its disc.
    drawnAll = drawText(face, canvas, icon.label, 0, 0, 128, 128, 56, 1.0f) && drawnAll;
    add(icon.name, canvas);
  }

  // Data cells: a rounded cell holding one to seven bars.
  Canvas cells(256, 128);
  for (int cell = 0; cell < 8; ++cell) {
    cells.cell(cell, 4, 2, [cell](float x, float y, float* c) {
      const float e = 2.0f / 64.0f;
      const float box = std::max(std::fabs(x), std::fabs(y) * 0.8f) - 0.75f;
      float bars = 0.0f;
      // Cell 0 gets one bar and cell 6 seven; the second limit keeps cell 7 at seven too, the last
      // bar standing at x = 0.6.
      for (int b = 0; b <= cell && b < 7; ++b) {
        const float bx = -0.6f + 0.2f * static_cast<float>(b);
        bars = std::max(bars, band(segment(x, y, bx, 0.45f, bx, -0.45f), 0.05f, e));
      }
      c[3] = std::max({band(box, 0.07f, e), inside(box, e) * 0.3f, bars});
    });
  }
  add("DataCells", cells);

  add("CheckTarget", markerSheet(eye));
  add("CheckTargetFocus", markerSheet([](float x, float y, float e) {
        return std::max(eye(x, y, e), band(circle(x, y, 0.85f), 0.05f, e));
      }));
  add("AimTarget", markerSheet(crosshair));
  add("AimTargetFocus", markerSheet([](float x, float y, float e) {
        return std::max(crosshair(x, y, e), inside(circle(x, y, 0.16f), e));
      }));
  add("MoveAimDirectionTarget", markerSheet([](float x, float y, float e) {
        return std::max({band(segment(x, y, 0.0f, 0.8f, 0.0f, -0.8f), 0.07f, e),
                         band(segment(x, y, 0.0f, -0.8f, -0.4f, -0.35f), 0.07f, e),
                         band(segment(x, y, 0.0f, -0.8f, 0.4f, -0.35f), 0.07f, e)});
      }));
  add("IgnoreEnemyOrder", markerSheet([](float x, float y, float e) {
        return std::max(band(circle(x, y, 0.7f), 0.07f, e), crossed(x, y, e));
      }));
  add("TargetEnemyTarget", markerSheet([](float x, float y, float e) {
        return std::max(crosshair(x, y, e), corners(x, y, e));
      }));
  add("IndirectFireTarget", markerSheet([](float x, float y, float e) {
        return std::max({band(circle(x, y, 0.8f), 0.05f, e), band(circle(x, y, 0.5f), 0.05f, e),
                         inside(circle(x, y, 0.18f), e)});
      }));
  add("IgnoreZoneOrder", markerSheet([](float x, float y, float e) {
        return std::max(square(x, y, e), crossed(x, y, e));
      }));
  add("TargetZoneOrder", markerSheet([](float x, float y, float e) {
        return std::max(corners(x, y, e), inside(circle(x, y, 0.2f), e));
      }));
  add("Sweep", markerSheet([](float x, float y, float e) {
        const float a = angleOf(x, y);
        // Negative angles are the upper half. The limits match the two straight lines, whose ends
        // lie at about -0.35 and -2.79 radians and 0.7 from the centre, so the three strokes close
        // a sector.
        const float arc = a < -0.35f && a > -2.8f ? band(circle(x, y, 0.7f), 0.07f, e) : 0.0f;
        return std::max({arc, band(segment(x, y, 0.0f, 0.0f, 0.66f, -0.24f), 0.06f, e),
                         band(segment(x, y, 0.0f, 0.0f, -0.66f, -0.24f), 0.06f, e)});
      }));
  add("Cancel", markerSheet([](float x, float y, float e) {
        return std::max({inside(circle(x, y, 0.85f), e) * 0.45f, band(circle(x, y, 0.85f), 0.07f, e),
                         crossed(x, y, e)});
      }));

  // The face belongs to the library and goes first. Both are closed before the check, so the
  // failing path frees them as well.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  // One missing glyph discards all the sheets, because the caller takes an empty list as the sign
  // of failure.
  if (!drawnAll) {
    error = facePath + ": a glyph cannot be drawn";
    return {};
  }
  return files;
}

}  // namespace vorsk_tex
