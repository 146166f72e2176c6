/*
 * Supplies the behaviour an order has unless its class overrides it, plus the shared fields and
 * icon placement. Saving runs from saveTo into the virtual write, so each class decides its own
 * payload. Constructors of derived classes can use the placeAt helpers to set up the icon, and a
 * clone calls copyFrom after construction, so the source's icon state wins over the constructor's.
 */
#include "game/orders/Order.h"

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/thread/TimeHelpers.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldObject.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanProgress.h"

IMPLEMENT_RECORD_CLASS(Order, TypedRecord)

Order::Order(std::int32_t code) : typeCode(code), creationTime(qvl::getPerformanceTimeMs()) {}

Order::~Order() {
  m_refs.Clear();
}

bool Order::saveTo(qvl::Stream_c* stream) const {
  if (stream == nullptr) return false;
  qvl::BinaryWriter_c writer(stream, qvl::kLittleEndian);
  write(writer);
  // Reports the writer's state after the payload is out, so a failed write inside any override
  // reaches the caller.
  return writer.IsOk();
}

void Order::write(qvl::BinaryWriter_c&) const {}

void Order::onStartExec(PlanProgress&) {}

bool Order::isDone(PlanProgress&) {
  return waiting == 0;
}

void Order::continueExec(PlanProgress&) {}

void Order::onFinished() {}

void Order::flipAimAxis(bool) {}

// Index 2 is the map's y, as index 1 holds the height. A draw position of (50, 0, 80) with half 8
// gives the box 42, 72, 16, 16: corner first, then size.
void Order::updateHitBox(const float*, float* drawPos, float half) {
  if (visible == 0) return;
  const float left = drawPos[0] - half;
  const float top = drawPos[2] - half;
  const float right = drawPos[0] + half;
  const float bottom = drawPos[2] + half;
  box[0] = left;
  box[1] = top;
  box[2] = right - left;
  box[3] = bottom - top;
}

void Order::setAimPoint(float, float) {}

Order* Order::clone() const {
  // Creates a plain Order, so a derived class has to override clone to keep its type and payload.
  Order* copy = new Order(typeCode);
  copy->copyFrom(*this);
  return copy;
}

void Order::mirrorX(float) {}

void Order::setPlace(float, float) {}

// A field added to the base must be added here too, or clones fall back to its default.
void Order::copyFrom(const Order& other) {
  typeCode = other.typeCode;
  waiting = other.waiting;
  anchorSet = other.anchorSet;
  anchorRelative = other.anchorRelative;
  editable = other.editable;
  deletable = other.deletable;
  aimAnchor = other.aimAnchor;
  unitAnchor = other.unitAnchor;
  zoneAnchor = other.zoneAnchor;
  spareByte = other.spareByte;
  for (int i = 0; i < 4; ++i) spareFloats[i] = other.spareFloats[i];
  anchorX = other.anchorX;
  anchorY = other.anchorY;
  anchorUnitId = other.anchorUnitId;
  anchorZoneName = other.anchorZoneName;
  visible = other.visible;
  anchorVisible = other.anchorVisible;
  autoAdded = other.autoAdded;
}

void Order::placeAtPoint(float x, float y) {
  visible = 1;
  anchorVisible = 1;
  anchorX = x;
  anchorY = y;
  anchorSet = 1;
}

void Order::placeAtUnit(std::int32_t unitId) {
  anchorVisible = 1;
  anchorSet = 1;
  unitAnchor = 1;
  anchorUnitId = unitId;
  VorskManager* match = VorskManager::getInstance();
  // Without a match or a matching unit the id is still kept, and the anchor stays where it was.
  if (const WorldObject* unit = match != nullptr ? match->getUnitById(unitId) : nullptr) {
    anchorX = unit->getPosition().x;
    anchorY = unit->getPosition().y;
  }
}

void Order::placeAtZone(StringTableEntry zoneName) {
  anchorVisible = 1;
  anchorSet = 1;
  zoneAnchor = 1;
  anchorZoneName = zoneName;
  VorskManager* match = VorskManager::getInstance();
  if (const Trigger* zone = match != nullptr ? match->findTriggerByName(zoneName) : nullptr) {
    // Anchors at the middle of the zone: x 10 and width 40 give 30.
    anchorX = zone->rect.x + zone->rect.width * 0.5f;
    anchorY = zone->rect.y + zone->rect.height * 0.5f;
  }
}

void writeOrderName(qvl::BinaryWriter_c& writer, StringTableEntry name) {
  writer.WriteShortString(name);
}

StringTableEntry readOrderName(qvl::BinaryReader_c& reader) {
  // Room for 255 bytes and the terminator. The text is interned before the buffer goes out of
  // scope.
  char buffer[256];
  reader.ReadShortString(buffer);
  return StringTable::insert(buffer);
}
