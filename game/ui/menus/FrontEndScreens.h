// The factories of the front end's screens, registered with the screens
// renderer under each screen's key (the hash of its interface name; the
// basic text list's key is 0, the key of every page without a screen).
#pragma once

void registerFrontEndScreens();
