/*
 * Builds, clones and streams the orders that change one state of a unit. A class with a value
 * pairs a reader constructor with a write, and the two must keep the same field type and order. A
 * class without a value declares neither. Each clone builds a new object, calls copyFrom on it and
 * returns it as a raw pointer, so the caller has to take ownership.
 */
#include "game/orders/UnitStateOrders.h"

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"

// The macro also passes Order's key as the parent, which is what lets isRecordOf<Order> accept a
// record of this class.
IMPLEMENT_RECORD_CLASS(MakeAwareOrder, Order)

MakeAwareOrder::MakeAwareOrder(bool value) : Order(kTypeCode), value(value) {}

// The type code comes from the class constant, so this constructor takes just the value from the
// reader; the code is not read here.
MakeAwareOrder::MakeAwareOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  value = reader.ReadBool();
}

// Writes one bool and nothing else. A field added here must be read at the same place in the
// reader constructor, or the reads that follow it in the stream shift.
void MakeAwareOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteBool(value);
}

Order* MakeAwareOrder::clone() const {
  MakeAwareOrder* copy = new MakeAwareOrder(value);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(HackPanelOrder, Order)

HackPanelOrder::HackPanelOrder() : Order(kTypeCode) {}

Order* HackPanelOrder::clone() const {
  HackPanelOrder* copy = new HackPanelOrder();
  copy->copyFrom(*this);
  // Set after construction because the constructor takes no arguments: a clone made during a hack
  // keeps the panel and start time instead of -1 and 0.
  copy->panelId = panelId;
  copy->startTime = startTime;
  return copy;
}

IMPLEMENT_RECORD_CLASS(DetonateOrder, Order)

DetonateOrder::DetonateOrder() : Order(kTypeCode) {}

Order* DetonateOrder::clone() const {
  DetonateOrder* copy = new DetonateOrder();
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(CannotSelectOrder, Order)

CannotSelectOrder::CannotSelectOrder(std::int32_t value) : Order(kTypeCode), value(value) {}

CannotSelectOrder::CannotSelectOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  // The stream holds 32 unsigned bits and the cast brings the sign back: -1 is written as
  // 0xFFFFFFFF and read as -1.
  value = static_cast<std::int32_t>(reader.ReadU32());
}

void CannotSelectOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteU32(static_cast<std::uint32_t>(value));
}

Order* CannotSelectOrder::clone() const {
  CannotSelectOrder* copy = new CannotSelectOrder(value);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(DeactivateOrder, Order)

DeactivateOrder::DeactivateOrder() : Order(kTypeCode) {}

Order* DeactivateOrder::clone() const {
  DeactivateOrder* copy = new DeactivateOrder();
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(ReactivateOrder, Order)

ReactivateOrder::ReactivateOrder() : Order(kTypeCode) {}

Order* ReactivateOrder::clone() const {
  ReactivateOrder* copy = new ReactivateOrder();
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(CancelSideStatusOrder, Order)

CancelSideStatusOrder::CancelSideStatusOrder() : Order(kTypeCode) {}

Order* CancelSideStatusOrder::clone() const {
  CancelSideStatusOrder* copy = new CancelSideStatusOrder();
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(CanGetBoxesOrder, Order)

CanGetBoxesOrder::CanGetBoxesOrder(bool value) : Order(kTypeCode), value(value) {}

// Reads a bool, unlike CannotSelectOrder, whose value takes a full 32-bit word; the two forms
// cannot be swapped without breaking the stream layout.
CanGetBoxesOrder::CanGetBoxesOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  value = reader.ReadBool();
}

void CanGetBoxesOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteBool(value);
}

Order* CanGetBoxesOrder::clone() const {
  CanGetBoxesOrder* copy = new CanGetBoxesOrder(value);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(JoinGoActiveGroupOrder, Order)

JoinGoActiveGroupOrder::JoinGoActiveGroupOrder(std::int32_t group)
    : Order(kTypeCode), group(group) {}

JoinGoActiveGroupOrder::JoinGoActiveGroupOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  // The group is signed in memory but travels as an unsigned word, so a negative group survives
  // writing and reading.
  group = static_cast<std::int32_t>(reader.ReadU32());
}

void JoinGoActiveGroupOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteU32(static_cast<std::uint32_t>(group));
}

Order* JoinGoActiveGroupOrder::clone() const {
  JoinGoActiveGroupOrder* copy = new JoinGoActiveGroupOrder(group);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(MakeUntargetableOrder, Order)

MakeUntargetableOrder::MakeUntargetableOrder(bool value) : Order(kTypeCode), value(value) {}

MakeUntargetableOrder::MakeUntargetableOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  value = reader.ReadBool();
}

void MakeUntargetableOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteBool(value);
}

// The value goes in through the constructor, so the copy holds it before copyFrom runs.
Order* MakeUntargetableOrder::clone() const {
  MakeUntargetableOrder* copy = new MakeUntargetableOrder(value);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(SuicideOrder, Order)

SuicideOrder::SuicideOrder() : Order(kTypeCode) {}

Order* SuicideOrder::clone() const {
  SuicideOrder* copy = new SuicideOrder();
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(AnimateOrder, Order)

AnimateOrder::AnimateOrder(std::int32_t kind) : Order(kTypeCode), kind(kind) {}

AnimateOrder::AnimateOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  // Any 32-bit kind is accepted here, with no range check, so code that uses kind must cope with
  // unknown values.
  kind = static_cast<std::int32_t>(reader.ReadU32());
}

void AnimateOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteU32(static_cast<std::uint32_t>(kind));
}

Order* AnimateOrder::clone() const {
  AnimateOrder* copy = new AnimateOrder(kind);
  copy->copyFrom(*this);
  return copy;
}
