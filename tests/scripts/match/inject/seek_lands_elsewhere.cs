// The main job whose seek check comes back one tick early.
exec("main.cs");

function matchSeekBetween(%from, %to)
{
   doGoToTime(%from);
   doGoToTime(%to - 32);
}
