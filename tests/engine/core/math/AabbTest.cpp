/*
 * Checks an axis-aligned box given by its minimum and maximum corners: its corners, faces and
 * planes, overlap with boxes and points, transformation and ray hits. Edges count as inside
 * throughout, so touching boxes overlap. Ray tests pass their result through the ray query, which
 * also carries the reach and the nearest hit so far. The shared box has six different coordinates,
 * so a mixed-up axis or bound shows in the result.
 */
#include "engine/core/math/Aabb.h"

#include <gtest/gtest.h>

#include "engine/core/math/RayQuery.h"
#include "engine/core/math/Rotation.h"

namespace {

using qvl::Aabb_c;
using qvl::Vector3_s;

// Compares with a small tolerance because rotated and computed coordinates are rarely exact.
void ExpectVector(const Vector3_s& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-5f);
  EXPECT_NEAR(v.y, y, 1e-5f);
  EXPECT_NEAR(v.z, z, 1e-5f);
}

const Aabb_c kBox({1, 2, 3}, {4, 5, 6});

// Bit 2 of the index selects the maximum x, bit 1 the maximum y and bit 0 the maximum z. Index 6
// is binary 110, so x and y are at their maxima and z at its minimum: (4, 5, 3).
TEST(Aabb, CornersSelectMaximaByBits) {
  ExpectVector(kBox.GetCorner(0), 1, 2, 3);
  ExpectVector(kBox.GetCorner(5), 4, 2, 6);
  ExpectVector(kBox.GetCorner(6), 4, 5, 3);
  ExpectVector(kBox.GetCorner(7), 4, 5, 6);
}

TEST(Aabb, FaceCornersLieOnTheirFace) {
  Vector3_s corners[4];
  // The four corners go around the face, so entries 0 and 2 are diagonal opposites. Face 0 lies at
  // z = 3, face 3 at x = 4 and face 5 at y = 5.
  ASSERT_TRUE(kBox.GetFaceCorners(0, corners));
  ExpectVector(corners[0], 1, 2, 3);
  ExpectVector(corners[1], 4, 2, 3);
  ExpectVector(corners[2], 4, 5, 3);
  ExpectVector(corners[3], 1, 5, 3);
  ASSERT_TRUE(kBox.GetFaceCorners(3, corners));
  ExpectVector(corners[0], 4, 2, 3);
  ExpectVector(corners[2], 4, 5, 6);
  ASSERT_TRUE(kBox.GetFaceCorners(5, corners));
  ExpectVector(corners[1], 4, 5, 3);
  ExpectVector(corners[3], 1, 5, 6);
  EXPECT_FALSE(kBox.GetFaceCorners(6, corners));
  EXPECT_FALSE(kBox.GetFaceCorners(-1, corners));
}

TEST(Aabb, FacePlanesPassThroughTheirFaces) {
  // Each plane holds the matching corner and has its normal pointing out.
  const int cornerOnFace[6] = {0, 7, 7, 0, 0, 7};
  const Vector3_s centre{2.5f, 3.5f, 4.5f};
  for (int face = 0; face < 6; ++face) {
    qvl::Plane_s plane;
    ASSERT_TRUE(kBox.GetFacePlane(face, plane));
    // Corner 0 touches the three minimum faces and corner 7 the three maximum ones. The plane
    // index is not interchangeable with the face index of GetFaceCorners: plane 3 holds corner 0,
    // (1, 2, 3), while the corners of face 3 lie at x = 4.
    EXPECT_FLOAT_EQ(qvl::dot(plane.normal, kBox.GetCorner(cornerOnFace[face])) + plane.d, 0);
    // The centre is inside, so an outward normal puts it on the negative side.
    EXPECT_LT(qvl::dot(plane.normal, centre) + plane.d, 0) << face;
  }
  qvl::Plane_s plane;
  EXPECT_FALSE(kBox.GetFacePlane(6, plane));
}

TEST(Aabb, TouchingBoxesIntersectInAFlatBox) {
  Aabb_c right({4, 2, 3}, {7, 5, 6});
  ASSERT_TRUE(kBox.Intersects(right));
  Aabb_c common;
  // The boxes share only x = 4, so the common box has no thickness along x but is still reported.
  ASSERT_TRUE(kBox.Intersection(right, common));
  ExpectVector(common.m_min, 4, 2, 3);
  ExpectVector(common.m_max, 4, 5, 6);

  Aabb_c apart({4.1f, 2, 3}, {7, 5, 6});
  EXPECT_FALSE(kBox.Intersects(apart));
  Aabb_c untouched({9, 9, 9}, {9, 9, 9});
  Aabb_c out = untouched;
  // On failure the output keeps its old value, here the 9s.
  EXPECT_FALSE(kBox.Intersection(apart, out));
  ExpectVector(out.m_min, 9, 9, 9);
}

