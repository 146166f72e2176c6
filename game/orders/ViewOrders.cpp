/*
 * Builds and clones the four view-cone orders. None of them stores an angle or streams a value of
 * its own: the class and its type code alone tell which width is meant.
 */
#include "game/orders/ViewOrders.h"

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"

IMPLEMENT_RECORD_CLASS(NormalFOVOrder, Order)

NormalFOVOrder::NormalFOVOrder() : Order(kTypeCode) {
  // Assigned in the body because visible is inherited, and C++ lets an initialiser list name only
  // the class's own members and bases.
  visible = 1;
}

Order* NormalFOVOrder::clone() const {
  NormalFOVOrder* copy = new NormalFOVOrder();
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(FOV180Order, Order)

FOV180Order::FOV180Order() : Order(kTypeCode) {
  visible = 1;
}

Order* FOV180Order::clone() const {
  FOV180Order* copy = new FOV180Order();
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(FOV270Order, Order)

FOV270Order::FOV270Order() : Order(kTypeCode) {
  visible = 1;
}

Order* FOV270Order::clone() const {
  FOV270Order* copy = new FOV270Order();
  copy->copyFrom(*this);
  return copy;
}

IMPLEMENT_RECORD_CLASS(FOV360Order, Order)

FOV360Order::FOV360Order() : Order(kTypeCode) {
  visible = 1;
}

Order* FOV360Order::clone() const {
  FOV360Order* copy = new FOV360Order();
  copy->copyFrom(*this);
  return copy;
}
