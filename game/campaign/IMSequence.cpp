/*
 * Turns XML elements into messages and condition texts into event hashes, and opens the results to
 * scripts. ReadXml appends one message per child through AddMessage, then passes the parent's
 * condition to ParseCondition, which sets the priority and the events that must or must not have
 * been signalled. Ownership runs downwards: deleting a collection deletes its sequences, and each
 * of those deletes its messages. The console methods at the end hand objects to scripts by id,
 * with 0 for an index out of range.
 */
#include "game/campaign/IMSequence.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <strings.h>

#include "engine/core/string/NameHash.h"
#include "engine/system/Localisation.h"
#include "game/campaign/ConsoleRegistration.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerIMSequence);

IMPLEMENT_CONSOLE_CLASS(IMMessage, SimObject);
IMPLEMENT_CONSOLE_CLASS(IMSequence, SimObject);
IMPLEMENT_CONSOLE_CLASS(IMCollection, SimObject);

namespace {

struct ConditionRow_s {
  const char* name;
  std::int32_t priority;
  // Up to three event hashes; a set bit of `negated` negates that one.
  std::uint32_t events[3];
  // How many of the events are used; the remaining ones are zero and are not copied into a
  // sequence.
  int count;
  unsigned negated;
};

// Names are matched exactly, including case. "SingleKill" has count 3 and negated 2, binary 010,
// so events[1] must not have been signalled while events[0] and events[2] must; that negated event
// is one that "FirstKill" requires.
constexpr ConditionRow_s kConditions[] = {
    {"FirstKill", 10, {0x49febb37u, 0xe0871342u}, 2, 0},
    {"FirstLoss", 10, {0x3c93acccu, 0x6ee4aa41u}, 2, 0},
    {"SingleKill", 10, {0x37eee5e8u, 0x49febb37u, 0xe0871342u}, 3, 2},
    {"SingleLoss", 10, {0x858d76cbu, 0x3c93acccu, 0x6ee4aa41u}, 3, 2},
    {"ManyKill", 11, {0x2df5b590u, 0xe0871342u}, 2, 0},
    {"ManyLoss", 11, {0x937866a7u, 0x6ee4aa41u}, 2, 0},
    {"Trade", 10, {0xb23b05b8u}, 1, 0},
    {"NoKill", 10, {0x6ee4aa41u}, 1, 0},
    {"MissionSuccess", 20, {0x5cbf28dbu}, 1, 0},
    {"MissionFailure", 20, {0xc0c0c5d4u}, 1, 0},
    {"FirstBodyguard", 15, {0xbe95931eu, 0x5813b5d4u}, 2, 0},
    {"SecondBodyguard", 15, {0x03ffefedu, 0xf7938043u}, 2, 0},
    {"BothBodyguards", 15, {0x03ffefedu, 0x5813b5d4u}, 2, 0},
    {"FirstBoxCollected", 15, {0x6bd4af76u}, 1, 0},
    {"FirstBoxCarryDeath", 16, {0xeda14458u}, 1, 0},
    {"SecondBoxCarryDeath", 14, {0xeda1445bu}, 1, 0},
    {"FirstBoxEscape", 16, {0x52c446fdu}, 1, 0},
    {"TriggerExplode", 18, {0xe7d01fefu}, 1, 0},
    {"TriggerTripwiresOff", 18, {0xe5e0c10bu}, 1, 0},
    {"firstUnitSpotted", 15, {0x84f19beeu}, 1, 0},
    {"Instructions", 30, {IMSequence::kInstructionsEvent}, 1, 0},
};

constexpr const char* kBoxStatusNames[] = {"boxStatus00", "boxStatus01", "boxStatus0x",
                                           "boxStatus10", "boxStatus11", "boxStatus1x",
                                           "boxStatusx0", "boxStatusx1", "boxStatusxx"};

// The hash of a format filled with one number.
std::uint32_t hashNumbered(const char* format, long number) {
  // The longest format used here needs 11 + 20 + 14 characters with the widest 64-bit number,
  // which fits with its terminator. The format must take one long.
  char text[64];
  std::snprintf(text, sizeof text, format, number);
  return qvl::hashString(text);
}

// A missing attribute counts as false, and so does "1"; "TRUE" counts as true.
bool isTrue(const char* text) {
  return text && strcasecmp(text, "true") == 0;
}

}  // namespace

