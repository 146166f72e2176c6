/*
 * Builds, copies and serializes the orders that steer a plan. Each clone passes the fields its
 * class adds to the constructor and then has copyFrom take over the rest from the source, so a new
 * field needs a place in that step too. Orders that carry data pair a reader constructor with a
 * write function; both must handle the same fields in the same order, as nothing in the stream
 * names them. The returns and the action order add no fields and have neither.
 */
#include "game/orders/PlanFlowOrders.h"

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"

IMPLEMENT_RECORD_CLASS(ReturnToPreviousSplitOrder, Order)

ReturnToPreviousSplitOrder::ReturnToPreviousSplitOrder() : Order(kTypeCode) {}

Order* ReturnToPreviousSplitOrder::clone() const {
  ReturnToPreviousSplitOrder* copy = new ReturnToPreviousSplitOrder();
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(ReturnToStartOrder, Order)

ReturnToStartOrder::ReturnToStartOrder() : Order(kTypeCode) {}

Order* ReturnToStartOrder::clone() const {
  ReturnToStartOrder* copy = new ReturnToStartOrder();
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(TAWOrder, Order)

TAWOrder::TAWOrder(std::int32_t group, bool counts, bool waits)
    : Order(kTypeCode), group(group), counts(counts), waits(waits) {
  visible = 1;
}

// Reads in the order write() uses. The group crosses as unsigned bits, so -1 is stored as
// 4294967295 and comes back as -1. The visible flag is not stored, so it is set here as in the
// other constructor.
TAWOrder::TAWOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  group = static_cast<std::int32_t>(reader.ReadU32());
  counts = reader.ReadBool();
  waits = reader.ReadBool();
  visible = 1;
}

void TAWOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteU32(static_cast<std::uint32_t>(group));
  writer.WriteBool(counts);
  writer.WriteBool(waits);
}

Order* TAWOrder::clone() const {
  TAWOrder* copy = new TAWOrder(group, counts, waits);
  copy->copyFrom(*this);
  // Not a constructor argument, so it is copied by hand. It is not written either: a clone keeps
  // it, while an order read from a stream starts at 0.
  copy->savedMoving = savedMoving;
  return copy;
}

IMPLEMENT_RECORD_CLASS(SplitOrder, Order)

SplitOrder::SplitOrder(StringTableEntry splitName) : Order(kTypeCode), splitName(splitName) {}

SplitOrder::SplitOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  splitName = readOrderName(reader);
}

void SplitOrder::write(qvl::BinaryWriter_c& writer) const {
  writeOrderName(writer, splitName);
}

Order* SplitOrder::clone() const {
  SplitOrder* copy = new SplitOrder(splitName);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(RandomDecisionOrder, Order)

RandomDecisionOrder::RandomDecisionOrder(float probability)
    : Order(kTypeCode), probability(probability) {}

RandomDecisionOrder::RandomDecisionOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  probability = reader.ReadFloat();
}

void RandomDecisionOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteFloat(probability);
}

Order* RandomDecisionOrder::clone() const {
  RandomDecisionOrder* copy = new RandomDecisionOrder(probability);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(TurnWaitOrder, Order)

TurnWaitOrder::TurnWaitOrder(float time) : Order(kTypeCode), time(time) {
  autoAdded = 1;
  editable = 0;
  deletable = 0;
}

TurnWaitOrder::TurnWaitOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  time = reader.ReadFloat();
  // Only the time is stored, so these flags are set again here; otherwise a loaded boundary order
  // could differ from a newly made one in being editable or deletable.
  autoAdded = 1;
  editable = 0;
  deletable = 0;
}

void TurnWaitOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteFloat(time);
}

Order* TurnWaitOrder::clone() const {
  TurnWaitOrder* copy = new TurnWaitOrder(time);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(ActionOrder, Order)

ActionOrder::ActionOrder() : Order(kTypeCode) {}

Order* ActionOrder::clone() const {
  ActionOrder* copy = new ActionOrder();
  copy->copyFrom(*this);
  return copy;
}
