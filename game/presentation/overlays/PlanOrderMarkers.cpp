// The order markers of a plan overlay: for the orders of each waypoint's
// last stack an aim line from the waypoint to the order's target and a flat
// marker naming the order's kind, or a badge for a cancel order; and the aim
// line itself, which follows the unit's weapon: a fire line that stops at the
// first wall, a fading ballistic arc for thrown weapons, or a dashed line.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/graphics/GeneratedMesh.h"
#include "game/encounter/Grenade.h"
#include "game/encounter/ThrownObjectType6.h"
#include "game/encounter/ThrownObjectType7.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/AimOrders.h"
#include "game/orders/MoveAimOrder.h"
#include "game/orders/Order.h"
#include "game/orders/OrderStack.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanSelection.h"
#include "game/orders/WaypointEdge.h"
#include "game/presentation/overlays/OverlayFade.h"
#include "game/presentation/overlays/OverlayMaterialStates.h"
#include "game/presentation/overlays/OverlayPrimitives.h"
#include "game/presentation/overlays/PlanSceneComponent.h"
#include "game/units/FireRequest.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

namespace {

using qvl::Vector3_s;

// Multiplied by the order's scale, so an ordinary marker is 37.5 units across and a zone marker
// 56.25.
constexpr float kMarkerSize = 20.0f;
constexpr float kCancelOffset = 20.0f;
constexpr float kTargetHeight = 1.5f;
constexpr float kThrowStartHeight = 44.0f;
// A sixth of a second between the points of a throw arc.
constexpr float kSampleMs = 166.66667f;

// The focus flag of the orders that have one.
bool orderFocus(const Order& order) {
  // Goes by the order's class, not its type code; orders of other classes count as unfocused.
  if (const auto* check = dynamic_cast<const CheckLocationOrder2*>(&order)) return check->check;
  if (const auto* aim = dynamic_cast<const MoveAimOrder*>(&order)) return aim->check;
  return false;
}

// These are the same codes that orderMarkerMaterialName names. A new one must be added to both, or
// its order is skipped here or drawn with the default material there.
bool isMarkedOrder(std::int32_t code) {
  switch (code) {
    case 1:
    case 2:
    case 3:
    case 11:
    case 27:
    case 39:
    case 44:
    case 47:
    case 52:
    case 54:
    case 57:
      return true;
    default:
      return false;
  }
}

// The thrown object a weapon of the projectile type throws.
std::unique_ptr<Grenade> makeThrownObject(int projectileType) {
  switch (projectileType) {
    case 6:
      return std::make_unique<ThrownObjectType6>();
    case 7:
      return std::make_unique<ThrownObjectType7>();
    // Projectile type 2 takes this branch as well.
    default:
      return std::make_unique<Grenade>();
  }
}

// The recorded flight's point at the time (ms since the throw), between
// the keys around it.
Vector3_s flightPointAt(const std::vector<ThrownObjectKeyframe>& keys, float t) {
  // keys must not be empty and must be sorted by time. Times outside the recording are held at its
  // first or last point.
  if (t <= keys.front().time) return {keys.front().x, keys.front().height, keys.front().y};
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const ThrownObjectKeyframe& a = keys[i - 1];
      const ThrownObjectKeyframe& b = keys[i];
      const float span = b.time - a.time;
      // Two keys with the same time would divide by zero; the later one is taken instead. Between
      // heights 44 at 0 ms and 50 at 100 ms, t = 25 gives k = 0.25 and a height of 45.5.
      const float k = span > 0.0f ? (t - a.time) / span : 1.0f;
      return {a.x + (b.x - a.x) * k, a.height + (b.height - a.height) * k, a.y + (b.y - a.y) * k};
    }
  }
  return {keys.back().x, keys.back().height, keys.back().y};
}

}  // namespace

