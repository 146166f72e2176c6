#include "game/campaign/SaveStateManager.h"

#include <gtest/gtest.h>

namespace {

TEST(SaveStateManagerTest, StoreResultsSetThePendingState) {
  struct Case {
    bool save;
    int result;
    int pending;
  } cases[] = {
      {false, 0, SaveStateManager_c::kLoaded},     {false, 1, SaveStateManager_c::kNoData},
      {false, 2, SaveStateManager_c::kLoadFailed}, {true, 0, SaveStateManager_c::kIdle},
      {true, 3, SaveStateManager_c::kDeviceFull},  {true, 4, SaveStateManager_c::kSaveFailed}};
  for (const Case& c : cases) {
    SaveStateManager_c manager("test");
    if (c.save) {
      manager.OnSaveFinished(c.result);
    } else {
      manager.OnLoadFinished(c.result);
    }
    EXPECT_EQ(manager.GetPendingState(), c.pending) << c.save << " " << c.result;
    EXPECT_TRUE(manager.NeedsUpdate());
    EXPECT_EQ(manager.Update(), SaveStateManager_c::kNoAction);
    // Every outcome settles: errors take the default answer and go idle.
    if (manager.GetState() != SaveStateManager_c::kLoaded &&
        manager.GetState() != SaveStateManager_c::kNoData) {
      EXPECT_EQ(manager.GetState(), SaveStateManager_c::kIdle);
    }
    EXPECT_FALSE(manager.NeedsUpdate());
  }
}

}  // namespace
