// The orders that aim the unit: fixed headings, points, directions, the aim threshold and indirect
// fire.
#pragma once

#include <cstdint>

#include "game/orders/Order.h"
#include "game/orders/PointOrder.h"

// Code 0: turns the unit to a fixed heading.
class SimpleAimOrder : public Order {
  DECLARE_RECORD_CLASS(SimpleAimOrder)

 public:
  static constexpr std::int32_t kTypeCode = 0;

  explicit SimpleAimOrder(float heading);
  explicit SimpleAimOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
  void setAimPoint(float x, float y) override;
  void mirrorX(float sum) override;
  void setPlace(float x, float y) override;

  float heading = 0.0f;
  // The order's place on its path, from which setAimPoint measures.
  float originX = 0.0f;
  float originY = 0.0f;
};

// Code 1: looks at a point for 300 ms, then restores the aim.
class CheckLocationOrder : public PointOrder {
  DECLARE_RECORD_CLASS(CheckLocationOrder)

 public:
  static constexpr std::int32_t kTypeCode = 1;

  CheckLocationOrder(float targetX, float targetY);
  explicit CheckLocationOrder(qvl::BinaryReader_c& reader);
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
  bool isDone(PlanProgress& progress) override;
  void continueExec(PlanProgress& progress) override;
};

// Code 2: aims at a point.
class AimPointOrder : public PointOrder {
  DECLARE_RECORD_CLASS(AimPointOrder)

 public:
  static constexpr std::int32_t kTypeCode = 2;

  AimPointOrder(float targetX, float targetY);
  explicit AimPointOrder(qvl::BinaryReader_c& reader);
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
};

// Code 3: aims along a direction and engages on sight.
class MoveAimDirectionOrder : public Order {
  DECLARE_RECORD_CLASS(MoveAimDirectionOrder)

 public:
  static constexpr std::int32_t kTypeCode = 3;

  MoveAimDirectionOrder(float dirX, float dirY);
  explicit MoveAimDirectionOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
  void setAimPoint(float x, float y) override;
  void mirrorX(float sum) override;
  void setPlace(float x, float y) override;

  float dirX = 0.0f;
  float dirY = 0.0f;
  // The order's place on its path, from which setAimPoint measures.
  float originX = 0.0f;
  float originY = 0.0f;
};

// Code 4: clears the aim.
class CancelMoveAimOrder : public Order {
  DECLARE_RECORD_CLASS(CancelMoveAimOrder)

 public:
  static constexpr std::int32_t kTypeCode = 4;

  CancelMoveAimOrder();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
};

// Code 14: sets the aim threshold.
class AccuracyOrder : public Order {
  DECLARE_RECORD_CLASS(AccuracyOrder)

 public:
  static constexpr std::int32_t kTypeCode = 14;

  explicit AccuracyOrder(float accuracy);
  explicit AccuracyOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  float accuracy = 0.0f;
};

// Code 37: keeps a point; executing it changes nothing.
class FocusAimOrder : public Order {
  DECLARE_RECORD_CLASS(FocusAimOrder)

 public:
  static constexpr std::int32_t kTypeCode = 37;

  FocusAimOrder(float targetX, float targetY);
  explicit FocusAimOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void mirrorX(float sum) override;

  float targetX = 0.0f;
  float targetY = 0.0f;
};

// Code 39: lobs a shot at a point.
class IndirectFireOrder : public PointOrder {
  DECLARE_RECORD_CLASS(IndirectFireOrder)

 public:
  static constexpr std::int32_t kTypeCode = 39;

  IndirectFireOrder(float targetX, float targetY);
  explicit IndirectFireOrder(qvl::BinaryReader_c& reader);
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
  void continueExec(PlanProgress& progress) override;
  bool isDone(PlanProgress& progress) override;
};

// Code 47: adds a look point.
class CheckLocationOrder2 : public PointOrder {
  DECLARE_RECORD_CLASS(CheckLocationOrder2)

 public:
  static constexpr std::int32_t kTypeCode = 47;

  CheckLocationOrder2(float targetX, float targetY, bool check);
  explicit CheckLocationOrder2(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  bool check = false;
  // Kept with the order by copying only.
  float spareCheckFloat = 0.0f;
  std::uint8_t spareCheckByte = 0;
};

// Code 52: aims at a point and engages on sight.
class MoveAimOrder2 : public PointOrder {
  DECLARE_RECORD_CLASS(MoveAimOrder2)

 public:
  static constexpr std::int32_t kTypeCode = 52;

  MoveAimOrder2(float targetX, float targetY, bool check);
  explicit MoveAimOrder2(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  bool check = false;
};
