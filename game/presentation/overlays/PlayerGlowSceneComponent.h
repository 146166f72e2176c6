// PlayerGlowSceneComponent_c: the scene component of a unit's glow ring and
// class icon, drawn into a generated mesh of its own.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"
#include "engine/core/string/String.h"
#include "game/presentation/scene/SceneComponent.h"

namespace qvl {
class GeneratedMesh_c;
class VertexDeclaration_c;
}  // namespace qvl

class PlayerGlowSceneComponent_c : public SceneComponent_c {
 public:
  using Pool_t = qvl::TComponentPool_c<PlayerGlowSceneComponent_c>;
  static Pool_t& Pool() { return Pool_t::Instance(); }

  PlayerGlowSceneComponent_c() = default;
  ~PlayerGlowSceneComponent_c() override = default;

  int GetTypeId() const override { return Pool().GetTypeId(); }
  int GetBaseTypeId() const override { return SceneComponent_c::Pool().GetTypeId(); }
  // Gives back the mesh and the vertex declaration.
  void OnDestroy() override;

  // The factory's set-up: where the glow sits, its colours, icon kind,
  // size, icon offset and the unit's name.
  void Init(const qvl::Vector3_s& position, const float colourA[4], const float colourB[4],
            int kind, float size, const qvl::Vector3_s& offset, const char* name);
  void Update(float dt) override;
  virtual void Render();

  // The two colours (RGBA) and the icon kind the view's glow update hands
  // over each frame.
  void SetColours(const float colourA[4], const float colourB[4]);
  void SetKind(int kind) { m_kind = kind; }

  int GetKind() const { return m_kind; }
  const float* GetColourA() const { return m_colourA; }
  const float* GetColourB() const { return m_colourB; }
  bool IsIconVisible() const { return m_iconVisible != 0; }
  float GetSpareSize() const { return m_spareSize; }
  const qvl::String_c& GetName() const { return m_name; }

 private:
  int m_kind = 0;
  qvl::GeneratedMesh_c* m_mesh = nullptr;
  qvl::VertexDeclaration_c* m_declaration = nullptr;
  float m_colourA[4] = {0, 0, 0, 0};
  float m_colourB[4] = {0, 0, 0, 0};
  std::uint8_t m_iconVisible = 1;
  float m_spareSize = 0.1f;
  qvl::String_c m_name;
};
