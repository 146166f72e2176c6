/*
 * Puts a plan's waypoint waits on a movie's time line and passes the movie's edits back to the
 * Wait mode in m_waitMode. SetupWaypointList sends the list in tenths of a second, and ReadList
 * turns the returned list into milliseconds again for applyBarList. HandleCallback tests
 * m_waitMode once before it branches; ReadList, ShowHints and OnHover use the pointer without a
 * test and depend on that. The sent list is kept apart from the received one, because
 * GetSelectedWaypointTime looks the chosen id up in it.
 */
#include "game/ui/hud/WaitBarInterface.h"

#include "engine/system/Engine.h"
#include "game/campaign/TutorialManager.h"
#include "game/ui/movies/CallNames.h"
#include "platform/os/Clock.h"
#include "platform/uikit/Movie.h"

namespace {

constexpr std::uint32_t kHintWaitTitle = 0xD8A42EA2u;
constexpr std::uint32_t kHintOverBlocked = 0xA25DDC29u;
constexpr std::uint32_t kHintOverOther = 0x3443913Fu;
constexpr std::uint32_t kHintMoveWaypoint = 0x6AA97651u;
constexpr std::uint32_t kHintDeleteWaypoint = 0x8848DB15u;
constexpr std::uint32_t kHintInsert = 0xE8212CD0u;
constexpr std::uint32_t kHintLeave = 0xACE03684u;
constexpr float kHintsStay = HintStringList::kUntilCleared;

std::uint32_t nowMs() {
  if (qvl::Engine_c* engine = qvl::Engine_c::GetInstance()) return engine->GetTickCountMs();
  return os::tickCountMs();
}

// A missing argument reads as -1, which OnHover takes as no waypoint; fractions are cut.
std::int32_t intArg(const uikit::Value* args, unsigned count, unsigned index) {
  return index < count ? static_cast<std::int32_t>(args[index].ToNumber()) : -1;
}

bool boolArg(const uikit::Value* args, unsigned count, unsigned index) {
  if (index >= count) return false;
  return args[index].IsBool() ? args[index].GetBool() : args[index].ToNumber() != 0;
}

std::int32_t memberInt(const uikit::Value& object, const char* name) {
  uikit::Value value;
  return object.GetMember(name, value) ? static_cast<std::int32_t>(value.ToNumber()) : 0;
}

}  // namespace

std::int32_t WaitBarInterface_c::TutorialEventFor(std::int32_t n) {
  static constexpr std::int32_t kEvents[] = {13, 23, 14};
  return n >= 0 && n < 3 ? kEvents[n] : -1;
}

void WaitBarInterface_c::OnMovieLoaded() {
  const uikit::Value& root = GetRoot();
  // Each lookup searches the object found just before it, so the order matters. m_stepStub ends up
  // as the movie function that OnAnalogInput calls.
  root.GetMember("i_WaitBarContainer", m_container);
  m_container.GetMember("i_WaitBar", m_bar);
  m_bar.GetMember("DeltaMoveSelectionStub", m_stepStub);
  Call("SetInterfaceScale", {uikit::Value(1.0)});
  // Hidden until the HUD shows it, so it takes no input before then.
  SetAcceptsInput(false);
}

void WaitBarInterface_c::SetupInput() {
  SetMouseInput(true, 3);
  SetTouchInput(true, true, 3);
  SetPadInput(true, false);
  SetKeyboardInput(true);
  const std::uint32_t map[][2] = {{30, 2001}, {31, 2002}, {16, 2007}, {17, 2006},
                                  {36, 2003}, {37, 2004}, {38, 2005}};
  for (const auto& entry : map) SetInputMapping(4, entry[0], entry[1]);
}

void WaitBarInterface_c::OnUnloaded() {
  // With the stub undefined, OnAnalogInput's IsFunction test fails until a movie is loaded again.
  m_container.SetUndefined();
  m_bar.SetUndefined();
  m_stepStub.SetUndefined();
}

