/*
 * Checks how the input hooks treat the manager in the global slot, using one that records each
 * call in counters kept outside itself. Each test puts a manager in the slot, runs hooks and then
 * reads the counters.
 */
#include "platform/script/PlatformInput.h"

#include <gtest/gtest.h>

namespace {

// Records what the hooks do to it.
struct Calls_s {
  int disabled = 0;
  int processed = 0;
  int deleted = 0;
};

class RecordingManager : public Input::InputManager {
 public:
  RecordingManager(Calls_s& calls, bool enabled) : m_calls(calls), m_enabled(enabled) {}
  ~RecordingManager() override { ++m_calls.deleted; }
  bool isEnabled() const override { return m_enabled; }
  void disable() override {
    ++m_calls.disabled;
    m_enabled = false;
  }
  void process() override { ++m_calls.processed; }

 private:
  // A reference, because the hooks delete the manager and the counts are read afterwards; the
  // counters must outlive it.
  Calls_s& m_calls;
  bool m_enabled;
};

TEST(PlatformInput, InitAndDestroyDeleteTheManagerAndClearTheSlot) {
  struct Case_s {
    void (*hook)();
    bool enabled;
    int disabled;
    bool activeAfter;
  };
  // The flag is cleared by the start only; a disabled manager is deleted
  // without another disable.
  const Case_s cases[] = {
      {&Input::init, true, 1, false},
      {&Input::init, false, 0, false},
      {&Input::destroy, true, 1, true},
      {&Input::destroy, false, 0, true},
  };
  for (const Case_s& c : cases) {
    Calls_s calls;
    // The slot takes ownership: the hook deletes this manager, so the test must not.
    Input::setManager(new RecordingManager(calls, c.enabled));
    Input::setActive(true);
    c.hook();
    EXPECT_EQ(calls.disabled, c.disabled);
    EXPECT_EQ(calls.deleted, 1);
    EXPECT_EQ(Input::getManager(), nullptr);
    EXPECT_EQ(Input::isActive(), c.activeAfter);
  }
  // The destroy cases leave the flag set, so it is put back for later tests.
  Input::setActive(false);
}

TEST(PlatformInput, ProcessAsksTheManagerInTheSlotOnly) {
  Input::init();
  Input::process();  // an empty slot: nothing to ask

  Calls_s calls;
  Input::setManager(new RecordingManager(calls, true));
  Input::process();
  Input::process();
  EXPECT_EQ(calls.processed, 2);
  Input::destroy();
  EXPECT_EQ(calls.deleted, 1);
}

}  // namespace
