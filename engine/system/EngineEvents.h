// The events of the engine itself.
#pragma once

#include "engine/core/thread/EventManager.h"

namespace qvl {

// The application is suspended or resumed.
class SuspendEvent_c : public TBaseEvent_c<SuspendEvent_c, 0x07CD5FC3u> {};
class ResumeEvent_c : public TBaseEvent_c<ResumeEvent_c, 0xBBA13FBAu> {};
// The set of input devices of the system changed.
class ChangeWindowsDeviceEvent_c : public TBaseEvent_c<ChangeWindowsDeviceEvent_c, 0xFED83508u> {};

using SuspendEventManager_t = SuspendEvent_c::Manager_t;
using ResumeEventManager_t = ResumeEvent_c::Manager_t;
using ChangeWindowsDeviceEventManager_t = ChangeWindowsDeviceEvent_c::Manager_t;

}  // namespace qvl
