/*
 * Checks how overlapping world-space icons are pushed apart on screen. Each test places icons,
 * runs the layout over them with a simple test screen and reads back the fade, scale and offset
 * stored in each component. Groups are separated along the axis where they overlap least, and
 * icons that share a group move as one. A layout can be run again after icons are added or moved.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/presentation/overlays/WorldSpaceIconLayout.h"
#include "game/presentation/overlays/WorldSpaceUIComponent.h"

namespace {

// A screen that shows the ground plane one pixel per unit, where a radius
// covers `pixelsPerUnit` pixels for every unit.
class FlatScreen : public IconLayoutScreen {
 public:
  // Height is dropped, so world x and z serve directly as pixel positions and the distances in the
  // tests can be read as pixels.
  qvl::Point2_s WorldToScreen(const qvl::Vector3_s& point) const override {
    return qvl::Point2_s{point.x, point.z};
  }
  float ScreenSizeOfRadius(const qvl::Vector3_s& /*point*/, float radius) const override {
    return radius * pixelsPerUnit;
  }
  float pixelsPerUnit = 2.0f;
};

class IconLayoutTest : public ::testing::Test {
 protected:
  // The reference points to a heap object, so it stays valid when the vector grows, but not after
  // icons is cleared.
  WorldSpaceUIComponent_c& icon(float x, float z, std::int32_t group, float pixels = 20.0f,
                                float size = 5.0f) {
    icons.push_back(std::make_unique<WorldSpaceUIComponent_c>());
    icons.back()->Place(qvl::Vector3_s{x, 0.0f, z}, group, size, pixels);
    return *icons.back();
  }
  // Passes the icons in the order they were created, which decides the group numbers given to
  // icons without a group.
  void layout(float fade = 1.0f) {
    std::vector<qvl::Component_c*> live;
    for (auto& component : icons) live.push_back(component.get());
    WorldSpaceIconLayout::Run(live.data(), static_cast<std::int32_t>(live.size()), fade, screen);
  }
  static qvl::Vector3_s offsetOf(const WorldSpaceUIComponent_c& component) {
    float fade = 0.0f, scale = 0.0f;
    qvl::Vector3_s offset;
    component.GetLayout(fade, scale, offset);
    return offset;
  }

  FlatScreen screen;
  std::vector<std::unique_ptr<WorldSpaceUIComponent_c>> icons;
};

TEST_F(IconLayoutTest, TheTopDownFadeRisesFromCameraDistance400To600) {
  // Between the ends the fade is (distance - 400) / 200, so 500 gives 0.5; outside them it is held
  // at 0 or 1.
  EXPECT_EQ(topDownIconFadeAt(0.0f), 0.0f);
  EXPECT_EQ(topDownIconFadeAt(400.0f), 0.0f);
  EXPECT_FLOAT_EQ(topDownIconFadeAt(500.0f), 0.5f);
  EXPECT_EQ(topDownIconFadeAt(600.0f), 1.0f);
  EXPECT_EQ(topDownIconFadeAt(5000.0f), 1.0f);
}

TEST_F(IconLayoutTest, TwoGroupsArePushedApartSymmetricallyAlongTheirSmallerOverlap) {
  // 20-pixel icons 10 apart in x, 2 in y: the x overlap (23 - 10) is the
  // smaller, counting the 3-pixel margin.
  WorldSpaceUIComponent_c& left = icon(100.0f, 100.0f, 1);
  WorldSpaceUIComponent_c& right = icon(110.0f, 102.0f, 2);
  layout(0.75f);
  const qvl::Vector3_s a = offsetOf(left);
  const qvl::Vector3_s b = offsetOf(right);
  // The offset's x is the push negated, scaled by 20 / (5 x 2) = 2.
  EXPECT_LT(b.x, 0.0f);
  EXPECT_FLOAT_EQ(a.x, -b.x);
  EXPECT_EQ(a.z, 0.0f);
  EXPECT_EQ(b.z, 0.0f);
  float fade = 0.0f, scale = 0.0f;
  qvl::Vector3_s offset;
  right.GetLayout(fade, scale, offset);
  EXPECT_FLOAT_EQ(fade, 0.75f);
  EXPECT_FLOAT_EQ(scale, 2.0f);
}

