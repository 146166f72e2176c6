// Console functions and methods of the simulation: object lookup, the
// scheduler, the random generators, and the methods of SimObject and SimSet.
#include <charconv>
#include <cstdio>
#include <string>

#include "platform/script/Console.h"
#include "platform/script/ConsoleRegistration.h"
#include "platform/script/Namespace.h"
#include "platform/script/RandomGenerator.h"
#include "platform/script/Sim.h"
#include "platform/script/SimSet.h"

namespace {

// A delay in ms from script text; negative delays mean now.
uint32_t delayFrom(const char* text) {
  // The sign is tested before the cast, as -1 would otherwise become a delay of 4294967295 ms.
  int32_t delay = Con::toInt(text);
  return delay > 0 ? static_cast<uint32_t>(delay) : 0;
}

}  // namespace

CONSOLE_FILE(Con::registerSimConsoleFunctions);

CONSOLE_GROUP_BEGIN(SimFunctions, "Functions relating to the simulation.");

CONSOLE_FUNCTION(isObject, bool, 2, 2, "isObject(object)") {
  // Empty text and "0" stand for no object and are answered without a look-up.
  if (!*argv[1] || (argv[1][0] == '0' && argv[1][1] == '\0')) return false;
  return Sim::findObject(std::string_view(argv[1])) != nullptr;
}

// Takes whatever the text look-up takes, so an id or a path works as well as a name; -1 means
// nothing was found.
CONSOLE_FUNCTION(nameToID, int32_t, 2, 2, "nameToID(object)") {
  SimObject* object = Sim::findObject(std::string_view(argv[1]));
  return object ? static_cast<int32_t>(object->getId()) : -1;
}

CONSOLE_FUNCTION(schedule, int32_t, 4, 0, "schedule(time, refobject|0, command, <arg1...argN>)") {
  uint32_t delay = delayFrom(argv[1]);
  SimObject* reference = nullptr;
  // Empty text or "0" asks for an event tied to no object. Any other text must name a registered
  // object, or nothing is scheduled and the result is 0.
  if (!(argv[2][0] == '0' && argv[2][1] == '\0') && *argv[2]) {
    reference = Sim::findObject(std::string_view(argv[2]));
    if (!reference) return 0;
  }
  // The event's arguments begin at the command: schedule(500, 0, "spawn", 3) has an argc of 5 and
  // passes on the two texts "spawn" and "3". The command runs as a plain function; the reference
  // is not handed to it and only ties the event to the object's life.
  SimConsoleEvent* event = new SimConsoleEvent(argc - 3, argv + 3, false);
  return static_cast<int32_t>(Sim::postEventIn(reference, event, delay));
}

// An id that is not pending, such as one whose event has already run, is ignored.
CONSOLE_FUNCTION(cancel, void, 2, 2, "cancel(eventId)") {
  Sim::cancelEvent(static_cast<uint32_t>(Con::toInt(argv[1])));
}

CONSOLE_FUNCTION(isEventPending, bool, 2, 2, "isEventPending(eventId)") {
  return Sim::isEventPending(static_cast<uint32_t>(Con::toInt(argv[1])));
}

// 0 can mean that the event is due now or that it is not pending; isEventPending tells the two
// apart.
CONSOLE_FUNCTION(getEventTimeLeft, int32_t, 2, 2, "getEventTimeLeft(eventId)") {
  return static_cast<int32_t>(Sim::getEventTimeLeft(static_cast<uint32_t>(Con::toInt(argv[1]))));
}

CONSOLE_GROUP_END(SimFunctions);

CONSOLE_GROUP_BEGIN(Random, "Random number generators.");

CONSOLE_FUNCTION(setRandomSeed, void, 1, 2, "setRandomSeed([seed])") {
  // Without an argument the seed is the simulation clock, so calls made at the same simulation
  // time set the same seed.
  int32_t seed = argc > 1 ? Con::toInt(argv[1]) : static_cast<int32_t>(Sim::getCurrentTime());
  Platform::setRandomSeed(seed);
}

CONSOLE_FUNCTION(getRandomSeed, int32_t, 1, 1, "getRandomSeed()") {
  return Sim::gameRandom().getSeed();
}

// Integer draws are returned as integer text, so that large values keep every digit.
CONSOLE_FUNCTION(getRandom, const char*, 1, 3,
                 "getRandom([max] | [min, max]): a float in [0, 1), or an integer in [0, max] "
                 "or [min, max]") {
  // argc counts the function's name too, so 2 means one argument, the maximum.
  if (argc == 2) {
    int32_t high = Con::toInt(argv[1]);
    // A maximum of zero or less narrows the range to 0 alone; getRandom(5) can give 5 as well as
    // 0.
    return Con::getIntArg(Sim::gameRandom().nextInRange(0, high > 0 ? high : 0));
  }
  if (argc == 3) {
    return Con::getIntArg(Sim::gameRandom().nextInRange(Con::toInt(argv[1]), Con::toInt(argv[2])));
  }
  // The float's shortest text: six digits would round draws close to 1 up to 1.
  char* out = Con::allocateReturnBuffer(32);
  *std::to_chars(out, out + 31, Sim::gameRandom().nextUnit()).ptr = '\0';
  return out;
}

