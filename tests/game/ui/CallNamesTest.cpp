/*
 * Checks that the call names agree with their stored hashes and with the constants of the movie
 * script and the Scaleform interface. If they differed, a call raised by a movie would not match
 * the one its interface answers.
 */
#include "game/ui/movies/CallNames.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/ui/QVLScaleformInterface.h"
#include "platform/uikit/MovieScript.h"

namespace {

TEST(CallNamesTest, EveryNameHashesToItsCallAtRunTimeToo) {
  for (const callnames::CallName_s& call : callnames::kAll) {
    EXPECT_EQ(qvl::hashString(call.name), call.hash) << call.name;
  }
}

TEST(CallNamesTest, TheKitRaisesTheCommonCallsTheInterfacesAnswer) {
  EXPECT_STREQ(uikit::MovieScript::kMovieReadyCall, callnames::kPublishPlatform.name);
  EXPECT_STREQ(uikit::MovieScript::kPlaySoundCall, callnames::kPlaySound.name);
  EXPECT_STREQ(uikit::MovieScript::kButtonKeyNameCall, callnames::kButtonKeyName.name);
  // The script's constants are compared as text, the interface's as hashes.
  EXPECT_EQ(qvl::QVLScaleformInterface_c::kPublishPlatformCall, callnames::kPublishPlatform.hash);
  EXPECT_EQ(qvl::QVLScaleformInterface_c::kPlaySoundCall, callnames::kPlaySound.hash);
  EXPECT_EQ(qvl::QVLScaleformInterface_c::kButtonKeyNameCall, callnames::kButtonKeyName.hash);
}

}  // namespace
