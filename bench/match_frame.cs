// The frame of a watched match for bench_frame (run with GfxDevice=gl and a
// preset): the match opens as the main job opens it, turn 1 is checked
// without being watched, and 2.5 s into turn 2 the match holds still while
// the window draws for 4 s; then "frame: MS ms" on standard output, from the
// loop's real frame rate (smoothed over the last frames), and the program
// ends.
exec("main.cs");

function matchPlayTurn()
{
   if (!$Match::opened)
      return matchOpen();
   if ($Match::turn == 0)
      return matchCheckTurn();
   doGoToTime($Match::length + 2500);
   schedule(4000, 0, "matchFrameReport");
}

function matchFrameReport()
{
   if ($fps::real > 0)
      writeLine("frame: " @ 1000 / $fps::real @ " ms");
   matchFinish(0);
}
