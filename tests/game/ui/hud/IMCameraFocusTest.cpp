/*
 * Checks how planIMCameraFocus turns a message's zoom type and target text into a camera focus,
 * using fixed lists of units and zones. One test looks up single targets, the other frames a list
 * and tries views that cannot frame anything.
 */
#include "game/ui/hud/IMCameraFocus.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/campaign/IMSequence.h"

namespace {

using Kind = IMCameraFocus::Kind;

// Units have no size, so their focus is their own position. A zone is given by its corner and
// size, so exitNorth is centred on (100, 50).
const std::vector<IMFocusTarget> kUnits = {{"Sniper", 4, 100, 200, 0, 0}, {"Medic", 7, 300, 400, 0, 0}};
const std::vector<IMFocusTarget> kZones = {{"exitNorth", -1, 0, 0, 200, 100}, {"hub", -1, 500, 500, 100, 300}};
constexpr float kFov = 0.6981317f;  // 40 degrees

IMCameraFocus focusOf(int type, const char* target, float fov = kFov, float aspect = 16.0f / 9.0f) {
  IMMessage im;
  im.zoomType = type;
  im.zoomTarget = target;
  return planIMCameraFocus(im, kUnits, kZones, fov, aspect);
}

TEST(IMCameraFocusTest, APersonAZoneOrAListIsFoundByItsName) {
  struct Case {
    int type;
    const char* target;
    Kind kind;
    float x, y, value;
  };
  const Case cases[] = {
      {IMMessage::kZoomPerson, "sniper", Kind::kArea, 100, 200, 300},  // the type's name, any case
      {IMMessage::kZoomPerson, "7", Kind::kArea, 300, 400, 300},       // the unit's id
      {IMMessage::kZoomPerson, "7x", Kind::kNone, 0, 0, 0},
      {IMMessage::kZoomPerson, "Nobody", Kind::kNone, 0, 0, 0},
      {IMMessage::kZoomZone, "exitNorth", Kind::kArea, 100, 50, 300},  // height + 200
      {IMMessage::kZoomZone, "exit", Kind::kArea, 100, 50, 300},       // the first it begins
      {IMMessage::kZoomZone, "GAMEZONE", Kind::kRestore, 0, 0, 0},
      {IMMessage::kZoomZone, "cellar", Kind::kNone, 0, 0, 0},
      {IMMessage::kNoZoom, "Sniper", Kind::kNone, 0, 0, 0},
  };
  // Position and value are compared only for an area; the zeros in the other rows are
  // placeholders.
  for (const Case& c : cases) {
    const IMCameraFocus focus = focusOf(c.type, c.target);
    EXPECT_EQ(focus.kind, c.kind) << c.target;
    if (focus.kind != Kind::kArea) continue;
    EXPECT_EQ(focus.x, c.x) << c.target;
    EXPECT_EQ(focus.y, c.y) << c.target;
    EXPECT_EQ(focus.value, c.value) << c.target;
  }
}

TEST(IMCameraFocusTest, AListIsFramedWithItsMarginAndAViewThatCannotFrameLeavesTheCamera) {
  // Sniper (100, 200) and hub (500..600, 500..800), widened by 100: 0..700 by 100..900.
  const IMCameraFocus focus = focusOf(IMMessage::kZoomOther, "Sniper, hub, nothing");
  ASSERT_EQ(focus.kind, Kind::kDistance);
  // The centre of the widened box: 700 / 2 across and (100 + 900) / 2 down. The unknown name adds
  // nothing to it.
  EXPECT_FLOAT_EQ(focus.x, 350);
  EXPECT_FLOAT_EQ(focus.y, 500);
  // Half the height needs about 1099 and half the width about 490, so the larger distance is the
  // one that shows the whole box.
  const float vertical = 400 / std::tan(kFov / 2);
  const float horizontal = 350 / std::tan(16.0f / 9.0f * kFov / 2);
  EXPECT_FLOAT_EQ(focus.value, std::max(vertical, horizontal));
  EXPECT_EQ(focusOf(IMMessage::kZoomOther, "Sniper", 0.0f).kind, Kind::kNone);
  EXPECT_EQ(focusOf(IMMessage::kZoomOther, "Sniper", kFov, 0.0f).kind, Kind::kNone);
  EXPECT_EQ(focusOf(IMMessage::kZoomOther, "nothing, ,").kind, Kind::kNone);
}

}  // namespace
