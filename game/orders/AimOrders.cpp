/*
 * Builds, stores, copies and edits the aiming orders. An order with data is made from values or
 * from a reader, and its write must put out the fields in the sequence in which the reader
 * constructor takes them, since no field names go with them. clone makes a new object from the
 * order's own fields, then lets the inherited copyFrom bring over the shared state. Orders with an
 * origin need setPlace before setAimPoint, which measures the point from there.
 */
#include "game/orders/AimOrders.h"

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "game/encounter/Geometry.h"

IMPLEMENT_RECORD_CLASS(SimpleAimOrder, Order)

SimpleAimOrder::SimpleAimOrder(float heading) : Order(kTypeCode), heading(heading) {}

// The origin is not stored, so an order read back measures from 0, 0 until setPlace is called.
SimpleAimOrder::SimpleAimOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  heading = reader.ReadFloat();
}

void SimpleAimOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteFloat(heading);
}

// The caller owns the copy. The constructor takes just the heading and the inherited copyFrom
// cannot know the origin, so it is copied by hand; otherwise setAimPoint on the copy would measure
// from 0, 0.
Order* SimpleAimOrder::clone() const {
  SimpleAimOrder* copy = new SimpleAimOrder(heading);
  copy->copyFrom(*this);
  copy->originX = originX;
  copy->originY = originY;
  return copy;
}

// With the origin at 10, 20, the point 13, 24 gives the heading of the vector 3, 4. Moving the
// origin later does not change the heading already set.
void SimpleAimOrder::setAimPoint(float x, float y) {
  heading = headingFromXY(x - originX, y - originY);
}

// An angle has no position, so the sum is unused and the sign alone changes: 0.5 becomes -0.5.
void SimpleAimOrder::mirrorX(float) {
  heading = -heading;
}

void SimpleAimOrder::setPlace(float x, float y) {
  originX = x;
  originY = y;
}

IMPLEMENT_RECORD_CLASS(CheckLocationOrder, Order)

CheckLocationOrder::CheckLocationOrder(float targetX, float targetY)
    : PointOrder(kTypeCode, targetX, targetY) {}

// The point is all this order stores, so reading and writing are both left to PointOrder.
CheckLocationOrder::CheckLocationOrder(qvl::BinaryReader_c& reader)
    : PointOrder(kTypeCode, reader) {}

Order* CheckLocationOrder::clone() const {
  CheckLocationOrder* copy = new CheckLocationOrder(targetX, targetY);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(AimPointOrder, Order)

AimPointOrder::AimPointOrder(float targetX, float targetY)
    : PointOrder(kTypeCode, targetX, targetY) {}

AimPointOrder::AimPointOrder(qvl::BinaryReader_c& reader) : PointOrder(kTypeCode, reader) {}

Order* AimPointOrder::clone() const {
  AimPointOrder* copy = new AimPointOrder(targetX, targetY);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(MoveAimDirectionOrder, Order)

MoveAimDirectionOrder::MoveAimDirectionOrder(float dirX, float dirY)
    : Order(kTypeCode), dirX(dirX), dirY(dirY) {
  // The anchor receives the direction itself, and anchorRelative marks it as an offset and not a
  // position on the map.
  placeAtPoint(dirX, dirY);
  anchorRelative = 1;
}

// Repeats the placement done by the other constructor, because the stream holds the two direction
// values and no anchor.
MoveAimDirectionOrder::MoveAimDirectionOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  dirX = reader.ReadFloat();
  dirY = reader.ReadFloat();
  placeAtPoint(dirX, dirY);
  anchorRelative = 1;
}

void MoveAimDirectionOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteFloat(dirX);
  writer.WriteFloat(dirY);
}

Order* MoveAimDirectionOrder::clone() const {
  MoveAimDirectionOrder* copy = new MoveAimDirectionOrder(dirX, dirY);
  copy->copyFrom(*this);
  copy->originX = originX;
  copy->originY = originY;
  return copy;
}

// The direction keeps its full length: from the origin 10, 20 to the point 13, 24 it is 3, 4, not
// a unit vector. The anchor is updated with it so that the two stay equal.
void MoveAimDirectionOrder::setAimPoint(float x, float y) {
  dirX = x - originX;
  dirY = y - originY;
  anchorX = dirX;
  anchorY = dirY;
}

