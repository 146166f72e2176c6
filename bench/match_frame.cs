// The frame of a match for bench_frame (watched, GfxDevice=gl) and
// bench_presentation (headless, on the recording device), run with a preset:
// the match opens as a watched main job opens it, turn 1 is checked without
// being played, and 2.5 s into turn 2 the still of that time is drawn 30
// times; then "frame: MS ms" on standard output (the mean of one still: the
// view's update, the frame's recording and its replay onto the device) and
// the program ends.
exec("main.cs");

function matchPlayTurn()
{
   if (!$Match::opened)
      return matchOpen();
   if ($Match::turn == 0)
      return matchCheckTurn();
   doGoToTime($Match::length + 2500);
   writeLine("frame: " @ timeFrameStills(30) @ " ms");
   matchFinish(0);
}
