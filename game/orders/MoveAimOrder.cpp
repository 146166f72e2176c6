/*
 * Keeps an aim either as a map point or as a direction of fixed length, and turns a point into a
 * direction when a place to measure from is known. Once relative is set, getAimDirection hands
 * back the stored pair untouched, so repeated conversions change nothing. Saving and execution
 * both read the aim through getAimDirection and never need to know which form is held.
 */
#include "game/orders/MoveAimOrder.h"

#include <cmath>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "game/sim/MatchRules.h"

namespace {

// The direction of (x, y) scaled to the stored length; the zero vector stays zero.
void scaleToDirection(float& x, float& y) {
  const float length = std::sqrt(x * x + y * y);
  if (length > 0.0f) {
    x /= length;
    y /= length;
  }
  x *= MoveAimOrder::kDirectionLength;
  y *= MoveAimOrder::kDirectionLength;
}

}  // namespace

IMPLEMENT_RECORD_CLASS(MoveAimOrder, Order)

MoveAimOrder::MoveAimOrder(float aimX, float aimY, bool check)
    : Order(kTypeCode), aimX(aimX), aimY(aimY), check(check) {
  placeIcon();
}

MoveAimOrder::MoveAimOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  aimX = reader.ReadFloat();
  aimY = reader.ReadFloat();
  check = reader.ReadBool();
  // write stores a direction, so the pair read back must not be measured from the place a second
  // time.
  relative = 1;
  placeIcon();
}

void MoveAimOrder::placeIcon() {
  placeAtPoint(aimX, aimY);
  aimAnchor = 1;
}

void MoveAimOrder::getAimDirection(float& x, float& y) const {
  x = aimX;
  y = aimY;
  if (relative != 0) return;
  // With the place at (10, 20) and the aim at (13, 24), the difference (3, 4) has length 5 and
  // scales to (60, 80).
  x -= placeX;
  y -= placeY;
  scaleToDirection(x, y);
}

void MoveAimOrder::write(qvl::BinaryWriter_c& writer) const {
  float x;
  float y;
  getAimDirection(x, y);
  writer.WriteFloat(x);
  writer.WriteFloat(y);
  writer.WriteBool(check);
}

Order* MoveAimOrder::clone() const {
  MoveAimOrder* copy = new MoveAimOrder(aimX, aimY, check);
  // copyFrom covers the base fields only; the aim's form and place follow by hand, because the
  // constructor starts with relative at 0.
  copy->copyFrom(*this);
  copy->relative = relative;
  copy->relativeToIcon = relativeToIcon;
  copy->placeX = placeX;
  copy->placeY = placeY;
  return copy;
}

void MoveAimOrder::flipAimAxis(bool x) {
  if (x) {
    aimX = -aimX;
  } else {
    aimY = -aimY;
  }
}

void MoveAimOrder::updateHitBox(const float* anchorPos, float* drawPos, float half) {
  const bool focusAim = matchRules().focusAim;
  if (relative == 0 && !focusAim) {
    const float* from = relativeToIcon != 0 ? drawPos : anchorPos;
    aimX -= from[0];
    aimY -= from[2];
    scaleToDirection(aimX, aimY);
    relative = 1;
  }
  if (focusAim) {
    anchorX = aimX;
    anchorY = aimY;
  } else {
    anchorX = drawPos[0] + aimX;
    anchorY = drawPos[2] + aimY;
  }
  Order::updateHitBox(anchorPos, drawPos, half);
}

void MoveAimOrder::setAimPoint(float x, float y) {
  aimX = x;
  aimY = y;
  anchorX = x;
  anchorY = y;
  relative = 0;
  relativeToIcon = 1;
  makeRelative();
}

void MoveAimOrder::mirrorX(float sum) {
  // A direction mirrors by its sign, a point about the mirror line.
  aimX = relative != 0 ? -aimX : sum - aimX;
  anchorX = aimX;
  anchorY = aimY;
}

// If the aim is already a direction, a new place moves its origin and leaves the direction alone.
void MoveAimOrder::setPlace(float x, float y) {
  placeX = x;
  placeY = y;
  makeRelative();
}

void MoveAimOrder::makeRelative() {
  // The outputs are the very fields being read. This works because getAimDirection copies them
  // first and afterwards needs only the place.
  getAimDirection(aimX, aimY);
  relative = 1;
}