TEST_F(IconLayoutTest, TheMarginPushesIconsThatOnlyJustMiss) {
  // 22 pixels apart: no overlap of the icons, one of 1 with the margin.
  WorldSpaceUIComponent_c& left = icon(0.0f, 0.0f, 1);
  WorldSpaceUIComponent_c& right = icon(22.0f, 0.0f, 2);
  layout();
  EXPECT_GT(offsetOf(left).x, 0.0f);
  EXPECT_LT(offsetOf(right).x, 0.0f);

  // This destroys the icons behind left and right, so neither may be used from here on. The new
  // pair is 24 apart, more than 20 + 3, and must not move.
  icons.clear();
  WorldSpaceUIComponent_c& far = icon(0.0f, 0.0f, 1);
  icon(24.0f, 0.0f, 2);
  layout();
  EXPECT_EQ(offsetOf(far).x, 0.0f);
}

TEST_F(IconLayoutTest, IconsOfOneGroupMoveTogetherAndNeverPushEachOther) {
  WorldSpaceUIComponent_c& first = icon(100.0f, 100.0f, 7);
  WorldSpaceUIComponent_c& second = icon(105.0f, 100.0f, 7);
  layout();
  EXPECT_EQ(offsetOf(first).x, 0.0f);
  EXPECT_EQ(offsetOf(second).x, 0.0f);

  // The new icon is 18 away in z from both others, an overlap of 23 - 18 = 5. In x the overlaps
  // are 11 and 16, so the groups part along z.
  WorldSpaceUIComponent_c& other = icon(112.0f, 118.0f, 8);
  layout();
  EXPECT_NE(offsetOf(first).z, 0.0f);
  EXPECT_EQ(offsetOf(first).x, offsetOf(second).x);
  EXPECT_EQ(offsetOf(first).z, offsetOf(second).z);
  EXPECT_FLOAT_EQ(offsetOf(other).z, -offsetOf(first).z);
}

// With equal centres there is no direction to push along, so x is the fallback, and the first
// group still gets the positive offset.
TEST_F(IconLayoutTest, GroupsOnOneCentrePartAlongX) {
  WorldSpaceUIComponent_c& a = icon(50.0f, 50.0f, 1);
  WorldSpaceUIComponent_c& b = icon(50.0f, 50.0f, 2);
  layout();
  EXPECT_GT(offsetOf(a).x, 0.0f);
  EXPECT_FLOAT_EQ(offsetOf(b).x, -offsetOf(a).x);
  EXPECT_EQ(offsetOf(a).z, 0.0f);
}

TEST_F(IconLayoutTest, AnIconOfItsOwnTakesAFreshGroupAndOneCoveringNoPixelsKeepsItsLayout) {
  WorldSpaceUIComponent_c& a = icon(0.0f, 0.0f, -1);
  WorldSpaceUIComponent_c& b = icon(5.0f, 0.0f, -1);
  layout();
  // -1 asks for a group of its own. The layout writes back distinct negative numbers, -1 and then
  // -2, so the two icons count as separate groups and push each other.
  EXPECT_EQ(a.GetGroup(), -1);
  EXPECT_EQ(b.GetGroup(), -2);
  const qvl::Vector3_s before = offsetOf(a);
  EXPECT_NE(before.x, 0.0f);

  // With a radius of zero pixels the scale would be 20 / 0, so the layout has to skip such an
  // icon.
  screen.pixelsPerUnit = 0.0f;
  a.Place(qvl::Vector3_s{300.0f, 0.0f, 0.0f}, a.GetGroup(), 5.0f, 20.0f);
  layout(0.5f);
  float fade = 0.0f, scale = 0.0f;
  qvl::Vector3_s offset;
  a.GetLayout(fade, scale, offset);
  // The fade of 0.5 passed to the second run is not taken over, and scale and offset also keep
  // their first values, although the icon was placed elsewhere in between.
  EXPECT_EQ(fade, 1.0f);
  EXPECT_EQ(scale, 2.0f);
  EXPECT_EQ(offset.x, before.x);
}

}  // namespace
