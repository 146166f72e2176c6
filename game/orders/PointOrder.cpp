#include "game/orders/PointOrder.h"

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"

PointOrder::PointOrder(std::int32_t code, float targetX, float targetY)
    : Order(code), targetX(targetX), targetY(targetY) {
  placeAtPoint(targetX, targetY);
}

PointOrder::PointOrder(std::int32_t code, qvl::BinaryReader_c& reader) : Order(code) {
  targetX = reader.ReadFloat();
  targetY = reader.ReadFloat();
  placeAtPoint(targetX, targetY);
}

void PointOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteFloat(targetX);
  writer.WriteFloat(targetY);
}

// The icon's anchor goes with the point.
void PointOrder::setAimPoint(float x, float y) {
  targetX = x;
  targetY = y;
  anchorX = x;
  anchorY = y;
}

// Reflects the point about the line x = sum / 2; the anchor follows.
void PointOrder::mirrorX(float sum) {
  targetX = sum - targetX;
  anchorX = targetX;
  anchorY = targetY;
}
