/*
 * Keeps the styles by the hash of their names, picks the one for the situation and runs it. Load
 * only notes file names; ApplyCurrentStyle reads them, chooses a name and applies that style's
 * lights, fog and view settings. Each Update then spawns the elements whose start time has come,
 * until Stop ends them and leaves no style current. The map owns the styles, and nothing here
 * removes one, so the plain pointers in the list and in m_current stay valid as the map grows.
 */
#include "game/presentation/styles/VisualStyles.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "engine/files/XmlHelper.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/LightingManager.h"
#include "engine/graphics/Lights.h"
#include "game/match/PresentedMatch.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/presentation/styles/StyleXml.h"
#include "platform/os/DebugLog.h"

namespace {

// Shared by all VisualStyles_c objects. While it is null the choice rests on the match's part and
// the initial values.
StyleSituationHook g_situationHook = nullptr;

StyleSituation_s currentSituation() {
  StyleSituation_s situation;
  if (const PresentedMatch* match = PresentedMatch::current()) {
    situation.mapPreview = match->isMapPreviewShown();
    situation.matchType = match->getMatchType();
    situation.levelStyleIndex = match->getLevelStyleIndex();
  }
  // The hook runs last, so it sees the match's values and can replace them.
  if (g_situationHook != nullptr) g_situationHook(situation);
  return situation;
}

void applyLights(const VisualStyle_c& style) {
  qvl::LightingManager_c* lighting = qvl::GraphicsSystem_c::GetLightingManager();
  if (lighting == nullptr) return;
  const float* ambient = style.GetAmbient();
  lighting->SetAmbientColour(ambient[0], ambient[1], ambient[2]);
  const VisualStyle_c::Fog_s& fog = style.GetFog();
  lighting->SetFogColour(fog.colour[0], fog.colour[1], fog.colour[2], fog.colour[3]);
  lighting->SetFog(fog.nearDistance, fog.farDistance, fog.yAxis);
  for (int i = 0; i < 2; ++i) {
    qvl::DirectionalLight_c* light = lighting->GetLight(i);
    if (light == nullptr) continue;
    const VisualStyle_c::Light_s& values = style.GetLight(i);
    for (int c = 0; c < 3; ++c) light->colour[c] = values.colour[c];
    light->colour[3] = 1.0f;
    const float* d = values.direction;
    // The light gets a vector of length 1: (0.707, 0.707, -0.2) has length 1.02 and becomes about
    // (0.693, 0.693, -0.196). A zero vector, which missing X, Y and Z give, cannot be scaled so;
    // the light then keeps its former direction.
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (length > 0.0f) light->SetDirection({d[0] / length, d[1] / length, d[2] / length});
  }
}

void applyToView(GameRenderView_c& view, const VisualStyle_c& style) {
  const float* ambient = style.GetAmbient();
  // No style sets the clear colour's alpha.
  view.SetClearColour(ambient[0], ambient[1], ambient[2], 0.0f);
  // The paused colours also become the current ones, so they show at once.
  static const int kSetOfIndex[3] = {0, 1, 1};
  for (int index = 0; index < 3; ++index) {
    const VisualStyle_c::ColourSet_s& set = style.GetColours(kSetOfIndex[index]);
    view.SetColourCorrection(index, set.hue, set.saturation, set.contrast,
                             {set.tint[0], set.tint[1], set.tint[2]}, set.tintAlpha,
                             set.brightness);
  }
  const VisualStyle_c::Glow_s& glow = style.GetGlow();
  // A style without a Glow section leaves the view's glow as it was, so values set by an earlier
  // style stay in force.
  if (glow.set) {
    view.SetGlowIntensity(glow.global);
    view.SetGlowBlurRadius(glow.blurRadius);
    view.SetDefaultSpecularGlow(glow.defaultSpecular);
    view.SetCharacterGlow(glow.character);
  }
}

}  // namespace

VisualStyles_c::VisualStyles_c(std::unique_ptr<StyleElementEffects_c> effects)
    : m_effects(std::move(effects)) {}

// The elements end their effects as they go.
VisualStyles_c::~VisualStyles_c() = default;

const char* VisualStyles_c::StyleNameOfIndex(std::int32_t index) {
  static const char* const kNames[] = {"Halvane", "Forest", "Storm", "Sunset", "Firestorm", "Dark"};
  // The range is tested before the table is read, so an index such as -1 or 6 gives entry 0 and
  // does not read outside the table.
  return index >= 1 && index <= 5 ? kNames[index] : kNames[0];
}

// The first test that holds decides, so a map preview wins over a mission. A mission's null name
// is returned as it is, for the caller to resolve. In a tutorial the index tests are skipped and
// the last line answers; in the demo edition it answers too, except for match type 3.
const char* VisualStyles_c::ChooseStyleName(const StyleSituation_s& situation) {
  if (situation.mapPreview) return "MapPreview";
  if (situation.matchType == 1 && situation.hasMissionManager) return situation.missionStyleName;
  if (!situation.inTutorial) {
    if (situation.matchType == 3) return StyleNameOfIndex(situation.levelStyleIndex);
    if (!situation.demoEdition) {
      // An index of 0 counts as set: with a tutorial index of 0 and a preferred index of 3 the
      // result is "Halvane"; with -1 the preferred 3 gives "Sunset".
      return StyleNameOfIndex(situation.tutorialStyleIndex >= 0 ? situation.tutorialStyleIndex
                                                                : situation.preferredStyleIndex);
    }
  }
  return "Halvane";
}

void VisualStyles_c::SetSituationHook(StyleSituationHook hook) {
  g_situationHook = hook;
}

