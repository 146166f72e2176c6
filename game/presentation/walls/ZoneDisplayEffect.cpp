/*
 * Puts an encounter's trigger zones into one ground mesh and keeps beacon effects for some of
 * them. Update moves the fade and the clock, gathers reasons for a change in the match's
 * zoneDisplayChanged flag, and calls RebuildZones when the flag is set or the fade moved. A
 * rebuild drops lost beacons, picks the zones to draw, lets linkOrderZones mark a zone of the
 * selected element, then passes LookOf's result to DrawZone. That order matters: the link bytes on
 * the zones are cleared while picking and read by LookOf.
 */
#include "game/presentation/walls/ZoneDisplayEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/graphics/VisualEffects.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/TripWire.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanSelection.h"
#include "game/presentation/effects/EffectClock.h"
#include "game/presentation/effects/EffectMaterials.h"
#include "game/presentation/overlays/OverlayPrimitives.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/presentation/scene/ViewCameras.h"
#include "game/presentation/walls/ZoneBeaconEffect.h"
#include "game/presentation/effects/GameEffect.h"
#include "game/units/Player.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// Fill, wall foot and outline share this height, so they meet without a gap.
constexpr float kFillHeight = 1.1f;
constexpr std::uint32_t kFillSortKey = 32764;
constexpr std::uint32_t kOutlineSortKey = 32768;
constexpr std::uint32_t kAllLayers = 0xF0000000u;
constexpr std::int32_t kCampaignMission = 1;
constexpr std::int32_t kTutorial = 2;
constexpr std::int32_t kOnlineMatch = 3;

float clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

// LookOf uses this one test for the inset, the wider outline and the dash, so the three go
// together.
bool insetKind(const Trigger& zone) { return zone.room || zone.hotspot || zone.focus; }

bool isLinked(const Trigger& zone) { return zone.orderZoneTag != -1; }

// The zone an ignore-zone or target-zone order names, or null.
StringTableEntry zoneNameOf(const Order& order) {
  // The type code is tested before the cast because static_cast checks nothing itself. Other
  // orders give null, which the callers skip.
  if (order.typeCode == IgnoreZoneOrder::kTypeCode) return static_cast<const IgnoreZoneOrder&>(order).triggerName;
  if (order.typeCode == TargetZoneOrder::kTypeCode) return static_cast<const TargetZoneOrder&>(order).triggerName;
  return nullptr;
}

// Whether an ignore-zone or target-zone order of the plan names the zone.
bool planNamesZone(const Plan* plan, const Trigger& zone, const VorskManager& match) {
  if (!plan) return false;
  for (const PlanEdge* edge : plan->edges)
    for (const OrderStack* stack : edge->stacks)
      for (const Order* order : stack->orders) {
        const StringTableEntry name = zoneNameOf(*order);
        // Compares the zone the match finds for the name, not the name itself, so of two zones
        // sharing a name just the found one counts.
        if (name && match.findTriggerByName(name) == &zone) return true;
      }
  return false;
}

// Tells plan elements apart for the change test only.
std::int32_t identityOf(const PlanSelection& element) {
  const Player* unit = element.getUnit();
  const std::int32_t unitId = unit ? unit->getId() : 0;
  // Unit 3, edge 0 and kind 2 give 12288 ^ 16 ^ 2 = 12306. The added 1 keeps edge 0 apart from an
  // index of -1, and a missing unit counts as id 0.
  return (unitId << 12) ^ ((element.getEdgeIndex() + 1) << 4) ^ element.kind;
}

}  // namespace

ZoneDisplayEffect_c* createZoneDisplay() {
  const VorskManager* match = VorskManager::getInstance();
  // Without a match a display is still made; its rebuilds find no encounter and leave the mesh
  // empty.
  if (match && match->isMapPreviewShown()) return nullptr;
  return new ZoneDisplayEffect_c();
}

