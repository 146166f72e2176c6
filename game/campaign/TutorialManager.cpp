/*
 * Runs a tutorial as a list of steps read from XML, with an index naming the current one.
 * LoadTutorial clears the old state, reads the steps and enters the first. From then on Update and
 * DispatchEvent both test the current step and call Advance when it is done, which leaves it,
 * enters the next and records completion after the last. The query methods let input, zoom and
 * command code ask what the current step permits. Effects on the match go through the host, with a
 * do-nothing one standing in when none is set.
 */
#include "game/campaign/TutorialManager.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "engine/files/XmlHelper.h"
#include "engine/system/Localisation.h"
#include "game/campaign/IMSequence.h"
#include "game/campaign/StatisticsManager.h"
#include "game/campaign/TutorialStepTypes.h"
#include "game/units/Player.h"
#include "platform/os/DebugLog.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleText.h"
#include "platform/script/ConsoleVariables.h"
#include "platform/script/Sim.h"

namespace {

// The input mode in which the match is being cleared for a tutorial.
constexpr std::int32_t kModeClearingForTutorial = 20;
// Every message of a tutorial is said by the instructor.
constexpr const char* kInstructor = "Zuzovodi";

TutorialHost& baseHost() {
  static TutorialHost host;
  return host;
}

// Gives the fallback both when the attribute is missing and when its text is not an integer.
std::int32_t intAttribute(const TiXmlElement* element, const char* name, std::int32_t otherwise) {
  int value = 0;
  return element->QueryIntAttribute(name, &value) == TIXML_SUCCESS ? value : otherwise;
}

bool isNamed(const TiXmlElement* element, const char* name) {
  return std::strcmp(element->Value(), name) == 0;
}

}  // namespace

TutorialManager_c* getTutorialManager() {
  return TutorialManager_c::Instance();
}

TutorialHost& TutorialManager_c::Host() const {
  return m_host != nullptr ? *m_host : baseHost();
}

void TutorialManager_c::LoadTutorial(std::int32_t number, const char* path) {
  // Must come before the new number is stored, because it switches off the text tables of the old
  // one.
  Clear();
  m_number = number;
  m_index = 0;
  EnableTextTables();
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  char* text = nullptr;
  const std::int64_t size =
      mounts != nullptr && path != nullptr ? mounts->ReadFile(path, &text, true) : -1;
  if (size > 0) {
    ReadTutorial(text);
  } else {
    os::debugLogLine("%s: the tutorial cannot be read", path != nullptr ? path : "(no path)");
  }
  delete[] text;
  // After a failed read the list is empty, so index 0 names no step and nothing is entered.
  if (TutorialStep_c* first = CurrentStep()) first->OnEnter(*this);
}

// A text without a root element adds no steps and leaves the turn limit and visibility mode
// untouched.
void TutorialManager_c::ReadTutorial(const char* text) {
  TiXmlDocument document;
  const TiXmlElement* root =
      qvl::parseXmlDocument(document, text) ? document.FirstChildElement() : nullptr;
  if (root == nullptr) {
    os::debugLogLine("tutorial: the file holds no element");
    return;
  }
  const std::int32_t turnLimit = intAttribute(root, "turnLimit", kDefaultTurnLimit);
  Host().setTurnLimit(turnLimit);
  Con::setIntVariable("turnLimit", turnLimit);
  const char* visMode = root->Attribute("visMode");
  // A missing attribute counts as "light" and gives mode 0; any other text gives 2.
  Host().setVisibilityMode(visMode == nullptr || std::strcmp(visMode, "light") == 0 ? 0 : 2);
  for (const TiXmlElement* child = root->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement())
    ReadStep(child);
}

void TutorialManager_c::ReadStep(const TiXmlElement* element) {
  if (!isNamed(element, "step")) return;
  const char* typeName = element->Attribute("type");
  const std::int32_t type =
      typeName != nullptr ? tutorialStepTypeOfHash(qvl::hashString(typeName)) : kTutorialNoStep;
  const char* zone = nullptr;
  std::int32_t delay = 0;
  // The children are read twice. This first pass finds the trigger zone and the delay, which the
  // constructor needs and which decide the class of the step. If several triggers are named, the
  // last one counts.
  for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    if (isNamed(child, "trigger") && child->Attribute("name") != nullptr)
      zone = child->Attribute("name");
    if (isNamed(child, "delay")) delay = intAttribute(child, "time", delay);
  }
  std::unique_ptr<TutorialStep_c> step =
      zone != nullptr ? std::make_unique<TutorialTriggerStep_c>(type, delay, zone)
                      : std::make_unique<TutorialStep_c>(type, delay);
  for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    if (isNamed(child, "allow")) {
      // An element with both attributes is taken as a context, and its option is ignored.
      if (const char* context = child->Attribute("context"))
        step->allowedContexts.push_back(tutorialContextOfName(context));
      else if (const char* option = child->Attribute("option"))
        step->allowedOptions.push_back(tutorialOptionOfName(option));
    } else if (isNamed(child, "messages")) {
      // The step keeps the sequence's id, not its pointer, so that clean-up can look it up and
      // find out whether it still exists. An id of 0 means the step has no messages.
      if (IMSequence* sequence = registerIMObject(new IMSequence)) {
        sequence->ReadXml(child, kInstructor);
        step->messagesId = static_cast<std::int32_t>(sequence->getId());
      }
    } else if (isNamed(child, "var")) {
      step->requiredValue = intAttribute(child, "int", 0);
      step->selectOnExit = intAttribute(child, "selectTargetID", 0);
    } else if (isNamed(child, "disableCursor")) {
      step->disableCursor = true;
    } else if (isNamed(child, "disableZoomIn")) {
      step->disableZoomIn = true;
    } else if (isNamed(child, "disableZoomOut")) {
      step->disableZoomOut = true;
    } else if (isNamed(child, "displayAllCommands")) {
      step->displayAllCommands = true;
    }
  }
  // Steps run in file order. One without a type is added too, as kTutorialNoStep.
  m_steps.push_back(std::move(step));
}

