/*
 * Fills a style from its element in the styles file, section by section. Each section is entered
 * with EnterChild and left with PopElement, so the reader stands on the parent element again
 * before the next section is looked for. An absent section leaves the style's present values
 * alone, so a second entry of the same name replaces only the sections it has.
 */
#include "game/presentation/styles/VisualStyle.h"

#include <algorithm>

#include "engine/files/XmlHelper.h"
#include "game/presentation/styles/StyleXml.h"
#include "platform/os/DebugLog.h"

namespace {

void readColourSet(qvl::XmlHelper_c& xml, VisualStyle_c::ColourSet_s& set) {
  if (xml.EnterChild("Tint")) {
    readColour(xml, set.tint);
    set.tintAlpha = xml.GetFloatAttribute("A", 1.0f);
    xml.PopElement();
  }
  if (xml.EnterChild("Correction")) {
    // Inside a section that is present no old value survives: a missing Saturation, Brightness or
    // Contrast becomes 0, not the neutral 1 that an absent section leaves.
    set.saturation = requiredFloat(xml, "Saturation");
    set.brightness = requiredFloat(xml, "Brightness");
    set.contrast = requiredFloat(xml, "Contrast");
    set.hue = xml.GetFloatAttribute("Hue", 0.0f);
    xml.PopElement();
  }
}

void readLight(qvl::XmlHelper_c& xml, VisualStyle_c::Light_s& light) {
  readColour(xml, light.colour);
  // The direction is stored as read, of any length; it is brought to length 1 when the style is
  // applied.
  light.direction[0] = requiredFloat(xml, "X");
  light.direction[1] = requiredFloat(xml, "Y");
  light.direction[2] = requiredFloat(xml, "Z");
}

}  // namespace

void VisualStyle_c::Fill(qvl::XmlHelper_c& xml) {
  if (xml.EnterChild("Atmosphere")) {
    FillAtmosphere(xml);
    xml.PopElement();
  } else {
    os::debugLogLine("%s: missing xml element - Atmosphere (style %s)", xml.GetFileName(),
                     m_name.Text() ? m_name.Text() : "");
  }
  if (xml.EnterChild("Elements")) {
    FillElements(xml);
    xml.PopElement();
  }
}

void VisualStyle_c::FillAtmosphere(qvl::XmlHelper_c& xml) {
  if (xml.EnterChild("Glow")) {
    m_glow.set = true;
    m_glow.global = xml.GetFloatAttribute("Global", 2.0f);
    m_glow.blurRadius = xml.GetFloatAttribute("BlurRadius", 2.0f);
    m_glow.defaultSpecular = xml.GetFloatAttribute("DefaultSpec", 0.1f);
    m_glow.character = xml.GetFloatAttribute("Character", 2.0f);
    xml.PopElement();
  }
  if (xml.EnterChild("Fog")) {
    m_fog.nearDistance = requiredFloat(xml, "Near");
    m_fog.farDistance = requiredFloat(xml, "Far");
    readColour(xml, m_fog.colour);
    m_fog.colour[3] = xml.GetFloatAttribute("A", 0.0f);
    m_fog.yAxis = xml.GetIntAttribute("YAxis", 0) != 0;
    xml.PopElement();
  }
  if (xml.EnterChild("AmbientLight")) {
    readColour(xml, m_ambient);
    xml.PopElement();
  }
  static const char* const kLights[2] = {"DirectLight0", "DirectLight1"};
  for (int i = 0; i < 2; ++i) {
    if (!xml.EnterChild(kLights[i])) continue;
    readLight(xml, m_lights[i]);
    xml.PopElement();
  }
  static const char* const kSets[2] = {"ColoursPlaying", "ColoursPaused"};
  for (int i = 0; i < 2; ++i) {
    if (!xml.EnterChild(kSets[i])) continue;
    readColourSet(xml, m_colours[i]);
    xml.PopElement();
  }
}

void VisualStyle_c::FillElements(qvl::XmlHelper_c& xml) {
  while (xml.NextChild("Element")) {
    std::unique_ptr<VisualStyleElement_c> element =
        VisualStyleElement_c::Create(requiredString(xml, "Type"));
    if (element && !element->Load(xml)) {
      os::debugLogLine("%s: an element of style %s does not load; its list ends there",
                       xml.GetFileName(), m_name.Text() ? m_name.Text() : "");
      // This return skips the pop at the loop's end, so the element is popped here; otherwise
      // Fill's own pop would leave the wrong element.
      xml.PopElement();
      return;
    }
    if (element) {
      // A running maximum, so that FireAll has a time that none of the elements read here starts
      // after.
      m_latestElementTime = std::max(m_latestElementTime, element->GetStartTime());
      m_elements.push_back(std::move(element));
    }
    xml.PopElement();
  }
}
