/*
 * Builds, stores and copies the stance, walking and speed orders. A clone passes its payload
 * through the constructor and then takes the base fields from copyFrom. The stance orders have no
 * payload, so they keep the base write, which puts out nothing.
 */
#include "game/orders/MovementOrders.h"

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"

IMPLEMENT_RECORD_CLASS(DuckOrder, Order)

DuckOrder::DuckOrder() : Order(kTypeCode) {
  visible = 1;
}

Order* DuckOrder::clone() const {
  DuckOrder* copy = new DuckOrder();
  // Runs after the constructor, so the source's visible flag replaces the 1 set there.
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(StandOrder, Order)

StandOrder::StandOrder() : Order(kTypeCode) {
  visible = 1;
}

Order* StandOrder::clone() const {
  StandOrder* copy = new StandOrder();
  copy->copyFrom(*this);
  return copy;
}

// Leaves visible at its default 0, and with that the base updateHitBox returns before it places a
// pick box.
IMPLEMENT_RECORD_CLASS(ProneOrder, Order)

ProneOrder::ProneOrder() : Order(kTypeCode) {}

Order* ProneOrder::clone() const {
  ProneOrder* copy = new ProneOrder();
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(SetWalkingOrder, Order)

SetWalkingOrder::SetWalkingOrder(bool walking) : Order(kTypeCode), walking(walking) {}

SetWalkingOrder::SetWalkingOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  walking = reader.ReadBool();
}

void SetWalkingOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteBool(walking);
}

Order* SetWalkingOrder::clone() const {
  SetWalkingOrder* copy = new SetWalkingOrder(walking);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(SetSpeedOrder, Order)

SetSpeedOrder::SetSpeedOrder(float speed) : Order(kTypeCode), speed(speed) {}

SetSpeedOrder::SetSpeedOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  // Must read the same type that write puts out, as the payload carries no field tags.
  speed = reader.ReadFloat();
}

void SetSpeedOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteFloat(speed);
}

Order* SetSpeedOrder::clone() const {
  SetSpeedOrder* copy = new SetSpeedOrder(speed);
  copy->copyFrom(*this);
  return copy;
}