TEST(Aabb, ContainsPointWithEdges) {
  EXPECT_TRUE(kBox.ContainsPoint({1, 2, 3}));
  EXPECT_TRUE(kBox.ContainsPoint({4, 5, 6}));
  EXPECT_TRUE(kBox.ContainsPoint({2, 3, 4}));
  EXPECT_FALSE(kBox.ContainsPoint({0.99f, 3, 4}));
  EXPECT_FALSE(kBox.ContainsPoint({2, 3, 6.01f}));
  // An inverted (empty) box holds nothing and meets nothing.
  Aabb_c empty({1, 1, 1}, {0, 0, 0});
  EXPECT_FALSE(empty.ContainsPoint({0.5f, 0.5f, 0.5f}));
  EXPECT_FALSE(empty.Intersects(Aabb_c({0.5f, 0.5f, 0.5f}, {0.6f, 0.6f, 0.6f})));
}

TEST(Aabb, DiffersBeyondTheThreshold) {
  EXPECT_FALSE(kBox.Differs(kBox));
  // A shift of 0.03 is tolerated and one of 0.04 is not, so the threshold lies between them.
  EXPECT_FALSE(kBox.Differs(Aabb_c({1.03f, 2, 3}, {4, 5, 6})));
  EXPECT_TRUE(kBox.Differs(Aabb_c({1.04f, 2, 3}, {4, 5, 6})));
  EXPECT_TRUE(kBox.Differs(Aabb_c({1, 2, 3}, {4, 5, 6.05f})));
}

TEST(Aabb, TransformByQuarterTurnSwapsExtents) {
  Aabb_c box({-1, -2, -3}, {1, 2, 3});
  box.Transform(qvl::rotationAboutAxis({0, 1, 0}, 1.5707964f));
  // A quarter turn about y exchanges the x and z extents, 1 and 3. The result must be sorted again
  // into minimum and maximum, since the turn changes signs.
  ExpectVector(box.m_min, -3, -2, -1);
  ExpectVector(box.m_max, 3, 2, 1);

  qvl::Matrix44_s move;
  // Row 3 holds the translation and the other entries keep their identity defaults, so x becomes 1
  // + 10 = 11 and z becomes 3 - 5 = -2.
  move.m[3][0] = 10;
  move.m[3][2] = -5;
  Aabb_c moved = kBox;
  moved.Transform(move);
  ExpectVector(moved.m_min, 11, 2, -2);
  ExpectVector(moved.m_max, 14, 5, 1);
}

TEST(Aabb, RayHitsTheNearestEnteringFace) {
  qvl::RayQuery_c ray({0, 3, 4}, {1, 0, 0}, 100);
  ASSERT_TRUE(kBox.IntersectRay(ray));
  // From x = 0 the ray enters at x = 1 and leaves at x = 4; the entry counts, and its normal
  // points back towards the origin.
  EXPECT_FLOAT_EQ(ray.m_hitDistance, 1);
  ExpectVector(ray.m_hitPoint, 1, 3, 4);
  ExpectVector(ray.m_hitNormal, -1, 0, 0);

  // From above, downwards.
  qvl::RayQuery_c down({2, 9, 4}, {0, -1, 0}, 100);
  ASSERT_TRUE(kBox.IntersectRay(down));
  // The top face is at y = 5, so the distance is 9 - 5 = 4.
  EXPECT_FLOAT_EQ(down.m_hitDistance, 4);
  ExpectVector(down.m_hitNormal, 0, 1, 0);
}

TEST(Aabb, RayMissesOutOfReachOrAside) {
  // The box begins at distance 1, beyond the reach of 0.5.
  qvl::RayQuery_c short_({0, 3, 4}, {1, 0, 0}, 0.5f);
  EXPECT_FALSE(kBox.IntersectRay(short_));
  qvl::RayQuery_c aside({0, 9, 4}, {1, 0, 0}, 100);
  EXPECT_FALSE(kBox.IntersectRay(aside));
  qvl::RayQuery_c away({0, 3, 4}, {-1, 0, 0}, 100);
  EXPECT_FALSE(kBox.IntersectRay(away));
  // A nearer hit recorded before is kept.
  qvl::RayQuery_c nearer({0, 3, 4}, {1, 0, 0}, 100);
  // The hit at 0.5 is nearer than the box at 1, so the query reports no new hit and keeps its
  // distance.
  nearer.RecordHit(0.5f, {0, 0, 1});
  EXPECT_FALSE(kBox.IntersectRay(nearer));
  EXPECT_FLOAT_EQ(nearer.m_hitDistance, 0.5f);
}

}  // namespace
