// The orders that decide whom the unit engages: sight reactions, the target lists, target and
// ignore zones, the engagement range.
#pragma once

#include <cstdint>

#include "game/orders/Order.h"

// Code 8: makes the unit engage on sight.
class EOSOrder : public Order {
  DECLARE_RECORD_CLASS(EOSOrder)

 public:
  static constexpr std::int32_t kTypeCode = 8;

  EOSOrder();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
};

// Code 9: makes the unit continue on sight.
class COSOrder : public Order {
  DECLARE_RECORD_CLASS(COSOrder)

 public:
  static constexpr std::int32_t kTypeCode = 9;

  COSOrder();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
};

// Code 10: puts an enemy in the priority list (next 0: first, 1: last).
class PrioritiseEnemyOrder : public Order {
  DECLARE_RECORD_CLASS(PrioritiseEnemyOrder)

 public:
  static constexpr std::int32_t kTypeCode = 10;

  PrioritiseEnemyOrder(std::int32_t unitId, std::int32_t next);
  explicit PrioritiseEnemyOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  std::int32_t unitId = 0;
  std::int32_t next = 0;
};

// Code 11: makes the unit ignore an enemy.
class IgnoreEnemyOrder : public Order {
  DECLARE_RECORD_CLASS(IgnoreEnemyOrder)

 public:
  static constexpr std::int32_t kTypeCode = 11;

  explicit IgnoreEnemyOrder(std::int32_t unitId);
  explicit IgnoreEnemyOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  std::int32_t unitId = 0;
};

// Code 12: takes an enemy off both target lists.
class UnprioritiseEnemyOrder : public Order {
  DECLARE_RECORD_CLASS(UnprioritiseEnemyOrder)

 public:
  static constexpr std::int32_t kTypeCode = 12;

  explicit UnprioritiseEnemyOrder(std::int32_t unitId);
  explicit UnprioritiseEnemyOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  std::int32_t unitId = 0;
};

// Code 13: empties the four target lists.
class ClearPriorityListsOrder : public Order {
  DECLARE_RECORD_CLASS(ClearPriorityListsOrder)

 public:
  static constexpr std::int32_t kTypeCode = 13;

  ClearPriorityListsOrder();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
};

// Code 26: attacks one enemy until it is dead.
class AttackEnemyOrder : public Order {
  DECLARE_RECORD_CLASS(AttackEnemyOrder)

 public:
  static constexpr std::int32_t kTypeCode = 26;

  explicit AttackEnemyOrder(std::int32_t unitId);
  explicit AttackEnemyOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
  bool isDone(PlanProgress& progress) override;

  std::int32_t unitId = 0;
};

// Code 27: gives the unit a target list entry.
class TargetEnemyOrder : public Order {
  DECLARE_RECORD_CLASS(TargetEnemyOrder)

 public:
  static constexpr std::int32_t kTypeCode = 27;

  explicit TargetEnemyOrder(std::int32_t unitId);
  explicit TargetEnemyOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  std::int32_t unitId = 0;
};

// Code 29: sets the engagement range (-1: the datablock's).
class SetMaxTargetDistanceOrder : public Order {
  DECLARE_RECORD_CLASS(SetMaxTargetDistanceOrder)

 public:
  static constexpr std::int32_t kTypeCode = 29;

  explicit SetMaxTargetDistanceOrder(float distance);
  explicit SetMaxTargetDistanceOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  float distance = 0.0f;
};

// Code 44: makes the unit ignore enemies inside a zone.
class IgnoreZoneOrder : public Order {
  DECLARE_RECORD_CLASS(IgnoreZoneOrder)

 public:
  static constexpr std::int32_t kTypeCode = 44;

  explicit IgnoreZoneOrder(StringTableEntry triggerName);
  explicit IgnoreZoneOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  StringTableEntry triggerName = nullptr;
};

// Code 45: empties the four target lists.
class ClearIgnoreZonesOrder : public Order {
  DECLARE_RECORD_CLASS(ClearIgnoreZonesOrder)

 public:
  static constexpr std::int32_t kTypeCode = 45;

  ClearIgnoreZonesOrder();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
};

// Code 54: makes the unit engage only enemies inside a zone.
class TargetZoneOrder : public Order {
  DECLARE_RECORD_CLASS(TargetZoneOrder)

 public:
  static constexpr std::int32_t kTypeCode = 54;

  explicit TargetZoneOrder(StringTableEntry triggerName);
  explicit TargetZoneOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  StringTableEntry triggerName = nullptr;
};

// Code 58: sets the unit's avoidLosingDuels byte.
class EOAOrder : public Order {
  DECLARE_RECORD_CLASS(EOAOrder)

 public:
  static constexpr std::int32_t kTypeCode = 58;

  explicit EOAOrder(bool value);
  explicit EOAOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  bool value = false;
};

// Code 69: clears the aim and the four target lists.
class ResetTargetingOrder : public Order {
  DECLARE_RECORD_CLASS(ResetTargetingOrder)

 public:
  static constexpr std::int32_t kTypeCode = 69;

  ResetTargetingOrder();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
};
