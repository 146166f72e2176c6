// deps: vorsk_script
// Texts that scripts and files hand to the console: wildcard patterns, token
// splitting, object paths, field names with array indexes, number conversions
// and the scene-object stream records.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/MemStream.h"
#include "platform/script/Console.h"
#include "platform/script/Sim.h"
#include "platform/script/SimSet.h"
#include "platform/script/StringTable.h"
#include "platform/script/t2dSceneObject.h"
#include "script/TokenFunctions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SimGroup* group = [] {
    Sim::init();
    auto* created = new SimGroup;
    created->registerObject("FuzzGroup");
    Sim::getRootGroup()->addObject(created);
    auto* child = new SimObject;
    child->registerObject("Child");
    created->addObject(child);
    // The texts every input interns are there before the first mark.
    StringTable::empty();
    StringTable::insert("1");
    return created;
  }();
  // What the input interns is dropped after it, so that a long run does not
  // grow the table without end.
  const StringTable::Mark_s mark = StringTable::mark();

  std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t split = input.find('\n');
  std::string first = input.substr(0, split);
  std::string second = split == std::string::npos ? std::string() : input.substr(split + 1);

  Con::matchPattern(first, second);
  Con::extractToken(second.c_str(), first.c_str(), "*/.");
  Con::countTokens(second.c_str(), first.c_str());
  Sim::findObject(std::string_view(first));
  Con::toInt(first.c_str());
  Con::toFloat(first.c_str());
  Con::toBool(first.c_str());
  if (!first.empty()) {
    SimObject* child = group->at(0);
    StringTableEntry slot = StringTable::insert(first);
    child->setDataField(slot, second.c_str(), "1");
    child->getDataField(slot, second.c_str());
    child->setDataField(slot, second.c_str(), "");
  }

  qvl::MemStream_c stream(data, static_cast<int32_t>(size), false);
  qvl::BinaryReader_c reader(&stream, qvl::kLittleEndian);
  {
    t2dSceneObject object;
    object.readStream(reader);
  }
  StringTable::releaseSince(mark);
  return 0;
}
