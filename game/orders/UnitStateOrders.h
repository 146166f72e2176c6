// The orders that set one of the unit's own states: awareness, play, side status, boxes, selection,
// panels, detonation, death and animation.
#pragma once

#include <cstdint>

#include "game/orders/Order.h"

// Code 24: sets the unit's unaware byte to the value.
class MakeAwareOrder : public Order {
  DECLARE_RECORD_CLASS(MakeAwareOrder)

 public:
  static constexpr std::int32_t kTypeCode = 24;

  explicit MakeAwareOrder(bool value);
  explicit MakeAwareOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  bool value = false;
};

// Code 36: hacks a nearby panel.
class HackPanelOrder : public Order {
  DECLARE_RECORD_CLASS(HackPanelOrder)

 public:
  static constexpr std::int32_t kTypeCode = 36;

  HackPanelOrder();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
  bool isDone(PlanProgress& progress) override;

  // The id of the panel being hacked (-1 none) and when the hack began.
  std::int32_t panelId = -1;
  float startTime = 0.0f;
};

// Code 40: sets off the thrown objects the unit has recorded.
class DetonateOrder : public Order {
  DECLARE_RECORD_CLASS(DetonateOrder)

 public:
  static constexpr std::int32_t kTypeCode = 40;

  DetonateOrder();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
};

// Code 42: sets the unit's cannotSelect byte (non-zero: set).
class CannotSelectOrder : public Order {
  DECLARE_RECORD_CLASS(CannotSelectOrder)

 public:
  static constexpr std::int32_t kTypeCode = 42;

  explicit CannotSelectOrder(std::int32_t value);
  explicit CannotSelectOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  std::int32_t value = 0;
};

// Code 55: takes the unit out of play.
class DeactivateOrder : public Order {
  DECLARE_RECORD_CLASS(DeactivateOrder)

 public:
  static constexpr std::int32_t kTypeCode = 55;

  DeactivateOrder();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
};

// Code 56: puts the unit back in play.
class ReactivateOrder : public Order {
  DECLARE_RECORD_CLASS(ReactivateOrder)

 public:
  static constexpr std::int32_t kTypeCode = 56;

  ReactivateOrder();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
};

// Code 59: makes the unit stop being a side unit.
class CancelSideStatusOrder : public Order {
  DECLARE_RECORD_CLASS(CancelSideStatusOrder)

 public:
  static constexpr std::int32_t kTypeCode = 59;

  CancelSideStatusOrder();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
};

// Code 60: lets the unit collect boxes.
class CanGetBoxesOrder : public Order {
  DECLARE_RECORD_CLASS(CanGetBoxesOrder)

 public:
  static constexpr std::int32_t kTypeCode = 60;

  explicit CanGetBoxesOrder(bool value);
  explicit CanGetBoxesOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  bool value = false;
};

// Code 63: joins a side-unit group.
class JoinGoActiveGroupOrder : public Order {
  DECLARE_RECORD_CLASS(JoinGoActiveGroupOrder)

 public:
  static constexpr std::int32_t kTypeCode = 63;

  explicit JoinGoActiveGroupOrder(std::int32_t group);
  explicit JoinGoActiveGroupOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  std::int32_t group = 0;
};

// Code 64: sets the unit untargetable.
class MakeUntargetableOrder : public Order {
  DECLARE_RECORD_CLASS(MakeUntargetableOrder)

 public:
  static constexpr std::int32_t kTypeCode = 64;

  explicit MakeUntargetableOrder(bool value);
  explicit MakeUntargetableOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  bool value = false;
};

// Code 65: makes the unit die.
class SuicideOrder : public Order {
  DECLARE_RECORD_CLASS(SuicideOrder)

 public:
  static constexpr std::int32_t kTypeCode = 65;

  SuicideOrder();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
};

// Code 66: plays a scripted animation.
class AnimateOrder : public Order {
  DECLARE_RECORD_CLASS(AnimateOrder)

 public:
  static constexpr std::int32_t kTypeCode = 66;

  explicit AnimateOrder(std::int32_t kind);
  explicit AnimateOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;

  std::int32_t kind = 0;
};
