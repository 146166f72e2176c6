// In-game message sequences: IMMessage (one line a character says, with an
// optional camera move), IMSequence (the messages of one conversation and
// the condition that lets it play, as named events the mission scripts
// signal) and IMCollection (a mission's sequences). All three are script
// objects, registered when made; a sequence or collection deletes what it
// owns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/script/SimObject.h"

class TiXmlElement;

class IMMessage : public SimObject {
  DECLARE_CONSOLE_CLASS(IMMessage, SimObject)

 public:
  enum ZoomType_e : std::int32_t { kNoZoom = 0, kZoomPerson = 1, kZoomZone = 2, kZoomOther = 3 };

  // The text, first looked up again from textId when it has one, so a
  // language change shows.
  const std::string& getText();

  bool zoomHoldCamera = false;
  std::int32_t zoomType = kNoZoom;
  std::string zoomTarget;
  // The speaker's code; its first two letters name the speaker.
  std::string who;
  std::string text;
  // 0 for a text read from a text file.
  std::uint32_t textId = 0;
  bool displayAllCommands = false;
};

class IMSequence : public SimObject {
  DECLARE_CONSOLE_CLASS(IMSequence, SimObject)

 public:
  struct Condition_s {
    std::uint32_t eventHash = 0;
    bool negated = false;
    bool operator==(const Condition_s&) const = default;
  };
  // The hash of the event that marks instructions.
  static constexpr std::uint32_t kInstructionsEvent = 0x5cd70e2cu;

  ~IMSequence() override;

  // Appends a registered message per child element (speaker, when given,
  // replaces each message's own), then reads the element's condition.
  void ReadXml(const TiXmlElement* element, const char* speaker = nullptr);
  // Sets priority and conditions from a condition text: a name, then
  // optionally a space and an argument (split at the last space).
  void ParseCondition(const char* condition);
  // Appends a registered message; the sequence owns it.
  IMMessage* AddMessage(const std::string& who, const std::string& text, std::uint32_t textId);
  // Exactly one condition, the instructions event, not negated.
  bool IsInstructions() const;

  std::vector<IMMessage*> messages;
  std::vector<Condition_s> conditions;
  bool requireAll = true;
  std::int32_t priority = 0;
};

class IMCollection : public SimObject {
  DECLARE_CONSOLE_CLASS(IMCollection, SimObject)

 public:
  ~IMCollection() override;

  // The sequence of the index, or null outside the collection.
  IMSequence* GetSequence(std::int64_t index) const;

  std::vector<IMSequence*> sequences;
};

// Registers the object; false (and the object deleted) when it cannot be.
template <typename T>
T* registerIMObject(T* object) {
  if (object->registerObject()) return object;
  delete object;
  return nullptr;
}