CONSOLE_GROUP_END(Random);

// In these methods argv[0] is the method's name and argv[1] the object, so script arguments start
// at argv[2] and a call without any has an argc of 2.
CONSOLE_METHOD(SimObject, getId, int32_t, 2, 2, "getId()") {
  return static_cast<int32_t>(object->getId());
}

CONSOLE_METHOD(SimObject, getName, const char*, 2, 2, "getName()") {
  // An object without a name has a null one, which scripts get as empty text.
  return object->getName() ? object->getName() : "";
}

CONSOLE_METHOD(SimObject, setName, void, 3, 3, "setName(newName)") {
  object->assignName(argv[2]);
}

CONSOLE_METHOD(SimObject, getClassName, const char*, 2, 2, "getClassName()") {
  return object->getClassName();
}

CONSOLE_METHOD(SimObject, isMemberOfClass, bool, 3, 3, "isMemberOfClass(className)") {
  return object->isMemberOfClass(argv[2]);
}

CONSOLE_METHOD(SimObject, isMethod, bool, 3, 3, "isMethod(methodName)") {
  return object->isMethod(argv[2]);
}

CONSOLE_METHOD(SimObject, delete, void, 2, 2, "delete()") {
  // The object may be gone after this call, so it has to be the last use of it.
  object->deleteObject();
}

CONSOLE_METHOD(SimObject, getGroup, int32_t, 2, 2, "getGroup()") {
  SimGroup* group = object->getGroup();
  return group ? static_cast<int32_t>(group->getId()) : -1;
}

CONSOLE_METHOD(SimObject, getFieldValue, const char*, 3, 3, "getFieldValue(fieldName)") {
  return object->getDataField(std::string_view(argv[2]));
}

CONSOLE_METHOD(SimObject, setFieldValue, bool, 4, 4, "setFieldValue(fieldName, value)") {
  // An empty field name is refused. Past this check the result is true whatever setDataField made
  // of the value.
  if (!*argv[2]) return false;
  object->setDataField(std::string_view(argv[2]), argv[3]);
  return true;
}

CONSOLE_METHOD(SimObject, schedule, int32_t, 4, 0, "schedule(time, command, <arg1...argN>)") {
  uint32_t delay = delayFrom(argv[2]);
  // The event calls argv[3] on the object with the remaining arguments; slot 1 takes the id.
  std::vector<const char*> args;
  args.push_back(argv[3]);
  // For a call such as schedule(100, "fire", 2) on object 1024 the event gets "fire", "1024" and
  // "2", the layout a direct method call would have.
  args.push_back(object->getIdString());
  for (int i = 4; i < argc; ++i) args.push_back(argv[i]);
  // The constructor copies the texts, so args and the id string need not outlive this call.
  SimConsoleEvent* event = new SimConsoleEvent(static_cast<int>(args.size()), args.data(), true);
  return static_cast<int32_t>(Sim::postEventIn(object, event, delay));
}

CONSOLE_METHOD(SimSet, add, void, 3, 0, "add(obj1, [obj2 ...])") {
  for (int i = 2; i < argc; ++i) {
    // Each argument is looked up just before it is added; one that finds nothing is skipped and
    // the rest still go in.
    if (SimObject* member = Sim::findObject(std::string_view(argv[i]))) object->addObject(member);
  }
}

CONSOLE_METHOD(SimSet, remove, void, 3, 0, "remove(obj1, [obj2 ...])") {
  for (int i = 2; i < argc; ++i) {
    if (SimObject* member = Sim::findObject(std::string_view(argv[i]))) {
      object->removeObject(member);
    }
  }
}

CONSOLE_METHOD(SimSet, clear, void, 2, 2, "clear()") {
  object->clear();
}

CONSOLE_METHOD(SimSet, getCount, int32_t, 2, 2, "getCount()") {
  return static_cast<int32_t>(object->size());
}

CONSOLE_METHOD(SimSet, getObject, int32_t, 3, 3, "getObject(index)") {
  int32_t index = Con::toInt(argv[2]);
  // Tested before the cast, which would turn a negative index into a huge one.
  if (index < 0) return -1;
  SimObject* member = object->at(static_cast<std::size_t>(index));
  return member ? static_cast<int32_t>(member->getId()) : -1;
}

CONSOLE_METHOD(SimSet, isMember, bool, 3, 3, "isMember(object)") {
  // A text that finds no object gives false, the same as an object outside the set.
  SimObject* member = Sim::findObject(std::string_view(argv[2]));
  return member && object->isMember(member);
}
