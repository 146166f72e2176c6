// The factories of the front end's screens, registered with the screens
// renderer under each screen's key (the hash of its interface name).
#pragma once

void registerFrontEndScreens();
