/*
 * Tests the camera's view component and the frustum built from its projection. The view tests
 * create a camera over registered component pools, move its transform or change the projection
 * settings, and then check that the matrices and the frustum read back have followed. The frustum
 * tests build planes straight from a projection matrix, with no camera or pools, and check the
 * plane layout and which boxes pass. Points are treated as row vectors, so a matrix holds its
 * translation in row 3.
 */
#include "engine/graphics/ViewComponent.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/components/ComponentSystem.h"
#include "engine/components/TransformComponent.h"
#include "engine/core/math/AffineMath.h"
#include "engine/core/math/ViewMath.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Frustum.h"

namespace qvl {
namespace {

constexpr float kEpsilon = 1e-4f;

// The affine matrix is expanded to 4 x 4 first, so view matrices and projections go through the
// same transformPoint4.
Vector4_s transformPoint(const AffineMatrix_s& m, const Vector3_s& p) {
  return transformPoint4(p, expandAffineToMatrix44(m));
}

// Lets a test step through the components by index; i must be 0 to 3.
float component(const Vector4_s& v, int i) {
  const float values[4] = {v.x, v.y, v.z, v.w};
  return values[i];
}

// Measures only the normal; w is the plane's distance term and does not count towards unit length.
float planeLength(const Vector4_s& p) {
  return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
}

// Sets only the last row and relies on a default Matrix44_s being the identity.
Matrix44_s translation(float x, float y, float z) {
  Matrix44_s m;
  m.m[3][0] = x;
  m.m[3][1] = y;
  m.m[3][2] = z;
  return m;
}

class ViewTest : public ::testing::Test {
 protected:
  // Both pools must be registered before a camera is created, since the camera brings a transform
  // and a view component with it.
  void SetUp() override {
    components = new ComponentSystem_c();
    components->RegisterPool("TransformComponent_c", &TransformComponent_c::Pool_t::Instance(), 16,
                             false);
    components->RegisterPool("ViewComponent_c", &ViewComponent_c::Pool_t::Instance(), 4, false);
  }
  void TearDown() override {
    // The camera goes first, while the component system behind its components still exists. Tests
    // that fail before making one delete a null pointer, which does nothing.
    delete camera;
    components->Shutdown();
    delete components;
  }
  // A camera at the position, looking along +z turned by the yaw.
  ViewComponent_c& cameraAt(const Vector3_s& position, float yaw = 0) {
    // Call this once per test: a second call would overwrite the pointer that TearDown deletes.
    camera = new Camera_c();
    camera->GetTransform()->SetPosition(position);
    camera->GetTransform()->SetEulerRotation({0, yaw, 0});
    return *camera->GetView();
  }

