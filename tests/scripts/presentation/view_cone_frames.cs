// The duel's view cones (run with preset=duel turns=2 GfxDevice=gl): when
// the match ends, the playback goes back to the start of turn 1 and each of
// side 1's first three units is selected in turn; the still of each,
// "view_cone-1.png" to "view_cone-3.png", shows its cone on the floor.
exec("main.cs");
// Each frame plays 16 ms of the match whatever the machine's speed, so the
// frames drawn, and what effects and models keep from them, are the same on
// every machine.
$timeAdvance = 16;

// Selects the unit and writes its still; a still that cannot be written
// ends the run with exit code 1. A cone grows in over its first fourteen
// updates and each still updates it, so the stills drawn first bring it to
// its full size whatever the window drew before.
function viewConeFrame(%index)
{
   doGoToTime(0);
   selectUnitByNumber(%index);
   timeFrameStills(20);
   if (writeFrameImage("view_cone-" @ %index @ ".png"))
      return true;
   writeErrorLine("view_cone_frames: view_cone-" @ %index @ ".png cannot be written");
   return false;
}

function matchEnd(%outcome)
{
   if (!viewConeFrame(1) || !viewConeFrame(2) || !viewConeFrame(3))
      return matchFinish(1);
   reportResult(%outcome, $Match::turn + 1);
   matchFinish(0);
}
