/*
 * Turns a message's zoom type and target name into a camera focus. A person or a zone is looked up
 * by name and gives an area size, while a list is merged into one rectangle and gives a camera
 * distance. A target that matches nothing yields the default focus, kNone.
 */
#include "game/ui/hud/IMCameraFocus.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <strings.h>

#include "game/campaign/IMSequence.h"

namespace {

constexpr float kPersonFraming = 300;
constexpr float kZoneFraming = 200;
constexpr float kListMargin = 100;

bool sameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// The unit whose type is named so (any case), else the one whose id the
// name is as a decimal number.
const IMFocusTarget* findUnit(const std::string& name, const std::vector<IMFocusTarget>& units) {
  // Names are tried before ids, so a type named with digits wins over a unit with that id.
  for (const IMFocusTarget& unit : units)
    if (sameName(unit.name, name)) return &unit;
  // strtol would read an empty name as 0 and match a unit with id 0.
  if (name.empty()) return nullptr;
  char* end = nullptr;
  errno = 0;
  const long id = std::strtol(name.c_str(), &end, 10);
  // The whole name must be a number in range: "12" is an id, "12a" is not.
  if (errno != 0 || *end != '\0') return nullptr;
  for (const IMFocusTarget& unit : units)
    if (unit.id == id) return &unit;
  return nullptr;
}

// The zone of the name, else the first whose name starts with it.
const IMFocusTarget* findZone(const std::string& name, const std::vector<IMFocusTarget>& zones) {
  // Exact names go first, so "A1" finds its own zone even when "A10" stands earlier in the list.
  for (const IMFocusTarget& zone : zones)
    if (zone.name == name) return &zone;
  // An empty prefix would match the first zone whatever its name.
  if (name.empty()) return nullptr;
  for (const IMFocusTarget& zone : zones)
    if (zone.name.compare(0, name.size(), name) == 0) return &zone;
  return nullptr;
}

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

IMCameraFocus frameList(const std::string& list, const std::vector<IMFocusTarget>& units,
                        const std::vector<IMFocusTarget>& zones, float fov, float aspect) {
  bool any = false;
  float left = 0, top = 0, right = 0, bottom = 0;
  std::size_t start = 0;
  while (start <= list.size()) {
    // Without a further comma the end of the list is used, which puts start past the end and stops
    // the loop.
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string name = trimmed(list.substr(start, comma - start));
    start = comma + 1;
    const IMFocusTarget* target = findUnit(name, units);
    if (!target) target = findZone(name, zones);
    // Unknown names are skipped, and the rest of the list is still framed.
    if (!target) continue;
    // The first target sets the rectangle; starting from zeros would pull the ground's origin into
    // the frame.
    if (!any) {
      left = target->x, top = target->y;
      right = target->x + target->width, bottom = target->y + target->height;
      any = true;
    }
    left = std::min(left, target->x);
    top = std::min(top, target->y);
    right = std::max(right, target->x + target->width);
    bottom = std::max(bottom, target->y + target->height);
  }
  // A view without a field of view or a height cannot frame anything.
  if (!any || !(fov > 0) || !(aspect > 0) || !std::isfinite(aspect)) return {};
  // The margin also gives a lone unit, whose size is 0, a rectangle of 200 by 200.
  left -= kListMargin, top -= kListMargin, right += kListMargin, bottom += kListMargin;
  const float width = right - left, height = bottom - top;
  // Half the extent over the tangent of half the angle is the distance at which it just fits: a
  // height of 200 at a field of view of 90 degrees needs 100. The horizontal angle is taken as
  // aspect times fov, and the larger distance lets both extents fit.
  const float vertical = (height / 2) / std::tan(fov / 2);
  const float horizontal = (width / 2) / std::tan(aspect * fov / 2);
  const float distance = std::max(vertical, horizontal);
  if (!std::isfinite(distance) || distance <= 0) return {};
  return {IMCameraFocus::Kind::kDistance, (left + right) / 2, (top + bottom) / 2, distance};
}

}  // namespace

IMCameraFocus planIMCameraFocus(const IMMessage& im, const std::vector<IMFocusTarget>& units,
                                const std::vector<IMFocusTarget>& zones, float fov, float aspect) {
  switch (im.zoomType) {
    case IMMessage::kNoZoom: return {};
    case IMMessage::kZoomPerson: {
      const IMFocusTarget* unit = findUnit(im.zoomTarget, units);
      if (!unit) return {};
      return {IMCameraFocus::Kind::kArea, unit->x, unit->y, kPersonFraming};
    }
    case IMMessage::kZoomZone: {
      // This name is matched in any case, unlike zone names, and is tested before the zones are
      // searched.
      if (sameName(im.zoomTarget, "gameZone")) return {IMCameraFocus::Kind::kRestore};
      const IMFocusTarget* zone = findZone(im.zoomTarget, zones);
      if (!zone) return {};
      // Looks at the zone's middle: x 100, width 50 and height 80 give a centre x of 125 and an
      // area size of 280.
      return {IMCameraFocus::Kind::kArea, zone->x + zone->width / 2, zone->y + zone->height / 2,
              zone->height + kZoneFraming};
    }
    default: return frameList(im.zoomTarget, units, zones, fov, aspect);
  }
}
