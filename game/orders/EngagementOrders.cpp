/*
 * Builds, stores and copies the orders that steer whom a unit engages: by enemy id, by named zone,
 * by a distance or flag, or with no value at all. Values go out through write and come back
 * through the reader constructor in the same sequence. Some orders are also placed at their unit
 * or zone; that place is not written, so both constructors work it out from the id or name. clone
 * constructs from the order's own values and then calls copyFrom for the shared state, and zone
 * orders are placed once more after that.
 */
#include "game/orders/EngagementOrders.h"

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"

IMPLEMENT_RECORD_CLASS(EOSOrder, Order)

EOSOrder::EOSOrder() : Order(kTypeCode) {
  // The order names no unit or zone to be placed at, so it sets visible directly.
  visible = 1;
}

// The constructor takes no values, so whatever the copy has from its original comes through
// copyFrom. The caller owns the result.
Order* EOSOrder::clone() const {
  EOSOrder* copy = new EOSOrder();
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(COSOrder, Order)

COSOrder::COSOrder() : Order(kTypeCode) {
  visible = 1;
}

Order* COSOrder::clone() const {
  COSOrder* copy = new COSOrder();
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(PrioritiseEnemyOrder, Order)

PrioritiseEnemyOrder::PrioritiseEnemyOrder(std::int32_t unitId, std::int32_t next)
    : Order(kTypeCode), unitId(unitId), next(next) {}

// The id must be read before next, as write puts them out. Both are plain 32-bit values, so a swap
// would raise no error and would simply exchange them.
PrioritiseEnemyOrder::PrioritiseEnemyOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  unitId = static_cast<std::int32_t>(reader.ReadU32());
  next = static_cast<std::int32_t>(reader.ReadU32());
}

// The casts keep the bits of a signed value: -1 goes out as 4294967295 and the reader
// constructor's cast turns it back into -1.
void PrioritiseEnemyOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteU32(static_cast<std::uint32_t>(unitId));
  writer.WriteU32(static_cast<std::uint32_t>(next));
}

Order* PrioritiseEnemyOrder::clone() const {
  PrioritiseEnemyOrder* copy = new PrioritiseEnemyOrder(unitId, next);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(IgnoreEnemyOrder, Order)

IgnoreEnemyOrder::IgnoreEnemyOrder(std::int32_t unitId) : Order(kTypeCode), unitId(unitId) {
  placeAtUnit(unitId);
}

// The id has to be read before the placement that uses it. Without the placement, an order read
// back would differ from one built with the same id.
IgnoreEnemyOrder::IgnoreEnemyOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  unitId = static_cast<std::int32_t>(reader.ReadU32());
  placeAtUnit(unitId);
}

void IgnoreEnemyOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteU32(static_cast<std::uint32_t>(unitId));
}

// The constructor places the copy at the unit before copyFrom runs, so whatever copyFrom sets has
// the last word here, unlike in the zone orders below.
Order* IgnoreEnemyOrder::clone() const {
  IgnoreEnemyOrder* copy = new IgnoreEnemyOrder(unitId);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(UnprioritiseEnemyOrder, Order)

UnprioritiseEnemyOrder::UnprioritiseEnemyOrder(std::int32_t unitId)
    : Order(kTypeCode), unitId(unitId) {}

// Restores the id without placing the order, just as the constructor from an id does.
UnprioritiseEnemyOrder::UnprioritiseEnemyOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  unitId = static_cast<std::int32_t>(reader.ReadU32());
}

void UnprioritiseEnemyOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteU32(static_cast<std::uint32_t>(unitId));
}

Order* UnprioritiseEnemyOrder::clone() const {
  UnprioritiseEnemyOrder* copy = new UnprioritiseEnemyOrder(unitId);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(ClearPriorityListsOrder, Order)

ClearPriorityListsOrder::ClearPriorityListsOrder() : Order(kTypeCode) {}

// This constructor leaves visible as Order sets it, unlike ClearIgnoreZonesOrder; copyFrom then
// brings over the original's shared state.
Order* ClearPriorityListsOrder::clone() const {
  ClearPriorityListsOrder* copy = new ClearPriorityListsOrder();
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(AttackEnemyOrder, Order)

AttackEnemyOrder::AttackEnemyOrder(std::int32_t unitId) : Order(kTypeCode), unitId(unitId) {}

// Takes the id alone; unlike TargetEnemyOrder, this order is not placed at its unit.
AttackEnemyOrder::AttackEnemyOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  unitId = static_cast<std::int32_t>(reader.ReadU32());
}

void AttackEnemyOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteU32(static_cast<std::uint32_t>(unitId));
}