void WaitBarInterface_c::SetState(bool shown, bool editing) {
  // Comparing with the stored state lets repeated calls with the same values pass without
  // replaying an animation, so the flags are stored after both tests.
  if (shown != m_introShown) CallOn(kContainer, shown ? "PlayIntro" : "PlayOutro");
  if (editing != m_editMode) CallOn(kBar, editing ? "EnterWPEditMode" : "ExitWPEditMode");
  m_introShown = shown;
  m_editMode = editing;
  SetAcceptsInput(shown);
}

void WaitBarInterface_c::SetupWaypointList(const std::vector<WaitSlot>& list,
                                           std::int32_t selected, std::int32_t cursor) {
  if (!m_waitMode) return;
  m_sentList = list;
  // The first entry is the base; a reset callback rebuilds the list from this id alone.
  m_baseWaypointId = list.empty() ? -1 : list.front().slotId;
  uikit::Value array;
  if (!CreateArray(array)) return;
  for (std::size_t i = 0; i < list.size(); ++i) {
    uikit::Value info;
    if (!CreateObject(info, "WaypointInfo", nullptr, 0)) return;
    info.SetMember("m_WayPointID", uikit::Value(list[i].slotId));
    // Cuts to whole tenths: 2350 ms goes out as 23 and would come back from ReadList as 2300.
    info.SetMember("m_WayPointPos", uikit::Value(static_cast<std::int32_t>(list[i].time / 100.0)));
    info.SetMember("m_OrderFlags", uikit::Value(list[i].iconFlags));
    array.SetElement(static_cast<unsigned>(i), info);
  }
  CallOn(kBar, "SetupWaypointList", {array, uikit::Value(selected), uikit::Value(cursor)});
}

float WaitBarInterface_c::GetSelectedWaypointTime() const {
  // Starts at 1 and tests i + 1, which skips the first and last entries and, unlike size() - 1,
  // cannot wrap on an empty list. Of four entries, 1 and 2 are searched.
  for (std::size_t i = 1; i + 1 < m_sentList.size(); ++i) {
    if (m_sentList[i].slotId == m_chosenWaypointId) return static_cast<float>(m_sentList[i].time) * 0.001f;
  }
  return -1.0f;
}

void WaitBarInterface_c::OnAnalogInput(int axis, float value) {
  if (axis != 0 || !m_waitMode) return;
  if ((value < 0 ? -value : value) < kStickThreshold) return;
  const std::uint32_t now = nowMs();
  // Unsigned subtraction survives the counter's wrap: from 0xFFFFFFF0 to 10 is 26 ms. A gap of
  // exactly 50 is still refused.
  if (now - m_lastStickMoveTime <= kStickGapMs) return;
  m_lastStickMoveTime = now;
  uikit::Movie* movie = GetMovie();
  if (!movie || !m_stepStub.IsFunction()) return;
  // The sign alone counts here: 0.5 and 1.0 both move one step.
  const uikit::Value step(value > 0 ? 1 : -1);
  uikit::Value result;
  m_stepStub.GetFunction()->Call(*movie, &step, 1, result);
}

void WaitBarInterface_c::ReadList(const uikit::Value& array, bool finish) {
  unsigned n = array.GetArraySize();
  if (n > kMaxWaypoints) n = kMaxWaypoints;
  m_receivedList.assign(n, WaitSlot{});
  for (unsigned i = 0; i < n; ++i) {
    uikit::Value info;
    array.GetElement(i, info);
    m_receivedList[i].slotId = memberInt(info, "m_WayPointID");
    m_receivedList[i].iconFlags = memberInt(info, "m_OrderFlags");
    m_receivedList[i].time = memberInt(info, "m_WayPointPos") * 100;
  }
  m_waitMode->applyBarList(m_receivedList, finish);
}

void WaitBarInterface_c::ShowHints(std::initializer_list<std::uint32_t> ids, float displayTime) {
  // Comes before barHints because the restart yields the fresh list that the ids below are added
  // to.
  m_waitMode->restartHintTimer();
  HintStringList& hints = m_waitMode->barHints();
  for (std::uint32_t id : ids) hints.addTextId(id);
  hints.displayTime = displayTime;
  m_waitMode->refreshHints();
}

