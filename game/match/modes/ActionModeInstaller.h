// installActionModes: puts the game's action modes into the input
// controller's table, the installer InputController_c::Init takes.
#pragma once

class InputController_c;

void installActionModes(InputController_c& controller);