bool isZoneShown(Trigger& zone) {
  if (zone.gameZone) return false;
  const float now = effectNowMs();
  // The end time counts once the ended flag is set: with an end time of 2000 the zone is shown at
  // 1999 and hidden at 2000.
  if (zone.ended && now >= zone.endTime) return false;
  if (now < zone.startTime) return false;
  if (!zone.computeRenderColours()) return false;
  const VorskManager* match = VorskManager::getInstance();
  if (match && match->getMatchType() == kCampaignMission && (zone.triggerEvent || zone.boomZone)) {
    const WorldState* world = match->getCurrentWorld();
    // Without a current world the event counts as not fired and the zone stays shown.
    if (world && world->isEventFired(zone.eventNumber)) return false;
  }
  return true;
}

bool isZoneAlive(const Trigger* zone) {
  const VorskManager* match = VorskManager::getInstance();
  const Encounter* encounter = match ? match->getEncounter() : nullptr;
  if (!zone || !encounter) return false;
  // A zone of an encounter that was replaced is gone: it is only compared,
  // never read, until it is found in the list.
  const std::vector<Trigger*>& triggers = encounter->getTriggers();
  if (std::find(triggers.begin(), triggers.end(), zone) == triggers.end()) return false;
  if (!zone->tripWire) return true;
  const WorldState* world = match->getCurrentWorld();
  if (!world) return false;
  for (const WorldObject* object : world->getObjects())
    if (object && object->getType() == kTypeTripWire && static_cast<const TripWire*>(object)->getTrigger() == zone)
      return true;
  return false;
}

// Orders whose name finds no zone are passed over. This sets one link byte and resets none, so
// RebuildZones has to clear them beforehand.
bool linkOrderZones(const PlanSelection& element, bool hovered) {
  const PlanEdge* edge = element.getEdge();
  const VorskManager* match = VorskManager::getInstance();
  if (!edge || !match || edge->stacks.Count() == 0) return false;
  // The empty test above keeps this index from becoming -1.
  const OrderStack* last = edge->stacks[edge->stacks.Count() - 1];
  for (const Order* order : last->orders) {
    const StringTableEntry name = zoneNameOf(*order);
    Trigger* zone = name ? match->findTriggerByName(name) : nullptr;
    if (!zone) continue;
    zone->linkedOrderType = order->typeCode;
    (hovered ? zone->hoveredLink : zone->selectedLink) = 1;
    return true;
  }
  return false;
}

ZoneDisplayEffect_c::ZoneDisplayEffect_c() {
  EffectMaterialStates_s states;
  states.cull = 0;
  states.depthWrites = 0;
  states.colourMask = 7;
  for (const char* name : {"Triggers", "FocusIgnoreTriggers"})
    if (qvl::Material_c* material = qvl::VisualEffects_c::FindMaterial(name))
      applyEffectMaterialStates(*material, states);
  // Without the plain fill or the outline RebuildZones draws no zones; without the linked fill
  // DrawZone falls back to the plain one.
  m_fill = qvl::VisualEffects_c::FindMaterial("Triggers");
  m_linkedFill = qvl::VisualEffects_c::FindMaterial("FocusIgnoreTriggers");
  m_outline = qvl::VisualEffects_c::FindMaterial("TriggersOutline");
  // The fills were set up with mask 7 from the same state block, so this change has to stay after
  // their loop.
  states.colourMask = 15;
  if (m_outline) applyEffectMaterialStates(*m_outline, states);
  if (qvl::ResourceInterface_c* resources = qvl::GraphicsSystem_c::GetResourceInterface()) {
    // The elements must match ZoneVertex_s in order and size: position, texture coordinate and
    // colour, four floats apiece.
    const qvl::VertexElementRecord_s elements[] = {{qvl::kUsagePosition, 0, qvl::kElementFloat, 4},
                                                   {qvl::kUsageTexCoord, 0, qvl::kElementFloat, 4},
                                                   {qvl::kUsageColour, 0, qvl::kElementFloat, 4}};
    m_declaration = resources->GetVertexDeclaration(3, elements);
  }
  m_outlineDeclaration = getOverlayVertexDeclaration();
}

// After an earlier kill this runs OnKill again, which then finds the beacon list empty.
ZoneDisplayEffect_c::~ZoneDisplayEffect_c() { OnKill(); }

