// The screens' sound effects: an effect by its name hash through the sound
// manager, with quiet clear and pitch 1; nothing without a sound manager.
#pragma once

#include <cstdint>

void playUIEffect(std::uint32_t effectId);
