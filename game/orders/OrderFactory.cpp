/*
 * Maps the type code of a stored order to a new object of the matching class through one switch.
 * The numbers are part of the stored format, so a class has to keep its code for as long as
 * records with it exist. Classes with a payload take the reader in their constructor; the rest are
 * built without it, which leaves the reader where it stood.
 */
#include "game/orders/OrderFactory.h"

#include "game/orders/AimOrders.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/MoveAimOrder.h"
#include "game/orders/MovementOrders.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/orders/ReactionOrders.h"
#include "game/orders/SpawnerOrder.h"
#include "game/orders/UnitStateOrders.h"
#include "game/orders/ViewOrders.h"

// The code must already have been read, so that the reader stands at the first payload byte. The
// result comes from new and belongs to the caller. A non-null result says no more than that the
// code is known: a constructor cannot return a failed read, so the reader's own state has to be
// checked afterwards.
Order* readOrderOfType(std::int32_t typeCode, qvl::BinaryReader_c& reader) {
  switch (typeCode) {
    case 0:
      return new SimpleAimOrder(reader);
    case 1:
      return new CheckLocationOrder(reader);
    case 2:
      return new AimPointOrder(reader);
    case 3:
      return new MoveAimDirectionOrder(reader);
    // Code 4 does not move the reader, while code 3 above hands it to the constructor. Changing
    // which form a case uses would shift the read position of everything stored after it.
    case 4:
      return new CancelMoveAimOrder();
    case 5:
      return new DuckOrder();
    case 6:
      return new StandOrder();
    case 7:
      return new ProneOrder();
    case 8:
      return new EOSOrder();
    case 9:
      return new COSOrder();
    case 10:
      return new PrioritiseEnemyOrder(reader);
    case 11:
      return new IgnoreEnemyOrder(reader);
    case 12:
      return new UnprioritiseEnemyOrder(reader);
    case 13:
      return new ClearPriorityListsOrder();
    case 14:
      return new AccuracyOrder(reader);
    case 15:
      return new SOSOrder(reader);
    case 16:
      return new ReturnToPreviousSplitOrder();
    case 17:
      return new ReturnToStartOrder();
    case 18:
      return new OnHearSplitInvestigateOrder(reader);
    case 19:
      return new OnHearSplitOrder(reader);
    case 20:
      return new OnHearEngageOrder();
    case 21:
      return new OnHearContinueOrder();
    case 22:
      return new TAWOrder(reader);
    case 23:
      return new OnLoseOrder(reader);
    case 24:
      return new MakeAwareOrder(reader);
    case 25:
      return new PESOrder(reader);
    case 26:
      return new AttackEnemyOrder(reader);
    case 27:
      return new TargetEnemyOrder(reader);
    case 28:
      return new OnHearLookOrder();
    case 29:
      return new SetMaxTargetDistanceOrder(reader);
    case 30:
      return new SetWalkingOrder(reader);
    case 31:
      return new OutOfRangeOrder(reader);
    case 32:
      return new TriggerReactionOrder(reader);
    case 33:
      return new SpawnerOrder(reader);
    case 34:
      return new SplitOrder(reader);
    case 35:
      return new RandomDecisionOrder(reader);
    case 36:
      return new HackPanelOrder();
    case 37:
      return new FocusAimOrder(reader);
    // The gap before this code has to stay. Renumbering to close it would make stored codes build
    // other classes: a stored 39, for example, would then give a DetonateOrder.
    case 39:
      return new IndirectFireOrder(reader);
    case 40:
      return new DetonateOrder();
    case 41:
      return new SeenEnemyReactionOrder(reader);
    case 42:
      return new CannotSelectOrder(reader);
    case 43:
      return new WaitUntilZoneClearedOrder(reader);
    case 44:
      return new IgnoreZoneOrder(reader);
    case 45:
      return new ClearIgnoreZonesOrder();
    case 46:
      return new TurnWaitOrder(reader);
    case 47:
      return new CheckLocationOrder2(reader);
    case 48:
      return new NormalFOVOrder();
    case 49:
      return new FOV180Order();
    case 50:
      return new FOV270Order();
    case 51:
      return new FOV360Order();
    case 52:
      return new MoveAimOrder2(reader);
    case 53:
      return new WaitUntilSeeEnemyOrder();
    case 54:
      return new TargetZoneOrder(reader);
    case 55:
      return new DeactivateOrder();
    case 56:
      return new ReactivateOrder();
    case 57:
      return new MoveAimOrder(reader);
    case 58:
      return new EOAOrder(reader);
    case 59:
      return new CancelSideStatusOrder();
    case 60:
      return new CanGetBoxesOrder(reader);
    case 61:
      return new ActionOrder();
    case 62:
      return new SetSpeedOrder(reader);
    case 63:
      return new JoinGoActiveGroupOrder(reader);
    case 64:
      return new MakeUntargetableOrder(reader);
    case 65:
      return new SuicideOrder();
    case 66:
      return new AnimateOrder(reader);
    case 69:
      return new ResetTargetingOrder();
    // Returns without touching the reader, so an unknown code leaves no trace in its state. The
    // null is the one sign of it and must be tested before the order is used.
    default:
      return nullptr;
  }
}
