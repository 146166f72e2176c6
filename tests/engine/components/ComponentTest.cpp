/*
 * Tests component pools, the objects that own components, transforms and Euler angle conversion.
 * The fixture registers three shared pools with a new component system for each test, and objects
 * then draw their components from those pools by type number. Because the pools outlive a single
 * test, the system must be shut down before it is deleted. The parallel test at the end builds its
 * own system, pool and job manager, and the order in which those go away matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/components/ComponentSystem.h"
#include "engine/components/GameObject.h"
#include "engine/components/Object.h"
#include "engine/components/TransformComponent.h"
#include "engine/core/math/Rotation.h"

namespace {

using qvl::Component_c;
using qvl::ComponentSystem_c;
using qvl::TComponentPool_c;

// A component whose type number is whatever its pool got at registration, so the number means
// nothing before the fixture has run SetUp. Its counter shows how often Attach was called.
class LightComponent : public Component_c {
 public:
  using Pool_t = TComponentPool_c<LightComponent>;
  int GetTypeId() const override { return Pool_t::Instance().GetTypeId(); }
  void Attach() override { ++attached; }
  int attached = 0;
  char payload[40] = {};
};

// Stands in for lights in lookups.
class SpotComponent : public LightComponent {
 public:
  using Pool_t = TComponentPool_c<SpotComponent>;
  int GetTypeId() const override { return Pool_t::Instance().GetTypeId(); }
  // Naming the light type as base is what makes a lookup for lights return a spot as well. The
  // reverse does not hold.
  int GetBaseTypeId() const override { return LightComponent::Pool_t::Instance().GetTypeId(); }
};

// A pool that updates its components as jobs would, counting the calls.
class CountingPool : public TComponentPool_c<LightComponent> {
 public:
  int updates = 0;
  // Replaces the whole pool update, so a call is counted even though the pool has no components.
  void Update(float dt) override {
    (void)dt;
    ++updates;
  }
};

class ComponentTest : public testing::Test {
 protected:
  void SetUp() override {
    // The registration order fixes the type numbers 0, 1 and 2 that the first test checks. The
    // number passed is the starting slot count, and false keeps a pool out of the system's update
    // order.
    m_system = new ComponentSystem_c();
    m_system->RegisterPool("TransformComponent_c", &qvl::TransformComponent_c::Pool_t::Instance(),
                           16, false);
    m_system->RegisterPool("LightComponent_c", &LightComponent::Pool_t::Instance(), 4, false);
    m_system->RegisterPool("SpotComponent_c", &SpotComponent::Pool_t::Instance(), 4, false);
  }
  void TearDown() override {
    // Null means that the test has already shut the system down and deleted it.
    if (!m_system) return;
    m_system->Shutdown();
    delete m_system;
  }
  int TransformType() const { return qvl::TransformComponent_c::Pool_t::Instance().GetTypeId(); }
  int LightType() const { return LightComponent::Pool_t::Instance().GetTypeId(); }
  int SpotType() const { return SpotComponent::Pool_t::Instance().GetTypeId(); }

  ComponentSystem_c* m_system = nullptr;
};

TEST_F(ComponentTest, PoolsAreNumberedInRegistrationOrderAndRegisteredOnce) {
  EXPECT_EQ(TransformType(), 0);
  EXPECT_EQ(LightType(), 1);
  EXPECT_EQ(SpotType(), 2);
  // Registering a pool a second time changes nothing: the count stays at 3 and the first name is
  // kept.
  m_system->RegisterPool("Again", &LightComponent::Pool_t::Instance(), 4, true);
  EXPECT_EQ(m_system->GetPoolCount(), 3);
  EXPECT_STREQ(LightComponent::Pool_t::Instance().GetName(), "LightComponent_c");
}

TEST_F(ComponentTest, PoolGrowsByDoublingWhenFull) {
  qvl::ComponentPool_c& pool = LightComponent::Pool_t::Instance();
  EXPECT_EQ(pool.GetSlotCount(), 4);
  qvl::Object_c object;
  for (int i = 0; i < 4; ++i) ASSERT_NE(object.AddComponent(LightType()), nullptr);
  EXPECT_EQ(pool.GetSlotCount(), 4);
  // The four starting slots are taken, so this one makes the pool double to 8.
  Component_c* fifth = object.AddComponent(LightType());
  ASSERT_NE(fifth, nullptr);
  EXPECT_EQ(pool.GetSlotCount(), 8);
  EXPECT_EQ(pool.GetInUseCount(), 5);
  EXPECT_EQ(pool.GetLive()->Count(), 5);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(fifth) % 16, 0u);
  // Four more make nine components, one beyond the 8 slots, so the pool doubles again to 16.
  for (int i = 0; i < 4; ++i) object.AddComponent(LightType());
  EXPECT_EQ(pool.GetSlotCount(), 16);
  object.DestroyComponents();
  EXPECT_EQ(pool.GetInUseCount(), 0);
  EXPECT_EQ(pool.GetLive()->Count(), 0);
}

TEST_F(ComponentTest, ObjectNumbersItsComponentsAndFindsThemByType) {
  qvl::Object_c object;
  Component_c* light = object.AddComponent(LightType());
  Component_c* spot = object.AddComponent(SpotType());
  ASSERT_NE(light, nullptr);
  ASSERT_NE(spot, nullptr);
  // Ids are counted per object across all types, which is why the spot gets 2 and not 1.
  EXPECT_EQ(light->GetId(), 1);
  EXPECT_EQ(spot->GetId(), 2);
  EXPECT_EQ(light->GetOwner(), &object);
  EXPECT_TRUE(light->IsEnabled());
  EXPECT_FALSE(light->IsAttached());

  EXPECT_EQ(object.FindComponent(SpotType()), spot);
  Component_c* asLight = object.FindComponent(LightType());
  EXPECT_TRUE(asLight == light || asLight == spot);  // a spot stands in for a light
  // The id picks the component and the type must then fit: id 2 is a spot and passes as a light,
  // while id 1 is a plain light and does not pass as a spot.
  EXPECT_EQ(object.FindComponentById(LightType(), 2), spot);
  EXPECT_EQ(object.FindComponentById(SpotType(), 1), nullptr);
  EXPECT_EQ(object.FindComponent(TransformType()), nullptr);

  EXPECT_EQ(object.AddComponentWithId(LightType(), 2), nullptr);  // id taken
  Component_c* chosen = object.AddComponentWithId(LightType(), 40);
  ASSERT_NE(chosen, nullptr);
  // A chosen id of 40 does not move the automatic numbering, which goes on with 3.
  EXPECT_EQ(object.AddComponent(LightType())->GetId(), 3);
  // No pool has the number 99, so nothing is made.
  EXPECT_EQ(object.AddComponent(99), nullptr);

  object.InitialiseComponents();
  // The second call must skip components that are already attached, or the counter would reach 2.
  object.InitialiseComponents();
  EXPECT_EQ(static_cast<LightComponent*>(light)->attached, 1);
  EXPECT_TRUE(light->IsAttached());
}

TEST_F(ComponentTest, UpdateOrderIsRebuiltAfterARegistration) {
  CountingPool counting;
  m_system->RegisterPool("Counting", &counting, 1, true);
  // Only pools registered with true take part, so the order holds one pool here although the
  // system knows four.
  m_system->Update(0.016f);
  EXPECT_EQ(counting.updates, 1);
  ASSERT_EQ(m_system->GetUpdateOrder().Count(), 1);

  CountingPool later;
  // An order has already been built and used, so this registration must cause a new one or the
  // later pool would never be updated.
  m_system->RegisterPool("Later", &later, 1, true);
  m_system->Update(0.016f);
  EXPECT_EQ(counting.updates, 2);
  EXPECT_EQ(later.updates, 1);
  ASSERT_EQ(m_system->GetUpdateOrder().Count(), 2);
  EXPECT_EQ(m_system->GetUpdateOrder()[1], &later);
  // Updates this one pool directly, taking its count from 1 to 2.
  m_system->UpdatePool(later.GetTypeId(), 0.016f);
  EXPECT_EQ(later.updates, 2);
  // The local pools go with this test, so the system goes first.
  m_system->Shutdown();
  delete m_system;
  // Tells TearDown that nothing is left to do.
  m_system = nullptr;
}

// The tolerance is absolute, which suits the small values compared here but not large ones.
bool nearly(float a, float b) {
  return std::fabs(a - b) < 1e-5f;
}

TEST_F(ComponentTest, GameObjectTransformHasIdOneAndResourcesAreHeld) {
  struct Held : qvl::Resource_c {
    int GetTypeIndex() const override { return 0; }
  } resource;
  // The test's own reference keeps the count from reaching zero when the object lets go, since the
  // resource lives on the stack and must not be deleted.
  resource.AddRef();
  {
    qvl::GameObject_c object;
    ASSERT_NE(object.GetTransform(), nullptr);
    EXPECT_EQ(object.GetTransform()->GetId(), 1);
    EXPECT_EQ(object.FindComponent(TransformType()), object.GetTransform());
    object.HoldResource(&resource);
    EXPECT_EQ(resource.GetRefCount(), 2);
    EXPECT_EQ(qvl::TransformComponent_c::Pool_t::Instance().GetInUseCount(), 1);
  }
  // Leaving the block destroyed the object, which gave back its hold on the resource and its
  // transform's slot.
  EXPECT_EQ(resource.GetRefCount(), 1);
  EXPECT_EQ(qvl::TransformComponent_c::Pool_t::Instance().GetInUseCount(), 0);
}

TEST_F(ComponentTest, MarkDirtyFlagsDependentsAndSetWorldMatrixDoesNot) {
  qvl::GameObject_c object;
  qvl::TransformComponent_c* transform = object.GetTransform();
  Component_c* light = object.AddComponent(LightType());
  transform->AddDependent(light);
  // Adding the same dependent twice leaves one entry.
  transform->AddDependent(light);
  EXPECT_EQ(transform->GetDependents().Count(), 1);
  // Setting the matrix leaves the transform clean and does not flag its dependents; only MarkDirty
  // passes the change on to the light.
  transform->SetWorldMatrix(qvl::Matrix44_s());
  EXPECT_EQ(light->GetFlags(), 0u);
  EXPECT_FALSE(transform->IsDirty());
  transform->MarkDirty();
  EXPECT_EQ(light->GetFlags() & Component_c::kFlagTransformChanged, 1u);
}

TEST_F(ComponentTest, WorldMatrixIsScaleRotationTranslationThenParent) {
  qvl::GameObject_c parentObject;
  // Declared after the parent's object, so it is destroyed first and the child never outlives its
  // parent.
  qvl::GameObject_c childObject;
  qvl::TransformComponent_c* parent = parentObject.GetTransform();
  qvl::TransformComponent_c* child = childObject.GetTransform();
  parent->SetPosition({10, 0, 0});
  parent->SetEulerRotation({0, 0, 1.5707964f});  // a quarter turn about z
  child->SetParent(parent);
  child->SetPosition({1, 0, 0});
  child->SetScale({2, 2, 2});
  const qvl::Matrix44_s& world = child->GetWorldMatrix();
  // The child's x axis, scaled by 2, turned onto the parent's y axis.
  EXPECT_TRUE(nearly(world.m[0][0], 0)) << world.m[0][0];
  // Rows 0 to 2 hold the axes and row 3 the origin. The child's x axis (2, 0, 0) turns to (0, ±2,
  // 0), and its offset (1, 0, 0) to (0, ±1, 0), which puts the origin at (10, ±1, 0). The absolute
  // value leaves the direction of the turn open.
  EXPECT_TRUE(nearly(std::fabs(world.m[0][1]), 2)) << world.m[0][1];
  // Its origin is the parent's origin plus the turned offset.
  EXPECT_TRUE(nearly(world.m[3][0], 10));
  EXPECT_TRUE(nearly(std::fabs(world.m[3][1]), 1));
  // Asking for the world matrix rebuilt it and cleared the dirty state.
  EXPECT_FALSE(child->IsDirty());
}

TEST_F(ComponentTest, ChildPlacedAtItsParentsWorldMatrixHasTheIdentityLocally) {
  qvl::GameObject_c parentObject;
  qvl::GameObject_c childObject;
  qvl::TransformComponent_c* parent = parentObject.GetTransform();
  qvl::TransformComponent_c* child = childObject.GetTransform();
  parent->SetPosition({3, -2, 5});
  parent->SetEulerRotation({0.3f, -0.7f, 1.1f});
  child->SetParent(parent);
  // The matrix is given in world space, so the parent's part has to be taken out before position,
  // rotation and scale are stored. Here nothing remains but the identity.
  child->SetWorldMatrix(parent->GetWorldMatrix());
  const qvl::Vector3_s& p = child->GetPosition();
  const qvl::Vector3_s& s = child->GetScale();
  const qvl::Quaternion_s& r = child->GetRotation();
  EXPECT_TRUE(nearly(p.x, 0) && nearly(p.y, 0) && nearly(p.z, 0));
  EXPECT_TRUE(nearly(s.x, 1) && nearly(s.y, 1) && nearly(s.z, 1));
  // A quaternion and its negative are the same rotation, so w may come out as 1 or -1.
  EXPECT_TRUE(nearly(std::fabs(r.w), 1)) << r.w;
}

TEST_F(ComponentTest, ScaledWorldMatrixIsRebuiltFromItsParts) {
  qvl::GameObject_c object;
  qvl::TransformComponent_c* transform = object.GetTransform();
  // Scale 2, 3, 0.5, then a turn, then an offset.
  transform->SetScale({2, 3, 0.5f});
  transform->SetEulerRotation({0.3f, -0.7f, 1.1f});
  transform->SetPosition({4, -1, 2});
  // Copied by value, so that the comparison below does not depend on the first transform.
  const qvl::Matrix44_s placed = transform->GetWorldMatrix();

  qvl::GameObject_c other;
  qvl::TransformComponent_c* copy = other.GetTransform();
  copy->SetWorldMatrix(placed);
  const qvl::Vector3_s& s = copy->GetScale();
  EXPECT_TRUE(nearly(s.x, 2) && nearly(s.y, 3) && nearly(s.z, 0.5f));
  // SetWorldMatrix leaves the transform clean. Marking it dirty forces a rebuild from the stored
  // scale, rotation and position, which shows that the split lost nothing.
  copy->MarkDirty();
  const qvl::Matrix44_s& rebuilt = copy->GetWorldMatrix();
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      EXPECT_TRUE(nearly(rebuilt.m[row][column], placed.m[row][column]))
          << row << "," << column << ": " << rebuilt.m[row][column] << " vs "
          << placed.m[row][column];
    }
  }
}

TEST(EulerToQuaternion, OrderZeroIsZThenYThenX) {
  const qvl::Vector3_s angles{0.4f, -0.9f, 1.3f};
  // Each axis quaternion takes half its angle: 0.4 gives 0.2, -0.9 gives -0.45 and 1.3 gives 0.65.
  // The three angles differ, so a wrong order of multiplication changes the result.
  qvl::Quaternion_s qx{std::sin(0.2f), 0, 0, std::cos(0.2f)};
  qvl::Quaternion_s qy{0, std::sin(-0.45f), 0, std::cos(-0.45f)};
  qvl::Quaternion_s qz{0, 0, std::sin(0.65f), std::cos(0.65f)};
  struct Case {
    int order;
    qvl::Quaternion_s expected;
  };
  const Case cases[] = {
      {0, qvl::quaternionMultiply(qvl::quaternionMultiply(qz, qy), qx)},
      {2, qvl::quaternionMultiply(qvl::quaternionMultiply(qy, qx), qz)},
      {5, qvl::quaternionMultiply(qvl::quaternionMultiply(qx, qy), qz)},
  };
  for (const Case& c : cases) {
    qvl::Quaternion_s q = qvl::eulerToQuaternion(angles, c.order);
    EXPECT_FLOAT_EQ(q.x, c.expected.x) << c.order;
    EXPECT_FLOAT_EQ(q.y, c.expected.y) << c.order;
    EXPECT_FLOAT_EQ(q.z, c.expected.z) << c.order;
    EXPECT_FLOAT_EQ(q.w, c.expected.w) << c.order;
  }
}

TEST(RootNodeName, HasTheFixedHashAndNoText) {
  // The name has a hash but a null text, so it can be compared by hash but not printed without a
  // check.
  EXPECT_EQ(qvl::getRootNodeName().Hash(), 0xFDC0F137u);
  EXPECT_EQ(qvl::getRootNodeName().Text(), nullptr);
}

}  // namespace

#include <atomic>

#include "engine/core/thread/JobManager.h"

namespace {

// Gets its type number through a static pointer, because its pool is a local of the test and not
// the shared instance. The definition follows the pool class, which it needs complete.
class WorkComponent : public Component_c {
 public:
  int GetTypeId() const override;
  int done = 0;
};

// A pool whose components are updated as jobs on the workers.
class ParallelPool : public TComponentPool_c<WorkComponent> {
 public:
  static inline ParallelPool* s_pool = nullptr;
  // Atomic because several workers add to it at once.
  std::atomic<int> updated{0};

 protected:
  void UpdateComponent(Component_c* component, float dt) override {
    // 0.5 is exact in a float, so the comparison is reliable and done shows that the time step
    // reached the job unchanged.
    if (dt == 0.5f) static_cast<WorkComponent*>(component)->done = 1;
    updated.fetch_add(1);
  }
};

int WorkComponent::GetTypeId() const {
  return ParallelPool::s_pool->GetTypeId();
}

TEST(ComponentPoolParallel, EnabledComponentsRunAsJobsBeforeUpdateReturns) {
  qvl::JobManager_c* jobs = qvl::JobManager_c::CreateWithWorkers(4);
  {
    // The inner block ends before the job manager is shut down, so the pool is gone before the
    // workers are.
    ComponentSystem_c system;
    ParallelPool pool;
    // Must be set before the first component is asked for its type.
    ParallelPool::s_pool = &pool;
    system.RegisterPool("Parallel", &pool, 2, true);
    pool.SetParallel(true);
    qvl::Object_c object;
    for (int i = 0; i < 10; ++i) object.AddComponent(pool.GetTypeId());
    // Ids run from 1 to 10. Disabling id 3 leaves nine components to update.
    object.FindComponentById(pool.GetTypeId(), 3)->SetEnabled(false);
    system.Update(0.5f);
    // Read straight after Update with no further waiting, so this holds only if Update waits for
    // its jobs.
    EXPECT_EQ(pool.updated.load(), 9);
    EXPECT_EQ(static_cast<WorkComponent*>(object.FindComponentById(pool.GetTypeId(), 1))->done, 1);
    EXPECT_EQ(static_cast<WorkComponent*>(object.FindComponentById(pool.GetTypeId(), 3))->done, 0);
    // The pool is declared after the system and so destroyed before it. Components and system must
    // therefore let go of the pool here, while it still exists.
    object.DestroyComponents();
    system.Shutdown();
  }
  jobs->Shutdown();
  delete jobs;
}

}  // namespace
