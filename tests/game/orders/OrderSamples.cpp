/*
 * Builds the sample data that the order tests share and turns it into bytes and back. A code from
 * allOrderCodes goes into makeSampleOrder, and the resulting order goes through orderBytes, so two
 * orders can be compared by the record they write. Plans take the same route through planBytes,
 * and loadPlan reads such a record back. Linking this code in also registers a test environment
 * that builds the class tree before the first test, which reading and comparing class ids may rely
 * on.
 */
#include "OrderSamples.h"

#include <gtest/gtest.h>

#include "engine/core/config/RttiManager.h"
#include "game/orders/AimOrders.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/MoveAimOrder.h"
#include "game/orders/MovementOrders.h"
#include "game/orders/PathEdge.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/orders/ReactionOrders.h"
#include "game/orders/SpawnerOrder.h"
#include "game/orders/UnitStateOrders.h"
#include "game/orders/ViewOrders.h"
#include "game/orders/WaypointEdge.h"

namespace plantest {

namespace {

// The class records are numbered once every class has registered.
class RecordTree : public ::testing::Environment {
 public:
  // Runs when the test program starts its tests, by which time the static initialisers of the
  // linked code have finished. Building the tree from a static initialiser here could come before
  // some class had registered.
  void SetUp() override { qvl::getRttiManager()->BuildTree(); }
};
// The registration happens as a side effect of initialising this variable, so nothing needs to
// read it. GoogleTest owns the environment from then on, and it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const g_recordTree =
    ::testing::AddGlobalTestEnvironment(new RecordTree);

StringTableEntry text(const char* value) {
  return StringTable::insert(value);
}

}  // namespace

// Codes 38, 67 and 68 are skipped because makeSampleOrder has no case for them. The two must stay
// in step: a code listed here without a case would give the tests a null order, which they use
// unchecked.
std::vector<std::int32_t> allOrderCodes() {
  std::vector<std::int32_t> codes;
  for (std::int32_t code = 0; code <= Order::kLastTypeCode; ++code) {
    if (code != 38 && code != 67 && code != 68) codes.push_back(code);
  }
  return codes;
}

// The values matter to the tests. MirrorX about a width of 1000 turns x 300 into 700 and must
// change the record; a sample at x 500 would map onto itself and look unmirrored. Choose new
// values that differ from the defaults and from their own mirror image.
Order* makeSampleOrder(std::int32_t code) {
  switch (code) {
    case 0:
      return new SimpleAimOrder(30.5f);
    case 1:
      return new CheckLocationOrder(300.0f, 40.0f);
    case 2:
      return new AimPointOrder(310.0f, 41.0f);
    case 3:
      return new MoveAimDirectionOrder(3.0f, -4.0f);
    case 4:
      return new CancelMoveAimOrder;
    case 5:
      return new DuckOrder;
    case 6:
      return new StandOrder;
    case 7:
      return new ProneOrder;
    case 8:
      return new EOSOrder;
    case 9:
      return new COSOrder;
    case 10:
      return new PrioritiseEnemyOrder(7, 1);
    case 11:
      return new IgnoreEnemyOrder(8);
    case 12:
      return new UnprioritiseEnemyOrder(9);
    case 13:
      return new ClearPriorityListsOrder;
    case 14:
      return new AccuracyOrder(0.75f);
    case 15:
      return new SOSOrder(text("split*1*2"));
    case 16:
      return new ReturnToPreviousSplitOrder;
    case 17:
      return new ReturnToStartOrder;
    case 18:
      return new OnHearSplitInvestigateOrder(text("hearInvestigate"));
    case 19:
      return new OnHearSplitOrder(text("hearSplit"));
    case 20:
      return new OnHearEngageOrder;
    case 21:
      return new OnHearContinueOrder;
    case 22:
      return new TAWOrder(12, true, false);
    case 23:
      return new OnLoseOrder(text("loseSplit"), 2);
    case 24:
      return new MakeAwareOrder(true);
    case 25:
      return new PESOrder(text("pes"));
    case 26:
      return new AttackEnemyOrder(11);
    case 27:
      return new TargetEnemyOrder(12);
    case 28:
      return new OnHearLookOrder;
    case 29:
      return new SetMaxTargetDistanceOrder(450.0f);
    case 30:
      return new SetWalkingOrder(true);
    case 31:
      return new OutOfRangeOrder(text("rangeSplit"), 3);
    case 32:
      return new TriggerReactionOrder(-1, text("zoneA"), true, true);
    case 33:
      // One name is null between names that are set, so copying and writing also meet an order
      // with a name left out.
      return new SpawnerOrder(4, text("Sniper"), 2, true, 1000.0f, 3000.0f, text("startZone"),
                              nullptr, text("whileZone"));
    case 34:
      return new SplitOrder(text("otherRoute"));
    case 35:
      return new RandomDecisionOrder(0.25f);
    case 36:
      return new HackPanelOrder;
    case 37:
      return new FocusAimOrder(120.0f, 80.0f);
    case 39:
      return new IndirectFireOrder(520.0f, 60.0f);
    case 40:
      return new DetonateOrder;
    case 41:
      return new SeenEnemyReactionOrder(true);
    case 42:
      return new CannotSelectOrder(5);
    case 43:
      return new WaitUntilZoneClearedOrder(text("zoneB"), true);
    case 44:
      return new IgnoreZoneOrder(text("zoneC"));
    case 45:
      return new ClearIgnoreZonesOrder;
    case 46:
      return new TurnWaitOrder(4992.0f);
    case 47:
      return new CheckLocationOrder2(210.0f, 20.0f, true);
    case 48:
      return new NormalFOVOrder;
    case 49:
      return new FOV180Order;
    case 50:
      return new FOV270Order;
    case 51:
      return new FOV360Order;
    case 52:
      return new MoveAimOrder2(220.0f, 22.0f, true);
    case 53:
      return new WaitUntilSeeEnemyOrder;
    case 54:
      return new TargetZoneOrder(text("zoneD"));
    case 55:
      return new DeactivateOrder;
    case 56:
      return new ReactivateOrder;
    case 57:
      return new MoveAimOrder(0.0f, -100.0f, true);
    case 58:
      return new EOAOrder(true);
    case 59:
      return new CancelSideStatusOrder;
    case 60:
      return new CanGetBoxesOrder(true);
    case 61:
      return new ActionOrder;
    case 62:
      return new SetSpeedOrder(2.5f);
    case 63:
      return new JoinGoActiveGroupOrder(3);
    case 64:
      return new MakeUntargetableOrder(true);
    case 65:
      return new SuicideOrder;
    case 66:
      return new AnimateOrder(2);
    case 69:
      return new ResetTargetingOrder;
    // Codes without an order give null. Callers that loop over allOrderCodes do not check for it.
    default:
      return nullptr;
  }
}

std::vector<std::uint8_t> Bytes::get() {
  std::int32_t available = 0;
  // Writing leaves the position at the end, so the stream is wound back before the window is
  // taken. This moves the stream, so get belongs after the last write.
  stream.Seek(0, qvl::Stream_c::kSeekStart);
  const std::uint8_t* window = stream.GetReadWindow(available);
  // A null window gives an empty vector, as its length is then taken as 0 whatever available says.
  // The bytes are copied, so the result outlives the stream.
  return std::vector<std::uint8_t>(window, window + (window != nullptr ? available : 0));
}

std::vector<std::uint8_t> planBytes(const Plan& plan) {
  Bytes bytes;
  plan.write(bytes.writer);
  return bytes.get();
}

// The record holds the order's data without its type code: a TAWOrder gives six bytes, its number
// and two flags. A reader has to be told the code separately.
std::vector<std::uint8_t> orderBytes(const Order& order) {
  Bytes bytes;
  order.write(bytes.writer);
  return bytes.get();
}

bool loadPlan(Plan& plan, const std::vector<std::uint8_t>& bytes, std::int32_t version,
              std::string* error) {
  // The stream reads from the caller's vector and lives for this call. The version is passed in
  // because the caller decides which layout the bytes are read as, and a null error pointer goes
  // on to loadFrom unchanged.
  qvl::MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
  return plan.loadFrom(&stream, version, error);
}

std::unique_ptr<Plan> makeThreeWaypointPlan() {
  auto plan = std::make_unique<Plan>();
  const float points[3][2] = {{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 200.0f}};
  for (int i = 0; i < 3; ++i) {
    // From the second point on, a path edge goes in before its waypoint edge, giving five edges:
    // waypoints at 0, 2 and 4, paths at 1 and 3. Both ends of a path repeat its neighbours'
    // positions.
    if (i > 0) {
      PathEdge* path = new PathEdge;
      path->start.setPosition(points[i - 1][0], points[i - 1][1], Waypoint::kNormal);
      path->end.setPosition(points[i][0], points[i][1], Waypoint::kNormal);
      plan->edges.PushBack(path);
    }
    WaypointEdge* stand = new WaypointEdge;
    // The middle waypoint is locked and the outer two carry no flags, so a written plan holds both
    // kinds.
    stand->waypoint.setPosition(points[i][0], points[i][1], i == 1 ? Waypoint::kLocked : 0);
    plan->edges.PushBack(stand);
  }
  // The stacks rely on the edge order above: index 0 is the first waypoint and index 1 the first
  // path. A fraction of 0.5 puts the second stack halfway along that path, at (50, 0).
  OrderStack* atStart = new OrderStack;
  atStart->waitTime = 0.0f;
  atStart->push(new DuckOrder);
  atStart->push(new CheckLocationOrder(50.0f, 60.0f));
  plan->edges[0]->stacks.PushBack(atStart);
  OrderStack* onPath = new OrderStack;
  onPath->pathFraction = 0.5f;
  onPath->push(new TAWOrder(3, true, true));
  plan->edges[1]->stacks.PushBack(onPath);
  return plan;
}

}  // namespace plantest
