// The orders that steer the plan itself: splits, returns, wait points, chance and the turn
// boundary.
#pragma once

#include <cstdint>

#include "game/orders/Order.h"

// Code 16: leaves the split, back to the plan below.
class ReturnToPreviousSplitOrder : public Order {
  DECLARE_RECORD_CLASS(ReturnToPreviousSplitOrder)

 public:
  static constexpr std::int32_t kTypeCode = 16;

  ReturnToPreviousSplitOrder();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
};

// Code 17: walks back to the plan's start and restarts it.
class ReturnToStartOrder : public Order {
  DECLARE_RECORD_CLASS(ReturnToStartOrder)

 public:
  static constexpr std::int32_t kTypeCode = 17;

  ReturnToStartOrder();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
};

// Code 22: a wait point of a numbered group (counts, waits).
class TAWOrder : public Order {
  DECLARE_RECORD_CLASS(TAWOrder)

 public:
  static constexpr std::int32_t kTypeCode = 22;

  TAWOrder(std::int32_t group, bool counts, bool waits);
  explicit TAWOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
  bool isDone(PlanProgress& progress) override;

  std::int32_t group = 0;
  bool counts = false;
  bool waits = false;
  std::uint8_t savedMoving = 0;
};

// Code 34: takes a split.
class SplitOrder : public Order {
  DECLARE_RECORD_CLASS(SplitOrder)

 public:
  static constexpr std::int32_t kTypeCode = 34;

  explicit SplitOrder(StringTableEntry splitName);
  explicit SplitOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  StringTableEntry splitName = nullptr;
};

// Code 35: skips the rest of the stack by chance.
class RandomDecisionOrder : public Order {
  DECLARE_RECORD_CLASS(RandomDecisionOrder)

 public:
  static constexpr std::int32_t kTypeCode = 35;

  explicit RandomDecisionOrder(float probability);
  explicit RandomDecisionOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;

  float probability = 0.0f;
};

// Code 46: holds until the playback passes a time (ms).
class TurnWaitOrder : public Order {
  DECLARE_RECORD_CLASS(TurnWaitOrder)

 public:
  static constexpr std::int32_t kTypeCode = 46;

  explicit TurnWaitOrder(float time);
  explicit TurnWaitOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  bool isDone(PlanProgress& progress) override;

  float time = 0.0f;
};

// Code 61: holds for the match's action time.
class ActionOrder : public Order {
  DECLARE_RECORD_CLASS(ActionOrder)

 public:
  static constexpr std::int32_t kTypeCode = 61;

  ActionOrder();
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
  void continueExec(PlanProgress& progress) override;
  bool isDone(PlanProgress& progress) override;
};
