// The determinism gate on the firefight fixture: the arena of firefight.cs,
// saved as an encounter file whose fight spans four turns, so that three of
// them are earlier turns for the run-throughs and seeks. The program prints
// "firefight_gate: ok" when every check passed. It runs in the build folder,
// where the main pack holds the match's scripts.

exec("tests/scripts/match/gate/gate.cs");
check(exec("scripts/match/callbacks.cs"), "the match callbacks load");
check(exec("tests/scripts/match/lib/firefight_arena.cs"), "the arena loads");
newFirefightMatch();
check(exec("units/playerdata.cs"), "the unit types load");

function gateDone(%ok)
{
   $Vorsk::exitCode = %ok ? 0 : 1;
   quit();
}

buildArena();
%turn = $Fight::end / 4;
Match.turnStartTime = 3 * %turn;
Match.turnEndTime = $Fight::end;
saveEncounter("memory:gate/firefight.enc");
gateStart("memory:gate/firefight.enc", "firefight_gate", "", "");