Order* AttackEnemyOrder::clone() const {
  AttackEnemyOrder* copy = new AttackEnemyOrder(unitId);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(TargetEnemyOrder, Order)

TargetEnemyOrder::TargetEnemyOrder(std::int32_t unitId) : Order(kTypeCode), unitId(unitId) {
  placeAtUnit(unitId);
}

// Reads the id first and places the order second, as IgnoreEnemyOrder does, because the stream
// holds no place.
TargetEnemyOrder::TargetEnemyOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  unitId = static_cast<std::int32_t>(reader.ReadU32());
  placeAtUnit(unitId);
}

void TargetEnemyOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteU32(static_cast<std::uint32_t>(unitId));
}

Order* TargetEnemyOrder::clone() const {
  TargetEnemyOrder* copy = new TargetEnemyOrder(unitId);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(SetMaxTargetDistanceOrder, Order)

SetMaxTargetDistanceOrder::SetMaxTargetDistanceOrder(float distance)
    : Order(kTypeCode), distance(distance) {}

// The distance is taken as read, with no range check, so zero and negative values pass through
// unchanged.
SetMaxTargetDistanceOrder::SetMaxTargetDistanceOrder(qvl::BinaryReader_c& reader)
    : Order(kTypeCode) {
  distance = reader.ReadFloat();
}

void SetMaxTargetDistanceOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteFloat(distance);
}

Order* SetMaxTargetDistanceOrder::clone() const {
  SetMaxTargetDistanceOrder* copy = new SetMaxTargetDistanceOrder(distance);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(IgnoreZoneOrder, Order)

IgnoreZoneOrder::IgnoreZoneOrder(StringTableEntry triggerName)
    : Order(kTypeCode), triggerName(triggerName) {
  placeAtZone(triggerName);
}

// readOrderName must stay the counterpart of writeOrderName, and the name must be known before the
// order can be placed.
IgnoreZoneOrder::IgnoreZoneOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  triggerName = readOrderName(reader);
  placeAtZone(triggerName);
}

// Stores the name and not the place, so a zone moved between writing and reading is looked up
// afresh.
void IgnoreZoneOrder::write(qvl::BinaryWriter_c& writer) const {
  writeOrderName(writer, triggerName);
}

// The order of steps matters: the constructor places the copy, copyFrom brings over the original's
// shared state, and the placement is repeated last so that the old place does not remain.
Order* IgnoreZoneOrder::clone() const {
  IgnoreZoneOrder* copy = new IgnoreZoneOrder(triggerName);
  copy->copyFrom(*this);
  // The copy's icon follows the zone where it stands now.
  copy->placeAtZone(triggerName);
  return copy;
}

IMPLEMENT_RECORD_CLASS(ClearIgnoreZonesOrder, Order)

ClearIgnoreZonesOrder::ClearIgnoreZonesOrder() : Order(kTypeCode) {
  visible = 1;
}

Order* ClearIgnoreZonesOrder::clone() const {
  ClearIgnoreZonesOrder* copy = new ClearIgnoreZonesOrder();
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(TargetZoneOrder, Order)

TargetZoneOrder::TargetZoneOrder(StringTableEntry triggerName)
    : Order(kTypeCode), triggerName(triggerName) {
  placeAtZone(triggerName);
}

// As with IgnoreZoneOrder, the name comes from the stream and the place is worked out from it.
TargetZoneOrder::TargetZoneOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  triggerName = readOrderName(reader);
  placeAtZone(triggerName);
}

void TargetZoneOrder::write(qvl::BinaryWriter_c& writer) const {
  writeOrderName(writer, triggerName);
}

// Placing again must stay behind copyFrom; moved before it, the call would add nothing to what the
// constructor has done.
Order* TargetZoneOrder::clone() const {
  TargetZoneOrder* copy = new TargetZoneOrder(triggerName);
  copy->copyFrom(*this);
  // The copy's icon follows the zone where it stands now.
  copy->placeAtZone(triggerName);
  return copy;
}

IMPLEMENT_RECORD_CLASS(EOAOrder, Order)

EOAOrder::EOAOrder(bool value) : Order(kTypeCode), value(value) {}

// Takes the single bool that write puts out; the order is placed nowhere and visible is not
// touched here.
EOAOrder::EOAOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  value = reader.ReadBool();
}

void EOAOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteBool(value);
}

Order* EOAOrder::clone() const {
  EOAOrder* copy = new EOAOrder(value);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(ResetTargetingOrder, Order)

ResetTargetingOrder::ResetTargetingOrder() : Order(kTypeCode) {
  // Set here for the same reason as in EOSOrder: there is no unit or zone to place the order at.
  visible = 1;
}

Order* ResetTargetingOrder::clone() const {
  ResetTargetingOrder* copy = new ResetTargetingOrder();
  copy->copyFrom(*this);
  return copy;
}
