/*
 * Turns the Element entries of a style into objects and runs their effects. Create picks the class
 * by type name, Load reads what that class needs, and Spawn later asks the class's CreateEffect
 * for an effect and passes it to the view together with the element's handle. Spawn, Stop and the
 * destructor all end the former effect through Stop, so an element does not gather several effects
 * over repeated spawns.
 */
#include "game/presentation/styles/VisualStyleElement.h"

#include <cstring>

#include "engine/core/string/NameHash.h"
#include "engine/files/XmlHelper.h"
#include "engine/graphics/VfxInstance.h"
#include "engine/graphics/VisualEffects.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/presentation/styles/StyleXml.h"

namespace {

constexpr int kStyleLayer = 4;

class SkyDomeElement_c final : public VisualStyleElement_c {
 public:
  bool Load(qvl::XmlHelper_c& xml) override {
    const char* path = requiredString(xml, "Path");
    m_path = path;
    return path != nullptr;
  }
  bool CoversBackground() const override { return true; }

 protected:
  qvl::VfxInstance_c* CreateEffect(StyleElementEffects_c& effects) const override {
    return effects.CreateSkyDome(m_path.Data());
  }

 private:
  qvl::String_c m_path;
};

class WallGlassElement_c final : public VisualStyleElement_c {
 public:
  bool Load(qvl::XmlHelper_c& xml) override {
    // Floor is optional: without it the element still loads and all three parts stay white.
    if (!xml.EnterChild("Floor")) return true;
    // The file names the exterior first; the walls take the rooms first.
    static const char* const kParts[3] = {"Room0", "Room1", "Exterior"};
    for (int i = 0; i < 3; ++i) {
      if (!xml.EnterChild(kParts[i])) continue;
      readColour(xml, m_floor[i]);
      xml.PopElement();
    }
    xml.PopElement();
    return true;
  }

 protected:
  qvl::VfxInstance_c* CreateEffect(StyleElementEffects_c& effects) const override {
    return effects.CreateWalls(m_floor);
  }

 private:
  float m_floor[3][3] = {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
};

// Reads the override colour of the child, if there is one: "R", "G", "B"
// and an optional "A" (0).
bool readOverrideColour(qvl::XmlHelper_c& xml, const char* child, float* rgba) {
  // The result becomes the override's flag, which tells a colour that is absent from one that is
  // given as black.
  if (!xml.EnterChild(child)) return false;
  readColour(xml, rgba);
  rgba[3] = xml.GetFloatAttribute("A", 0.0f);
  xml.PopElement();
  return true;
}

class DistanceElement_c final : public VisualStyleElement_c {
 public:
  bool Load(qvl::XmlHelper_c& xml) override {
    const char* path = requiredString(xml, "Path");
    if (path == nullptr) return false;
    m_item.path = path;
    qvl::String_c materialFile = m_item.path;
    const char* text = materialFile.Data();
    // The extension is cut only if the last dot comes after the last slash, so a dot in a folder
    // name does not count: "a/b.mesh" gives the stem "a/b", while "a.b/c" stays whole.
    const char* dot = std::strrchr(text, '.');
    const char* slash = std::strrchr(text, '/');
    qvl::String_c stem(text, dot && (!slash || dot > slash) ? static_cast<int>(dot - text)
                                                            : static_cast<int>(std::strlen(text)));
    stem.Append(".qvlmtl/");
    if (xml.EnterChild("Animation")) {
      const char* animation = requiredString(xml, "Path");
      // Popped before the check, so that a failed load leaves the reader on the Element, which the
      // caller pops itself.
      xml.PopElement();
      if (animation == nullptr) return false;
      m_item.animationPath = animation;
      m_item.hasAnimation = true;
    }
    while (xml.NextChild("Material")) {
      StyleMaterialOverride_s material;
      const char* name = requiredString(xml, "Name");
      if (name == nullptr) {
        xml.PopElement();
        return false;
      }
      // Each key starts from a fresh copy of the stem, because Append changes the string in place.
      // For the path "a/b.mesh" and the name "Red" the hashed text is "a/b.qvlmtl/Red".
      qvl::String_c key = stem;
      key.Append(name);
      material.materialKey = qvl::hashFnv1String(key.Data(), qvl::kFnv1OffsetBasis);
      material.hasEmissive = readOverrideColour(xml, "Emissive", material.emissive);
      material.hasDiffuse = readOverrideColour(xml, "Diffuse", material.diffuse);
      m_item.overrides.push_back(material);
      xml.PopElement();
    }
    return true;
  }

 protected:
  qvl::VfxInstance_c* CreateEffect(StyleElementEffects_c& effects) const override {
    return effects.CreatePlinth(m_item);
  }

 private:
  StyleMeshItem_s m_item;
};

class TriggersElement_c final : public VisualStyleElement_c {
 public:
  bool Load(qvl::XmlHelper_c& /*xml*/) override { return true; }

 protected:
  qvl::VfxInstance_c* CreateEffect(StyleElementEffects_c& effects) const override {
    return effects.CreateZoneDisplay();
  }
};

}  // namespace

std::unique_ptr<VisualStyleElement_c> VisualStyleElement_c::Create(const char* type) {
  // A missing Type attribute arrives here as null, which strcmp cannot take.
  if (type == nullptr) return nullptr;
  if (std::strcmp(type, "SkyDome") == 0) return std::make_unique<SkyDomeElement_c>();
  if (std::strcmp(type, "WallGlass") == 0) return std::make_unique<WallGlassElement_c>();
  if (std::strcmp(type, "Distance") == 0) return std::make_unique<DistanceElement_c>();
  if (std::strcmp(type, "Triggers") == 0) return std::make_unique<TriggersElement_c>();
  return nullptr;
}

VisualStyleElement_c::~VisualStyleElement_c() {
  // Stop is not virtual and touches only the base's handle, so it still works here, after the
  // derived part has been destroyed.
  Stop();
}

void VisualStyleElement_c::Spawn(StyleElementEffects_c& effects) {
  Stop();
  GameRenderView_c* view = GameRenderView_c::GetInstance();
  // Tested before CreateEffect runs, so no effect is made when there is no view to take it. The
  // former effect has ended by then in either case.
  if (view == nullptr || qvl::VisualEffects_c::GetInstance() == nullptr) return;
  view->SpawnEffect(m_effect, CreateEffect(effects), kStyleLayer);
}

void VisualStyleElement_c::Stop() {
  qvl::VfxInstance_c* effect = m_effect.Get();
  // The handle is emptied before the kill, so it no longer refers to the effect while that is
  // ending. An effect that has already ended reads as null and is not killed again.
  m_effect.Set(nullptr);
  if (effect != nullptr) effect->Kill();
}
