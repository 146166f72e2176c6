// Order: an instruction a unit carries out when its plan reaches the order's
// stack. Every order class derives from Order (those whose payload is a
// target point through PointOrder), carries the type code that names it in
// stored plans, writes its own payload, copies itself and places its icon on
// the map.
#pragma once

#include <cstdint>

#include "game/orders/TypedRecord.h"
#include "platform/script/StringTable.h"

namespace qvl {
class BinaryWriter_c;
class BinaryReader_c;
}  // namespace qvl
struct PlanProgress;

class Order : public TypedRecord {
  DECLARE_RECORD_CLASS(Order)

 public:
  // The largest type code an order may carry.
  static constexpr std::int32_t kLastTypeCode = 69;
  // The turn-boundary order (TurnWaitOrder).
  static constexpr std::int32_t kTurnWaitCode = 46;

  explicit Order(std::int32_t code);
  ~Order() override;

  // Writes the payload through a writer on the stream; nothing for null.
  bool saveTo(qvl::Stream_c* stream) const override;
  // The class's payload; classes without data write nothing.
  virtual void write(qvl::BinaryWriter_c& writer) const;

  // Execution: the base holds the plan only while waiting is set.
  virtual void onStartExec(PlanProgress& progress);
  virtual bool isDone(PlanProgress& progress);
  virtual void continueExec(PlanProgress& progress);
  virtual void onFinished();

  virtual void flipAimAxis(bool x);
  // Places the pick box around the draw position (positions are x, height, y).
  virtual void updateHitBox(const float* anchorPos, float* drawPos, float half);
  virtual void setAimPoint(float x, float y);
  // A copy of the same class; the caller owns it.
  virtual Order* clone() const;
  // Mirrors the order about the vertical line x = sum / 2.
  virtual void mirrorX(float sum);
  // Tells the order where its stack stands on the path; orders that measure
  // their aim from that place keep it.
  virtual void setPlace(float x, float y);

  // Copies the base fields except the pick box, the references, the creation
  // time and the hidden flag.
  void copyFrom(const Order& other);

  std::int32_t typeCode;
  std::uint8_t waiting = 0;
  std::uint8_t anchorSet = 0;
  std::uint8_t anchorRelative = 0;
  std::uint8_t editable = 1;
  std::uint8_t deletable = 1;
  std::uint8_t aimAnchor = 0;
  std::uint8_t unitAnchor = 0;
  std::uint8_t zoneAnchor = 0;
  std::uint8_t spareByte = 0;
  float spareFloats[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float anchorX = 0.0f;
  float anchorY = 0.0f;
  std::int32_t anchorUnitId = -1;
  StringTableEntry anchorZoneName = nullptr;
  std::uint8_t visible = 0;
  std::uint8_t anchorVisible = 0;
  std::uint8_t autoAdded = 0;
  std::int32_t creationTime;
  std::uint8_t hidden = 0;

 protected:
  // Icon rules run by the constructors.
  void placeAtPoint(float x, float y);
  void placeAtUnit(std::int32_t unitId);
  void placeAtZone(StringTableEntry zoneName);
};

// Payload helpers shared by the order classes: a str8 is cut to 255 bytes
// (a null text is written as length 0) and read back interned, so a stored
// null comes back as the empty string.
void writeOrderName(qvl::BinaryWriter_c& writer, StringTableEntry name);
StringTableEntry readOrderName(qvl::BinaryReader_c& reader);
