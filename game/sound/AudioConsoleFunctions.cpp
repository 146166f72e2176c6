// The five script functions of the console group "Audio" (opened, with its
// description, by the script host's console classes): each plays one effect
// with quiet clear, pitch 1.0, at the origin, and takes no script argument.
#include "engine/core/string/NameHash.h"
#include "game/sound/ConsoleRegistration.h"
#include "game/sound/SoundManager.h"
#include "platform/script/Console.h"

namespace {

void playNamed(const char* name) {
  if (SoundManager_c* sounds = SoundManager_c::GetInstance()) {
    PlayRecord_s record;
    record.effectId = qvl::hashString(name);
    sounds->PlayEffect(record);
  }
}

}  // namespace

CONSOLE_FILE(Con::registerAudioConsoleFunctions);

CONSOLE_GROUP_BEGIN(Audio, nullptr);

CONSOLE_FUNCTION(PlayLoggedInSound, void, 1, 1, "()") {
  playNamed("LoggedIn");
}

CONSOLE_FUNCTION(PlayMissionFailed, void, 1, 1, "()") {
  playNamed("MissionFailed");
}

CONSOLE_FUNCTION(PlayMissionComplete, void, 1, 1, "()") {
  playNamed("MissionComplete");
}

CONSOLE_FUNCTION(PlayMPMissionFailed, void, 1, 1, "()") {
  playNamed("MPMissionFailed");
}

CONSOLE_FUNCTION(PlayMPMissionComplete, void, 1, 1, "()") {
  playNamed("MPMissionComplete");
}

CONSOLE_GROUP_END(Audio);
