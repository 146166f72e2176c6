// PointOrder: the base of the orders whose payload is a target point first.
// The order's icon stands on the point, its stream form starts with the
// point, aiming the order moves the point (and the icon) and mirroring
// reflects it. A class with more payload writes and reads the rest after
// the point.
#pragma once

#include <cstdint>

#include "game/orders/Order.h"

class PointOrder : public Order {
 public:
  void write(qvl::BinaryWriter_c& writer) const override;
  void setAimPoint(float x, float y) override;
  void mirrorX(float sum) override;

  float targetX = 0.0f;
  float targetY = 0.0f;

 protected:
  PointOrder(std::int32_t code, float targetX, float targetY);
  // Reads the point from the start of the payload.
  PointOrder(std::int32_t code, qvl::BinaryReader_c& reader);
};
