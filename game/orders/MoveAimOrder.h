// Code 57: aims at a point or along a direction and engages on sight.
//
// A placed order keeps its aim as a direction of length 100 from its place on
// the path (relative). The aim becomes a direction as soon as the order knows
// its place, whether or not its icon is ever drawn, and a record always holds
// the direction, so an order executes alike drawn or not, and before and after
// a reload.
#pragma once

#include <cstdint>

#include "game/orders/Order.h"

class MoveAimOrder : public Order {
  DECLARE_RECORD_CLASS(MoveAimOrder)

 public:
  static constexpr std::int32_t kTypeCode = 57;
  // The length of a stored aim direction.
  static constexpr float kDirectionLength = 100.0f;

  MoveAimOrder(float aimX, float aimY, bool check);
  explicit MoveAimOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;
  void onStartExec(PlanProgress& progress) override;
  void flipAimAxis(bool x) override;
  void updateHitBox(const float* anchorPos, float* drawPos, float half) override;
  void setAimPoint(float x, float y) override;
  void mirrorX(float sum) override;
  void setPlace(float x, float y) override;

  // The aim direction the order stands for: the stored one, or the absolute
  // aim measured from the order's place.
  void getAimDirection(float& x, float& y) const;

  float aimX = 0.0f;
  float aimY = 0.0f;
  bool check = false;
  // The aim is a direction, not a point.
  std::uint8_t relative = 0;
  std::uint8_t relativeToIcon = 0;
  // The order's place on its path.
  float placeX = 0.0f;
  float placeY = 0.0f;

 private:
  void makeRelative();
  void placeIcon();
};
