/*
 * Stores, loads, edits and searches the order stacks that a plan step owns. saveTo and loadFrom
 * wrap the stream and hand over to the body functions of the concrete edge kind, while
 * writeOrderStacks and readOrderStacks handle the stack block, whose field order must agree in
 * both. Loading builds the stacks in place and drops them again on a failure. Editing and
 * searching run from the latest order backwards and treat a turn-wait order as a boundary. The
 * cast helpers at the end give access to the concrete kinds.
 */
#include "game/orders/PlanEdge.h"

#include <string>

#include "engine/core/io/BinaryWriter.h"
#include "game/orders/Order.h"
#include "game/orders/OrderFactory.h"
#include "game/orders/PathEdge.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/PlanRecordReader.h"
#include "game/orders/WaypointEdge.h"

IMPLEMENT_RECORD_CLASS(PlanEdge, TypedRecord)

namespace {

bool isWanted(std::int32_t code, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  return code == a || code == b || code == c || code == d;
}

}  // namespace

PlanEdge::~PlanEdge() {
  m_refs.Clear();
  deleteAllStacks();
}

bool PlanEdge::saveTo(qvl::Stream_c* stream) const {
  if (stream == nullptr) return false;
  qvl::BinaryWriter_c writer(stream, qvl::kLittleEndian);
  writeBody(writer);
  // Individual writes are not checked. The writer's state is asked once, after the whole body.
  return writer.IsOk();
}

bool PlanEdge::loadFrom(qvl::Stream_c* stream, std::int32_t version) {
  if (stream == nullptr) return false;
  qvl::BinaryReader_c binary(stream, qvl::kLittleEndian);
  PlanRecordReader reader(binary, version);
  return readBody(reader);
}

void PlanEdge::writeOrderStacks(qvl::BinaryWriter_c& writer) const {
  // Each count goes before its items, and each order's type code before its payload, because the
  // reader needs the code to choose the class that reads the payload.
  writer.WriteU32(static_cast<std::uint32_t>(stacks.Count()));
  for (const OrderStack* stack : stacks) {
    writer.WriteFloat(stack->pathFraction);
    writer.WriteFloat(stack->waitTime);
    writer.WriteU32(static_cast<std::uint32_t>(stack->orders.Count()));
    for (const Order* order : stack->orders) {
      writer.WriteU32(static_cast<std::uint32_t>(order->typeCode));
      writer.WriteBool(order->autoAdded != 0);
      writer.WriteBool(order->hidden != 0);
      order->write(writer);
    }
  }
}

bool PlanEdge::readOrderStacks(PlanRecordReader& reader) {
  deleteAllStacks();
  qvl::BinaryReader_c& in = reader.reader();
  const std::uint32_t stackCount = in.ReadU32();
  // The count is checked before the loop, so a damaged number cannot drive it.
  if (!reader.readsOk("stack count") ||
      !reader.countFits(stackCount, PlanRecordReader::kMinStackSize, "stack")) {
    return false;
  }
  for (std::uint32_t s = 0; s < stackCount; ++s) {
    OrderStack* stack = new OrderStack;
    // The stack joins the edge before it is filled, so deleteAllStacks also frees a half-read one
    // on the failure paths.
    stacks.PushBack(stack);
    stack->pathFraction = in.ReadFloat();
    stack->waitTime = in.ReadFloat();
    const std::uint32_t orderCount = in.ReadU32();
    reader.atStack(s);
    if (!reader.readsOk("stack") || !reader.countFits(orderCount, reader.minOrderSize(), "order")) {
      deleteAllStacks();
      return false;
    }
    for (std::uint32_t o = 0; o < orderCount; ++o) {
      const std::uint32_t code = in.ReadU32();
      // The flag is read only if the record's version has it. Reading it from an older record
      // would consume bytes of the next field and shift everything after it.
      const bool autoAdded = reader.hasWaypointState() && in.ReadBool();
      const bool hidden = reader.hasHiddenFlag() && in.ReadBool();
      reader.atOrder(o);
      if (!reader.readsOk("order header")) {
        deleteAllStacks();
        return false;
      }
      // The range test is done on the unsigned value, so a code too large for a signed integer is
      // rejected before the cast.
      Order* order = code <= static_cast<std::uint32_t>(Order::kLastTypeCode)
                         ? readOrderOfType(static_cast<std::int32_t>(code), in)
                         : nullptr;
      if (order == nullptr) {
        reader.fail("type code " + std::to_string(code) + " names no order");
        deleteAllStacks();
        return false;
      }
      // The stack takes the order before its payload is checked, so the cleanup below frees it as
      // well.
      stack->push(order);
      order->autoAdded = autoAdded ? 1 : 0;
      // The hidden mark is only ever set here, never cleared, so a value the order already has
      // survives a record without the flag.
      if (hidden) order->hidden = 1;
      if (!reader.readsOk("order payload")) {
        deleteAllStacks();
        return false;
      }
    }
    // The place is worked out after the stack's fraction and orders are read, as it depends on the
    // stack and is passed to each of its orders.
    placeStackOrders(*stack);
  }
  return true;
}