// The focus flag matters for codes 47 and 57 alone. The names are string literals, so the pointer
// stays valid.
const char* orderMarkerMaterialName(std::int32_t typeCode, bool focus) {
  switch (typeCode) {
    case 1:
      return "CheckTarget";
    case 2:
      return "AimTarget";
    case 3:
      return "MoveAimDirectionTarget";
    case 11:
      return "IgnoreEnemyOrder";
    case 27:
      return "TargetEnemyTarget";
    case 39:
      return "IndirectFireTarget";
    case 44:
      return "IgnoreZoneOrder";
    case 47:
      return focus ? "CheckTargetFocus" : "CheckTarget";
    case 52:
      return "Sweep";
    case 54:
      return "TargetZoneOrder";
    case 57:
      return focus ? "AimTargetFocus" : "AimTarget";
    default:
      return "MuzzleFlash";
  }
}

// Goes through the plan's waypoints and leaves the drawing to DrawWaypointOrders. It expects
// m_markerMesh to be open for writing and does not finish it.
void PlanSceneComponent_c::DrawOrderMarkers() {
  const VorskManager* match = VorskManager::getInstance();
  if (!(m_displayState == 1 || m_displayState == 3 || match->planDisplayMode != 0)) return;
  m_markerMesh->SetMaterial(findOverlayMaterial("ColourNoTex"));
  m_markerMesh->SetSortKey(kSortMarkers);
  for (std::int32_t i = 0; i < m_edges.Count(); ++i) {
    WaypointEdge& edge = *m_edges[i];
    // The icon flags are asked for by the edge's place in the plan's own list, which need not be
    // its place in m_edges. An edge that is not found gives the list's count as index.
    std::int32_t edgeIndex = 0;
    while (edgeIndex < m_plan->edges.Count() && m_plan->edges[edgeIndex] != &edge) ++edgeIndex;
    std::uint8_t flags[3] = {0, 0, 0};
    m_unit->getPlanIconFlags(flags, edgeIndex);
    if (i == 0) {
      // The first waypoint's orders show only while the unit stands on it.
      const Vec2 position = m_unit->getPosition();
      const float dx = position.x - edge.waypoint.x, dy = position.y - edge.waypoint.y;
      // Compares squares: 0.01 means within 0.1 units of the waypoint.
      if (dx * dx + dy * dy > 0.01f) continue;
    }
    if (IsMinorWaypoint(edge)) continue;
    DrawWaypointOrders(edge, Vector3_s{edge.waypoint.x, kTargetHeight, edge.waypoint.y}, flags);
  }
}

