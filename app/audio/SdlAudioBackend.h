// The SDL audio back end, built as the library "libvorsk-sdl-audio.so"
// beside the program. The program loads it only when a run chooses
// AudioDevice=sdl, so a headless run maps no SDL. The library exports one C
// function, named by kSdlAudioEntry, that makes an output not opened yet.
#pragma once

#include "platform/audio/Output.h"

using SdlAudioEntry_t = audio::Output* (*)();

inline constexpr const char* kSdlAudioLibrary = "libvorsk-sdl-audio.so";
inline constexpr const char* kSdlAudioEntry = "vorskSdlAudioOutput";