void PlanEdge::placeStackOrders(OrderStack& stack) const {
  float x;
  float y;
  getStackPlace(stack, x, y);
  for (Order* order : stack.orders) order->setPlace(x, y);
}

void PlanEdge::deleteAllStacks() {
  for (OrderStack* stack : stacks) delete stack;
  stacks.RemoveAll();
}

void PlanEdge::removeUserOrdersAfter(const PlanProgress* progress) {
  // With stackIndex 2 the first stack touched is 3. With -1 it is 0, the same as without a record.
  std::int32_t first = progress != nullptr ? progress->stackIndex + 1 : 0;
  if (first < 0) first = 0;
  for (std::int32_t s = first; s < stacks.Count();) {
    OrderStack* stack = stacks[s];
    for (std::int32_t o = stack->orders.Count() - 1; o >= 0; --o) {
      // The boundary ends only the scan of this stack. Orders before it stay, and the following
      // stacks are still examined.
      if (stack->orders[o]->typeCode == Order::kTurnWaitCode) break;
      if (stack->orders[o]->autoAdded == 0) stack->deleteOrderAt(o);
    }
    // After an erase the next stack moves into index s, so s advances only when the stack is kept.
    if (stack->orders.IsEmpty()) {
      delete stack;
      stacks.Erase(stacks.begin() + s);
    } else {
      ++s;
    }
  }
}

void PlanEdge::collectOrdersOfTypes(OrderInStackList& list, std::int32_t a, std::int32_t b,
                                    std::int32_t c, std::int32_t d) const {
  list.RemoveAll();
  for (std::int32_t s = stacks.Count() - 1; s >= 0; --s) {
    OrderStack* stack = stacks[s];
    for (std::int32_t o = stack->orders.Count() - 1; o >= 0; --o) {
      Order* order = stack->orders[o];
      // The wanted codes are tested first, so a caller that asks for turn waits collects them and
      // the search runs on past them.
      if (isWanted(order->typeCode, a, b, c, d)) {
        list.PushBack(OrderInStack{order, stack});
      } else if (order->typeCode == Order::kTurnWaitCode) {
        return;
      }
    }
  }
}

Order* PlanEdge::findLastOrderOfTypes(std::int32_t a, std::int32_t b, std::int32_t c,
                                      std::int32_t d) const {
  return findLastOrderOfTypesWithStack(a, b, c, d).order;
}

OrderInStack PlanEdge::findLastOrderOfTypesWithStack(std::int32_t a, std::int32_t b, std::int32_t c,
                                                     std::int32_t d) const {
  OrderInStackList list;
  collectOrdersOfTypes(list, a, b, c, d);
  // The list runs from the latest order to the earliest, so its first entry is the last order on
  // the edge.
  return list.IsEmpty() ? OrderInStack{nullptr, nullptr} : list[0];
}

void PlanEdge::cloneStacksFrom(const PlanEdge& other) {
  stacks.Reserve(other.stacks.Count());
  // The copies are appended, and stacks already on this edge stay. The edge owns the new stacks
  // and deletes them with its own.
  for (const OrderStack* stack : other.stacks) stacks.PushBack(new OrderStack(*stack));
}

WaypointEdge* asWaypointEdge(PlanEdge* edge) {
  // The record class decides, not the kind field, so the cast is made only for an object of that
  // class.
  return isRecordOf<WaypointEdge>(edge) ? static_cast<WaypointEdge*>(edge) : nullptr;
}

const WaypointEdge* asWaypointEdge(const PlanEdge* edge) {
  return isRecordOf<WaypointEdge>(edge) ? static_cast<const WaypointEdge*>(edge) : nullptr;
}

PathEdge* asPathEdge(PlanEdge* edge) {
  return isRecordOf<PathEdge>(edge) ? static_cast<PathEdge*>(edge) : nullptr;
}

const PathEdge* asPathEdge(const PlanEdge* edge) {
  return isRecordOf<PathEdge>(edge) ? static_cast<const PathEdge*>(edge) : nullptr;
}