void WaitBarInterface_c::OnHover(const uikit::Value* args, unsigned count) {
  const std::int32_t id = intArg(args, count, 0);
  m_waitMode->restartHintTimer();
  HintStringList& hints = m_waitMode->barHints();
  hints.addTextId(kHintWaitTitle);
  // The first match wins: argument 4, then argument 3, then a waypoint id. With id 7 and both
  // flags false, the move and delete hints appear; with id -1 the insert hint also needs argument
  // 2 and room in the plan.
  if (boolArg(args, count, 4)) {
    hints.addTextId(kHintOverBlocked);
  } else if (boolArg(args, count, 3)) {
    hints.addTextId(kHintOverOther);
  } else if (id != -1) {
    hints.addTextId(kHintMoveWaypoint);
    hints.addTextId(kHintDeleteWaypoint);
  } else {
    if (boolArg(args, count, 2) && !m_waitMode->planFull()) hints.addTextId(kHintInsert);
    hints.addTextId(kHintLeave);
  }
  hints.displayTime = kHintsStay;
  m_waitMode->refreshHints();
  m_waitMode->selectSlot(id);
  m_waitMode->setBarTime(intArg(args, count, 1));
}

bool WaitBarInterface_c::HandleCallback(std::uint32_t hash, const uikit::Value* args,
                                        unsigned count) {
  using namespace callnames;
  // A new callback has to be listed here as well as given a branch below. The two ignored ones
  // have no branch but still count as handled.
  const bool known =
      hash == kWaitBarList.hash || hash == kWaitBarListDone.hash || hash == kWaitBarReset.hash ||
      hash == kWaitBarLeave.hash || hash == kWaitBarHover.hash || hash == kWaitBarHintA.hash ||
      hash == kWaitBarHintB.hash || hash == kWaitBarHintC.hash ||
      hash == kWaitBarInsert.hash || hash == kWaitBarDelete.hash || hash == kWaitBarChoose.hash ||
      hash == kWaitBarTutorial.hash || hash == kWaitBarIgnoredA.hash ||
      hash == kWaitBarIgnoredB.hash;
  if (!known) return false;
  // Counts as handled though nothing is done; past this line the pointer is not null.
  if (!m_waitMode) return true;
  if (hash == kWaitBarList.hash || hash == kWaitBarListDone.hash) {
    ReadList(count > 0 ? args[0] : uikit::Value(), hash == kWaitBarListDone.hash);
  } else if (hash == kWaitBarReset.hash) {
    // One entry at time 0 replaces the whole list, and the true below ends the editing as well.
    m_receivedList.assign(1, WaitSlot{m_baseWaypointId, 0, 0});
    m_waitMode->applyBarList(m_receivedList, true);
  } else if (hash == kWaitBarLeave.hash) {
    m_waitMode->openWheel();
  } else if (hash == kWaitBarHover.hash) {
    OnHover(args, count);
  } else if (hash == kWaitBarHintA.hash) {
    ShowHints({kHintWaitTitle, 0x436B1E99u}, 3.0f);
  } else if (hash == kWaitBarHintB.hash) {
    ShowHints({kHintWaitTitle, kHintMoveWaypoint, kHintDeleteWaypoint}, kHintsStay);
  } else if (hash == kWaitBarHintC.hash) {
    ShowHints({kHintWaitTitle, 0x1C2E9527u}, kHintsStay);
  } else if (hash == kWaitBarInsert.hash) {
    ShowHints({kHintWaitTitle, kHintMoveWaypoint, kHintDeleteWaypoint}, kHintsStay);
    m_waitMode->addSlot(intArg(args, count, 0), intArg(args, count, 1) * 100);
  } else if (hash == kWaitBarDelete.hash) {
    m_waitMode->removeSlot(intArg(args, count, 0));
  } else if (hash == kWaitBarChoose.hash) {
    m_chosenWaypointId = intArg(args, count, 0);
    m_waitMode->pickSlot(m_chosenWaypointId);
  } else if (hash == kWaitBarTutorial.hash) {
    const std::int32_t event = TutorialEventFor(intArg(args, count, 0));
    TutorialManager_c* tutorial = getTutorialManager();
    // TutorialEventFor gives -1 for progress without an event, as for 3.
    if (tutorial && event >= 0) tutorial->PostEventType(event);
  }
  return true;
}
