// qvl::InputInterfaceSystem_c: turns the input system's device states into
// the frame's event records and hands them to the registered callers of the
// active input level (0 to 2; 3 = none). Callers registered during a frame
// take part from the next one; removed callers are deleted at the end of the
// frame. The touch elements' changes and the attached action set's changes
// are events too, and the system follows the pinch gesture. The records come
// from a fixed pool of 32: the events of a frame beyond that are dropped.
#pragma once

#include <memory>

#include "engine/core/memory/IList.h"
#include "engine/core/thread/EngineSystem.h"
#include "engine/input/GestureRecogniser.h"
#include "engine/input/InputActionSet.h"
#include "engine/input/InputCaller.h"
#include "engine/input/InputInformation.h"
#include "engine/input/TouchElement.h"

namespace qvl {

class InputInterfaceSystem_c : public TEngineSystem_c<InputInterfaceSystem_c> {
 public:
  static constexpr int kLevels = 3;
  static constexpr int kNoLevel = 3;
  static constexpr int kPoolSize = 32;

  // Creates and initialises the system and registers it for per-frame
  // update.
  static InputInterfaceSystem_c* Create();
  ~InputInterfaceSystem_c() override;

  // Fills the record pool and makes the pinch recogniser.
  virtual bool Init();
  // Generates the frame's events, dispatches them, recycles them, deletes
  // removed callers, merges the pending ones and updates the pinch.
  void Update(float dt) override;

  // Registers a caller of the owner's member function on a level (0 to 2);
  // null for any other level.
  template <typename T>
  TInputCaller_c<T>* AddCaller(T* owner, typename TInputCaller_c<T>::Member_t member, int level,
                               int device, int index, int type, bool analogue, int userValueA = 0,
                               int userValueB = 0);
  // Gives the caller a screen area between the edges, on the input system's
  // touch stack; nothing without a touchpad. The element's level is an
  // input level, 3 for every level.
  void AttachTouchElement(InputCaller_c* caller, float left, float top, float right, float bottom,
                          bool draggable, int level);
  // Marks the owner's callers of the level (3: every level) removed and
  // deletes their touch elements.
  static void RemoveCallersOf(const void* owner, int level);
  static void DisableCallersOf(const void* owner);
  // A caller enabled while the frame's events are handed out takes part
  // from the next frame, as one registered then does: an event that makes
  // a new owner's callers live (a key that switches a mode) never reaches
  // them too.
  static void EnableCallersOf(const void* owner);

  // Attaches the set (not owned; null for none) whose actions 0 to count - 1
  // give action events; the system updates it each frame.
  void SetActionSet(InputActionSet_c* set, int count) {
    m_actionSet = set;
    m_actionCount = count;
  }

  int GetPendingCallerCount(int level) const { return m_pending[level].Count(); }
  int GetActiveCallerCount(int level) const { return m_active[level].Count(); }
  int GetFreeEventCount() const { return m_freeEvents.Count(); }
  int GetTouchElementCount() const { return m_touchElements.Count(); }
  const PinchGestureRecogniser_c* GetPinch() const { return m_pinch.get(); }
  // How many events the last frame dropped for want of records.
  int GetDroppedEventCount() const { return m_dropped; }

  // The level whose callers receive events; screens write it.
  int activeLevel = kNoLevel;

 private:
  InputInterfaceSystem_c() = default;
  bool AddCaller(InputCaller_c* caller, int level);
  // Takes a reset record from the pool into the frame events; null (and one
  // more drop) when the pool is empty.
  InputInformation_c* NewEvent(int device, int type, float value, int index);
  void GenerateEvents();
  void GenerateTouchEvents();
  void GenerateActionEvents();
  void Dispatch();
  void SetEnabled(const void* owner, bool enabled);
  void SetCallerEnabled(InputCaller_c& caller, bool enabled);
  void DeleteTouchElement(InputCaller_c* caller);

  IList_c<InputCaller_c> m_pending[kLevels];
  IList_c<InputCaller_c> m_active[kLevels];
  IList_c<TouchElement_c> m_touchElements;
  IList_c<InputInformation_c> m_frameEvents;
  IList_c<InputInformation_c> m_freeEvents;
  std::unique_ptr<PinchGestureRecogniser_c> m_pinch;
  InputActionSet_c* m_actionSet = nullptr;
  int m_actionCount = 0;
  int m_dropped = 0;
  bool m_dispatching = false;
};

template <typename T>
TInputCaller_c<T>* InputInterfaceSystem_c::AddCaller(T* owner,
                                                     typename TInputCaller_c<T>::Member_t member,
                                                     int level, int device, int index, int type,
                                                     bool analogue, int userValueA,
                                                     int userValueB) {
  TInputCaller_c<T>* caller = new TInputCaller_c<T>(owner, member);
  caller->deviceFilter = device;
  caller->indexFilter = index;
  caller->typeFilter = type;
  caller->analogue = analogue;
  caller->owner = owner;
  caller->userValueA = userValueA;
  caller->userValueB = userValueB;
  return AddCaller(caller, level) ? caller : nullptr;
}

}  // namespace qvl
