// ZoneDisplayEffect_c: the encounter's trigger zones on the ground, each a
// translucent rectangle in its fill colour with walls that glow at their
// foot and an outline in its edge colour, all in one generated mesh. The
// zones fade in while the top-down camera looks at the match (after the
// intro camera) and out otherwise; move zones fade out at the end of the
// first turn, tutorial targets pulse, and rooms, hotspots and focus zones
// are drawn inset with a dashed outline. Zones an order of the selected plan
// element names are drawn brighter. The mesh is rebuilt only when the match
// says the zones changed, while the display fades, and once more on the
// frame after the plan selection moved. One per match scene, made by the
// visual style's "Triggers" element; it stays until it is killed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/VfxHandle.h"
#include "engine/graphics/VfxInstance.h"
#include "game/encounter/PlaneTypes.h"

namespace qvl {
class Material_c;
class VertexDeclaration_c;
}  // namespace qvl
class PlanSelection;
class Trigger;
class ZoneBeaconEffect_c;

class ZoneDisplayEffect_c final : public qvl::VfxInstance_c {
 public:
  // The zone vertex: position with the mode value (0 a flat fill, 1 / H a
  // wall H high, 1 a linked zone), texture coordinate (the first two used)
  // and colour.
  struct ZoneVertex_s {
    float position[4];
    float texCoord[4];
    float colour[4];
  };
  // What the looks of the zones depend on beyond the zones themselves: the
  // display's fade and pulse clock (seconds), the current action mode's zone
  // fade, the match time and turn length (ms), the match type, and the bid
  // display (the game zone, the playback turn and the bidding side).
  struct ZoneContext_s {
    float fade = 0.0f;
    float modeFade = 1.0f;
    float clock = 0.0f;
    float time = 0.0f;
    float turnLength = 5000.0f;
    std::int32_t matchType = 0;
    bool bidDisplay = false;
    std::int32_t bidSide = 1;
    std::int32_t turnIndex = 0;
    bool hasGameZone = false;
    RectF gameZone{};
  };
  // What one zone is drawn as: the rectangle (inset for rooms, hotspots and
  // focus zones, stretched for bid zones), whether it has walls and how
  // high, the fill's colour with its alpha and the mode value of its
  // vertices, the edge colour, the outline's width and dash.
  struct ZoneLook_s {
    float x, y, width, height;
    bool walls;
    bool linked;
    float wallHeight;
    float fillMode;
    float wallMode;
    float fill[4];
    float edge[4];
    float outlineWidth;
    float dash;
  };

  ZoneDisplayEffect_c();
  ~ZoneDisplayEffect_c() override;

  void Update(float dt) override;
  void OnRelease() override {}
  void OnKill() override;

  float GetFade() const { return m_fade; }
  const qvl::GeneratedMesh_c& GetMesh() const { return m_mesh; }
  // How many times the mesh was built (for the change test).
  std::int32_t GetRebuildCount() const { return m_rebuilds; }
  // Builds the mesh from the shown zones.
  void RebuildZones();
  // The display's live beacon of the zone, else new ones (two for a
  // tripwire, the second returned); null when none can be shown.
  ZoneBeaconEffect_c* FindOrCreateBeacon(Trigger& zone);
  std::int32_t GetBeaconCount() const { return static_cast<std::int32_t>(m_beacons.size()); }
  ZoneBeaconEffect_c* GetBeacon(std::int32_t index) const;

  // 1 until 375 ms before the end of the turn, 0 from 125 ms before it.
  static float EndOfTurnFactor(float time, float turnLength);
  // Whether the zone is drawn with walls in this match type.
  static bool WantsWalls(const Trigger& zone, std::int32_t matchType);
  // Whether the zone gets a beacon in this match type: tripwires, target
  // boxes of campaign missions and of online matches (those without their
  // second word), and event zones outside online matches.
  static bool HasBeacon(const Trigger& zone, std::int32_t matchType);
  static ZoneLook_s LookOf(const Trigger& zone, const ZoneContext_s& context);

 private:
  ZoneContext_s CurrentContext() const;
  void DropLostBeacons();
  void DrawZone(const ZoneLook_s& look);

  qvl::GeneratedMesh_c m_mesh;
  qvl::VertexDeclaration_c* m_declaration = nullptr;
  qvl::VertexDeclaration_c* m_outlineDeclaration = nullptr;
  qvl::Material_c* m_fill = nullptr;
  qvl::Material_c* m_linkedFill = nullptr;
  qvl::Material_c* m_outline = nullptr;
  float m_fade = 0.0f;
  float m_clock = 0.0f;
  std::int32_t m_selected = 0;
  bool m_refresh = false;
  std::int32_t m_rebuilds = 0;
  // Each handle stays where it was made: the effect system keeps a list of
  // the handles that point at an effect.
  std::vector<std::unique_ptr<qvl::VfxHandle_c>> m_beacons;
};

// The display for the match scene's style, or null while the front end
// shows a level preview.
ZoneDisplayEffect_c* createZoneDisplay();
// Whether the zone is shown now: never the game zone, not before its start
// or once it ended, only when its colours say it is drawn, and in a campaign
// mission not an event zone that has fired in the current world.
bool isZoneShown(Trigger& zone);
// A zone while it is in the encounter's list, a tripwire only while the
// current world holds its wire too. The zone may be one that was deleted
// with its encounter: it is read only once it is found in the list.
bool isZoneAlive(const Trigger* zone);
// For a plan element on an edge: the first ignore-zone or target-zone order
// of the edge's last stack that names a zone links that zone (its order type
// and its hovered or selected byte); false when none does.
bool linkOrderZones(const PlanSelection& element, bool hovered);
