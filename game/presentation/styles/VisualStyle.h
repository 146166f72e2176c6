// VisualStyle_c: one look of a match, read from the styles file: colour
// correction for playing and paused playback, glow, fog, the ambient and two
// directional lights, and the scenery elements spawned when it is applied.
// A style made without an entry in the file keeps the initial values below.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/string/HashedName.h"
#include "game/presentation/styles/VisualStyleElement.h"

namespace qvl {
class XmlHelper_c;
}  // namespace qvl

class VisualStyle_c {
 public:
  // One colour set; the initial values are the colour transform's neutral
  // ones (brightness 1 leaves the picture as it is).
  struct ColourSet_s {
    float contrast = 1.0f;
    float saturation = 1.0f;
    float brightness = 1.0f;
    float hue = 0.0f;
    float tint[3] = {0.0f, 0.0f, 0.0f};
    float tintAlpha = 1.0f;
  };
  struct Glow_s {
    bool set = false;
    float global = 2.0f;
    float blurRadius = 2.0f;
    float character = 2.0f;
    float defaultSpecular = 0.1f;
  };
  struct Fog_s {
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    float colour[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    bool yAxis = false;
  };
  struct Light_s {
    float colour[3];
    float direction[3];
  };

  explicit VisualStyle_c(qvl::HashedName_c name) : m_name(name) {}

  // Fills the style from the current "Style" element: its "Atmosphere"
  // (a missing one is logged and skipped), then its "Elements", appended
  // to those it has. An unknown element type is skipped; an element that
  // fails to load ends the list.
  void Fill(qvl::XmlHelper_c& xml);

  const qvl::HashedName_c& GetName() const { return m_name; }
  const ColourSet_s& GetColours(int index) const { return m_colours[index]; }
  const Glow_s& GetGlow() const { return m_glow; }
  const Fog_s& GetFog() const { return m_fog; }
  const float* GetAmbient() const { return m_ambient; }
  const Light_s& GetLight(int index) const { return m_lights[index]; }
  float GetLatestElementTime() const { return m_latestElementTime; }
  std::vector<std::unique_ptr<VisualStyleElement_c>>& GetElements() { return m_elements; }

 private:
  void FillAtmosphere(qvl::XmlHelper_c& xml);
  void FillElements(qvl::XmlHelper_c& xml);

  qvl::HashedName_c m_name;
  // 0 playing, 1 paused.
  ColourSet_s m_colours[2];
  Glow_s m_glow;
  Fog_s m_fog;
  float m_ambient[3] = {0.1f, 0.1f, 0.1f};
  Light_s m_lights[2] = {{{0.7f, 0.7f, 0.7f}, {0.707f, 0.707f, -0.2f}},
                         {{0.2f, 0.2f, 0.2f}, {-0.707f, -0.707f, -0.2f}}};
  std::vector<std::unique_ptr<VisualStyleElement_c>> m_elements;
  float m_latestElementTime = 0.0f;
};