void VisualStyles_c::Load(const char* fileName) {
  // The name is copied into a std::string, so the caller's text need not last until the file is
  // read.
  if (fileName != nullptr) m_unreadFiles.emplace_back(fileName);
}

void VisualStyles_c::ReadUnreadFiles() {
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  // The names are kept when there is no mount manager, so the next apply tries them again.
  if (mounts == nullptr) return;
  for (const std::string& fileName : m_unreadFiles) {
    char* text = nullptr;
    const std::int64_t size = mounts->ReadFile(fileName.c_str(), &text, true);
    if (size > 0) LoadText(text, fileName.c_str());
    // The buffer belongs to this method once read. If the read left text null, delete[] does
    // nothing.
    delete[] text;
  }
  // Cleared whether or not the files could be read, so a file is tried once for each Load that
  // names it.
  m_unreadFiles.clear();
}

void VisualStyles_c::LoadText(const char* text, const char* fileName) {
  TiXmlDocument document;
  if (text == nullptr || !qvl::parseXmlDocument(document, text)) {
    os::debugLogLine("%s: the styles file is not XML", fileName);
    return;
  }
  qvl::XmlHelper_c xml(&document, fileName);
  if (!xml.EnterChild("Styles")) return;
  while (xml.NextChild("Style")) {
    // A name met before fills the same style again, so a later file can replace sections of an
    // earlier style and add elements to it.
    if (const char* name = requiredString(xml, "Name")) FindOrCreate(name)->Fill(xml);
    xml.PopElement();
  }
  xml.PopElement();
}

VisualStyle_c* VisualStyles_c::Find(std::uint32_t nameHash) const {
  const auto found = m_styles.find(nameHash);
  return found != m_styles.end() ? found->second.get() : nullptr;
}

VisualStyle_c* VisualStyles_c::FindOrCreate(const char* name) {
  const qvl::HashedName_c hashed(name);
  // The hash alone identifies a style; the names themselves are not compared.
  if (VisualStyle_c* style = Find(hashed.Hash())) return style;
  auto style = std::make_unique<VisualStyle_c>(hashed);
  // Taken before the move below, which leaves style empty.
  VisualStyle_c* made = style.get();
  m_styles.emplace(hashed.Hash(), std::move(style));
  m_list.push_back(made);
  return made;
}

void VisualStyles_c::ApplyCurrentStyle() {
  ReadUnreadFiles();
  const char* name = ChooseStyleName(currentSituation());
  // A chosen name that no file has still gets a style, made with the initial values, so the
  // fallback below serves only a null name.
  VisualStyle_c* style = name != nullptr ? FindOrCreate(name) : nullptr;
  // A choice of the first style, with no styles read, makes an empty one.
  if (style == nullptr) style = m_list.empty() ? FindOrCreate("Halvane") : m_list.front();
  Apply(style);
}

// Elements are not touched here. Stop is what ends the former style's effects and clears the fired
// marks; an element still marked would not spawn again.
void VisualStyles_c::Apply(VisualStyle_c* style) {
  if (style == nullptr) return;
  applyLights(*style);
  if (GameRenderView_c* view = GameRenderView_c::GetInstance()) applyToView(*view, *style);
  m_current = style;
  m_elapsed = 0.0f;
}

// Needs a current style; both callers test for one first.
void VisualStyles_c::Fire(float upTo) {
  for (std::unique_ptr<VisualStyleElement_c>& element : m_current->GetElements()) {
    if (element->HasFired() || element->GetStartTime() > upTo) continue;
    if (m_effects) element->Spawn(*m_effects);
    // Marked even when nothing could be spawned, so an element is tried once until Stop clears the
    // mark.
    element->SetFired(true);
  }
}

void VisualStyles_c::Update(float clampedFrameSeconds) {
  if (m_current == nullptr) return;
  // Fired before the frame's time is added, so the first update spawns the elements that start at
  // 0, however long the frame. With frames of 0.016 s, an element starting at 0.01 waits for the
  // second update.
  Fire(m_elapsed);
  m_elapsed += clampedFrameSeconds;
}

void VisualStyles_c::FireAll() {
  if (m_current == nullptr) return;
  // Only the limit is raised; m_elapsed stays, and later updates go on from it.
  Fire(std::max(m_elapsed, m_current->GetLatestElementTime()));
}

void VisualStyles_c::Stop() {
  if (m_current != nullptr) {
    for (std::unique_ptr<VisualStyleElement_c>& element : m_current->GetElements()) {
      if (!element->HasFired()) continue;
      element->SetFired(false);
      // The element's own effect ends, so that the next match does not get
      // a second walls effect or zone display.
      element->Stop();
    }
    m_current = nullptr;
  }
  // Done even with no current style. Only the clear colour is reset; the lights, fog and colour
  // correction stay as the style set them.
  if (GameRenderView_c* view = GameRenderView_c::GetInstance()) view->SetClearColour(0.0f, 0.0f, 0.0f, 0.0f);
}

bool VisualStyles_c::IsBackgroundCovered() const {
  if (m_current == nullptr) return false;
  for (const std::unique_ptr<VisualStyleElement_c>& element : m_current->GetElements()) {
    // The handle is asked as well as the kind, so a sky dome that has not been spawned, or whose
    // effect has ended, does not count.
    if (element->CoversBackground() && !element->GetEffect().IsEmpty()) return true;
  }
  return false;
}

std::uint32_t VisualStyles_c::GetVisualStyleNameHash() const {
  return m_current != nullptr ? m_current->GetName().Hash() : 0u;
}
