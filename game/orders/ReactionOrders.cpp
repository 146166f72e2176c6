/*
 * Builds, saves and copies the orders that govern a unit's reactions. An order is made either from
 * its field values or from a reader, and write puts the payload out in the sequence in which the
 * reader constructor takes it, so the two must change together. Neither handles the type code in
 * the stream: the constructors pass kTypeCode to Order, and code that loads an order has to know
 * its class beforehand. clone goes through the field constructor and then the inherited copyFrom.
 * Orders without payload have no reader constructor and no write of their own.
 */
#include "game/orders/ReactionOrders.h"

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"

IMPLEMENT_RECORD_CLASS(SOSOrder, Order)

SOSOrder::SOSOrder(StringTableEntry splitName) : Order(kTypeCode), splitName(splitName) {}

// splitName starts as null from its initializer in the class and is then replaced by the name that
// readOrderName returns.
SOSOrder::SOSOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  splitName = readOrderName(reader);
}

void SOSOrder::write(qvl::BinaryWriter_c& writer) const {
  writeOrderName(writer, splitName);
}

// The payload goes through the constructor, and copyFrom runs afterwards on the finished object. A
// payload field added to this class needs a place in the constructor call as well.
Order* SOSOrder::clone() const {
  SOSOrder* copy = new SOSOrder(splitName);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(OnHearSplitInvestigateOrder, Order)

OnHearSplitInvestigateOrder::OnHearSplitInvestigateOrder(StringTableEntry splitName)
    : Order(kTypeCode), splitName(splitName) {}

// The payload has the same form as that of SOSOrder, a single name, so the bytes alone do not tell
// the two classes apart.
OnHearSplitInvestigateOrder::OnHearSplitInvestigateOrder(qvl::BinaryReader_c& reader)
    : Order(kTypeCode) {
  splitName = readOrderName(reader);
}

void OnHearSplitInvestigateOrder::write(qvl::BinaryWriter_c& writer) const {
  writeOrderName(writer, splitName);
}

Order* OnHearSplitInvestigateOrder::clone() const {
  OnHearSplitInvestigateOrder* copy = new OnHearSplitInvestigateOrder(splitName);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(OnHearSplitOrder, Order)

OnHearSplitOrder::OnHearSplitOrder(StringTableEntry splitName)
    : Order(kTypeCode), splitName(splitName) {}

OnHearSplitOrder::OnHearSplitOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  splitName = readOrderName(reader);
}

void OnHearSplitOrder::write(qvl::BinaryWriter_c& writer) const {
  writeOrderName(writer, splitName);
}

Order* OnHearSplitOrder::clone() const {
  OnHearSplitOrder* copy = new OnHearSplitOrder(splitName);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(OnHearEngageOrder, Order)

OnHearEngageOrder::OnHearEngageOrder() : Order(kTypeCode) {}

// With no payload to pass on, copyFrom is the only step that takes anything from the source.
Order* OnHearEngageOrder::clone() const {
  OnHearEngageOrder* copy = new OnHearEngageOrder();
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(OnHearContinueOrder, Order)

OnHearContinueOrder::OnHearContinueOrder() : Order(kTypeCode) {}

Order* OnHearContinueOrder::clone() const {
  OnHearContinueOrder* copy = new OnHearContinueOrder();
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(OnLoseOrder, Order)

OnLoseOrder::OnLoseOrder(StringTableEntry splitName, std::int32_t mode)
    : Order(kTypeCode), splitName(splitName), mode(mode) {}

// The name is read whatever the mode is, so orders in modes 0 and 1 also have a name slot in the
// stream.
OnLoseOrder::OnLoseOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  splitName = readOrderName(reader);
  mode = static_cast<std::int32_t>(reader.ReadU32());
}

void OnLoseOrder::write(qvl::BinaryWriter_c& writer) const {
  writeOrderName(writer, splitName);
  // mode is signed but travels as 32 unsigned bits; -1 goes out as 4294967295 and the reader's
  // cast makes it -1 again.
  writer.WriteU32(static_cast<std::uint32_t>(mode));
}

Order* OnLoseOrder::clone() const {
  OnLoseOrder* copy = new OnLoseOrder(splitName, mode);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(PESOrder, Order)

PESOrder::PESOrder(StringTableEntry splitName) : Order(kTypeCode), splitName(splitName) {}

PESOrder::PESOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  splitName = readOrderName(reader);
}

void PESOrder::write(qvl::BinaryWriter_c& writer) const {
  writeOrderName(writer, splitName);
}

Order* PESOrder::clone() const {
  PESOrder* copy = new PESOrder(splitName);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(OnHearLookOrder, Order)

OnHearLookOrder::OnHearLookOrder() : Order(kTypeCode) {}

Order* OnHearLookOrder::clone() const {
  OnHearLookOrder* copy = new OnHearLookOrder();
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(OutOfRangeOrder, Order)

OutOfRangeOrder::OutOfRangeOrder(StringTableEntry splitName, std::int32_t mode)
    : Order(kTypeCode), splitName(splitName), mode(mode) {}

// The layout matches OnLoseOrder: the name first, then the mode as 32 bits.
OutOfRangeOrder::OutOfRangeOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  splitName = readOrderName(reader);
  mode = static_cast<std::int32_t>(reader.ReadU32());
}

void OutOfRangeOrder::write(qvl::BinaryWriter_c& writer) const {
  writeOrderName(writer, splitName);
  writer.WriteU32(static_cast<std::uint32_t>(mode));
}

Order* OutOfRangeOrder::clone() const {
  OutOfRangeOrder* copy = new OutOfRangeOrder(splitName, mode);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(TriggerReactionOrder, Order)

TriggerReactionOrder::TriggerReactionOrder(std::int32_t unitId, StringTableEntry triggerName,
                                           bool waitHere, bool mustBeSeen)
    : Order(kTypeCode),
      unitId(unitId),
      triggerName(triggerName),
      waitHere(waitHere),
      mustBeSeen(mustBeSeen) {}

// The reads are separate statements because their order matters. waitHere and mustBeSeen are both
// booleans, so swapping them would still load but exchange their values.
TriggerReactionOrder::TriggerReactionOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  unitId = static_cast<std::int32_t>(reader.ReadU32());
  triggerName = readOrderName(reader);
  waitHere = reader.ReadBool();
  mustBeSeen = reader.ReadBool();
}

void TriggerReactionOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteU32(static_cast<std::uint32_t>(unitId));
  writeOrderName(writer, triggerName);
  writer.WriteBool(waitHere);
  writer.WriteBool(mustBeSeen);
}

// The two flags are neighbouring bool arguments, so the compiler would accept them in the wrong
// order.
Order* TriggerReactionOrder::clone() const {
  TriggerReactionOrder* copy = new TriggerReactionOrder(unitId, triggerName, waitHere, mustBeSeen);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(SeenEnemyReactionOrder, Order)

SeenEnemyReactionOrder::SeenEnemyReactionOrder(bool waitHere)
    : Order(kTypeCode), waitHere(waitHere) {}

SeenEnemyReactionOrder::SeenEnemyReactionOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  waitHere = reader.ReadBool();
}

void SeenEnemyReactionOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteBool(waitHere);
}

Order* SeenEnemyReactionOrder::clone() const {
  SeenEnemyReactionOrder* copy = new SeenEnemyReactionOrder(waitHere);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(WaitUntilZoneClearedOrder, Order)

WaitUntilZoneClearedOrder::WaitUntilZoneClearedOrder(StringTableEntry triggerName, bool waitHere)
    : Order(kTypeCode), triggerName(triggerName), waitHere(waitHere) {}

// Unlike in TriggerReactionOrder, no unit id precedes the zone name and a single flag follows it.
WaitUntilZoneClearedOrder::WaitUntilZoneClearedOrder(qvl::BinaryReader_c& reader)
    : Order(kTypeCode) {
  triggerName = readOrderName(reader);
  waitHere = reader.ReadBool();
}

void WaitUntilZoneClearedOrder::write(qvl::BinaryWriter_c& writer) const {
  writeOrderName(writer, triggerName);
  writer.WriteBool(waitHere);
}

Order* WaitUntilZoneClearedOrder::clone() const {
  WaitUntilZoneClearedOrder* copy = new WaitUntilZoneClearedOrder(triggerName, waitHere);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(WaitUntilSeeEnemyOrder, Order)

WaitUntilSeeEnemyOrder::WaitUntilSeeEnemyOrder() : Order(kTypeCode) {
  // visible is an inherited field, so it cannot stand in the initializer list; it is set here once
  // Order's constructor has finished.
  visible = 1;
}

// The constructor sets visible before copyFrom runs, so anything copyFrom writes has the last
// word.
Order* WaitUntilSeeEnemyOrder::clone() const {
  WaitUntilSeeEnemyOrder* copy = new WaitUntilSeeEnemyOrder();
  copy->copyFrom(*this);
  return copy;
}