void TutorialManager_c::ExitTutorial() {
  // Clear needs the old number for its text tables, so the number is reset only afterwards. The
  // script is told last, when no tutorial is left.
  Clear();
  m_number = -1;
  m_index = -1;
  Con::executef("ExitQVLTutorial");
}

void TutorialManager_c::SetTextTables(std::int32_t number, bool padEnabled, bool keyEnabled) {
  qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance();
  // The range keeps the number to two digits, so the longest name fits the buffer: 7 gives
  // "tutorial07" and then "tutorial07_key", 14 characters and the terminator in 16 bytes. It also
  // makes a call with -1, for no tutorial, do nothing.
  if (texts == nullptr || number < 1 || number > 99) return;
  char name[16];
  std::snprintf(name, sizeof name, "tutorial%02d", static_cast<int>(number));
  texts->SetTableEnabled(name, padEnabled);
  std::strncat(name, "_key", sizeof name - std::strlen(name) - 1);
  texts->SetTableEnabled(name, keyEnabled);
}

// Exactly one of the two tables is enabled, following the control scheme at the time of loading.
void TutorialManager_c::EnableTextTables() {
  const bool pad = Host().padControls();
  SetTextTables(m_number, pad, !pad);
}

// Leaves the number and the index alone; both callers set them right after.
void TutorialManager_c::Clear() {
  s_killCamEntered = false;
  // Each load reads new message sequences: the old ones go with their steps
  // (after the HUD has let go of a message it shows from one of them).
  for (const std::unique_ptr<TutorialStep_c>& step : m_steps)
    if (step->messagesId != 0) Host().hideMessageOf(step->messagesId);
  // Finds the sequences through the steps, so it must run before the steps are dropped.
  DeleteMessageSequences();
  m_steps.clear();
  SetTextTables(1, false, false);
  SetTextTables(2, false, false);
  SetTextTables(m_number, false, false);
}

// Deletes only the message sequences, which the steps hold by id and would not free themselves.
// Unlike Clear, it calls neither the host nor the text tables.
TutorialManager_c::~TutorialManager_c() {
  DeleteMessageSequences();
}

void TutorialManager_c::DeleteMessageSequences() {
  for (const std::unique_ptr<TutorialStep_c>& step : m_steps) {
    if (step->messagesId == 0) continue;
    // A sequence that is already gone is not found and is passed over. Zeroing the id makes a
    // later call skip the step.
    if (SimObject* sequence = Sim::findObject(static_cast<SimObjectId>(step->messagesId)))
      sequence->deleteObject();
    step->messagesId = 0;
  }
}

void TutorialManager_c::Update() {
  TutorialHost& host = Host();
  if (!host.isLoadingIdle() || host.isPauseMenuOpen() || !IsInTutorial()) return;
  TutorialStep_c* step = CurrentStep();
  if (step == nullptr) return;
  // A finished step is not shown again, and the step that follows it is first shown by the next
  // Update.
  if (step->IsDone(host.nowMs())) {
    Advance();
    return;
  }
  step->Show(*this);
}

void TutorialManager_c::DispatchEvent(const TutorialEvent& event) {
  TutorialStep_c* step = IsInTutorial() ? CurrentStep() : nullptr;
  // Events of another type than the current step's are dropped, not kept for a later step.
  if (step == nullptr || step->type != event.type) return;
  TutorialHost& host = Host();
  if (host.inputMode() == kModeClearingForTutorial || host.isShowingMessage()) return;
  step->HandleEvent(*this, event);
  // Tested at once, so a step that the event completes can move on without waiting for Update.
  if (step->IsDone(host.nowMs())) Advance();
}

