// The presentation's side of the world's effect carriers: made once with the
// game's view, it attaches itself as the world's effect sink and makes each
// carrier's effect when the carrier asks for it.
#pragma once

// Attaches the sink (once); detaching leaves the world's carriers without
// effects again.
void attachWorldEffects();
void detachWorldEffects();
