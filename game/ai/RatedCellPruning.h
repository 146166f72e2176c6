// The pruning of a scenario's rated cells once every slice is rated.
#pragma once

class RatingScenario;

// A listed cell of a slice whose objective term is not applied stays listed
// only while it keeps a positive rate in the later slices for as long as the
// unit needs to win there (its time, counted down by the slice length): a
// cell that turns bad first is taken off its slice's list with rate 0, one
// whose later slices run out first has its rate halved (not for indirect
// fire, whose ratings come from the last slice alone).
void pruneRatedCells(RatingScenario& scenario, float sliceLength, bool indirectFire);