void PlanSceneComponent_c::DrawWaypointOrders(const WaypointEdge& edge, const Vector3_s& at,
                                              const std::uint8_t iconFlags[3]) {
  if (edge.stacks.IsEmpty()) return;
  VorskManager* match = VorskManager::getInstance();
  PlanEditor* editor = VorskManager::getPlanEditor();
  // Earlier stacks are ignored, which is why an edge without stacks has to return above.
  const OrderStack& stack = *edge.stacks[edge.stacks.Count() - 1];
  const Colour4 unitColour = match->getUnitColour(*m_unit);
  const float k = planStateAlpha(m_displayState);
  const bool selectedEdge = editor != nullptr && editor->getCurrent().getEdge() == &edge;
  // The display state dims the colour itself and the fade sets the opacity: with a fade of 0.8,
  // the selected waypoint's orders get 0.8 and the others 0.28.
  const float colour[4] = {unitColour.r * k, unitColour.g * k, unitColour.b * k,
                           currentOverlayFade() * (selectedEdge ? 1.0f : 0.35f)};
  const bool depthTest = overlayDepthTest();

  // Walks backwards from the last order and stops at a turn wait, so just the orders given after
  // the latest wait are shown. The wait is tested before `hidden`, so a hidden one stops the walk
  // too.
  for (std::int32_t o = stack.orders.Count() - 1; o >= 0; --o) {
    Order& order = *stack.orders[o];
    if (order.typeCode == Order::kTurnWaitCode) break;
    if (order.hidden != 0) continue;
    // Cancel orders need no target, so they are dealt with before the marker test, which would
    // skip them. The badge is 35 units across, centred 38.5 units towards -z from the waypoint.
    if (order.typeCode == 69) {
      qvl::Material_c* badge = findOverlayMaterial("Cancel");
      setOverlayMaterialStates(badge, kOverlayBlendAlpha, true, false);
      m_markerMesh->SetMaterial(badge);
      const float half = 10.0f * 1.75f;
      drawOverlayQuad(*m_markerMesh,
                      Vector3_s{at.x, 3.0f, at.z + (-kCancelOffset - 2.0f) * 1.75f},
                      Vector3_s{half, 0.0f, 0.0f}, Vector3_s{0.0f, 0.0f, half}, 0.0f, 0.0f, 1.0f,
                      1.0f, colour);
      continue;
    }
    if (!isMarkedOrder(order.typeCode)) continue;
    if (order.unitAnchor != 0 && match->visMode >= 1 && match->playbackTime < match->turnStartTime)
      continue;
    const float scale = (order.typeCode == 54 || order.typeCode == 44) && order.zoneAnchor != 0
                            ? 2.8125f
                            : 1.875f;
    bool found = false;
    Vector3_s target{0.0f, kTargetHeight, 0.0f};
    // The anchors are tried in the order unit, zone, point. An order whose unit or zone cannot be
    // found does not fall back to its point; it is left out altogether.
    if (order.unitAnchor != 0) {
      if (const WorldObject* unit = match->getUnitById(order.anchorUnitId)) {
        target = {unit->getPosition().x, kTargetHeight, unit->getPosition().y};
        found = true;
      }
    } else if (order.zoneAnchor != 0) {
      if (const Trigger* zone = match->findTriggerByName(order.anchorZoneName)) {
        target = {zone->rect.x + zone->rect.width * 0.5f, kTargetHeight,
                  zone->rect.y + zone->rect.height * 0.5f};
        found = true;
      }
    } else if (order.anchorVisible != 0) {
      target = {order.anchorX, kTargetHeight, order.anchorY};
      // A relative anchor is an offset from the waypoint: (5, 0) at a waypoint (100, 40) aims at
      // (105, 40).
      if (order.anchorRelative != 0) {
        target.x += at.x;
        target.z += at.z;
      }
      found = true;
    }
    if (!found) continue;

    qvl::Material_c* line = findOverlayMaterial("PlanLine");
    m_markerMesh->SetMaterial(line);
    // Aim lines have a sort key of their own; the markers' key is put back straight after, for the
    // quad below and the next order.
    m_markerMesh->SetSortKey(kSortAimLines);
    // The first icon flag arrives as `standing`, which lets a fire line pass over low walls. The
    // final true keeps the line starting at the waypoint and skips the HUD test.
    DrawAimLine(*m_markerMesh, &order, at, target, colour, iconFlags[0] != 0, true);
    m_markerMesh->SetSortKey(kSortMarkers);

    // An order anchored to a unit or zone can get its aim line and still no marker, as the marker
    // needs this flag as well.
    if (order.anchorVisible != 0) {
      qvl::Material_c* marker =
          findOverlayMaterial(orderMarkerMaterialName(order.typeCode, orderFocus(order)));
      setOverlayMaterialStates(marker, kOverlayBlendAlpha, depthTest, false);
      m_markerMesh->SetMaterial(marker);
      const float half = kMarkerSize * scale * 0.5f;
      drawOverlayQuad(*m_markerMesh, target, Vector3_s{half, 0.0f, 0.0f},
                      Vector3_s{0.0f, 0.0f, half}, 0.0f, 0.0f, 1.0f, 1.0f, colour);
    }
    if (order.visible != 0) {
      // The pick box the planning modes find the marker by.
      const float s = scale * kMarkerSize;
      order.box[0] = target.x - s;
      order.box[1] = target.z - s;
      order.box[2] = 2.0f * s;
      order.box[3] = 2.0f * s;
    }
  }
}

