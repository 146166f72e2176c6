// The keyboard's scan codes as the engine numbers them (set 1, extended keys
// + 0x80, 0 to 255) for SDL's scancodes, and the characters a key types.
#pragma once

#include <SDL2/SDL_scancode.h>

#include <cstdint>

namespace input {

// The engine's code of the SDL scancode; 0 for a key the engine does not
// number.
int scanCodeOf(SDL_Scancode scancode);
// The SDL scancode of the engine's code; SDL_SCANCODE_UNKNOWN when none.
SDL_Scancode sdlScancodeOf(int scanCode);
// The character the key's layout-aware keycode types, with or without
// shift; 0 for a key that types none.
std::uint16_t characterOf(SDL_Scancode scancode, bool shift);

}  // namespace input