void ZoneDisplayEffect_c::OnKill() {
  // The beacons go with the display, each at its next update.
  for (const std::unique_ptr<qvl::VfxHandle_c>& handle : m_beacons) {
    // The pointer is read before the handle is emptied, as the handle could not supply it for the
    // release afterwards.
    qvl::VfxInstance_c* beacon = handle->Get();
    handle->Set(nullptr);
    if (beacon) beacon->Release();
  }
  m_beacons.clear();
  m_mesh.Unload();
  qvl::releaseAndClear(m_declaration);
  qvl::releaseAndClear(m_outlineDeclaration);
}

float ZoneDisplayEffect_c::EndOfTurnFactor(float time, float turnLength) {
  // In a turn of 5000 ms the factor is 1 up to 4625, 0.5 at 4750 and 0 from 4875 on; the clamp
  // holds it there outside that span.
  return 1.0f - clamp01((time - (turnLength - 375.0f)) / 250.0f);
}

bool ZoneDisplayEffect_c::WantsWalls(const Trigger& zone, std::int32_t matchType) {
  // This comes first so that a bid zone not yet activated has no walls even when its walls flag is
  // set.
  if (zone.bidZone && !zone.bidActivated) return false;
  if (zone.walls || zone.tripWire) return true;
  if (matchType == kOnlineMatch) return zone.targetBox && !zone.boxFlag;
  return (zone.targetBox && matchType == kCampaignMission) || zone.triggerEvent;
}

bool ZoneDisplayEffect_c::HasBeacon(const Trigger& zone, std::int32_t matchType) {
  if (zone.tripWire) return true;
  // The match type rules here repeat the last two lines of WantsWalls; a change to one usually
  // concerns the other.
  if (matchType == kOnlineMatch) return zone.targetBox && !zone.boxFlag;
  return (zone.targetBox && matchType == kCampaignMission) || zone.triggerEvent;
}

ZoneBeaconEffect_c* ZoneDisplayEffect_c::GetBeacon(std::int32_t index) const {
  if (index < 0 || index >= GetBeaconCount()) return nullptr;
  return static_cast<ZoneBeaconEffect_c*>(m_beacons[static_cast<std::size_t>(index)]->Get());
}

ZoneBeaconEffect_c* ZoneDisplayEffect_c::FindOrCreateBeacon(Trigger& zone) {
  for (std::int32_t i = 0; i < GetBeaconCount(); ++i) {
    ZoneBeaconEffect_c* beacon = GetBeacon(i);
    // For a tripwire just end 1 matches, the beacon that creation returns last, so a found and a
    // newly made pair give the same end.
    if (beacon && beacon->GetTrigger() == &zone && (!zone.tripWire || beacon->GetEnd() == 1)) return beacon;
  }
  GameRenderView_c* view = GameRenderView_c::GetInstance();
  // The same test as in DropLostBeacons: a beacon made for a dead zone would be dropped at the
  // next rebuild.
  if (!view || !isZoneAlive(&zone)) return nullptr;
  ZoneBeaconEffect_c* last = nullptr;
  for (std::uint8_t end = 0; end < (zone.tripWire ? 2 : 1); ++end) {
    auto handle = std::make_unique<qvl::VfxHandle_c>();
    auto* beacon = new ZoneBeaconEffect_c(&zone, end);
    view->SpawnEffect(*handle, beacon, kEffectLayer);
    // SetUp and the list are reached only by a beacon its handle really holds.
    if (handle->Get() != beacon) continue;
    beacon->SetUp();
    m_beacons.push_back(std::move(handle));
    last = beacon;
  }
  return last;
}

void ZoneDisplayEffect_c::DropLostBeacons() {
  // The index stays put after a removal, because the handle moved in from the back is still
  // untested: with A lost, A B C becomes C B and C is looked at next.
  for (std::size_t i = 0; i < m_beacons.size();) {
    ZoneBeaconEffect_c* beacon = static_cast<ZoneBeaconEffect_c*>(m_beacons[i]->Get());
    if (beacon && isZoneAlive(beacon->GetTrigger())) {
      ++i;
      continue;
    }
    m_beacons[i]->Set(nullptr);
    if (beacon) beacon->Release();
    // The last handle moves into the freed place.
    m_beacons[i] = std::move(m_beacons.back());
    m_beacons.pop_back();
  }
}

