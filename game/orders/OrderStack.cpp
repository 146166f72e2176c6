/*
 * Keeps an ordered list of orders that the stack deletes with itself. Orders handed in become the
 * stack's; those taken out by removeAt, pop or replaceOrderAt pass to the caller, who must delete
 * or place them.
 */
#include "game/orders/OrderStack.h"

#include "game/orders/Order.h"

IMPLEMENT_RECORD_CLASS(OrderStack, TypedRecord)

OrderStack::OrderStack() = default;

OrderStack::OrderStack(const OrderStack& other)
    : TypedRecord(other), pathFraction(other.pathFraction), waitTime(other.waitTime) {
  orders.Reserve(other.orders.Count());
  for (const Order* order : other.orders) orders.PushBack(order->clone());
}

OrderStack::~OrderStack() {
  m_refs.Clear();
  for (Order* order : orders) delete order;
}

void OrderStack::push(Order* order) {
  orders.PushBack(order);
}

void OrderStack::insertAt(std::int32_t index, Order* order) {
  // The address of the parameter serves as a range of one element; an index equal to the count
  // appends.
  orders.InsertRange(orders.begin() + index, &order, &order + 1);
}

Order* OrderStack::replaceOrderAt(std::int32_t index, Order* order) {
  Order* previous = orders[index];
  orders[index] = order;
  return previous;
}

void OrderStack::swap(std::int32_t i, std::int32_t j) {
  Order* first = orders[i];
  orders[i] = orders[j];
  orders[j] = first;
}

void OrderStack::deleteOrderAt(std::int32_t index) {
  Order* order = orders[index];
  // The pointer is saved first, since after the removal this index holds the next order or none.
  removeAt(index);
  delete order;
}

void OrderStack::removeAt(std::int32_t index) {
  orders.Erase(orders.begin() + index);
}

void OrderStack::popAndDelete() {
  delete orders.Back();
  pop();
}

void OrderStack::pop() {
  orders.SetCount(orders.Count() - 1);
}
