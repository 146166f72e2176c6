/*
 * Builds, stores and copies the settings of a unit spawner. The payload is a fixed part followed
 * by up to three zone names, whose presence is told by three flags ahead of them. write and the
 * reader constructor must keep the same sequence, since no field is labelled in the stream.
 */
#include "game/orders/SpawnerOrder.h"

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"

IMPLEMENT_RECORD_CLASS(SpawnerOrder, Order)

SpawnerOrder::SpawnerOrder(std::int32_t spawnerId, StringTableEntry unitTypeName, std::int32_t team,
                           bool spawnFlag, float minInterval, float maxInterval,
                           StringTableEntry startZoneName, StringTableEntry stopZoneName,
                           StringTableEntry whileZoneName)
    : Order(kTypeCode),
      spawnerId(spawnerId),
      unitTypeName(unitTypeName),
      team(team),
      spawnFlag(spawnFlag),
      minInterval(minInterval),
      maxInterval(maxInterval),
      startZoneName(startZoneName),
      stopZoneName(stopZoneName),
      whileZoneName(whileZoneName) {}

SpawnerOrder::SpawnerOrder(qvl::BinaryReader_c& reader) : Order(kTypeCode) {
  spawnerId = static_cast<std::int32_t>(reader.ReadU32());
  unitTypeName = readOrderName(reader);
  team = static_cast<std::int32_t>(reader.ReadU32());
  spawnFlag = reader.ReadBool();
  minInterval = reader.ReadFloat();
  maxInterval = reader.ReadFloat();
  // The flags all come before the first name, so they are collected first. With false, true, false
  // exactly one name follows and goes to stopZoneName; the other two stay null.
  const bool hasStart = reader.ReadBool();
  const bool hasStop = reader.ReadBool();
  const bool hasWhile = reader.ReadBool();
  if (hasStart) startZoneName = readOrderName(reader);
  if (hasStop) stopZoneName = readOrderName(reader);
  if (hasWhile) whileZoneName = readOrderName(reader);
}

void SpawnerOrder::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteU32(static_cast<std::uint32_t>(spawnerId));
  writeOrderName(writer, unitTypeName);
  writer.WriteU32(static_cast<std::uint32_t>(team));
  writer.WriteBool(spawnFlag);
  writer.WriteFloat(minInterval);
  writer.WriteFloat(maxInterval);
  writer.WriteBool(startZoneName != nullptr);
  writer.WriteBool(stopZoneName != nullptr);
  writer.WriteBool(whileZoneName != nullptr);
  // A null name costs only its flag; writeOrderName is not called for it.
  if (startZoneName != nullptr) writeOrderName(writer, startZoneName);
  if (stopZoneName != nullptr) writeOrderName(writer, stopZoneName);
  if (whileZoneName != nullptr) writeOrderName(writer, whileZoneName);
}

Order* SpawnerOrder::clone() const {
  // The zone names share a type, so the compiler would not notice two of them swapped here.
  SpawnerOrder* copy = new SpawnerOrder(spawnerId, unitTypeName, team, spawnFlag, minInterval,
                                        maxInterval, startZoneName, stopZoneName, whileZoneName);
  copy->copyFrom(*this);
  return copy;
}