  ComponentSystem_c* components = nullptr;
  Camera_c* camera = nullptr;
};

TEST_F(ViewTest, CameraHasATransformAndAnAttachedViewWithTheDefaultProjection) {
  ViewComponent_c& view = cameraAt({0, 0, 0});
  ASSERT_NE(camera->GetTransform(), nullptr);
  EXPECT_EQ(view.GetTransform(), camera->GetTransform());
  EXPECT_TRUE(view.IsAttached());
  EXPECT_EQ(view.GetProjectionType(), ViewComponent_c::PROJECTION_PERSPECTIVE);
  EXPECT_FLOAT_EQ(view.GetFieldOfView(), 0.9599311f);
  EXPECT_FLOAT_EQ(view.GetNearPlane(), 0.1f);
  EXPECT_FLOAT_EQ(view.GetFarPlane(), 20000);

  const Matrix44_s& projection = view.GetProjection();
  // The aspect expected before a size is set is that of an 800 x 600 view.
  const Matrix44_s expected = makePerspectiveFovMatrix(0.9599311f, 800.0f / 600.0f, 0.1f, 20000);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(projection.m[r][c], expected.m[r][c]);
  }
  // 1000 / 250 gives 4. The projection is fetched again before the aspect is read, though its
  // result is not needed.
  view.SetViewSize(1000, 250);
  view.GetProjection();
  EXPECT_FLOAT_EQ(view.GetAspect(), 4);
}

TEST_F(ViewTest, ViewFollowsTheTransformWhenItMoves) {
  ViewComponent_c& view = cameraAt({10, 2, -5}, 1.5707964f);
  // Turned a quarter to the right, the camera looks along +x.
  Vector4_s ahead = transformPoint(view.GetView(), {13, 2, -5});
  EXPECT_NEAR(ahead.x, 0, kEpsilon);
  EXPECT_NEAR(ahead.y, 0, kEpsilon);
  EXPECT_NEAR(ahead.z, 3, kEpsilon);

  // Nothing tells the view about the move; the next GetView has to pick it up from the transform.
  camera->GetTransform()->SetPosition({0, 0, 0});
  Vector4_s origin = transformPoint(view.GetView(), {0, 0, 0});
  EXPECT_NEAR(origin.x, 0, kEpsilon);
  EXPECT_NEAR(origin.z, 0, kEpsilon);
}

TEST_F(ViewTest, FrustumFollowsAMoveEvenWhenTheViewWasReadFirst) {
  ViewComponent_c& view = cameraAt({0, 0, 0});
  // An identity world matrix with zero half extents turns the box test into a point test.
  const Matrix44_s box;
  EXPECT_TRUE(view.GetFrustum().TestBox(box, {0, 0, 10}, {0, 0, 0}));
  camera->GetTransform()->SetPosition({0, 0, 20});
  // If the frustum relied on that flag alone, this read would hide the move from it and the old
  // planes would stay in use.
  view.GetView();  // clears the transform's change flag
  EXPECT_FALSE(view.GetFrustum().TestBox(box, {40, 0, 10}, {0, 0, 0}));
  // The same point passed before the move; with the camera at z = 20 it now lies 10 units behind.
  EXPECT_FALSE(view.GetFrustum().TestBox(box, {0, 0, 10}, {0, 0, 0}))
      << "a point behind the moved camera fails a side plane";
}

TEST_F(ViewTest, OrthographicUnitViewMapsTheUnitSquareToTheWholeTarget) {
  ViewComponent_c& view = cameraAt({0, 0, 0});
  view.SetProjectionType(ViewComponent_c::PROJECTION_ORTHOGRAPHIC);
  view.SetViewSize(1, 1);
  view.SetClipPlanes(0, 10);
  // A 1 x 1 view reaches 0.5 to each side, so x = 0.5 lands on 1 and y = -0.5 on -1. Depth 10 is
  // the far plane and lands on 1, and w stays 1 as there is no perspective divide.
  const Vector4_s corner = transformPoint4({0.5f, -0.5f, 10}, view.GetProjection());
  EXPECT_FLOAT_EQ(corner.x, 1);
  EXPECT_FLOAT_EQ(corner.y, -1);
  EXPECT_FLOAT_EQ(corner.z, 1);
  EXPECT_FLOAT_EQ(corner.w, 1);
  const Frustum_c& frustum = view.GetFrustum();
  EXPECT_TRUE(frustum.TestBox(Matrix44_s(), {0.45f, 0.45f, 5}, {0, 0, 0}));
  EXPECT_FALSE(frustum.TestBox(Matrix44_s(), {0.55f, 0, 5}, {0, 0, 0}));
  // The centre at 0.55 is outside the edge at 0.5, but the half extent of 0.1 reaches back to
  // 0.45, so the box counts as visible.
  EXPECT_TRUE(frustum.TestBox(translation(0.55f, 0, 0), {0, 0, 5}, {0.1f, 0, 0}));
}

TEST(FrustumTest, PlanesAreUnitAndTheSidePlanesAreKeptTransposed) {
  const Matrix44_s projection = makePerspectiveFovMatrix(0.9599311f, 4.0f / 3.0f, 0.1f, 100);
  const Frustum_c frustum = Frustum_c::Build(projection);
  for (int plane = 0; plane < Frustum_c::PLANE_COUNT; ++plane) {
    EXPECT_NEAR(planeLength(frustum.GetPlane(plane)), 1, kEpsilon) << plane;
  }
  // Row 0 holds the x of the four side planes, row 1 their y, and so on, which lets one point be
  // tested against four planes at once. The values are copies, so they are compared exactly.
  for (int plane = 0; plane < 4; ++plane) {
    const Vector4_s& p = frustum.GetPlane(plane);
    EXPECT_EQ(component(frustum.GetSideRow(0), plane), p.x);
    EXPECT_EQ(component(frustum.GetSideRow(1), plane), p.y);
    EXPECT_EQ(component(frustum.GetSideRow(2), plane), p.z);
    EXPECT_EQ(component(frustum.GetSideRow(3), plane), p.w);
  }
  // Near is z >= 0 in view space, far z <= 100.
  EXPECT_NEAR(frustum.GetPlane(Frustum_c::PLANE_NEAR).z, 1, kEpsilon);
  EXPECT_NEAR(frustum.GetPlane(Frustum_c::PLANE_FAR).z, -1, kEpsilon);
  // Far reads as -z + 100 >= 0, which gives z = -1 and w = 100.
  EXPECT_NEAR(frustum.GetPlane(Frustum_c::PLANE_FAR).w, 100, 1e-2f);
}

TEST(FrustumTest, BoxTestChecksOnlyTheSidePlanes) {
  const Matrix44_s projection = makePerspectiveFovMatrix(0.9599311f, 1, 1, 100);
  const Frustum_c frustum = Frustum_c::Build(projection);
  struct Case {
    const char* what;
    Matrix44_s world;
    Vector3_s centre, half;
    bool visible;
  };
  // With this matrix the centre (10, 0, 30) becomes (30, 0, 10) in the world and the half extent
  // of 25 along local z lies along world x, the same box as "reaching in from the right".
  Matrix44_s turned;  // the box's axes swapped: local x is world z
  turned.m[0][0] = 0;
  turned.m[0][2] = 1;
  turned.m[2][0] = 1;
  turned.m[2][2] = 0;
  // At depth 10 the view reaches about 10 * tan(0.48) = 5.2 to each side. A point at x = 30 is
  // out, but a half extent of 25 brings the near side to 5, which is in. The wide box behind
  // passes because for each side plane some corner lies on its inner side, although no part of the
  // box is in front of the camera.
  const Case cases[] = {
      {"ahead", Matrix44_s(), {0, 0, 10}, {0, 0, 0}, true},
      {"beyond the far plane", Matrix44_s(), {0, 0, 1000}, {0, 0, 0}, true},
      {"nearer than the near plane", Matrix44_s(), {0, 0, 0.5f}, {0, 0, 0}, true},
      {"a point behind", Matrix44_s(), {0, 0, -10}, {0, 0, 0}, false},
      {"a wide and tall box behind", Matrix44_s(), {0, 0, -10}, {20, 20, 0}, true},
      {"off to the right", Matrix44_s(), {30, 0, 10}, {0, 0, 0}, false},
      {"reaching in from the right", Matrix44_s(), {30, 0, 10}, {25, 0, 0}, true},
      {"moved by its world matrix", translation(30, 0, 0), {0, 0, 10}, {0, 0, 0}, false},
      {"extent along a turned axis", turned, {10, 0, 30}, {0, 0, 25}, true},
      {"below", Matrix44_s(), {0, -30, 10}, {0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frustum.TestBox(c.world, c.centre, c.half), c.visible) << c.what;
  }
}

TEST(FrustumTest, InfiniteFarPlaneIsDegenerateAndNeverTested) {
  // A far distance of 0 asks for a projection without a far limit.
  const Frustum_c frustum = Frustum_c::Build(makePerspectiveFovMatrix(0.9599311f, 1, 1, 0));
  const Vector4_s& far = frustum.GetPlane(Frustum_c::PLANE_FAR);
  EXPECT_EQ(planeLength(far), 0);
  // Normalising a plane of zero length must not divide by zero and leave an infinity or NaN
  // behind.
  EXPECT_TRUE(std::isfinite(far.w));
  EXPECT_TRUE(frustum.TestBox(Matrix44_s(), {0, 0, 1e6f}, {0, 0, 0}));
}

}  // namespace
}  // namespace qvl
