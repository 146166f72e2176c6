// The scripts every match needs, with the match manager "Match": the
// match's callbacks, report and end conditions, the level generator, the
// turns of the headless match and of the skirmish played by hand, the
// opponent's link (its server side in the opponent process, $Main::child),
// the game server's scripts and the unit and planner types. The entry
// script sets $Main::child first.
function loadMatchScripts()
{
   exec("scripts/match/callbacks.cs");
   exec("scripts/match/report.cs");
   exec("scripts/match/endconditions.cs");
   exec("levelgen/generate.cs");
   exec("scripts/match/match.cs");
   exec("scripts/match/skirmish.cs");
   exec("scripts/match/ailink.cs");
   if ($Main::child)
      exec("scripts/match/aiserver.cs");
   else
      exec("scripts/match/aiclient.cs");
   exec("scripts/online/gslink.cs");
   exec("scripts/online/gsstatus.cs");
   exec("scripts/online/gscommands.cs");

   new VorskManager(Match) {
      visMode = 0;
      singlePlayer = 1;
      checkEndCons = 0;
      DisableVorskTicking = 1;
      aiProcess = $Main::child ? 1 : 0;
   };
   exec("units/playerdata.cs");
   exec("ai/aitypes.cs");
}
