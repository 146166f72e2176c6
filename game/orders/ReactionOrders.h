// The orders that set or wait for the unit's reactions: to sight, to heard shots, to a lost target,
// to zones.
#pragma once

#include <cstdint>

#include "game/orders/Order.h"

// Code 15: splits on sight.
class SOSOrder : public Order {
  DECLARE_RECORD_CLASS(SOSOrder)

 public:
  static constexpr std::int32_t kTypeCode = 15;

  explicit SOSOrder(StringTableEntry splitName);
  explicit SOSOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  StringTableEntry splitName = nullptr;
};

// Code 18: on a heard shot, takes a split ending at the noise.
class OnHearSplitInvestigateOrder : public Order {
  DECLARE_RECORD_CLASS(OnHearSplitInvestigateOrder)

 public:
  static constexpr std::int32_t kTypeCode = 18;

  explicit OnHearSplitInvestigateOrder(StringTableEntry splitName);
  explicit OnHearSplitInvestigateOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  StringTableEntry splitName = nullptr;
};

// Code 19: on a heard shot, takes a split.
class OnHearSplitOrder : public Order {
  DECLARE_RECORD_CLASS(OnHearSplitOrder)

 public:
  static constexpr std::int32_t kTypeCode = 19;

  explicit OnHearSplitOrder(StringTableEntry splitName);
  explicit OnHearSplitOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  StringTableEntry splitName = nullptr;
};

// Code 20: on a heard shot, goes to the noise.
class OnHearEngageOrder : public Order {
  DECLARE_RECORD_CLASS(OnHearEngageOrder)

 public:
  static constexpr std::int32_t kTypeCode = 20;

  OnHearEngageOrder();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
};

// Code 21: on a heard shot, carries on.
class OnHearContinueOrder : public Order {
  DECLARE_RECORD_CLASS(OnHearContinueOrder)

 public:
  static constexpr std::int32_t kTypeCode = 21;

  OnHearContinueOrder();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
};

// Code 23: sets the reaction to a lost target (modes 0 and 1 take no split).
class OnLoseOrder : public Order {
  DECLARE_RECORD_CLASS(OnLoseOrder)

 public:
  static constexpr std::int32_t kTypeCode = 23;

  OnLoseOrder(StringTableEntry splitName, std::int32_t mode);
  explicit OnLoseOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  StringTableEntry splitName = nullptr;
  std::int32_t mode = 0;
};

// Code 25: sets the post-engagement split.
class PESOrder : public Order {
  DECLARE_RECORD_CLASS(PESOrder)

 public:
  static constexpr std::int32_t kTypeCode = 25;

  explicit PESOrder(StringTableEntry splitName);
  explicit PESOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  StringTableEntry splitName = nullptr;
};

// Code 28: on a heard shot, turns towards it.
class OnHearLookOrder : public Order {
  DECLARE_RECORD_CLASS(OnHearLookOrder)

 public:
  static constexpr std::int32_t kTypeCode = 28;

  OnHearLookOrder();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
};

// Code 31: sets the reaction while the target is out of range (modes 0 and 1 take no split).
class OutOfRangeOrder : public Order {
  DECLARE_RECORD_CLASS(OutOfRangeOrder)

 public:
  static constexpr std::int32_t kTypeCode = 31;

  OutOfRangeOrder(StringTableEntry splitName, std::int32_t mode);
  explicit OutOfRangeOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  StringTableEntry splitName = nullptr;
  std::int32_t mode = 0;
};

// Code 32: reacts when a unit (-1: any) enters a zone.
class TriggerReactionOrder : public Order {
  DECLARE_RECORD_CLASS(TriggerReactionOrder)

 public:
  static constexpr std::int32_t kTypeCode = 32;

  TriggerReactionOrder(std::int32_t unitId, StringTableEntry triggerName, bool waitHere,
                       bool mustBeSeen);
  explicit TriggerReactionOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
  bool isDone(PlanProgress& progress) override;

  std::int32_t unitId = 0;
  StringTableEntry triggerName = nullptr;
  bool waitHere = false;
  bool mustBeSeen = false;
};

// Code 41: reacts when an enemy is seen.
class SeenEnemyReactionOrder : public Order {
  DECLARE_RECORD_CLASS(SeenEnemyReactionOrder)

 public:
  static constexpr std::int32_t kTypeCode = 41;

  explicit SeenEnemyReactionOrder(bool waitHere);
  explicit SeenEnemyReactionOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
  bool isDone(PlanProgress& progress) override;

  bool waitHere = false;
};

// Code 43: reacts when a zone holds no enemy.
class WaitUntilZoneClearedOrder : public Order {
  DECLARE_RECORD_CLASS(WaitUntilZoneClearedOrder)

 public:
  static constexpr std::int32_t kTypeCode = 43;

  WaitUntilZoneClearedOrder(StringTableEntry triggerName, bool waitHere);
  explicit WaitUntilZoneClearedOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
  bool isDone(PlanProgress& progress) override;

  StringTableEntry triggerName = nullptr;
  bool waitHere = false;
};

// Code 53: holds until an enemy is seen.
class WaitUntilSeeEnemyOrder : public Order {
  DECLARE_RECORD_CLASS(WaitUntilSeeEnemyOrder)

 public:
  static constexpr std::int32_t kTypeCode = 53;

  WaitUntilSeeEnemyOrder();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
  bool isDone(PlanProgress& progress) override;
};