// Flips the x part alone, so 3, 4 becomes -3, 4, and brings the anchor along. A direction needs no
// sum to be mirrored.
void MoveAimDirectionOrder::mirrorX(float) {
  dirX = -dirX;
  anchorX = dirX;
  anchorY = dirY;
}

// Leaves direction and anchor alone; the new origin counts from the next setAimPoint.
void MoveAimDirectionOrder::setPlace(float x, float y) {
  originX = x;
  originY = y;
}

IMPLEMENT_RECORD_CLASS(CancelMoveAimOrder, Order)

CancelMoveAimOrder::CancelMoveAimOrder() : Order(kTypeCode) {
  visible = 1;
}

Order* CancelMoveAimOrder::clone() const {
  CancelMoveAimOrder* copy = new CancelMoveAimOrder();
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(AccuracyOrder, Order)

AccuracyOrder::AccuracyOrder(float accuracy) : Order(kTypeCode), accuracy(accuracy) {}

AccuracyOrder::AccuracyOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  accuracy = reader.ReadFloat();
}

void AccuracyOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteFloat(accuracy);
}

Order* AccuracyOrder::clone() const {
  AccuracyOrder* copy = new AccuracyOrder(accuracy);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(FocusAimOrder, Order)

FocusAimOrder::FocusAimOrder(float targetX, float targetY)
    : Order(kTypeCode), targetX(targetX), targetY(targetY) {}

FocusAimOrder::FocusAimOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  targetX = reader.ReadFloat();
  targetY = reader.ReadFloat();
}

// FocusAimOrder derives from Order and not from PointOrder, so it stores and mirrors its target
// itself.
void FocusAimOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteFloat(targetX);
  writer.WriteFloat(targetY);
}

Order* FocusAimOrder::clone() const {
  FocusAimOrder* copy = new FocusAimOrder(targetX, targetY);
  copy->copyFrom(*this);
  return copy;
}

// Mirrors the point about the line x = sum / 2: with a sum of 100, 30 becomes 70, and a second
// call brings back 30.
void FocusAimOrder::mirrorX(float sum) {
  targetX = sum - targetX;
}

IMPLEMENT_RECORD_CLASS(IndirectFireOrder, Order)

IndirectFireOrder::IndirectFireOrder(float targetX, float targetY)
    : PointOrder(kTypeCode, targetX, targetY) {}

IndirectFireOrder::IndirectFireOrder(qvl::BinaryReader_c& reader) : PointOrder(kTypeCode, reader) {}

Order* IndirectFireOrder::clone() const {
  IndirectFireOrder* copy = new IndirectFireOrder(targetX, targetY);
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(CheckLocationOrder2, Order)

CheckLocationOrder2::CheckLocationOrder2(float targetX, float targetY, bool check)
    : PointOrder(kTypeCode, targetX, targetY), check(check) {}

CheckLocationOrder2::CheckLocationOrder2(qvl::BinaryReader_c& reader)
    : PointOrder(kTypeCode, reader) {
  // The base constructor has already taken the point from the reader, so the flag is next in the
  // stream.
  check = reader.ReadBool();
}

// The point must go out before the flag, or the reader constructor would take the flag's data for
// part of a coordinate.
void CheckLocationOrder2::write(qvl::BinaryWriter_c& writer) const {
  PointOrder::write(writer);
  writer.WriteBool(check);
}

Order* CheckLocationOrder2::clone() const {
  CheckLocationOrder2* copy = new CheckLocationOrder2(targetX, targetY, check);
  copy->copyFrom(*this);
  copy->spareCheckFloat = spareCheckFloat;
  return copy;
}

IMPLEMENT_RECORD_CLASS(MoveAimOrder2, Order)

MoveAimOrder2::MoveAimOrder2(float targetX, float targetY, bool check)
    : PointOrder(kTypeCode, targetX, targetY), check(check) {}

MoveAimOrder2::MoveAimOrder2(qvl::BinaryReader_c& reader) : PointOrder(kTypeCode, reader) {
  check = reader.ReadBool();
}

void MoveAimOrder2::write(qvl::BinaryWriter_c& writer) const {
  PointOrder::write(writer);
  writer.WriteBool(check);
}

// The flag travels through the constructor, since the inherited copyFrom cannot know a field
// declared in this class.
Order* MoveAimOrder2::clone() const {
  MoveAimOrder2* copy = new MoveAimOrder2(targetX, targetY, check);
  copy->copyFrom(*this);
  return copy;
}
