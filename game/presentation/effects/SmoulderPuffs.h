// SmoulderPuffs_c: the smoke-puff list of explosions, grenade trails, player
// impacts and wall-cut debris. Puffs are never stored between frames: each
// emission draws them again from the caller's seeded generator, so the same
// puffs come out on every frame and after every seek. Each puff is a
// camera-facing quad that rises, spins and fades in and out over its life.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math/MathTypes.h"

namespace qvl {
class GeneratedMesh_c;
class Material_c;
class Random_c;
class VertexDeclaration_c;
}  // namespace qvl
class PuffEmitter_c;

// What an effect asks of its puffs: each range is [minimum, maximum]; the
// window (seconds) caps a puff's delay plus lifetime.
struct PuffParameters_s {
  float lifetimeMin, lifetimeMax;
  float sizeMin, sizeMax;
  float riseMin, riseMax;
  float spinMin, spinMax;
  float window;
  float delayMin, delayMax;
};

class SmoulderPuffs_c {
 public:
  // One puff: where it was born, its start size, lifetime (s), rise speed
  // (units per second), spin (turns per second) and birth delay (s).
  struct Puff_s {
    float x, y, z;
    float size;
    float lifetime;
    float rise;
    float spin;
    float delay;
  };

  // Sets the "WallSmoulder" material up for additive-looking smoke.
  SmoulderPuffs_c();
  ~SmoulderPuffs_c();
  SmoulderPuffs_c(const SmoulderPuffs_c&) = delete;
  SmoulderPuffs_c& operator=(const SmoulderPuffs_c&) = delete;

  // Draws count puffs into the open mesh at the effect's age (seconds),
  // their values drawn from random in the order delay, lifetime, size, rise,
  // spin, sorted by delay (stable), placed by the emitter.
  void Emit(qvl::GeneratedMesh_c& mesh, std::int32_t count, qvl::Random_c& random,
            const PuffParameters_s& parameters, PuffEmitter_c& emitter, float effectAge);

  const std::vector<Puff_s>& GetPuffs() const { return m_puffs; }
  // The quads the last emission drew.
  std::int32_t GetDrawnCount() const { return m_drawn; }

 private:
  qvl::Material_c* m_material = nullptr;
  qvl::VertexDeclaration_c* m_declaration = nullptr;
  std::vector<Puff_s> m_puffs;
  // The puffs the emission draws, kept so that a frame allocates nothing.
  std::vector<std::int32_t> m_shown;
  std::int32_t m_drawn = 0;
};
