// Datablocks: shared, named descriptions of things (unit types, ...). They
// take their ids from the datablock range and count their modifications.
#pragma once

#include <cstdint>

#include "platform/script/SimObject.h"

class SimDataBlock : public SimObject {
  DECLARE_CONSOLE_CLASS(SimDataBlock, SimObject)

 public:
  SimDataBlock();
  bool onAdd() override;
  // Called when the datablock's fields are set; counts modifications.
  void touch() { ++m_modifiedKey; }
  uint32_t getModifiedKey() const { return m_modifiedKey; }

 private:
  uint32_t m_modifiedKey = 0;
};