// With a text id, a failed lookup empties the text, but without a localisation the last text
// stays. The reference is to the member itself, so a later call can change what it shows.
const std::string& IMMessage::getText() {
  if (textId != 0) {
    if (const qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance()) {
      const qvl::TextString_c* found = texts->FindString(textId);
      text = found && found->Data() ? found->Data() : "";
    }
  }
  return text;
}

// Messages are registered objects, so they go through deleteObject. One that is in the list must
// not be deleted elsewhere, or this loop would use a dangling pointer.
IMSequence::~IMSequence() {
  for (IMMessage* message : messages) message->deleteObject();
}

// When the message cannot be registered the list stays unchanged and the result is null, so
// callers must test it before setting fields.
IMMessage* IMSequence::AddMessage(const std::string& speaker, const std::string& line,
                                  std::uint32_t id) {
  IMMessage* message = registerIMObject(new IMMessage);
  if (!message) return nullptr;
  message->who = speaker;
  message->text = line;
  message->textId = id;
  messages.push_back(message);
  return message;
}

void IMSequence::ReadXml(const TiXmlElement* element, const char* speaker) {
  if (!element) return;
  for (const TiXmlElement* child = element->FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    // Attribute gives null for a missing attribute, which must not reach a std::string; hence the
    // "" in its place.
    IMMessage* message = AddMessage(child->Attribute("who") ? child->Attribute("who") : "", "", 0);
    if (!message) continue;
    if (speaker) message->who = speaker;
    int id = 0;
    if (child->QueryIntAttribute("hjTextID", &id) == TIXML_SUCCESS) {
      // The attribute is read as a signed number and the cast keeps its 32 bits, so -1 becomes
      // 0xffffffff.
      message->textId = static_cast<std::uint32_t>(id);
      message->getText();
    }
    if (const char* zoom = child->Attribute("zoomType")) {
      message->zoomType = std::strcmp(zoom, "person") == 0 ? IMMessage::kZoomPerson
                          : std::strcmp(zoom, "zone") == 0 ? IMMessage::kZoomZone
                                                           : IMMessage::kZoomOther;
      message->zoomTarget = child->Attribute("zoomTarget") ? child->Attribute("zoomTarget") : "";
      // A person or zone target may carry ",n" after its name.
      if (message->zoomType != IMMessage::kZoomOther) {
        // Cut at the last comma: "a,b,3" becomes "a,b". Targets of the other zoom types keep their
        // commas.
        const std::size_t comma = message->zoomTarget.rfind(',');
        if (comma != std::string::npos) message->zoomTarget.resize(comma);
      }
    }
    message->zoomHoldCamera = isTrue(child->Attribute("zoomHoldCamera"));
    message->displayAllCommands = isTrue(child->Attribute("displayAllCommands"));
  }
  // The condition sits on the sequence's own element, not on its messages. Without one, the null
  // passed here leaves priority 0 and no conditions.
  ParseCondition(element->Attribute("condition"));
}

