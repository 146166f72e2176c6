// The platform back ends the program runs on, chosen here once for the whole
// program: start-up hands each engine system the back end made here. Only
// the null back ends exist yet; the command-line value "GfxDevice=fail"
// makes the graphics device refuse to start, as a machine without a usable
// adapter would. The caller takes what each function returns.
#pragma once

#include <cstdint>

#include "platform/animkit/Kit.h"
#include "platform/audio/Output.h"
#include "platform/gfx/Device.h"
#include "platform/input/Source.h"
#include "platform/online/Service.h"
#include "platform/uikit/Runtime.h"

// Null when the device refuses to start.
gfx::Device* makeGraphicsDevice();
input::Source* makeInputSource();
// Null when the format is unusable.
audio::Output* makeAudioOutput(std::uint32_t sampleRate, std::uint32_t channels);
uikit::Runtime* makeUiRuntime();
online::Service* makeOnlineService();
animkit::Kit* makeAnimationKit();