void TutorialManager_c::Advance() {
  // The old step is left while the index still names it; the next is entered once the index has
  // moved.
  if (TutorialStep_c* step = CurrentStep()) step->OnExit(*this);
  ++m_index;
  if (TutorialStep_c* next = CurrentStep()) {
    next->OnEnter(*this);
    return;
  }
  // Reached when the index has passed the last step: with three steps it goes from 2 to 3 and no
  // step is current. The tutorial's state stays until ExitTutorial or another load clears it. A
  // statistic of 0 means this number has none to record.
  const std::uint32_t statistic = tutorialCompletionStatistic(m_number);
  qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance();
  if (statistic != 0 && statistics != nullptr) statistics->SetStatistic(statistic, 1.0);
}

TutorialStep_c* TutorialManager_c::CurrentStep() const {
  if (m_index < 0 || m_index >= GetStepCount()) return nullptr;
  return m_steps[static_cast<std::size_t>(m_index)].get();
}

const TutorialStep_c* TutorialManager_c::GetStep(std::int32_t index) const {
  if (index < 0 || index >= GetStepCount()) return nullptr;
  return m_steps[static_cast<std::size_t>(index)].get();
}

std::int32_t TutorialManager_c::GetCurrentStepType() const {
  const TutorialStep_c* step = CurrentStep();
  return step != nullptr ? step->type : kTutorialNoStep;
}

bool TutorialManager_c::TestCurrentStep(const TutorialEvent& event) const {
  const TutorialStep_c* step = CurrentStep();
  return step != nullptr && step->Test(*this, event);
}

bool TutorialManager_c::IsCurrentStepDone() const {
  const TutorialStep_c* step = CurrentStep();
  // A step whose delay is running already counts as done here, although it is still the current
  // one.
  return step != nullptr && (step->completed || step->delayRunning);
}

// Without a tutorial or a current step nothing is blocked. The option and zoom questions below
// follow the same rule.
bool TutorialManager_c::IsContextBlocked(std::int32_t context) const {
  const TutorialStep_c* step = IsInTutorial() ? CurrentStep() : nullptr;
  return step != nullptr && !step->AllowsContext(context);
}

bool TutorialManager_c::IsOptionBlocked(std::int32_t option) const {
  const TutorialStep_c* step = IsInTutorial() ? CurrentStep() : nullptr;
  return step != nullptr && !step->AllowsOption(option);
}

bool TutorialManager_c::IsZoomInAllowed() const {
  const TutorialStep_c* step = IsInTutorial() ? CurrentStep() : nullptr;
  return step == nullptr || !step->disableZoomIn;
}

bool TutorialManager_c::IsZoomOutAllowed() const {
  const TutorialStep_c* step = IsInTutorial() ? CurrentStep() : nullptr;
  return step == nullptr || !step->disableZoomOut;
}

bool TutorialManager_c::IsAllCommandsFromStep() const {
  const TutorialStep_c* step = IsInTutorial() ? CurrentStep() : nullptr;
  return step != nullptr && step->displayAllCommands;
}

bool TutorialManager_c::IsAllCommandsFromIM() const {
  return IsInTutorial() && CurrentStep() != nullptr && m_imAllCommands;
}

void TutorialManager_c::SetIMShowsAllCommands(bool all) {
  // An unchanged flag returns early, so the command wheel is refreshed only on a real switch.
  if (all == m_imAllCommands) return;
  m_imAllCommands = all;
  Host().refreshCommandWheel();
}

// Outside a tutorial every order is permitted, even for a null unit; inside one, null is refused.
bool TutorialManager_c::IsOrderPermitted(const Player* unit) const {
  if (!IsInTutorial()) return true;
  if (unit == nullptr) return false;
  const std::int32_t id = unit->getId();
  const Vec2 at = unit->getPosition();
  // The step is asked about each event that an order to this unit could stand for, and one match
  // is enough. Testing an event does not deliver it, so the step does not advance. The -1
  // coordinates go with the events that carry no position.
  const TutorialEvent asked[] = {
      {kTutorialUnitAndPlanSelected, -1.0f, -1.0f, id},
      {kTutorialUnitSelected, -1.0f, -1.0f, id},
      {kTutorialTargetEnemy, at.x, at.y, id},
      {kTutorialIgnoreEnemy, at.x, at.y, id},
      {kTutorialKillCamLeft, -1.0f, -1.0f, id},
  };
  for (const TutorialEvent& event : asked)
    if (TestCurrentStep(event)) return true;
  const std::int32_t type = GetCurrentStepType();
  // Waypoint steps are judged by the selection instead: only the unit selected in the plan editor
  // may be ordered.
  return (type == kTutorialWaypointAdded || type == kTutorialUnitWaypointSelected) &&
         Host().selectedUnitId() == id;
}

bool isTutorialStepOpenForInput() {
  const TutorialManager_c* tutorial = getTutorialManager();
  if (tutorial == nullptr || !tutorial->IsInTutorial()) return true;
  const std::int32_t type = tutorial->GetCurrentStepType();
  // During a tutorial, input is open only in the two kill cam steps, and then only while no
  // message is shown and the kill cam has not been entered.
  return !tutorial->Host().isShowingMessage() && !TutorialManager_c::IsKillCamEntered() &&
         (type == kTutorialKillCamEntered || type == kTutorialKillCamLeft);
}
