// OrderStack: the orders that fire together at one spot of a plan edge, run
// first to last. A stack owns its orders. On a waypoint edge it fires
// waitTime ms after arrival (pathFraction -1); on a path edge at pathFraction
// of the way (waitTime -1).
#pragma once

#include <cstdint>

#include "engine/core/memory/Vector.h"
#include "game/orders/TypedRecord.h"

class Order;

// Orders that are not owned by the list.
using OrderList = qvl::Vector_c<Order*>;

class OrderStack : public TypedRecord {
  DECLARE_RECORD_CLASS(OrderStack)

 public:
  OrderStack();
  // A copy with the same place and a clone of every order, in order.
  OrderStack(const OrderStack& other);
  OrderStack& operator=(const OrderStack&) = delete;
  ~OrderStack() override;

  // Callers keep indices in range.
  void push(Order* order);
  void insertAt(std::int32_t index, Order* order);
  // Puts order in place of the one at index and returns that one (not deleted).
  Order* replaceOrderAt(std::int32_t index, Order* order);
  void swap(std::int32_t i, std::int32_t j);
  void deleteOrderAt(std::int32_t index);
  // Removes the order at index without deleting it.
  void removeAt(std::int32_t index);
  void popAndDelete();
  // Drops the last entry without deleting it.
  void pop();

  qvl::Vector_c<Order*> orders;
  float pathFraction = -1.0f;
  float waitTime = -1.0f;
};