ZoneDisplayEffect_c::ZoneLook_s ZoneDisplayEffect_c::LookOf(const Trigger& zone, const ZoneContext_s& context) {
  ZoneLook_s look{};
  look.x = zone.rect.x;
  look.y = zone.rect.y;
  look.width = zone.rect.width;
  look.height = zone.rect.height;
  look.walls = WantsWalls(zone, context.matchType);
  look.linked = isLinked(zone);
  look.wallHeight = zone.bidZone ? 350.0f : 500.0f;
  const float endOfTurn = EndOfTurnFactor(context.time, context.turnLength);
  if (insetKind(zone)) {
    // A side of 100 loses 12 at each end and keeps 76; a side of 400 would lose 48 but is capped
    // at 20 and keeps 360.
    const float ix = std::min(0.12f * look.width, 20.0f), iy = std::min(0.12f * look.height, 20.0f);
    look.x += ix;
    look.y += iy;
    look.width -= 2.0f * ix;
    look.height -= 2.0f * iy;
  }
  if (zone.bidZone && context.bidDisplay && context.hasGameZone) {
    // The bid zone reaches out to the game zone's edge on its side, all but
    // a strip that closes during the turn.
    const RectF& game = context.gameZone;
    const float k = context.turnIndex == 0 ? 80.0f : 80.0f * endOfTurn;
    // The far edges are taken before x and y move, so side 1 grows towards the low corner with
    // them fixed. With the game zone at x 0, a strip of 80 and a zone from 100 to 300, x becomes
    // 80 and the width 220.
    const float right = look.x + look.width, bottom = look.y + look.height;
    if (context.bidSide == 1) {
      look.x = game.x + k;
      look.y = game.y;
      look.width = right - look.x;
      look.height = bottom - look.y;
    } else {
      look.width = game.x + game.width - k - look.x;
      look.height = game.y + game.height - look.y;
    }
  }
  float alpha = zone.fillColour.a;
  // A linked zone ignores its own fill alpha, and selected wins over hovered.
  if (look.linked) alpha = zone.selectedLink ? 0.85f : (zone.hoveredLink ? 0.65f : 0.35f);
  float brightness = std::min(1.0f, context.fade * context.modeFade);
  // Halves fill and edge alike: a selected linked zone at full fade gets a fill alpha of 0.425 and
  // an edge alpha of 0.5.
  if (look.linked) brightness *= 0.5f;
  if (zone.failedBid || zone.move1 || zone.move2) brightness *= endOfTurn;
  // Swings between 0.3 and 1 every two seconds: 0.3 at clock 0, 1 at clock 1, 0.3 again at clock
  // 2.
  if (zone.tutorialZone) brightness *= 0.3f + 0.7f * std::fabs(std::sin(context.clock * kPi / 2.0f));
  look.fill[0] = zone.fillColour.r;
  look.fill[1] = zone.fillColour.g;
  look.fill[2] = zone.fillColour.b;
  look.fill[3] = alpha * brightness;
  look.edge[0] = zone.lineColour.r;
  look.edge[1] = zone.lineColour.g;
  look.edge[2] = zone.lineColour.b;
  look.edge[3] = brightness;
  look.fillMode = look.linked && zone.linkedOrderType != TargetZoneOrder::kTypeCode ? 1.0f : 0.0f;
  // An unlinked wall 500 high gets 0.002, so height times mode reaches about 1 at its top. Linked
  // walls take the fill's mode instead.
  look.wallMode = look.linked ? look.fillMode : 1.0f / look.wallHeight;
  look.outlineWidth = insetKind(zone) ? 6.0f : (zone.walls ? 2.0f : 1.0f);
  look.dash = insetKind(zone) ? 6.0f : 0.0f;
  return look;
}

