// The determinism gate on a duel match: the main job plays its match, and
// instead of ending it the gate runs on its final collated turn file, which
// holds every turn's plans, with the planner checked on the first turn's
// file. The program prints "duel_gate: ok" when every check passed.

exec("main.cs");
exec("tests/scripts/match/gate/gate.cs");

// The match's end starts the gate instead of quitting.
function matchEnd(%outcome)
{
   reportResult(%outcome, $Match::turn + 1);
   gateStart(matchTurnFile($Match::turn + 1), "duel_gate", matchTurnFile(1), $Preset::ai2);
}

function gateDone(%ok)
{
   matchFinish(%ok ? 0 : 1);
}
