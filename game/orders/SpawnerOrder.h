// Code 33: the data of one unit spawner; it does nothing when executed.
// Orders with the same spawnerId form one spawner, which makes units of the
// datablock unitTypeName for team while it is enabled by its zones.
#pragma once

#include <cstdint>

#include "game/orders/Order.h"

class SpawnerOrder : public Order {
  DECLARE_RECORD_CLASS(SpawnerOrder)

 public:
  static constexpr std::int32_t kTypeCode = 33;

  // An absent zone name is null.
  SpawnerOrder(std::int32_t spawnerId, StringTableEntry unitTypeName, std::int32_t team,
               bool spawnFlag, float minInterval, float maxInterval, StringTableEntry startZoneName,
               StringTableEntry stopZoneName, StringTableEntry whileZoneName);
  explicit SpawnerOrder(qvl::BinaryReader_c& reader);
  void write(qvl::BinaryWriter_c& writer) const override;
  Order* clone() const override;

  std::int32_t spawnerId = 0;
  StringTableEntry unitTypeName = nullptr;
  std::int32_t team = 0;
  bool spawnFlag = false;
  float minInterval = 0.0f;
  float maxInterval = 0.0f;
  StringTableEntry startZoneName = nullptr;
  StringTableEntry stopZoneName = nullptr;
  StringTableEntry whileZoneName = nullptr;
};