ZoneDisplayEffect_c::ZoneContext_s ZoneDisplayEffect_c::CurrentContext() const {
  ZoneContext_s context;
  context.fade = m_fade;
  context.clock = m_clock;
  context.time = effectNowMs();
  const VorskManager* match = VorskManager::getInstance();
  // The defaults of ZoneContext_s then stand, among them a turn length of 5000.
  if (!match) return context;
  context.turnLength = match->turnEndTime - match->turnStartTime;
  context.matchType = match->getMatchType();
  context.bidDisplay = match->biddingPhase != 0;
  context.bidSide = match->activeTeam;
  context.turnIndex = match->getPlaybackTurnIndex();
  if (const Trigger* game = match->getGameZone()) {
    context.hasGameZone = true;
    context.gameZone = game->rect;
  }
  return context;
}

void ZoneDisplayEffect_c::Update(float dt) {
  m_clock += dt;
  const GameRenderView_c* view = GameRenderView_c::GetInstance();
  const ViewCameras_c* cameras = view ? view->GetCameras() : nullptr;
  const bool introDone = !cameras || !cameras->HasIntroCamera();
  const bool shown = view && view->GetCameraType() == CAM_TOP_DOWN && introDone;
  const float before = m_fade;
  // The fade moves by dt, so a full fade takes one second; the clamps stop it exactly at 0 and 1,
  // which ends the rebuilds made for the fade.
  m_fade = shown ? std::min(1.0f, m_fade + dt) : std::max(0.0f, m_fade - dt);

  VorskManager* match = VorskManager::getInstance();
  if (!match) {
    // With no match this rebuild empties the mesh and releases the beacons.
    if (m_fade != before) RebuildZones();
    return;
  }
  if (const Encounter* encounter = match->getEncounter()) {
    // Failed bid zones dim with the time, so the mesh has to follow them frame by frame during
    // these turns.
    if (match->getPlaybackTurnIndex() < 2)
      for (const Trigger* zone : encounter->getTriggers())
        if (zone && zone->failedBid) match->zoneDisplayChanged = true;
  }
  // The pulse of tutorial zones is baked into the vertex colours and would stand still without a
  // rebuild each frame.
  if (match->getMatchType() == kTutorial) match->zoneDisplayChanged = true;
  if (const PlanEditor* editor = VorskManager::getPlanEditor()) {
    const std::int32_t selected = identityOf(editor->getCurrent());
    if (selected != m_selected) {
      m_selected = selected;
      m_refresh = true;
      match->zoneDisplayChanged = true;
    }
  }
  // Something visible changed in the match: the zones may have too.
  if (match->needsRedraw) match->zoneDisplayChanged = true;

  // While multiStep is set the flags stay raised and wait; a moving fade still rebuilds below,
  // without clearing them.
  if (match->zoneDisplayChanged && !match->multiStep) {
    RebuildZones();
    match->zoneDisplayChanged = false;
    match->needsRedraw = false;
  } else if (m_fade != before) {
    RebuildZones();
  }
  // Has to follow the rebuild, which clears the flag: raised here, it lasts until the next Update
  // and causes the second rebuild.
  if (m_refresh) {
    m_refresh = false;
    match->zoneDisplayChanged = true;
  }
}

void ZoneDisplayEffect_c::RebuildZones() {
  ++m_rebuilds;
  DropLostBeacons();
  m_mesh.Begin(true);
  VorskManager* match = VorskManager::getInstance();
  Encounter* encounter = match ? match->getEncounter() : nullptr;
  if (encounter && m_declaration && m_fill && m_outline) {
    const PlanEditor* editor = VorskManager::getPlanEditor();
    const Trigger* selectedZone = editor ? editor->getSelectedZone() : nullptr;
    const Plan* selectedPlan = editor ? editor->getCurrent().getPlan() : nullptr;
    // Zones are collected first and drawn later because their link bytes are not set until the
    // whole list has been cleared.
    std::vector<Trigger*> drawn;
    for (Trigger* zone : encounter->getTriggers()) {
      if (!zone) continue;
      zone->hoveredLink = 0;
      zone->selectedLink = 0;
      // Tested before isZoneShown, so a zone gets its beacon even while it is not shown. A zone
      // whose beacon is missing or too large goes on to the flat drawing.
      if (HasBeacon(*zone, match->getMatchType())) {
        const ZoneBeaconEffect_c* beacon = FindOrCreateBeacon(*zone);
        if (beacon && !beacon->IsTooLarge()) continue;
      }
      if (!isZoneShown(*zone)) continue;
      // A linked zone appears just when it is selected itself or an order of the selected plan
      // names it.
      if (isLinked(*zone) && zone != selectedZone && !planNamesZone(selectedPlan, *zone, *match)) continue;
      drawn.push_back(zone);
    }
    // No element is hovered: the selected one links its zones.
    if (editor) linkOrderZones(editor->getCurrent(), false);
    const ZoneContext_s context = CurrentContext();
    // At zero fade the mesh stays empty, yet the beacons above have been kept up.
    if (m_fade > 0.0f)
      for (const Trigger* zone : drawn) DrawZone(LookOf(*zone, context));
  }
  m_mesh.End(GetRenderable(), false, kAllLayers);
}