// Looks the name up in the fixed table, then among the box status names, then among the conditions
// that build their event from the argument. "Turn 5" splits into "Turn" and "5" and waits for the
// hash of "turn4" with priority 19. An unknown name ends with priority 0 and no conditions, the
// same as a null condition.
void IMSequence::ParseCondition(const char* condition) {
  priority = 0;
  conditions.clear();
  if (!condition) return;
  const std::string_view text(condition);
  // Splitting at the last space means an argument is a single word: "UnitTypeDeath heavy gunner"
  // yields the name "UnitTypeDeath heavy", which matches nothing.
  const std::size_t space = text.rfind(' ');
  const std::string name(space == std::string_view::npos ? text : text.substr(0, space));
  const std::string argument(space == std::string_view::npos ? std::string_view()
                                                               : text.substr(space + 1));
  // An argument that is not a number, or is absent, reads as 0, so a bare "Turn" hashes "turn-1".
  const long number = std::strtol(argument.c_str(), nullptr, 10);
  for (const ConditionRow_s& row : kConditions) {
    // An argument is ignored for table rows: "FirstKill 3" acts as "FirstKill".
    if (name != row.name) continue;
    priority = row.priority;
    for (int i = 0; i < row.count; ++i)
      conditions.push_back({row.events[i], ((row.negated >> i) & 1u) != 0});
    return;
  }
  // Here the condition's name is itself the event text, and priority 100 ranks above the other
  // conditions, whose highest is 30.
  for (const char* boxStatus : kBoxStatusNames) {
    if (name != boxStatus) continue;
    priority = 100;
    conditions.push_back({qvl::hashString(boxStatus), false});
    return;
  }
  std::uint32_t hash = 0;
  if (name == "Turn") {
    priority = 19;
    hash = hashNumbered("turn%ld", number - 1);
  } else if (name == "BoxCollectedCount") {
    // As its sister conditions: the event of n boxes is signalled with n - 1.
    priority = 16;
    hash = hashNumbered("team 1 has %ld boxes", number - 1);
  } else if (name == "DisputedCurrentScore") {
    priority = 16;
    hash = hashNumbered("team 1 has %ld escaped boxes", number - 1);
  } else if (name == "UnitTypeDeath") {
    priority = 16;
    // "UnitTypeDeath sniper" waits for "death of sniper". The wording must equal the signalled
    // text, as the hashes are all that is compared.
    hash = qvl::hashString(("death of " + argument).c_str());
  } else if (name == "SideUnitTypeDeath") {
    priority = 16;
    hash = qvl::hashString(("death of sideunit " + argument).c_str());
  } else if (name == "tripedWire") {
    priority = 16;
    hash = qvl::hashString(("team triped wire " + argument).c_str());
  } else {
    return;
  }
  conditions.push_back({hash, false});
}

bool IMSequence::IsInstructions() const {
  return conditions.size() == 1 && conditions[0].eventHash == kInstructionsEvent &&
         !conditions[0].negated;
}

IMCollection::~IMCollection() {
  for (IMSequence* sequence : sequences) sequence->deleteObject();
}

IMSequence* IMCollection::GetSequence(std::int64_t index) const {
  if (index < 0 || index >= static_cast<std::int64_t>(sequences.size())) return nullptr;
  return sequences[static_cast<std::size_t>(index)];
}

// The pointer is into the message's own string, which a later getText may rewrite.
CONSOLE_METHOD(IMMessage, getText, const char*, 2, 2, "") {
  return object->getText().c_str();
}

CONSOLE_METHOD(IMMessage, getWho, const char*, 2, 2, "") {
  return object->who.c_str();
}

CONSOLE_METHOD(IMSequence, getPriority, std::int32_t, 2, 2, "") {
  return object->priority;
}

CONSOLE_METHOD(IMSequence, getMessageCount, std::int32_t, 2, 2, "") {
  return static_cast<std::int32_t>(object->messages.size());
}

// argv[2] is the first script argument. Text that is no number reads as 0 and so asks for the
// first message.
CONSOLE_METHOD(IMSequence, getMessage, std::int32_t, 3, 3, "(index)") {
  const long index = std::strtol(argv[2], nullptr, 10);
  if (index < 0 || index >= static_cast<long>(object->messages.size())) return 0;
  return static_cast<std::int32_t>(object->messages[static_cast<std::size_t>(index)]->getId());
}

CONSOLE_METHOD(IMSequence, getFirstSpeaker, const char*, 2, 2, "") {
  return object->messages.empty() ? "" : object->messages[0]->who.c_str();
}

CONSOLE_METHOD(IMCollection, getSequenceCount, std::int32_t, 2, 2, "") {
  return static_cast<std::int32_t>(object->sequences.size());
}

CONSOLE_METHOD(IMCollection, getSequence, std::int32_t, 3, 3, "(index)") {
  const IMSequence* sequence = object->GetSequence(std::strtol(argv[2], nullptr, 10));
  return sequence ? static_cast<std::int32_t>(sequence->getId()) : 0;
}