void PlanSceneComponent_c::DrawAimLine(qvl::GeneratedMesh_c& mesh, const Order* order,
                                       const Vector3_s& from, const Vector3_s& to,
                                       const float colour[4], bool standing, bool drawAnyway) {
  if (!drawAnyway && !planOverlayMainHUDExpanded()) return;
  qvl::Material_c* material = findOverlayMaterial("OverlayLine");
  setOverlayMaterialStates(material, kOverlayBlendAlpha, overlayDepthTest(), false);
  mesh.SetMaterial(material);
  const Vector3_s up{0.0f, 1.0f, 0.0f};
  // Without an order, or for codes 3 and 39, the line follows the unit's weapon; other orders go
  // straight to the plain dashed line at the end.
  if (order == nullptr || order->typeCode == 3 || order->typeCode == 39) {
    const PlayerData* data = m_unit->getPlayerData();
    const int projectileType = data != nullptr ? data->projectileType : 0;
    Vector3_s start = from;
    if (!drawAnyway) {
      if (PlanEditor* editor = VorskManager::getPlanEditor()) {
        const Vec2 selection = editor->getCurrent().getPosition();
        // The line then starts from the current selection instead of the given point, at the same
        // height.
        start = {selection.x, from.y, selection.y};
      }
    }
    if (projectileType == 1) {
      VorskManager* match = VorskManager::getInstance();
      drawFireLineToObstacle(mesh, match->getCurrentWorld(), start, to, colour, standing);
      return;
    }
    // Other projectile types, and a unit without data (type 0), fall through to the plain dashed
    // line.
    if (projectileType == 2 || projectileType == 6 || projectileType == 7) {
      DrawThrowArc(mesh, projectileType, start, to, colour);
      return;
    }
  }
  drawDashedLine(mesh, from, to, up, colour, 1.5f, 6.0f, 2.0f, true, 0.0f, 0.0f, 1.0f, 1.0f);
}

// Predicts the flight of a throw and draws it as short dashed strips between evenly timed points.
void PlanSceneComponent_c::DrawThrowArc(qvl::GeneratedMesh_c& mesh, int projectileType,
                                        const Vector3_s& from, const Vector3_s& to,
                                        const float colour[4]) {
  VorskManager* match = VorskManager::getInstance();
  const PlayerData* data = m_unit->getPlayerData();
  // Distance and direction are measured on the ground; the heights of the two points play no part,
  // and the throw starts at kThrowStartHeight.
  const float dx = to.x - from.x, dz = to.z - from.z;
  const float distance = std::sqrt(dx * dx + dz * dz);
  // Keeps the divisions below from meeting zero: there is no direction to throw in when both
  // points coincide.
  if (!(distance > 0.0f)) return;
  FireRequest request;
  request.world = match->getCurrentWorld();
  request.shooter = m_unit;
  request.startX = from.x;
  request.startY = from.z;
  request.startZ = kThrowStartHeight;
  request.dirX = dx / distance;
  request.dirY = dz / distance;
  // The weapon's weaponArg3 caps the distance: with 250, a target 300 away gets an arc of 250 in
  // its direction. Without unit data there is no cap.
  request.distance = data != nullptr && distance > data->weaponArg3 ? data->weaponArg3 : distance;
  request.kind = projectileType;
  // A prediction flies through the world and leaves it as it was.
  std::vector<ThrownObjectKeyframe> keys;
  makeThrownObject(projectileType)->predictPath(request, keys);
  if (keys.empty()) return;
  // One sample longer than the recording, so that the loop still takes a point at or after the
  // last key. With a last key at 900 ms the limit is about 1067, and the sample at 1000 is held at
  // the final point.
  const float last = keys.back().time + kSampleMs;
  auto alphaAt = [last](float t) {
    // Full opacity for the first 70% of the time, then a straight fall to zero: at 85%, 0.15 / 0.3
    // leaves half.
    const float late = t / last - 0.7f;
    return 1.0f - (late > 0.0f ? late : 0.0f) / 0.3f;
  };
  const Vector3_s up{0.0f, 1.0f, 0.0f};
  float t = keys.front().time;
  Vector3_s previous = flightPointAt(keys, t);
  float previousAlpha = alphaAt(t);
  // Each strip ends with the point and opacity the next one begins with, so the fade has no steps.
  // The dash pattern starts afresh on each strip, and one shorter than a dash of 2 units is not
  // drawn.
  for (t += kSampleMs; t <= last; t += kSampleMs) {
    const Vector3_s point = flightPointAt(keys, t);
    const float alpha = alphaAt(t);
    const float a[4] = {colour[0], colour[1], colour[2], colour[3] * previousAlpha};
    const float b[4] = {colour[0], colour[1], colour[2], colour[3] * alpha};
    drawGradientDashedLine(mesh, previous, point, up, a, b, 1.5f, 2.0f, 2.0f, true);
    previous = point;
    previousAlpha = alpha;
  }
}