void ZoneDisplayEffect_c::DrawZone(const ZoneLook_s& look) {
  const float x0 = look.x, y0 = look.y, x1 = look.x + look.width, y1 = look.y + look.height;
  const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m_mesh.SetMaterial(look.linked && m_linkedFill ? m_linkedFill : m_fill);
  m_mesh.SetVertexDeclaration(m_declaration, false);
  m_mesh.SetSortKey(kFillSortKey);
  const auto vertex = [&](ZoneVertex_s& v, float x, float h, float z, float mode, int corner) {
    // The mode travels in the fourth position component, which is why the bounds points below are
    // built separately with 1 there.
    v = {{x, h, z, mode}, {uv[corner][0], uv[corner][1], 0, 0}, {look.fill[0], look.fill[1], look.fill[2], look.fill[3]}};
  };
  if (auto* v = static_cast<ZoneVertex_s*>(m_mesh.Allocate(4, 6))) {
    qvl::Vector4_s bounds[4];
    for (int i = 0; i < 4; ++i) {
      vertex(v[i], corners[i][0], kFillHeight, corners[i][1], look.fillMode, i);
      bounds[i] = {corners[i][0], kFillHeight, corners[i][1], 1.0f};
    }
    m_mesh.AddQuadIndices(0, 1, 2, 3);
    m_mesh.AddBoundsPoints(bounds, 4);
  }
  if (look.walls) {
    const float top = kFillHeight + look.wallHeight;
    for (int side = 0; side < 4; ++side) {
      // The remainder closes the loop: side 3 joins corner 3 to corner 0.
      const int a = side, b = (side + 1) % 4;
      auto* v = static_cast<ZoneVertex_s*>(m_mesh.Allocate(4, 6));
      // A failed allocation ends the walls, but the outline is still tried.
      if (!v) break;
      vertex(v[0], corners[a][0], kFillHeight, corners[a][1], look.wallMode, a);
      vertex(v[1], corners[b][0], kFillHeight, corners[b][1], look.wallMode, b);
      vertex(v[2], corners[b][0], top, corners[b][1], look.wallMode, b);
      vertex(v[3], corners[a][0], top, corners[a][1], look.wallMode, a);
      // Two opposite corners are enough, as a wall is upright and runs along one axis.
      const qvl::Vector4_s bounds[2] = {{corners[a][0], kFillHeight, corners[a][1], 1.0f},
                                        {corners[b][0], top, corners[b][1], 1.0f}};
      m_mesh.AddQuadIndices(0, 1, 2, 3);
      m_mesh.AddBoundsPoints(bounds, 2);
    }
  }
  m_mesh.SetMaterial(m_outline);
  m_mesh.SetVertexDeclaration(m_outlineDeclaration, false);
  // A dashed outline shares the fill's sort key; a solid one has its own.
  m_mesh.SetSortKey(look.dash > 0.0f ? kFillSortKey : kOutlineSortKey);
  for (int side = 0; side < 4; ++side) {
    const int a = side, b = (side + 1) % 4;
    drawDashedLine(m_mesh, {corners[a][0], kFillHeight, corners[a][1]}, {corners[b][0], kFillHeight, corners[b][1]},
                   {0.0f, 1.0f, 0.0f}, look.edge, look.outlineWidth, look.dash, look.dash, true, 0.0f, 0.0f,
                   1.0f, 1.0f);
  }
}
