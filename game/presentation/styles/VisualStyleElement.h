// VisualStyleElement_c: one scenery element of a visual style, read from the
// styles file: the sky dome, the walls and floor ("WallGlass"), a plinth
// piece ("Distance") or the zone display ("Triggers"). Spawned, it keeps a
// handle on its effect; stopped, it ends that effect.
#pragma once

#include <memory>

#include "engine/graphics/VfxHandle.h"
#include "game/presentation/styles/StyleElementEffects.h"

namespace qvl {
class XmlHelper_c;
}  // namespace qvl

class VisualStyleElement_c {
 public:
  // The element of the "Type" name, or null for a type no element has.
  static std::unique_ptr<VisualStyleElement_c> Create(const char* type);

  virtual ~VisualStyleElement_c();

  // Reads the kind's data from the current "Element"; false when it lacks
  // what the kind needs.
  virtual bool Load(qvl::XmlHelper_c& xml) = 0;
  // Starts the element's effect in the view (layer 4) and keeps its handle.
  void Spawn(StyleElementEffects_c& effects);
  // Ends the element's effect, if it still runs.
  void Stop();
  // Whether its effect covers the whole background (the sky dome).
  virtual bool CoversBackground() const { return false; }

  float GetStartTime() const { return m_startTime; }
  bool HasFired() const { return m_fired; }
  void SetFired(bool fired) { m_fired = fired; }
  const qvl::VfxHandle_c& GetEffect() const { return m_effect; }

 protected:
  virtual qvl::VfxInstance_c* CreateEffect(StyleElementEffects_c& effects) const = 0;

 private:
  // Seconds after the style was applied; 0 for every kind the file gives.
  float m_startTime = 0.0f;
  bool m_fired = false;
  qvl::VfxHandle_c m_effect;
};
