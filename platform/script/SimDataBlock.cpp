#include "platform/script/SimDataBlock.h"

IMPLEMENT_CONSOLE_CLASS(SimDataBlock, SimObject);

SimDataBlock::SimDataBlock() = default;

bool SimDataBlock::onAdd() {
  if (!Parent::onAdd()) return false;
  touch();
  return true;
}
