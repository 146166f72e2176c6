// The orders that set the width of the unit's view cone.
#pragma once

#include <cstdint>

#include "game/orders/Order.h"

// Code 48: gives the unit the view cone of its datablock.
class NormalFOVOrder : public Order {
  DECLARE_RECORD_CLASS(NormalFOVOrder)

 public:
  static constexpr std::int32_t kTypeCode = 48;

  NormalFOVOrder();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
};

// Code 49: gives the unit a 180-degree view cone.
class FOV180Order : public Order {
  DECLARE_RECORD_CLASS(FOV180Order)

 public:
  static constexpr std::int32_t kTypeCode = 49;

  FOV180Order();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
};

// Code 50: gives the unit a 270-degree view cone.
class FOV270Order : public Order {
  DECLARE_RECORD_CLASS(FOV270Order)

 public:
  static constexpr std::int32_t kTypeCode = 50;

  FOV270Order();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
};

// Code 51: gives the unit a 360-degree view cone.
class FOV360Order : public Order {
  DECLARE_RECORD_CLASS(FOV360Order)

 public:
  static constexpr std::int32_t kTypeCode = 51;

  FOV360Order();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
};
