/*
 * Adding a datablock counts as a modification, but only once the parent class has accepted it.
 */
#include "platform/script/SimDataBlock.h"

#include "platform/script/ConsoleRegistration.h"

CONSOLE_FILE(Con::registerSimDataBlock);

IMPLEMENT_CONSOLE_CLASS(SimDataBlock, SimObject);

SimDataBlock::SimDataBlock() = default;

bool SimDataBlock::onAdd() {
  if (!Parent::onAdd()) return false;
  touch();
  return true;
}
