// The orders that change how the unit moves: stance, walking and a speed override.
#pragma once

#include <cstdint>

#include "game/orders/Order.h"

// Code 5: sets the stance to ducking.
class DuckOrder : public Order {
  DECLARE_RECORD_CLASS(DuckOrder)

 public:
  static constexpr std::int32_t kTypeCode = 5;

  DuckOrder();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
};

// Code 6: sets the stance to standing.
class StandOrder : public Order {
  DECLARE_RECORD_CLASS(StandOrder)

 public:
  static constexpr std::int32_t kTypeCode = 6;

  StandOrder();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
};

// Code 7: sets the stance to prone.
class ProneOrder : public Order {
  DECLARE_RECORD_CLASS(ProneOrder)

 public:
  static constexpr std::int32_t kTypeCode = 7;

  ProneOrder();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
};

// Code 30: makes the unit walk instead of run.
class SetWalkingOrder : public Order {
  DECLARE_RECORD_CLASS(SetWalkingOrder)

 public:
  static constexpr std::int32_t kTypeCode = 30;

  explicit SetWalkingOrder(bool walking);
  explicit SetWalkingOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  bool walking = false;
};

// Code 62: overrides the movement speed (-1: no override).
class SetSpeedOrder : public Order {
  DECLARE_RECORD_CLASS(SetSpeedOrder)

 public:
  static constexpr std::int32_t kTypeCode = 62;

  explicit SetSpeedOrder(float speed);
  explicit SetSpeedOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  float speed = 0.0f;
};
